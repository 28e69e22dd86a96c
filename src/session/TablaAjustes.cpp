/*
 * Defines the settings table as one constant array and finds a row by section and entry. Rows are
 * kept in reading order, because LeeAjustes walks them in that order; a row's position therefore
 * decides what has already been read when its rule acts. DefinicionAjuste first lets Patron fold a
 * numbered entry such as DATO7 or L12 onto its table name, then scans the rows for an exact,
 * case-sensitive match on both section and name.
 */
#include "session/TablaAjustes.h"

#include "session/CarpetaResultados.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using T = TipoAjuste;
using R = ReglaAjuste;
using A = TAjustes;

// The section is matched together with the entry, so REVISION and HISTORIA can follow the ALMACEN
// rows and still be RESULTADOS entries. A row with std::monostate has no single field: its rule
// fills a list instead. Defaults are text because they are written as the configuration would hold
// them, e.g. "FALSE" for a logical value or "50" for a real.
const std::array Tabla{
    TDefinicionAjuste{"PROTECCION", "C_3", T::Entero, "0", &A::C_3},
    TDefinicionAjuste{"AUTENTIFICA", "SELLO", T::Texto, "A", &A::SELLO, R::Sello},
    TDefinicionAjuste{"TRAYECTORIAS", "RESPALDO", T::Logico, "FALSE", &A::RESPALDO},
    TDefinicionAjuste{"DATOS", "VISIBLES", T::Entero, "5", &A::VISIBLES, R::TopeDatosVisibles},
    TDefinicionAjuste{"DATOS", "POS_ENLACE", T::Entero, "3", &A::POS_ENLACE},
    TDefinicionAjuste{"DATOS", "POSICION_CALIF", T::Entero, "0", &A::POSICION_CALIF},
    TDefinicionAjuste{"CONTROL", "LIMITE", T::Entero, "180", &A::LIMITE},
    TDefinicionAjuste{"CONTROL", "GRABAR", T::Entero, "5", &A::GRABAR},
    TDefinicionAjuste{"CONTROL", "MAX VISITAS", T::Entero, "3", &A::MAX_VISITAS},
    TDefinicionAjuste{"CONTROL", "TIENE_LIMITE", T::Logico, "FALSE", &A::TIENE_LIMITE},
    TDefinicionAjuste{"CONTROL", "UNA_FICHA", T::Logico, "TRUE", &A::UNA_FICHA},
    TDefinicionAjuste{"CONTROL", "PUEDE_CAPTURAR", T::Logico, "TRUE", &A::PUEDE_CAPTURAR},
    TDefinicionAjuste{"CONTROL", "NOGRABANADA", T::Logico, "FALSE", &A::NOGRABANADA},
    TDefinicionAjuste{"CONTROL", "TUTOR", T::Logico, "TRUE", &A::TUTOR},
    TDefinicionAjuste{"CONTROL", "SOLO_UNA_CARRERA", T::Logico, "TRUE", &A::SOLO_UNA_CARRERA},
    TDefinicionAjuste{"CONTROL", "CARRERA_FIJA", T::Texto, "", &A::CARRERA_FIJA},
    TDefinicionAjuste{"CONTROL", "ENCRIPTA_FICHAS", T::Logico, "TRUE", &A::ENCRIPTA_FICHAS},
    TDefinicionAjuste{"CONTROL", "CARPETA_RESULTADOS", T::Texto, NombreResultadosPredeterminado,
                      &A::CARPETA_RESULTADOS, R::CarpetaResultados},
    TDefinicionAjuste{"CONTROL", "MUESTRA_RESTANTE", T::Logico, "FALSE", &A::MUESTRA_RESTANTE},
    TDefinicionAjuste{"CONTROL", "AVISOS", T::Texto, "", &A::AVISOS},
    TDefinicionAjuste{"CONTROL", "MARCAS", T::Logico, "FALSE", &A::MARCAS},
    TDefinicionAjuste{"CONTROL", "AYUDA_TECLAS", T::Logico, "FALSE", &A::AYUDA_TECLAS},
    TDefinicionAjuste{"INTERFACE", "LEYENDA", T::Texto, "EXAMEN DE INGLES", &A::LEYENDA},
    TDefinicionAjuste{"INTERFACE", "LEYENDA1", T::Texto, "NOMBRE :", &A::LEYENDA1},
    TDefinicionAjuste{"INTERFACE", "LEYENDA3", T::Texto, "EXAMEN PARA :", &A::LEYENDA3},
    TDefinicionAjuste{"INTERFACE", "BOTON1", T::Texto, "Continuar", &A::BOTON1},
    TDefinicionAjuste{"INTERFACE", "BOTON2", T::Texto, "Tutor", &A::BOTON2},
    TDefinicionAjuste{"INTERFACE", "BOTON3", T::Texto, "Salir", &A::BOTON3, R::UltimaLeyenda},
    TDefinicionAjuste{"INTERFACE", "LETRERO1", T::Texto, "VELDRIX", &A::LETRERO1},
    TDefinicionAjuste{"INTERFACE", "LETRERO3", T::Texto, "VELDRIX", &A::LETRERO3},
    TDefinicionAjuste{"INTERFACE", "ESCALA", T::Texto, "AUTO", &A::ESCALA},
    TDefinicionAjuste{"PERMUTA", "PERM_REACTIVOS", T::Logico, "TRUE", &A::PERM_REACTIVOS},
    TDefinicionAjuste{"PERMUTA", "PERM_OPCIONES", T::Logico, "TRUE", &A::PERM_OPCIONES},
    TDefinicionAjuste{"PERMUTA", "PERM_VERSIONES", T::Logico, "FALSE", &A::PERM_VERSIONES},
    TDefinicionAjuste{"PERMUTA", "VERSIONES", T::Texto, "1", &A::VERSIONES},
    TDefinicionAjuste{"PERMUTA", "CANT_OPCIONES", T::Entero, "5", &A::CANT_OPCIONES},
    TDefinicionAjuste{"PERMUTA", "OPCIONES_RIGIDAS", T::Entero, "1", &A::OPCIONES_RIGIDAS},
    TDefinicionAjuste{"RESULTADOS", "MUESTRA", T::Logico, "FALSE", &A::MUESTRA},
    TDefinicionAjuste{"RESULTADOS", "SECCIONES", T::Logico, "FALSE", &A::SECCIONES},
    TDefinicionAjuste{"RESULTADOS", "TOTAL", T::Logico, "FALSE", &A::TOTAL},
    TDefinicionAjuste{"RESULTADOS", "PARCIAL", T::Logico, "FALSE", &A::PARCIAL},
    TDefinicionAjuste{"RESULTADOS", "NOMSECC", T::Logico, "FALSE", &A::NOMSECC},
    TDefinicionAjuste{"RESULTADOS", "IMPRIME", T::Logico, "FALSE", &A::IMPRIME},
    TDefinicionAjuste{"RESULTADOS", "ARCH_IMP", T::Texto, "LPT1:", &A::ARCH_IMP},
    TDefinicionAjuste{"RESULTADOS", "IMP_DEFAULT", T::Logico, "TRUE", &A::IMP_DEFAULT},
    TDefinicionAjuste{"RESULTADOS", "GRABA_RESULT_RAPIDO", T::Logico, "FALSE", &A::GRABA_RESULT_RAPIDO},
    TDefinicionAjuste{"RESULTADOS", "MED_PREPA", T::Real, "0", &A::MED_PREPA, R::RealObligatorio},
    TDefinicionAjuste{"RESULTADOS", "DESV_PREPA", T::Real, "1", &A::DESV_PREPA, R::RealObligatorio},
    TDefinicionAjuste{"RESULTADOS", "COLS", T::Entero, "91", &A::COLS},
    TDefinicionAjuste{"RESULTADOS", "ROWS", T::Entero, "22", &A::ROWS},
    TDefinicionAjuste{"RESULTADOS", "INCX", T::Entero, "53", &A::INCX},
    TDefinicionAjuste{"RESULTADOS", "INCY", T::Entero, "0", &A::INCY},
    TDefinicionAjuste{"RESULTADOS", "L", T::Texto, "", std::monostate{}, R::LineasImpresas},
    TDefinicionAjuste{"RESULTADOS", "PESO_EXAMEN", T::Real, "50", &A::PESO_EXAMEN, R::RealConDefecto},
    TDefinicionAjuste{"RESULTADOS", "PESO_PROMEDIO", T::Real, "50", &A::PESO_PROMEDIO, R::RealConDefecto},
    TDefinicionAjuste{"ALMACEN", "TIPO", T::Texto, "SQLITE", &A::TIPO},
    TDefinicionAjuste{"ALMACEN", "CONEXION", T::Texto, "", &A::CONEXION},
    TDefinicionAjuste{"ALMACEN", "AVISA_FALLA", T::Logico, "FALSE", &A::AVISA_FALLA},
    TDefinicionAjuste{"RESULTADOS", "REVISION", T::Logico, "FALSE", &A::REVISION},
    TDefinicionAjuste{"RESULTADOS", "HISTORIA", T::Logico, "FALSE", &A::HISTORIA},
    TDefinicionAjuste{"ADAPTACIONES", "HERRAMIENTAS", T::Texto, "", &A::HERRAMIENTAS},
    TDefinicionAjuste{"ADAPTACIONES", "VELOCIDAD", T::Entero, "160", &A::VELOCIDAD},
    // Last: a configuration refused at MED_PREPA or DESV_PREPA reads no data
    // items, and their count must be known first.
    TDefinicionAjuste{"DATOS", "DATO", T::Texto, "DATOS", std::monostate{}, R::Datos},
};

