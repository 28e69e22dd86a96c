// The sheet file's lines, read and written without a window or a thread.
#include "exam/ArchivoHoja.h"

#include "support/HojasPrueba.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two positions, four option places: position 1 shows item 2 in version 1
// unanswered, position 2 item 1 in version 2 answered at place 3.
const TLineas Dos{"Ver 1.0 Permutaciones", "2", "true", "false",
                  "1", "2", "3", "1", "4", "2", "0", "1",
                  "2", "1", "2", "4", "3", "1", "3", "2",
                  "4711", "1", "37", "4711,Ana"};

// One damaged copy of Dos: dano edits the lines before they are enciphered, and the other fields
// give what the read must report.
struct FilaLectura {
    const char* nombre;
    std::function<void(TLineas&)> dano;
    bool leida;       // the header is a sheet's
    bool completa;    // every position and the three lines after them
    // The number of positions read before the damage stops the reading.
    std::size_t posiciones;
};

class LecturaTest : public ::testing::TestWithParam<FilaLectura> {
protected:
    CarpetaTemporal carpeta;
};

TEST_P(LecturaTest, UnArchivoDanadoSeLeeHastaDondeSePuede)
{
    // In Dos each position takes eight lines: its number, the item, four option places, the answer
    // and the version. So index 6 is position 1's first place and index 18 is position 2's answer.
    TLineas l = Dos;
    GetParam().dano(l);
    EscribeCifrado(carpeta / "h.dat", l);
    THojaLeida h;
    EXPECT_EQ(LeeArchivoHoja(carpeta / "h.dat", LlavePrueba, 4, h), GetParam().leida);
    EXPECT_EQ(h.Completa, GetParam().completa);
    EXPECT_EQ(h.Posiciones.size(), GetParam().posiciones);
}

// Cutting at 15 lines keeps position 1 whole, and the decimal answer spoils only position 2. The
// header must match exactly, case included. Of the four lines after the positions, only the last
// may be missing for a complete read, and three lines in all are not a sheet.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LecturaTest,
    ::testing::Values(
        FilaLectura{"Entero", [](TLineas&) {}, true, true, 2},
        FilaLectura{"SinRegistro", [](TLineas& l) { l.pop_back(); }, true, true, 2},
        FilaLectura{"RenglonesDeMas", [](TLineas& l) { l.push_back("x"); }, true, true, 2},
        FilaLectura{"SinMinutos", [](TLineas& l) { l.resize(l.size() - 2); }, true, false, 2},
        FilaLectura{"CortadoEnLaSegunda", [](TLineas& l) { l.resize(15); }, true, false, 1},
        FilaLectura{"OpcionQueNoEsNumero", [](TLineas& l) { l[6] = "b"; }, true, false, 0},
        FilaLectura{"RespuestaDecimal", [](TLineas& l) { l[18] = "3.0"; }, true, false, 1},
        FilaLectura{"CabeceraAjena", [](TLineas& l) { l[0] = "Ver 1.0 permutaciones"; }, false, false, 0},
        FilaLectura{"TotalQueNoEsNumero", [](TLineas& l) { l[1] = "dos"; }, false, false, 0},
        FilaLectura{"SoloCabecera", [](TLineas& l) { l.resize(3); }, false, false, 0}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ArchivoHoja, LoLeidoSeEscribeConLosMismosRenglones)
{
    CarpetaTemporal carpeta;
    EscribeCifrado(carpeta / "h.dat", Dos);
    THojaLeida h;
    ASSERT_TRUE(LeeArchivoHoja(carpeta / "h.dat", LlavePrueba, 4, h));
    EXPECT_EQ(h.Total, 2);
    EXPECT_TRUE(h.PermutaReactivos);
    EXPECT_FALSE(h.PermutaOpciones);
    EXPECT_EQ(h.Posiciones[1].ReactivoBanco, 1);
    EXPECT_EQ(h.Posiciones[1].Resp, 3);
    EXPECT_EQ(h.Versiones, (TLineas{"1", "2"}));
    EXPECT_EQ(h.DatosFicha, "4711,Ana");

    TPermuta hoja;
    hoja.SetLlave(LlavePrueba);
    hoja.SetCantOpciones(4);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "h.dat"));
    // A TPermuta that reads the file writes back exactly the same lines.
    EXPECT_EQ(LineasDeHoja(hoja), Dos);
}

// A sheet with an item count but no draw writes zeros for each item, option place, answer and
// version.
TEST(ArchivoHoja, UnaHojaSinSortearSeEscribeConCeros)
{
    TPermuta hoja;
    hoja.SetReactivos(2);
    hoja.SetCantOpciones(2);
    const TLineas esperadas{"Ver 1.0 Permutaciones", "2", "false", "false",
                            "1", "0", "0", "0", "0", "0",
                            "2", "0", "0", "0", "0", "0",
                            "", "", "0", ""};
    EXPECT_EQ(LineasDeHoja(hoja), esperadas);
}

TEST(ArchivoHoja, EnteroDeRenglon)
{
    struct Caso {
        const char* texto;
        bool valido;
        int valor;
    };
    // Leading spaces and a sign are accepted. Trailing spaces, values past 2147483647, an empty
    // text, a lone sign and exponents are not.
    for (const Caso& c : {Caso{"0", true, 0}, Caso{"  12", true, 12}, Caso{"-7", true, -7}, Caso{"+3", true, 3},
                          Caso{"2147483647", true, 2147483647}, Caso{"2147483648", false, 0}, Caso{"12 ", false, 0},
                          Caso{"", false, 0}, Caso{"-", false, 0}, Caso{"1e3", false, 0}}) {
        int v = 0;
        EXPECT_EQ(EnteroDeRenglon(c.texto, v), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
}

}
