/*
 * Opens a library by soname and fills the caller's function pointers all or nothing: every symbol
 * is looked up before any pointer is written.
 */
#include "platform/Diferida.h"

#include <dlfcn.h>

#include <vector>

bool CargaDiferida(const char* biblioteca, std::initializer_list<std::pair<const char*, void**>> funciones,
                   std::string& error)
{
    // RTLD_NOW makes unresolvable references fail here, not at a later call.
    void* manejador = ::dlopen(biblioteca, RTLD_NOW | RTLD_LOCAL);
    if (!manejador) {
        const char* causa = ::dlerror();
        // dlerror may return null; the soname is then the reason.
        error = causa ? causa : biblioteca;
        return false;
    }
    std::vector<void*> simbolos;
    simbolos.reserve(funciones.size());
    for (const auto& [nombre, destino] : funciones) {
        void* simbolo = ::dlsym(manejador, nombre);
        if (!simbolo) {
            error = std::string(biblioteca) + ": " + nombre;
            return false;
        }
        simbolos.push_back(simbolo);
    }
    auto s = simbolos.begin();
    for (const auto& [nombre, destino] : funciones)
        *destino = *s++;
    return true;
}