// DATO1, DATO2, ... and L1 to L30 stand in the table as DATO and L.
std::string Patron(const std::string& seccion, const std::string& entrada)
{
    // Takes the prefix followed by 1 to 9 digits with no leading zero, numbering at most `maximo`.
    // For "DATO12" that is 12, so it folds; "DATO", "DATO0", "DATO012" and "L31" stay as written
    // and then match no row.
    auto numero = [&](const char* prefijo, long maximo) {
        const std::string p = prefijo;
        // The size test comes first, so entrada[p.size()] always exists. Refusing a leading "0"
        // keeps "L01" from being a second name for L1.
        if (entrada.size() <= p.size() || entrada.compare(0, p.size(), p) != 0 || entrada[p.size()] == '0')
            return false;
        if (!std::all_of(entrada.begin() + static_cast<std::ptrdiff_t>(p.size()), entrada.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        // The 9-digit cap comes before the conversion, so stol always gets a number below 10^9,
        // which fits a long; for DATO, every such number is within the int maximum.
        return entrada.size() - p.size() <= 9 && std::stol(entrada.substr(p.size())) <= maximo;
    };
    // Folding depends on the section: "L5" under DATOS or "DATO3" under RESULTADOS stays unfolded
    // and matches nothing.
    if (seccion == "DATOS" && numero("DATO", std::numeric_limits<int>::max()))
        return "DATO";
    if (seccion == "RESULTADOS" && numero("L", 30))
        return "L";
    // Every other entry goes on to the exact comparison, spaces included, as in "MAX VISITAS".
    return entrada;
}

}

// The span views the static array, so it stays valid for the whole run.
std::span<const TDefinicionAjuste> TablaAjustes() { return Tabla; }

const TDefinicionAjuste* DefinicionAjuste(const std::string& seccion, const std::string& entrada)
{
    const std::string nombre = Patron(seccion, entrada);
    // A linear scan over the rows; with every section and entry pair in the table unique, the
    // first match is the only one.
    for (const TDefinicionAjuste& d : Tabla) {
        if (seccion == d.Seccion && nombre == d.Entrada)
            return &d;
    }
    // An unknown section or entry, or one differing only in letter case, gives null.
    return nullptr;
}
