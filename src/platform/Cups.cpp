/*
 * Loads libcups into one static table under std::call_once; every later call gets that table, or
 * the same failure text in error.
 */
#include "platform/Cups.h"

#include <mutex>

const TCups* Cups(std::string& error)
{
    static std::once_flag una;
    static TCups tabla;
    static bool cargada = false;
    static std::string causa;
    std::call_once(una, [] {
        cargada = CargaDiferida("libcups.so.2", {QUENTIL_FUNCIONES_CUPS(QUENTIL_SIMBOLO_DIFERIDO)}, causa);
    });
    if (!cargada) {
        error = causa;
        return nullptr;
    }
    return &tabla;
}
