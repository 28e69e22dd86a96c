/*
 * Checks TMyIniFile, which answers integer, boolean and text look-ups from sections of INI-style
 * lines, taken either from an enciphered file read with a key or straight from TLineas. The table
 * tests run one look-up per row through Pregunta, where the type of the default decides the kind
 * of read, against the seven lines of Siete or against a one-entry file. Section headers match
 * without regard to case and the asked names are raised to capitals, but entry names in the file
 * are compared as written. A missing or wrongly keyed file just gives the defaults.
 */
#include "datafiles/MyIniFile.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

constexpr std::uint16_t Llave = 40713;

// Sample file: GRABAR has an empty value, tiene_limite is written in lower case, MAX VISITAS holds
// a space and [OTRA] opens a second section, and each of these feeds one row below.
const TLineas Siete{"[control]", "LIMITE=90",       "GRABAR=",          "tiene_limite=TRUE",
                    "MAX VISITAS=4", "[OTRA]", "UNA_FICHA=FALSE"};

// One look-up and its answer; the kind of look-up follows from the default.
struct Consulta {
    const char* nombre;
    const char* seccion;
    const char* entrada;
    std::variant<int, bool, std::string> defecto;
    std::variant<int, bool, std::string> esperado;
};

void PrintTo(const Consulta& c, std::ostream* os) { *os << c.nombre; }

// The answer comes back in the same variant alternative as the default, so it compares directly
// with esperado.
std::variant<int, bool, std::string> Pregunta(const TMyIniFile& ini, const Consulta& c)
{
    if (auto* n = std::get_if<int>(&c.defecto))
        return ini.ReadInteger(c.seccion, c.entrada, *n);
    if (auto* b = std::get_if<bool>(&c.defecto))
        return ini.ReadBool(c.seccion, c.entrada, *b);
    return ini.ReadString(c.seccion, c.entrada, std::get<std::string>(c.defecto));
}

std::string Nombre(const testing::TestParamInfo<Consulta>& info) { return info.param.nombre; }

class SieteLineas : public testing::TestWithParam<Consulta> {};

TEST_P(SieteLineas, RespondeComoLoEsperanLosArchivos)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "veldrix1.exf", Llave, Siete);
    TMyIniFile ini(dir / "veldrix1.exf", Llave);
    EXPECT_EQ(Pregunta(ini, GetParam()), GetParam().esperado);
}

// TIENE_LIMITE misses because the file's lower-case entry is not raised to capitals. UNA_FICHA
// exists only in OTRA, so asking for it under CONTROL gives the default true and not the FALSE
// found in OTRA.
INSTANTIATE_TEST_SUITE_P(
    Configuracion, SieteLineas,
    testing::Values(
        Consulta{"EncabezadoEnMinusculasCoincide", "CONTROL", "LIMITE", 180, 90},
        Consulta{"LosNombresPedidosPasanAMayusculas", "Control", "limite", 180, 90},
        Consulta{"ValorVacioDaElPredeterminado", "CONTROL", "GRABAR", 5, 5},
        Consulta{"EntradaEnMinusculasNoSeEncuentra", "CONTROL", "TIENE_LIMITE", false, false},
        Consulta{"ElEspacioEsParteDelNombre", "CONTROL", "MAX VISITAS", 3, 4},
        Consulta{"ElRecorridoSeDetieneEnLaSiguienteSeccion", "CONTROL", "UNA_FICHA", true, true},
        Consulta{"EntradaDeOtraSeccion", "OTRA", "UNA_FICHA", std::string(), std::string("FALSE")},
        Consulta{"ElTextoFalseSeLeeFalso", "OTRA", "UNA_FICHA", true, false},
        Consulta{"SeccionQueFaltaDaElPredeterminado", "NADA", "LIMITE", 7, 7},
        Consulta{"EntradaQueFaltaDaElPredeterminado", "CONTROL", "NADA", std::string("d"), std::string("d")}),
    Nombre);

struct CasoValor {
    const char* nombre;
    const char* linea;
    std::variant<int, bool, std::string> defecto;
    std::variant<int, bool, std::string> esperado;
};

void PrintTo(const CasoValor& c, std::ostream* os) { *os << c.nombre; }

class UnaEntrada : public testing::TestWithParam<CasoValor> {};

// Each row is the file [CONTROL] plus one line, asked for CONTROL/LIMITE.
TEST_P(UnaEntrada, LeeElValor)
{
    const auto& c = GetParam();
    CarpetaTemporal dir;
    EncryptToFile(dir / "c.exf", Llave, {"[CONTROL]", c.linea});
    TMyIniFile ini(dir / "c.exf", Llave);
    EXPECT_EQ(Pregunta(ini, {c.nombre, "CONTROL", "LIMITE", c.defecto, c.esperado}), c.esperado);
}

