// Every setting of a configuration: its default when the configuration does
// not give it, the value read when it does, and how the texts are read.
#include "session/Ajustes.h"

#include "session/TablaAjustes.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"

#include "AjustesCompilados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds each configuration from plain lines and reads it through LeeAjustes, the same path the
// program uses. Every configuration starts with an [AUTENTIFICA] section carrying this seal from
// the compiled settings. The Ajustes table gives one row per setting, and each row is checked for
// its default and for a written value. A coverage test makes the program's TablaAjustes and this
// table agree. Further tests cover boolean spelling, Windows-1252 texts, data items and their cap,
// weights, the results folder name, TextoAReal and EscalaPedida.
const std::string Sello = std::string("SELLO=") + quentil::compilado::Sello;

// A configuration of these lines, read as the program reads it.
TAjustes Lee(const std::vector<std::string>& lineas, std::string* error = nullptr)
{
    // The settings are returned even when an error is produced, so tests can see that other
    // entries were still read.
    TAjustes a;
    const std::string e = LeeAjustes(TMyIniFile(TLineas(lineas.begin(), lineas.end())), a);
    if (error)
        *error = e;
    return a;
}

// Booleans render as TRUE and FALSE, the exact spelling the configuration uses.
std::string Texto(bool v) { return v ? "TRUE" : "FALSE"; }
std::string Texto(int v) { return std::to_string(v); }
std::string Texto(const std::string& v) { return v; }
std::string Texto(double v)
{
    std::ostringstream s;
    // The classic locale keeps "." as the decimal separator whatever the global locale. With the
    // default six significant digits, "8.25" and "-0.5" print exactly as written.
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

struct Ajuste {
    const char* seccion;
    const char* entrada;
    const char* porDefecto;
    // A value other than the default, as the configuration writes it.
    const char* otro;
    // Renders the field as text so that every setting, whatever its type, compares against the
    // row's strings.
    std::function<std::string(const TAjustes&)> valor;
};

// Lets gtest show a failing parameter as section/entry, since the std::function member cannot be
// printed.
void PrintTo(const Ajuste& a, std::ostream* os) { *os << a.seccion << "/" << a.entrada; }

// campo is pasted into the lambda as written, so an element such as L[0] works as well as a field
// name.
#define AJUSTE(seccion, entrada, campo, porDefecto, otro) \
    Ajuste{seccion, entrada, porDefecto, otro, [](const TAjustes& a) { return Texto(a.campo); }}

// The one table of settings and their defaults.
const std::vector<Ajuste> Ajustes{
    AJUSTE("PROTECCION", "C_3", C_3, "0", "70000"),
    AJUSTE("TRAYECTORIAS", "RESPALDO", RESPALDO, "FALSE", "TRUE"),
    AJUSTE("DATOS", "VISIBLES", VISIBLES, "5", "2"),
    AJUSTE("DATOS", "POS_ENLACE", POS_ENLACE, "3", "1"),
    AJUSTE("DATOS", "POSICION_CALIF", POSICION_CALIF, "0", "6"),
    AJUSTE("CONTROL", "LIMITE", LIMITE, "180", "90"),
    AJUSTE("CONTROL", "GRABAR", GRABAR, "5", "1"),
    AJUSTE("CONTROL", "MAX VISITAS", MAX_VISITAS, "3", "4"),
    AJUSTE("CONTROL", "TIENE_LIMITE", TIENE_LIMITE, "FALSE", "TRUE"),
    AJUSTE("CONTROL", "UNA_FICHA", UNA_FICHA, "TRUE", "FALSE"),
    AJUSTE("CONTROL", "PUEDE_CAPTURAR", PUEDE_CAPTURAR, "TRUE", "FALSE"),
    AJUSTE("CONTROL", "NOGRABANADA", NOGRABANADA, "FALSE", "TRUE"),
    AJUSTE("CONTROL", "TUTOR", TUTOR, "TRUE", "FALSE"),
    AJUSTE("CONTROL", "SOLO_UNA_CARRERA", SOLO_UNA_CARRERA, "TRUE", "FALSE"),
    AJUSTE("CONTROL", "CARRERA_FIJA", CARRERA_FIJA, "", "07"),
    AJUSTE("CONTROL", "ENCRIPTA_FICHAS", ENCRIPTA_FICHAS, "TRUE", "FALSE"),
    AJUSTE("CONTROL", "CARPETA_RESULTADOS", CARPETA_RESULTADOS, "QUENTIL_DEMO", "QUENTIL_LAB-2.b"),
    AJUSTE("CONTROL", "MUESTRA_RESTANTE", MUESTRA_RESTANTE, "FALSE", "TRUE"),
    AJUSTE("CONTROL", "AVISOS", AVISOS, "", "10,5,1"),
    AJUSTE("CONTROL", "MARCAS", MARCAS, "FALSE", "TRUE"),
    AJUSTE("CONTROL", "AYUDA_TECLAS", AYUDA_TECLAS, "FALSE", "TRUE"),
    AJUSTE("INTERFACE", "LEYENDA", LEYENDA, "EXAMEN DE INGLES", "<B>Examen</B>"),
    AJUSTE("INTERFACE", "LEYENDA1", LEYENDA1, "NOMBRE :", "Alumno :"),
    AJUSTE("INTERFACE", "LEYENDA3", LEYENDA3, "EXAMEN PARA :", "Carrera :"),
    AJUSTE("INTERFACE", "BOTON1", BOTON1, "Continuar", "Entrar"),
    AJUSTE("INTERFACE", "BOTON2", BOTON2, "Tutor", "Ayuda"),
    AJUSTE("INTERFACE", "BOTON3", BOTON3, "Salir", "Fuera"),
    AJUSTE("INTERFACE", "LETRERO1", LETRERO1, "VELDRIX", "Instrucciones"),
    AJUSTE("INTERFACE", "LETRERO3", LETRERO3, "VELDRIX", "Leyenda"),
    AJUSTE("INTERFACE", "ESCALA", ESCALA, "AUTO", "1.5"),
    AJUSTE("PERMUTA", "PERM_REACTIVOS", PERM_REACTIVOS, "TRUE", "FALSE"),
    AJUSTE("PERMUTA", "PERM_OPCIONES", PERM_OPCIONES, "TRUE", "FALSE"),
    AJUSTE("PERMUTA", "PERM_VERSIONES", PERM_VERSIONES, "FALSE", "TRUE"),
    AJUSTE("PERMUTA", "VERSIONES", VERSIONES, "1", "1,2,3"),
    AJUSTE("PERMUTA", "CANT_OPCIONES", CANT_OPCIONES, "5", "4"),
    AJUSTE("PERMUTA", "OPCIONES_RIGIDAS", OPCIONES_RIGIDAS, "1", "0"),
    AJUSTE("RESULTADOS", "MUESTRA", MUESTRA, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "SECCIONES", SECCIONES, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "TOTAL", TOTAL, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "PARCIAL", PARCIAL, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "NOMSECC", NOMSECC, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "IMPRIME", IMPRIME, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "ARCH_IMP", ARCH_IMP, "LPT1:", "/dev/lp0"),
    AJUSTE("RESULTADOS", "IMP_DEFAULT", IMP_DEFAULT, "TRUE", "FALSE"),
    AJUSTE("RESULTADOS", "GRABA_RESULT_RAPIDO", GRABA_RESULT_RAPIDO, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "MED_PREPA", MED_PREPA, "0", "8.25"),
    AJUSTE("RESULTADOS", "DESV_PREPA", DESV_PREPA, "1", "-0.5"),
    AJUSTE("RESULTADOS", "COLS", COLS, "91", "40"),
    AJUSTE("RESULTADOS", "ROWS", ROWS, "22", "10"),
    AJUSTE("RESULTADOS", "INCX", INCX, "53", "0"),
    AJUSTE("RESULTADOS", "INCY", INCY, "0", "2"),
    AJUSTE("RESULTADOS", "L1", L[0], "", "  X"),
    AJUSTE("RESULTADOS", "L30", L[29], "", "fin"),
    AJUSTE("RESULTADOS", "PESO_EXAMEN", PESO_EXAMEN, "50", "30.5"),
    AJUSTE("RESULTADOS", "PESO_PROMEDIO", PESO_PROMEDIO, "50", "30"),
    AJUSTE("ALMACEN", "TIPO", TIPO, "SQLITE", "POSTGRESQL"),
    AJUSTE("ALMACEN", "CONEXION", CONEXION, "", "host=servidor dbname=quentil"),
    AJUSTE("ALMACEN", "AVISA_FALLA", AVISA_FALLA, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "REVISION", REVISION, "FALSE", "TRUE"),
    AJUSTE("RESULTADOS", "HISTORIA", HISTORIA, "FALSE", "TRUE"),
    AJUSTE("ADAPTACIONES", "HERRAMIENTAS", HERRAMIENTAS, "", "ELIMINADOR,PAUSAS"),
    AJUSTE("ADAPTACIONES", "VELOCIDAD", VELOCIDAD, "160", "120"),
};

#undef AJUSTE

// A setting added to the program's table gets a row above.
TEST(Ajustes, CadaAjusteDeLaTablaTieneSuFilaEnEstaPrueba)
{
    for (const TDefinicionAjuste& d : TablaAjustes()) {
        // Both kinds are skipped here and have tests of their own.
        if (d.Regla == ReglaAjuste::Datos || d.Regla == ReglaAjuste::Sello)
            continue;  // the data items and the seal have tests of their own
        const bool tiene = std::any_of(Ajustes.begin(), Ajustes.end(), [&](const Ajuste& a) {
            // DefinicionAjuste finds an entry by section and entry name and is compared by address
            // with d. A row therefore counts only if it spells both names exactly as the program's
            // table does, including the space in "MAX VISITAS".
            return DefinicionAjuste(a.seccion, a.entrada) == &d;
        });
        EXPECT_TRUE(tiene) << d.Seccion << "/" << d.Entrada;
    }
}

class CadaAjuste : public ::testing::TestWithParam<Ajuste> {};

TEST_P(CadaAjuste, SinEscribirloTomaSuValorPorDefecto)
{
    std::string error;
    // With only the seal present there is no error, and every field keeps its default.
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello}, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(GetParam().valor(a), GetParam().porDefecto);
}

