#include "ExfTool.h"

#include "platform/PlataformaQt.h"

#include <ctime>
#include <iostream>
#include <random>

namespace {

// The services the tool's commands use: this machine's common data folder,
// found as the program finds it (resultados reads the store there), the
// system clock and messages on standard error. No windows.
class PlataformaConsola : public Plataforma {
public:
    std::string CarpetaPrograma() const override { return {}; }
    std::string CarpetaDatosComunes() const override { return CarpetaDatosComunesDelSistema(); }
    int PuntosPorPulgada() const override { return 96; }
    std::string ImpresoraPredeterminada() const override { return {}; }
    Fecha Hoy() const override
    {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
    }
    std::uint32_t Semilla() override { return std::random_device{}(); }
    void Mensaje(const std::string& texto, TipoMensaje) override { std::cerr << texto << '\n'; }
};

}

int main(int argc, char** argv)
{
    PlataformaConsola plataforma;
    PonPlataforma(&plataforma);
    std::vector<std::string> argumentos(argv + 1, argv + argc);
    const int estado = EjecutaExf(argumentos, std::cin, std::cout, std::cerr);
    PonPlataforma(nullptr);
    return estado;
}