// Integers take at most one sign followed only by digits, so 9O, +-15, a leading space and a value
// past the int range all give 180. Spaces around the equals sign become part of the name, and the
// value is everything after the first equals sign. Only the exact text TRUE reads true, so True, 1
// and YES give false rather than the default.
INSTANTIATE_TEST_SUITE_P(
    Valores, UnaEntrada,
    testing::Values(CasoValor{"LetraOEnLugarDeCeroDaElPredeterminado", "LIMITE=9O", 180, 180},
                    CasoValor{"NumeroNegativo", "LIMITE=-15", 180, -15},
                    CasoValor{"SignoMas", "LIMITE=+15", 180, 15},
                    CasoValor{"SignosJuntosDanElPredeterminado", "LIMITE=+-15", 180, 180},
                    CasoValor{"EspacioInicialDaElPredeterminado", "LIMITE= 90", 180, 180},
                    CasoValor{"DesbordeDaElPredeterminado", "LIMITE=99999999999", 180, 180},
                    CasoValor{"EspaciosAlrededorDelIgualNoCoinciden", "LIMITE = 90", 180, 180},
                    CasoValor{"ValorConservaSusEspacios", "LIMITE= a b ", std::string(), std::string(" a b ")},
                    CasoValor{"ValorPuedeLlevarIguales", "LIMITE=a=b", std::string(), std::string("a=b")},
                    CasoValor{"SoloTrueEnMayusculasEsVerdadero", "LIMITE=True", true, false},
                    CasoValor{"UnoNoEsVerdadero", "LIMITE=1", true, false},
                    CasoValor{"YesNoEsVerdadero", "LIMITE=YES", true, false},
                    CasoValor{"TrueEsVerdadero", "LIMITE=TRUE", false, true},
                    CasoValor{"LogicoVacioDaElPredeterminado", "LIMITE=", true, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MyIniFile, GananElPrimerEncabezadoYLaPrimeraEntrada)
{
    TMyIniFile ini(TLineas{"[A]", "X=1", "X=2", "[a]", "X=3"});
    // [A] and [a] both match a, and the first header with its first X wins, giving 1 rather than 2
    // or 3.
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
}

TEST(MyIniFile, EncabezadoConEspaciosNoSeEncuentra)
{
    // A space before or after the brackets keeps the line from being a header, so neither section
    // is found.
    TMyIniFile ini(TLineas{" [A]", "X=1", "[B] ", "Y=2"});
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 0);
    EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 0);
}

// Only a line with no name part that holds "]" ends a section; blank lines,
// stray text and a "]" inside a value do not.
TEST(MyIniFile, LaSeccionTerminaSoloEnUnRenglonSinNombreConCorchete)
{
    // Z=x] has a name part, so it stays an entry and its value keeps the bracket; =] has no name
    // part and closes [A] before X=1.
    TMyIniFile ini(TLineas{"[A]", "", "texto suelto", "Z=x]", "=]", "X=1", "[B]", "Y=2"});
    EXPECT_EQ(ini.ReadString("A", "Z", ""), "x]");
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 0) << "the line =] closes the section";
    TMyIniFile sinCierre(TLineas{"[A]", "", "texto suelto", "Z=x]", "X=1"});
    EXPECT_EQ(sinCierre.ReadInteger("A", "X", 0), 1);
}

TEST(MyIniFile, UnArchivoQueFaltaRespondeLosPredeterminados)
{
    CarpetaTemporal dir;
    TMyIniFile ini(dir / "veldrix1.exf", Llave);
    // A missing file gives no lines and no error.
    EXPECT_TRUE(ini.Lineas().empty());
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 180), 180);
    EXPECT_TRUE(ini.ReadBool("CONTROL", "UNA_FICHA", true));
    EXPECT_EQ(ini.ReadString("AUTENTIFICA", "SELLO", "A"), "A");
}

TEST(MyIniFile, UnaLlaveEquivocadaRespondeLosPredeterminados)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "veldrix1.exf", Llave, Siete);
    // Deciphering with the wrong key gives the default, as if the entry were absent.
    TMyIniFile ini(dir / "veldrix1.exf", Llave + 1);
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 180), 180);
}

TEST(MyIniFile, UnArchivoIlegibleLanza)
{
    CarpetaTemporal dir;
    // A folder exists but cannot be read as a file.
    EXPECT_THROW(TMyIniFile(dir.Ruta(), Llave), EArchivo);
}

TEST(MyIniFile, UnNombreDeEntradaVacioNuncaLanza)
{
    TMyIniFile ini(TLineas{"[A]", "sin igual", "X=1"});
    // An empty asked name next to a line with no equals sign must return quietly.
    EXPECT_NO_THROW(ini.ReadString("A", "", "d"));
}

}
