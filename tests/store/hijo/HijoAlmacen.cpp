// A process the store's tests kill while it writes: it records attempt "a"
// into the SQLite store named by its first argument, says "uno", then
// records attempt "b" and says "dos". With "mitad" as second argument it
// stops inside the transaction of "b" (after the attempt's row, before its
// sections) and says "mitad". Once it has spoken its last word it waits to
// be killed.
#include "../IntentosDePrueba.h"

#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

void Dice(const char* palabra)
{
    std::printf("%s\n", palabra);
    std::fflush(stdout);
}

[[noreturn]] void EsperaElFin()
{
    for (;;)
        ::pause();
}

}

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (argc < 2)
        return 2;
    try {
        auto base = TBaseIntentos::AbreSqlite(argv[1]);
        base->Graba(IntentoDePrueba("a"));
        Dice("uno");
        if (argc > 2 && std::strcmp(argv[2], "mitad") == 0)
            base->PonPausaDePrueba([] {
                Dice("mitad");
                EsperaElFin();
            });
        base->Graba(IntentoDePrueba("b"));
        Dice("dos");
    } catch (const EAlmacen& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    EsperaElFin();
}
