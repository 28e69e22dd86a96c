/*
 * Holds the installed Plataforma pointer beside a built-in fallback, so PlataformaActual always
 * has an object to return; ShowMessage and SemillaAleatoria ask whichever is in force at each
 * call.
 */
#include "platform/Plataforma.h"

#include <chrono>
#include <ctime>
#include <iostream>
#include <random>

namespace {

// Answers until the program or a test installs its own services.
class PlataformaSimple : public Plataforma {
public:
    std::string CarpetaPrograma() const override { return {}; }
    std::string CarpetaDatosComunes() const override { return {}; }
    int PuntosPorPulgada() const override { return 96; }
    std::string ImpresoraPredeterminada() const override { return {}; }
    Fecha Hoy() const override
    {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        // tm_mon counts from 0 and tm_year from 1900: month 0 becomes 1, year 100 becomes 2000.
        return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
    }
    std::uint32_t Semilla() override { return std::random_device{}(); }
    // The kind is ignored here: every message is one line on standard error.
    void Mensaje(const std::string& texto, TipoMensaje) override { std::cerr << texto << '\n'; }
};

PlataformaSimple simple;
Plataforma* actual = nullptr;

}

Plataforma& PlataformaActual() { return actual ? *actual : simple; }

Plataforma* PonPlataforma(Plataforma* p)
{
    Plataforma* anterior = actual;
    actual = p;
    return anterior;
}

void ShowMessage(const std::string& texto, TipoMensaje tipo) { PlataformaActual().Mensaje(texto, tipo); }

std::uint32_t SemillaAleatoria() { return PlataformaActual().Semilla(); }