TEST_P(CadaAjuste, EscritoSeLeeSuValor)
{
    const Ajuste& c = GetParam();
    std::string error;
    // The read-back text must equal the written text. That is why values such as "07" (kept as
    // text) and "30.5" (printed back as 30.5) are chosen.
    const TAjustes a =
        Lee({"[AUTENTIFICA]", Sello, std::string("[") + c.seccion + "]", std::string(c.entrada) + "=" + c.otro}, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.valor(a), c.otro);
}

INSTANTIATE_TEST_SUITE_P(Configuracion, CadaAjuste, ::testing::ValuesIn(Ajustes), [](const auto& info) {
    // gtest test names cannot contain spaces, so CONTROL/MAX VISITAS becomes CONTROL_MAX_VISITAS.
    std::string nombre = std::string(info.param.seccion) + "_" + info.param.entrada;
    for (char& c : nombre)
        if (c == ' ')
            c = '_';
    return nombre;
});

TEST(Ajustes, SoloElTextoTRUEExactoEsVerdaderoYLosNombresDeEntradaVanEnMayusculas)
{
    // The lowercase entry name is not recognised, and "true" is not the exact text TRUE. Either
    // way TIENE_LIMITE keeps its default of FALSE.
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[CONTROL]", "tiene_limite=TRUE", "TIENE_LIMITE=true"});
    EXPECT_FALSE(a.TIENE_LIMITE);
}

