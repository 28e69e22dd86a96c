// The one table of the configuration's settings: section, entry, type,
// default and the field of TAjustes it lands in. The configuration reader
// (LeeAjustes), `check`'s list of known entries and the tests of the
// installer's reference all read this table, so a setting is defined here
// and nowhere else.
#pragma once

#include "session/Ajustes.h"

#include <span>
#include <string>
#include <variant>

enum class TipoAjuste { Entero, Logico, Real, Texto };

// What the reader does with a value beyond reading it as its type.
enum class ReglaAjuste {
    Ninguna,
    // The seal the program was built with, or the configuration is refused.
    Sello,
    // Read as at most DatosVisiblesMaximos.
    TopeDatosVisibles,
    // A folder name that cannot reach outside the common data folder, or the
    // configuration is refused.
    CarpetaResultados,
    // A real that is not a number makes the whole configuration unreadable:
    // the reading stops there.
    RealObligatorio,
    // A real that is not a number keeps the default, as integers do.
    RealConDefecto,
    // The last of the sign-in captions (LeyendasLeidas).
    UltimaLeyenda,
    // DATO1, DATO2, ... up to VISIBLES: read once every other setting is.
    Datos,
    // L1 to L30.
    LineasImpresas,
};

using TCampoAjuste = std::variant<std::monostate, int TAjustes::*, bool TAjustes::*, double TAjustes::*,
                                  std::string TAjustes::*>;

struct TDefinicionAjuste {
    const char* Seccion;
    // The entry as written; "DATO" and "L" stand for their numbered entries.
    const char* Entrada;
    TipoAjuste Tipo;
    // As the configuration would write it.
    const char* Defecto;
    // Null for the numbered entries, which land in lists of their own.
    TCampoAjuste Campo;
    ReglaAjuste Regla = ReglaAjuste::Ninguna;
};

// In the order the reader takes them.
std::span<const TDefinicionAjuste> TablaAjustes();

// The row of that section's entry, names exact, or null. DATO1, DATO2, ...
// and L1 to L30 are found by their pattern.
const TDefinicionAjuste* DefinicionAjuste(const std::string& seccion, const std::string& entrada);
