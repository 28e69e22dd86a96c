#include "datafiles/MyIniFile.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

constexpr std::uint16_t Llave = 40713;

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

TEST_P(SieteLineas, AnswersAsTheFilesExpect)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "veldrix1.exf", Llave, Siete);
    TMyIniFile ini(dir / "veldrix1.exf", Llave);
    EXPECT_EQ(Pregunta(ini, GetParam()), GetParam().esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Configuracion, SieteLineas,
    testing::Values(
        Consulta{"LowerCaseHeaderMatches", "CONTROL", "LIMITE", 180, 90},
        Consulta{"RequestedNamesAreUpperCased", "Control", "limite", 180, 90},
        Consulta{"EmptyValueGivesDefault", "CONTROL", "GRABAR", 5, 5},
        Consulta{"LowerCaseEntryInFileIsNotFound", "CONTROL", "TIENE_LIMITE", false, false},
        Consulta{"SpaceIsPartOfTheName", "CONTROL", "MAX VISITAS", 3, 4},
        Consulta{"WalkStopsAtNextSection", "CONTROL", "UNA_FICHA", true, true},
        Consulta{"EntryOfOtherSection", "OTRA", "UNA_FICHA", std::string(), std::string("FALSE")},
        Consulta{"FalseTextReadsFalse", "OTRA", "UNA_FICHA", true, false},
        Consulta{"MissingSectionGivesDefault", "NADA", "LIMITE", 7, 7},
        Consulta{"MissingEntryGivesDefault", "CONTROL", "NADA", std::string("d"), std::string("d")}),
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
TEST_P(UnaEntrada, ReadsTheValue)
{
    const auto& c = GetParam();
    CarpetaTemporal dir;
    EncryptToFile(dir / "c.exf", Llave, {"[CONTROL]", c.linea});
    TMyIniFile ini(dir / "c.exf", Llave);
    EXPECT_EQ(Pregunta(ini, {c.nombre, "CONTROL", "LIMITE", c.defecto, c.esperado}), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Valores, UnaEntrada,
    testing::Values(CasoValor{"LetterOForZeroGivesDefault", "LIMITE=9O", 180, 180},
                    CasoValor{"NegativeNumber", "LIMITE=-15", 180, -15},
                    CasoValor{"PlusSign", "LIMITE=+15", 180, 15},
                    CasoValor{"SignsTogetherGiveDefault", "LIMITE=+-15", 180, 180},
                    CasoValor{"LeadingSpaceGivesDefault", "LIMITE= 90", 180, 180},
                    CasoValor{"OverflowGivesDefault", "LIMITE=99999999999", 180, 180},
                    CasoValor{"SpacesAroundEqualsDoNotMatch", "LIMITE = 90", 180, 180},
                    CasoValor{"ValueKeptWithSpaces", "LIMITE= a b ", std::string(), std::string(" a b ")},
                    CasoValor{"ValueMayHoldEquals", "LIMITE=a=b", std::string(), std::string("a=b")},
                    CasoValor{"OnlyUpperTrueIsTrue", "LIMITE=True", true, false},
                    CasoValor{"OneIsNotTrue", "LIMITE=1", true, false},
                    CasoValor{"YesIsNotTrue", "LIMITE=YES", true, false},
                    CasoValor{"TrueIsTrue", "LIMITE=TRUE", false, true},
                    CasoValor{"EmptyBoolGivesDefault", "LIMITE=", true, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MyIniFile, FirstMatchingHeaderAndEntryWin)
{
    TMyIniFile ini(TLineas{"[A]", "X=1", "X=2", "[a]", "X=3"});
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
}

TEST(MyIniFile, HeaderWithSpacesIsNotFound)
{
    TMyIniFile ini(TLineas{" [A]", "X=1", "[B] ", "Y=2"});
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 0);
    EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 0);
}

// Only a line with no name part that holds "]" ends a section; blank lines,
// stray text and a "]" inside a value do not.
TEST(MyIniFile, SectionEndsOnlyAtALineWithoutNameHoldingBracket)
{
    TMyIniFile ini(TLineas{"[A]", "", "texto suelto", "Z=x]", "=]", "X=1", "[B]", "Y=2"});
    EXPECT_EQ(ini.ReadString("A", "Z", ""), "x]");
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 0) << "the line =] closes the section";
    TMyIniFile sinCierre(TLineas{"[A]", "", "texto suelto", "Z=x]", "X=1"});
    EXPECT_EQ(sinCierre.ReadInteger("A", "X", 0), 1);
}

TEST(MyIniFile, MissingFileAnswersDefaults)
{
    CarpetaTemporal dir;
    TMyIniFile ini(dir / "veldrix1.exf", Llave);
    EXPECT_TRUE(ini.Lineas().empty());
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 180), 180);
    EXPECT_TRUE(ini.ReadBool("CONTROL", "UNA_FICHA", true));
    EXPECT_EQ(ini.ReadString("AUTENTIFICA", "SELLO", "A"), "A");
}

TEST(MyIniFile, WrongKeyAnswersDefaults)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "veldrix1.exf", Llave, Siete);
    TMyIniFile ini(dir / "veldrix1.exf", Llave + 1);
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 180), 180);
}

TEST(MyIniFile, UnreadableFileRaises)
{
    CarpetaTemporal dir;
    // A folder exists but cannot be read as a file.
    EXPECT_THROW(TMyIniFile(dir.Ruta(), Llave), EArchivo);
}

TEST(MyIniFile, EmptyEntryNameNeverRaises)
{
    TMyIniFile ini(TLineas{"[A]", "sin igual", "X=1"});
    EXPECT_NO_THROW(ini.ReadString("A", "", "d"));
}

}