TEST(Ajustes, LosTextosSeGuardanEnWindows1252)
{
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[INTERFACE]", W("LEYENDA=<B>Título</B>")});
    // The value comes back byte for byte as written, with no conversion on reading.
    EXPECT_EQ(a.LEYENDA, W("<B>Título</B>"));
}

TEST(Ajustes, SinDatosEscritosHayCincoDatosVisiblesLlamadosDATOSSinEnlace)
{
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello});
    // The default of five visible items each gets the title "DATOS" and the link "-".
    EXPECT_EQ(a.Titulos, TLineas(5, "DATOS"));
    EXPECT_EQ(a.Enlaces, TLineas(5, "-"));
}

TEST(Ajustes, CadaDatoVisibleDaSuTituloYSuEnlace)
{
    const TAjustes a =
        Lee({"[AUTENTIFICA]", Sello, "[DATOS]", "VISIBLES=3", "DATO1=Ficha", "DATO2=Carrera,carreras.exf"});
    EXPECT_EQ(a.Titulos, (TLineas{"Ficha", "Carrera", "DATOS"}));
    EXPECT_EQ(a.Enlaces, (TLineas{"-", "carreras.exf", "-"}));
}

TEST(Ajustes, SinDatosVisiblesNoSeLeeNingunDato)
{
    // VISIBLES=0 leaves both lists empty, even though DATO1 is written.
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[DATOS]", "VISIBLES=0", "DATO1=Ficha"});
    EXPECT_TRUE(a.Titulos.empty());
    EXPECT_TRUE(a.Enlaces.empty());
}

