#include "ExfTool.h"

#include "datafiles/Texto1252.h"
#include "platform/PlataformaQt.h"

#include <iostream>

namespace {

// The program's own services, so `check` looks for the installations that
// share a results folder where the program puts that folder; a message
// from the readers goes to standard error, as a command-line tool's should.
class PlataformaHerramienta : public PlataformaQt {
public:
    void Mensaje(const std::string& texto, TipoMensaje) override { std::cerr << Cp1252AUtf8(texto) << '\n'; }
};

}

int main(int argc, char** argv)
{
    PlataformaHerramienta plataforma;
    PonPlataforma(&plataforma);
    std::vector<std::string> argumentos(argv + 1, argv + argc);
    const int estado = EjecutaExf(argumentos, std::cin, std::cout, std::cerr);
    PonPlataforma(nullptr);
    return estado;
}
