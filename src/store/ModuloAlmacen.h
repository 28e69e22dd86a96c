// The part of the results store that speaks SQL (Almacen.cpp,
// BaseIntentos.cpp, Qt SQL and its drivers) is, for the program, a module
// of its own, libquentil-almacen.so, loaded at its first use: the first
// attempt's end, the first delivery of a waiting copy, the first history
// read. Linked as usual, Qt SQL and what it needs would be mapped and
// relocated before the sign-in window, which never uses them.
//
// The program defines TAlmacen's out-of-line members as calls into the
// module (AlmacenDiferido.cpp); the module holds the real ones and hands
// them over through the table below. The installation tool and the tests
// link the store itself and never load the module.
//
// Both sides pass the store's own types, so they must be built from the
// same headers: the table carries a signature of them (a hash the build
// makes), and a program finds a module of another build refused instead of
// misread (an installation's copy of the program left behind by an upgrade).
#pragma once

#include "store/Almacen.h"

#include <string>
#include <vector>

// The module's file name, and the one symbol it exports.
inline constexpr const char* ArchivoModuloAlmacen = "libquentil-almacen.so";
inline constexpr const char* SimboloModuloAlmacen = "quentil_modulo_almacen";

struct TModuloAlmacen {
    // QUENTIL_FIRMA_ALMACEN of the module's build.
    const char* Firma;
    // TAlmacen's members. None lets an exception out: a failure comes back
    // as its text and its EAlmacen::TClase, the answer left empty.
    std::string (*Registra)(TAlmacen& almacen, const TIntento& intento);
    TEntrega (*EntregaPendientes)(TAlmacen& almacen);
    bool (*Historial)(const TAlmacen& almacen, const std::string& ficha, int examen, std::vector<TIntento>& intentos,
                      std::string& error, int& clase);
    bool (*IntentosConRespuestas)(const TAlmacen& almacen, int examen, std::vector<TIntento>& intentos,
                                  std::string& error, int& clase);
};

using TFuncionModuloAlmacen = const TModuloAlmacen* (*)();
