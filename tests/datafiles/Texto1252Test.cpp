/*
 * Checks the conversions between Windows-1252 bytes and UTF-8. Cp1252AUtf8 turns code-page text
 * into UTF-8, and Utf8ACp1252 turns it back or returns false with the byte offset of the first
 * sequence it cannot hold. The file also covers W for UTF-8 literals in the source, uppercasing
 * and comparing only ASCII letters, and CaracterACp1252 for a single code point.
 */
#include "datafiles/Texto1252.h"

#include <gtest/gtest.h>

namespace {

struct Par {
    const char* nombre;
    std::string cp1252;
    std::string utf8;
};

void PrintTo(const Par& c, std::ostream* os) { *os << c.nombre; }

class Conversion : public testing::TestWithParam<Par> {};

// Each row is checked both ways, so the two functions must be exact inverses on it.
TEST_P(Conversion, EnAmbosSentidos)
{
    const auto& p = GetParam();
    EXPECT_EQ(Cp1252AUtf8(p.cp1252), p.utf8);
    std::string salida;
    ASSERT_TRUE(Utf8ACp1252(p.utf8, salida));
    EXPECT_EQ(salida, p.cp1252);
}

// The five bytes that Windows-1252 leaves undefined travel as the C1
// controls of the same value, so any byte of a data file survives a trip
// through UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Pares, Conversion,
    testing::Values(Par{"Ascii", "Abc,123", "Abc,123"},
                    Par{"Euro", "\x80", "\xE2\x82\xAC"},
                    Par{"AMinusculaConAcento", "\xE1", "\xC3\xA1"},
                    Par{"EnieMayuscula", "\xD1", "\xC3\x91"},
                    Par{"InterrogacionInicial", "\xBF", "\xC2\xBF"},
                    Par{"ExclamacionInicial", "\xA1", "\xC2\xA1"},
                    Par{"ComillaDobleIzquierda", "\x93", "\xE2\x80\x9C"},
                    Par{"ZConAnticircunflejo", "\x8E", "\xC5\xBD"},
                    Par{"YConDieresis", "\xFF", "\xC3\xBF"},
                    Par{"Indefinido81", "\x81", "\xC2\x81"},
                    Par{"Indefinido8D", "\x8D", "\xC2\x8D"},
                    Par{"Indefinido8F", "\x8F", "\xC2\x8F"},
                    Par{"Indefinido90", "\x90", "\xC2\x90"},
                    Par{"Indefinido9D", "\x9D", "\xC2\x9D"},
                    Par{"ByteNulo", std::string(1, '\0'), std::string(1, '\0')}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Every byte value, including null and the undefined ones, must come back unchanged after going to
// UTF-8 and back.
TEST(Texto1252, CadaByteSobreviveElViaje)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos.push_back(static_cast<char>(b));
    std::string vuelta;
    ASSERT_TRUE(Utf8ACp1252(Cp1252AUtf8(todos), vuelta));
    EXPECT_EQ(vuelta, todos);
}

struct Rechazo {
    const char* nombre;
    std::string utf8;
    std::size_t posicion;
};

void PrintTo(const Rechazo& c, std::ostream* os) { *os << c.nombre; }

class Rechazado : public testing::TestWithParam<Rechazo> {};

TEST_P(Rechazado, DaLaPosicion)
{
    std::string salida;
    // Starting at 999 shows that a failure actually writes the offset.
    std::size_t posicion = 999;
    EXPECT_FALSE(Utf8ACp1252(GetParam().utf8, salida, &posicion));
    EXPECT_EQ(posicion, GetParam().posicion);
}

// The offset is where the refused sequence begins in the UTF-8 input: in TrasUnAcento the accented
// letter takes two bytes and x takes one, so the sign starts at 3. A C1 control other than the
// five undefined bytes has no byte of its own. Overlong forms, encoded surrogates, stray
// continuation bytes, cut-off sequences and bare code-page bytes are refused as invalid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rechazados, Rechazado,
    testing::Values(Rechazo{"CaracterCjk", "ab\xE4\xB8\xAD", 2},
                    Rechazo{"TrasUnAcento", "\xC3\xA1x\xE2\x82\xAD", 3},  // á, x, then the kip sign
                    Rechazo{"C1EnElLugarDelEuro", "\xC2\x80", 0},
                    Rechazo{"Emoji", "a\xF0\x9F\x98\x80", 1},
                    Rechazo{"ContinuacionSuelta", "a\x80", 1},
                    Rechazo{"SecuenciaTruncada", "ab\xC3", 2},
                    Rechazo{"DiagonalDemasiadoLarga", "\xC0\xAF", 0},
                    Rechazo{"Sustituto", "\xED\xA0\x80", 0},
                    Rechazo{"ByteLatin1", "se\xF1or", 2}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Texto1252, WPasaNuestrosLiteralesALaPaginaDeCodigos)
{
    // W turns a literal written in the UTF-8 source into the code-page bytes that the data files
    // use.
    EXPECT_EQ(W("configuración"), "configuraci\xF3n");
    EXPECT_EQ(W("¿Año?"), "\xBF" "A\xF1o?");
}

TEST(Texto1252, MayusculasSoloParaLetrasAscii)
{
    // Only a to z change; the accented byte and the other characters pass through unchanged.
    EXPECT_EQ(MayusculasAscii("abz\xE1_1"), "ABZ\xE1_1");
    EXPECT_TRUE(IgualSinMayusculasAscii("[control]", "[CONTROL]"));
    // Case is ignored only for ASCII letters, so an accented capital differs from its lower case,
    // and texts of unequal length never match.
    EXPECT_FALSE(IgualSinMayusculasAscii("\xE1", "\xC1"));
    EXPECT_FALSE(IgualSinMayusculasAscii("ab", "abc"));
}

}

namespace {

struct Punto {
    const char* nombre;
    char32_t punto;
    int byte;  // -1: Windows-1252 cannot hold it
};

void PrintTo(const Punto& p, std::ostream* os) { *os << p.nombre; }

class UnCaracter : public testing::TestWithParam<Punto> {};

TEST_P(UnCaracter, DaSuByteOFalla)
{
    const Punto& p = GetParam();
    unsigned char b = 0;
    // Success is expected exactly for rows that have a byte, and the output byte is checked only
    // then.
    ASSERT_EQ(CaracterACp1252(p.punto, b), p.byte >= 0);
    if (p.byte >= 0) {
        EXPECT_EQ(b, p.byte);
    }
}

// U+0081 maps to byte 0x81, following the C1 rule for undefined bytes; a lone surrogate half is
// refused like characters outside the code page.
INSTANTIATE_TEST_SUITE_P(Puntos, UnCaracter,
                         testing::Values(Punto{"Letra", U'A', 0x41}, Punto{"Euro", U'\u20AC', 0x80},
                                         Punto{"Enie", U'\u00F1', 0xF1}, Punto{"IndefinidoComoC1", U'\u0081', 0x81},
                                         Punto{"LConBarra", U'\u0141', -1}, Punto{"Omega", U'\u03A9', -1},
                                         Punto{"Ideograma", U'\u65E5', -1}, Punto{"Emoji", U'\U0001F600', -1},
                                         Punto{"MitadDeSustituto", U'\xD800', -1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}
