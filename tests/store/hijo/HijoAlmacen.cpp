// A process the store's tests start, and kill while it writes. Its first
// argument is the SQLite store's file, the second what to do:
//   (none), "mitad"  record attempt "a", say "uno", then record "b" and say
//                    "dos"; with "mitad" it stops inside the transaction of
//                    "b" (after the attempt's row, before its sections) and
//                    says "mitad";
//   "guarda"         keep attempt "b" as a waiting copy, as the end of an
//                    exam does before it writes the result file, and say
//                    "guardado";
//   "entrega"        keep "b" as a waiting copy, then stop inside the
//                    transaction that puts it into the store; say "mitad";
//   "carga P N"      keep and deliver N attempts "P-0" .. "P-<N-1>" for five
//                    applicants, as the program does, then say how many
//                    failed ("fallos 0") and end.
// Once it has spoken its last word it waits to be killed.
#include "../IntentosDePrueba.h"

#include "store/Almacen.h"
#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <string>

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

int Carga(const char* archivo, const std::string& prefijo, int cuantos)
{
    TConfigAlmacen c;
    c.Tipo = TTipoAlmacen::Sqlite;
    c.ArchivoLocal = archivo;
    c.Instalacion = "QUENTIL_DEMO";
    int fallos = 0;
    for (int k = 0; k < cuantos; ++k) {
        const std::string error =
            TAlmacen(c).Registra(IntentoDePrueba(prefijo + "-" + std::to_string(k), std::to_string(1000 + k % 5)));
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++fallos;
        }
    }
    std::printf("fallos %d\n", fallos);
    return 0;
}

}

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    if (argc < 2)
        return 2;
    const std::string modo = argc > 2 ? argv[2] : "";
    try {
        if (modo == "carga" && argc > 4)
            return Carga(argv[1], argv[3], std::stoi(argv[4]));
        auto base = TBaseIntentos::AbreSqlite(argv[1]);
        if (modo == "guarda" || modo == "entrega") {
            base->AgregaPendiente(IntentoDePrueba("b"));
            if (modo == "guarda") {
                Dice("guardado");
                EsperaElFin();
            }
            base->PonPausaDePrueba([] {
                Dice("mitad");
                EsperaElFin();
            });
            base->GrabaPendiente(IntentoDePrueba("b"));
            return 1;
        }
        base->Graba(IntentoDePrueba("a"));
        Dice("uno");
        if (modo == "mitad")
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
