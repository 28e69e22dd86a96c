// The program as it starts, which at the end of its sign-in window's first
// paint writes the files it has mapped (/proc/self/maps) to standard output
// and ends.
#include "app/Programa.h"

#include "app/PrimerPintado.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    return CorrePrograma(argc, argv, [](QWidget& entrada) {
        new TrasPrimerPintado(entrada, [] {
            std::ifstream mapas("/proc/self/maps");
            std::cout << mapas.rdbuf() << std::flush;
            std::_Exit(0);
        });
    });
}