TEST(Ajustes, UnaCuentaDeDatosVisiblesEnormeSeLeeComoElMaximo)
{
    // A damaged count once made sign-in build two thousand million items.
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[DATOS]", "VISIBLES=2147483647", "DATO1=Ficha"});
    // The count is capped at DatosVisiblesMaximos. DATO1 still fills the first title and the rest
    // take the default.
    EXPECT_EQ(a.VISIBLES, DatosVisiblesMaximos);
    ASSERT_EQ(a.Titulos.size(), std::size_t(DatosVisiblesMaximos));
    EXPECT_EQ(a.Titulos.front(), "Ficha");
    EXPECT_EQ(a.Titulos.back(), "DATOS");
}

TEST(Ajustes, UnPesoQueNoEsNumeroConservaSuValorPorDefecto)
{
    // "60%" does not parse, so 50 stays; "7.25" is accepted.
    const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[RESULTADOS]", "PESO_EXAMEN=60%", "PESO_PROMEDIO=7.25"});
    EXPECT_EQ(a.PESO_EXAMEN, 50);
    EXPECT_EQ(a.PESO_PROMEDIO, 7.25);
}

// A results folder name that could reach outside the common data folder
// is refused with the whole configuration, never used.
TEST(Ajustes, UnaCarpetaDeResultadosQueNoEsUnNombreRechazaLaConfiguracion)
{
    // The names are refused in turn for a parent path, a slash, an absolute path, a leading dot,
    // "..", a space and letters outside ASCII. The error is compared after conversion to UTF-8.
    for (const char* nombre : {"../otra", "a/b", "/var/tmp", ".oculta", "..", "con espacio", "ñandú"}) {
        std::string error;
        const TAjustes a = Lee({"[AUTENTIFICA]", Sello, "[CONTROL]", W(std::string("CARPETA_RESULTADOS=") + nombre),
                                "LIMITE=90"},
                               &error);
        EXPECT_EQ(Cp1252AUtf8(error), std::string("El nombre de la carpeta de resultados no es válido: ") + nombre);
        EXPECT_EQ(a.LIMITE, 90) << "the other settings are still read";
    }
    std::string error;
    // With a foreign seal, the seal error is what is reported, not the folder error.
    Lee({"[AUTENTIFICA]", "SELLO=ZZZZ", "[CONTROL]", "CARPETA_RESULTADOS=../otra"}, &error);
    EXPECT_EQ(error, MensajeSelloAjeno()) << "a foreign seal is told first";
}

struct CasoReal {
    const char* nombre;
    const char* texto;
    bool valido;
    double valor;
};

class TextoReal : public ::testing::TestWithParam<CasoReal> {};

TEST_P(TextoReal, SoloElPuntoSeparaLosDecimales)
{
    const CasoReal& c = GetParam();
    // v starts at -99 so a failed parse can be seen to leave it untouched.
    double v = -99;
    EXPECT_EQ(TextoAReal(c.texto, v), c.valido);
    EXPECT_EQ(v, c.valido ? c.valor : -99);
}

// An exponent is accepted. A comma, an empty text, a word, a trailing space and a lone "." are all
// refused.
INSTANTIATE_TEST_SUITE_P(Textos, TextoReal,
                         ::testing::Values(CasoReal{"Entero", "8", true, 8}, CasoReal{"ConPunto", "8.25", true, 8.25},
                                           CasoReal{"Negativo", "-0.5", true, -0.5},
                                           CasoReal{"Exponente", "1e2", true, 100},
                                           CasoReal{"ConComa", "8,2", false, 0}, CasoReal{"Vacio", "", false, 0},
                                           CasoReal{"Palabra", "uno", false, 0},
                                           CasoReal{"EspacioAlFinal", "8 ", false, 0},
                                           CasoReal{"SoloPunto", ".", false, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });


// INTERFACE/ESCALA: AUTO, or the factor written; anything else reads as AUTO.
TEST(EscalaPedida, AutoONumeroYLoDemasEsAuto)
{
    // Unlike TextoAReal, this parsing accepts "1,75" as 1.75, ignores case in "auto" and trims the
    // spaces around " 2 ". The values 0, -1 and 9 and the trailing text in "1.5x" all give 0, the
    // AUTO value.
    const std::pair<const char*, double> casos[] = {
        {"AUTO", 0},  {"auto", 0}, {"1", 1},   {"1.5", 1.5}, {"1,75", 1.75}, {" 2 ", 2},
        {"", 0},      {"0", 0},    {"-1", 0},  {"9", 0},     {"1.5x", 0},    {"dos", 0},
    };
    for (const auto& [texto, esperada] : casos)
        EXPECT_EQ(EscalaPedida(texto), esperada) << texto;
}

}
