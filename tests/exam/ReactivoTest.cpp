/*
 * Tests TReactivo, an item bank that reads encrypted item files from a temporary folder and keeps,
 * for each numbered slot, a stem, its options and a text or media file name taken from the
 * header's fifth field. Each test writes a file with EscribeCifrado, sizes the bank with Prepara,
 * fills slots with Carga, and reads them back through Pregunta, Opcion, ArchivoTexto and
 * ArchivoMedio. Slots that were never prepared, or were freed, leave the caller's list untouched.
 * Slots that were prepared but not loaded read as "nada". The last two tests call the free
 * function EntradasDeReactivos and the static EsArchivoTexto directly.
 */
#include "exam/Reactivo.h"

#include "support/HojasPrueba.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Block delimiter; a line closes a block only when it equals this exactly, as the trailing-space
// test shows.
const std::string D = "#####";

// One item entry: header with field 5, stem, and one block per option.
TLineas Entrada(const std::string& campo5, const std::string& pregunta, int opciones = 5)
{
    TLineas l{"1,2,3,4," + campo5, pregunta, D};
    for (int k = 1; k <= opciones; ++k) {
        l.push_back(pregunta + " op" + std::to_string(k));
        l.push_back(D);
    }
    return l;
}

// Joins entries in order into one file body.
TLineas Une(std::initializer_list<TLineas> partes)
{
    TLineas todo;
    for (const auto& p : partes)
        todo.insert(todo.end(), p.begin(), p.end());
    return todo;
}

class ReactivoTest : public ::testing::Test {
protected:
    // Every bank reads from this test's own temporary folder, with the shared delimiter, the test
    // key and five options unless a test changes the count before Prepara.
    void SetUp() override
    {
        banco.SetPathDeDatos(carpeta.Ruta());
        banco.SetDelimitador(D);
        banco.SetLlave(LlavePrueba);
        banco.SetCantOpciones(5);
    }

    // Each wrapper passes a fresh empty list, so the result holds only what the bank wrote for
    // that slot.
    TLineas Pregunta(int n) const
    {
        TLineas l;
        banco.Pregunta(n, l);
        return l;
    }
    TLineas Opcion(int n, int k) const
    {
        TLineas l;
        banco.Opcion(n, k, l);
        return l;
    }

    // Declared before banco, so the folder is built before the bank and destroyed after it.
    CarpetaTemporal carpeta;
    TReactivo banco;
};

// Without Prepara there are no slots: reads leave the list as it was, names are empty and the
// count is zero.
TEST_F(ReactivoTest, AntesDePrepararLeerDejaLaListaDelLlamadorComoEstaba)
{
    TLineas l{"mio"};
    banco.Pregunta(1, l);
    banco.Opcion(1, 1, l);
    EXPECT_EQ(l, TLineas{"mio"});
    EXPECT_EQ(banco.ArchivoTexto(1), "");
    EXPECT_EQ(banco.ArchivoMedio(1), "");
    EXPECT_EQ(banco.Contador(), 0);
}

// Prepara(3) makes slots 1 to 3, each with a stem and five options that all hold the single line
// "nada".
TEST_F(ReactivoTest, PreparaLlenaCadaPreguntaYOpcionConNada)
{
    banco.Prepara(3);
    EXPECT_EQ(banco.Contador(), 3);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Pregunta(n), TLineas{"nada"});
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(Opcion(n, k), TLineas{"nada"});
        EXPECT_EQ(banco.ArchivoTexto(n), "");
        EXPECT_EQ(banco.ArchivoMedio(n), "");
    }
}

TEST_F(ReactivoTest, CargaGuardaPreguntaOpcionesYNombresDeCadaEntrada)
{
    EscribeCifrado(carpeta / "LECT1.exf",
                   Une({Entrada("lectura1.txx", "P1"), Entrada("IM3_JPG", "P2"), Entrada("", "P3")}));
    banco.Prepara(4);
    // The fourth argument is the first slot written, so the file's three entries land in slots 2,
    // 3 and 4 and slot 1 keeps "nada"; all versions are "1", matching the wanted version.
    banco.Carga("LECT1.exf", {"1", "1", "1", "1"}, "1", 2, 1, 3);
    EXPECT_EQ(Pregunta(1), TLineas{"nada"});
    EXPECT_EQ(Pregunta(2), TLineas{"P1"});
    EXPECT_EQ(Opcion(2, 1), TLineas{"P1 op1"});
    EXPECT_EQ(Opcion(2, 5), TLineas{"P1 op5"});
    // A txx name goes to ArchivoTexto and any other name goes to ArchivoMedio; the third entry's
    // empty field leaves both names empty.
    EXPECT_EQ(banco.ArchivoTexto(2), "lectura1.txx");
    EXPECT_EQ(banco.ArchivoMedio(3), "IM3_JPG");
    EXPECT_EQ(Pregunta(4), TLineas{"P3"});
    EXPECT_EQ(banco.ArchivoTexto(4), "");
    EXPECT_EQ(banco.ArchivoMedio(4), "");
}

TEST_F(ReactivoTest, LosBloquesDeVariosRenglonesSeConservanEnteros)
{
    // The stem spans three lines, one of them empty; an empty line is kept and does not end the
    // block.
    EscribeCifrado(carpeta / "a.exf", {"h,h,h,h,", "<p>uno</p>", "", "<p>dos</p>", D, "a1", "a2", D, "b", D});
    banco.SetCantOpciones(2);
    banco.Prepara(1);
    banco.Carga("a.exf", {"1"}, "1", 1, 1, 1);
    EXPECT_EQ(Pregunta(1), (TLineas{"<p>uno</p>", "", "<p>dos</p>"}));
    EXPECT_EQ(Opcion(1, 1), (TLineas{"a1", "a2"}));
    EXPECT_EQ(Opcion(1, 2), TLineas{"b"});
}

struct FilaCampo5 {
    const char* nombre;
    std::string cabecera;
    std::string texto;
    std::string medio;
};

class Campo5Test : public ReactivoTest, public ::testing::WithParamInterface<FilaCampo5> {};

TEST_P(Campo5Test, ElCampo5SeClasificaPorSuPrimeraExtensionYSeCortaA25)
{
    const auto& f = GetParam();
    TLineas e = Entrada("", "P");
    // Replaces the generated header so each row controls the raw header line.
    e[0] = f.cabecera;
    EscribeCifrado(carpeta / "s.exf", e);
    banco.Prepara(1);
    banco.Carga("s.exf", {"1"}, "1", 1, 1, 1);
    EXPECT_EQ(banco.ArchivoTexto(1), f.texto);
    EXPECT_EQ(banco.ArchivoMedio(1), f.medio);
    EXPECT_EQ(Pregunta(1), TLineas{"P"});
}

// Only a first extension of txx, in any case, makes a text name, so both texto.txx.bak and
// texto.b.txx count as media. Names are cut to 25 characters after they are classified. Fields
// starting with '#' are skipped when counting to five, and a header with fewer than five fields
// gives no name.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Campo5Test,
    ::testing::Values(FilaCampo5{"TxxMinusculas", "1,2,3,4,lectura.txx", "lectura.txx", ""},
                      FilaCampo5{"TxxMayusculas", "1,2,3,4,LECTURA.TXX", "LECTURA.TXX", ""},
                      FilaCampo5{"TxxMezclado", "1,2,3,4,lectura.TxX", "lectura.TxX", ""},
                      FilaCampo5{"Jpg", "1,2,3,4,foto.jpg", "", "foto.jpg"},
                      FilaCampo5{"Wav", "1,2,3,4,clip.WAV", "", "clip.WAV"},
                      FilaCampo5{"ImagenIncluida", "1,2,3,4,IM3_JPG", "", "IM3_JPG"},
                      FilaCampo5{"TxxSeguidoDeOtra", "1,2,3,4,texto.txx.bak", "", "texto.txx.bak"},
                      FilaCampo5{"OtraSeguidaDeTxx", "1,2,3,4,texto.b.txx", "", "texto.b.txx"},
                      FilaCampo5{"Cortado25", "1,2,3,4,abcdefghijklmnopqrstuvwxyz.txx",
                                 "abcdefghijklmnopqrstuvwxy", ""},
                      FilaCampo5{"CamposConGatoNoCuentan", "1,#nota,2,3,4,clip.wav,6", "", "clip.wav"},
                      FilaCampo5{"MenosDeCincoCampos", "1,2,3,4", "", ""},
                      FilaCampo5{"CabeceraVacia", "", "", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ReactivoTest, ElFiltroDeVersionSoloGuardaEntradasDeLaVersionDelArchivo)
{
    EscribeCifrado(carpeta / "G1.exf", Une({Entrada("a.wav", "v1-1"), Entrada("b.wav", "v1-2"), Entrada("c.wav", "v1-3")}));
    EscribeCifrado(carpeta / "G2.exf", Une({Entrada("", "v2-1"), Entrada("", "v2-2"), Entrada("", "v2-3")}));
    banco.Prepara(3);
    // Versions are checked per slot: with "1" wanted, only slots 1 and 3 take G1's entries, and
    // slot 2 stays "nada" with no media name; loading G2 with "2" then fills only slot 2.
    const TLineas versiones{"1", "2", "1"};
    banco.Carga("G1.exf", versiones, "1", 1, 1, 3);
    EXPECT_EQ(Pregunta(1), TLineas{"v1-1"});
    EXPECT_EQ(Pregunta(2), TLineas{"nada"});
    EXPECT_EQ(Opcion(2, 3), TLineas{"nada"});
    EXPECT_EQ(banco.ArchivoMedio(2), "");
    EXPECT_EQ(Pregunta(3), TLineas{"v1-3"});
    banco.Carga("G2.exf", versiones, "2", 1, 1, 3);
    EXPECT_EQ(Pregunta(1), TLineas{"v1-1"});
    EXPECT_EQ(Pregunta(2), TLineas{"v2-2"});
    EXPECT_EQ(Pregunta(3), TLineas{"v1-3"});
}

TEST_F(ReactivoTest, DesdeYCantidadLimitanLasEntradasGuardadas)
{
    EscribeCifrado(carpeta / "s.exf", Une({Entrada("", "E1"), Entrada("", "E2"), Entrada("", "E3")}));
    banco.Prepara(3);
    // Starting at slot 1 and entry 2 and walking two entries stores only E2, in slot 1 + 2 - 1 =
    // 2, so slots 1 and 3 keep "nada".
    banco.Carga("s.exf", {"1", "1", "1"}, "1", 1, 2, 2);
    EXPECT_EQ(Pregunta(1), TLineas{"nada"});
    EXPECT_EQ(Pregunta(2), TLineas{"E2"});
    EXPECT_EQ(Pregunta(3), TLineas{"nada"});
}

TEST_F(ReactivoTest, UnDelimitadorConEspacioFinalNoTerminaUnBloque)
{
    // "##### " and "#####x" are not exact delimiters, so they stay inside the stem and the option.
    EscribeCifrado(carpeta / "s.exf", {"1,2,3,4,", "a", "##### ", "b", D, "o1", "#####x", D});
    banco.SetCantOpciones(1);
    banco.Prepara(1);
    banco.Carga("s.exf", {"1"}, "1", 1, 1, 1);
    EXPECT_EQ(Pregunta(1), (TLineas{"a", "##### ", "b"}));
    EXPECT_EQ(Opcion(1, 1), (TLineas{"o1", "#####x"}));
}

TEST_F(ReactivoTest, UnaPreguntaCortadaPorElFinDelArchivoPierdeSuUltimoRenglon)
{
    // The second entry has a header and two stem lines but no closing delimiter; like a cut block,
    // it loses its last line, leaving only s1.
    EscribeCifrado(carpeta / "s.exf", Une({Entrada("", "E1"), {"1,2,3,4,", "s1", "s2"}}));
    banco.Prepara(3);
    banco.Carga("s.exf", {"1", "1", "1"}, "1", 1, 1, 3);
    EXPECT_EQ(Pregunta(1), TLineas{"E1"});
    EXPECT_EQ(Pregunta(2), TLineas{"s1"});
    // Options of the cut entry and the entry the file never reaches keep "nada".
    EXPECT_EQ(Opcion(2, 1), TLineas{"nada"});
    EXPECT_EQ(Pregunta(3), TLineas{"nada"});
}

TEST_F(ReactivoTest, UnArchivoDeReactivosQueFaltaSeSalta)
{
    banco.Prepara(2);
    // A missing file is not an error, and every slot keeps "nada".
    EXPECT_NO_THROW(banco.Carga("noesta.exf", {"1", "1"}, "1", 1, 1, 2));
    EXPECT_EQ(Pregunta(1), TLineas{"nada"});
    EXPECT_EQ(Opcion(2, 5), TLineas{"nada"});
}

TEST_F(ReactivoTest, UnCampo5VacioConservaElNombreDeUnaCargaAnterior)
{
    // An empty fifth field writes no name, so the media name from a.exf survives while the stem is
    // replaced.
    EscribeCifrado(carpeta / "a.exf", Entrada("clip.wav", "A"));
    EscribeCifrado(carpeta / "b.exf", Entrada("", "B"));
    banco.Prepara(1);
    banco.Carga("a.exf", {"1"}, "1", 1, 1, 1);
    banco.Carga("b.exf", {"1"}, "1", 1, 1, 1);
    EXPECT_EQ(Pregunta(1), TLineas{"B"});
    EXPECT_EQ(banco.ArchivoMedio(1), "clip.wav");
}

TEST_F(ReactivoTest, LasOpcionesFueraDelBancoDejanLaListaComoEstaba)
{
    EscribeCifrado(carpeta / "s.exf", Entrada("", "P", 4));
    banco.SetCantOpciones(4);
    banco.Prepara(1);
    banco.Carga("s.exf", {"1"}, "1", 1, 1, 1);
    // Every pair is out of range: option 6 or 0, slot 0 or 2 in a one-slot bank, and option 5 when
    // the bank uses four options.
    for (auto [n, k] : {std::pair{1, 6}, {0, 1}, {2, 1}, {1, 5}, {1, 0}}) {
        TLineas l{"mio"};
        banco.Opcion(n, k, l);
        EXPECT_EQ(l, TLineas{"mio"}) << n << "," << k;
    }
    EXPECT_EQ(Opcion(1, 4), TLineas{"P op4"});
}

TEST_F(ReactivoTest, CantOpcionesMayorQueCincoSeIgnora)
{
    // Values above five or below zero are dropped, and the five set in SetUp stays.
    banco.SetCantOpciones(6);
    EXPECT_EQ(banco.CantOpciones(), 5);
    banco.SetCantOpciones(-1);
    EXPECT_EQ(banco.CantOpciones(), 5);
}

TEST_F(ReactivoTest, LiberaSueltaLosRegistrosPeroConservaContador)
{
    EscribeCifrado(carpeta / "s.exf", Entrada("l.txx", "P"));
    banco.Prepara(1);
    banco.Carga("s.exf", {"1"}, "1", 1, 1, 1);
    // After Libera the slot count stays 1, but reads act as they do before Prepara, and a new
    // Carga stores no name.
    banco.Libera();
    EXPECT_EQ(banco.Contador(), 1);
    EXPECT_EQ(banco.ArchivoTexto(1), "");
    TLineas l{"mio"};
    banco.Pregunta(1, l);
    EXPECT_EQ(l, TLineas{"mio"});
    banco.Carga("s.exf", {"1"}, "1", 1, 1, 1);
    EXPECT_EQ(banco.ArchivoTexto(1), "");
}

TEST_F(ReactivoTest, LosErroresDelLlamadorLanzanEnVezDeEscribirFueraDelBanco)
{
    EscribeCifrado(carpeta / "s.exf", Une({Entrada("", "E1"), Entrada("", "E2")}));
    banco.Prepara(1);
    // Walking two entries from slot 1 reaches slot 2, which lies past the one-element version list
    // in the first call and past the one-slot bank in both; each overrun throws std::out_of_range
    // instead of writing.
    EXPECT_THROW(banco.Carga("s.exf", {"1"}, "1", 1, 1, 2), std::out_of_range);
    EXPECT_THROW(banco.Carga("s.exf", {"1", "1"}, "1", 1, 1, 2), std::out_of_range);
}

}

namespace {

// The walk the item bank makes, as the installation tool sees it: where each
// entry's blocks lie and whether a delimiter closed them.
TEST(EntradasDeReactivos, GiveEveryBlockAndWhereTheFileEndsInsideOne)
{
    // Entry 2 lacks its last option: the file ends inside option 4.
    const TLineas lineas = Une({Entrada("", "A"), {"h2", "B", D, "B1", D, "B2", D, "B3", D, "B4a", "B4b"}});
    std::size_t siguiente = 0;
    // The arguments are the lines, the delimiter, options per entry and the most entries to walk;
    // siguiente receives the index of the first line not consumed.
    const auto e = EntradasDeReactivos(lineas, D, 5, 3, &siguiente);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].Cabecera, 0u);
    EXPECT_EQ(e[0].Pregunta.Inicio, 1u);
    EXPECT_EQ(e[0].Pregunta.Fin, 2u);
    EXPECT_EQ(e[0].CantOpciones, 5);
    EXPECT_TRUE(e[0].Opciones[4].Cerrado);
    // Entry 2's header is at 13 because entry 1 takes 13 lines; its fourth option starts at 22
    // and, left unclosed, keeps only B4a.
    EXPECT_EQ(e[1].Cabecera, 13u);
    EXPECT_EQ(e[1].CantOpciones, 4);
    EXPECT_FALSE(e[1].Opciones[3].Cerrado);
    EXPECT_EQ(e[1].Opciones[3].Inicio, 22u);
    EXPECT_EQ(e[1].Opciones[3].Fin, 23u);  // the cut block loses its last line
    EXPECT_EQ(siguiente, lineas.size());

    // Asked for one entry, the walk stops after it.
    EXPECT_EQ(EntradasDeReactivos(lineas, D, 5, 1, &siguiente).size(), 1u);
    // Stopping after one entry leaves siguiente at the next header, 13.
    EXPECT_EQ(siguiente, 13u);
}

TEST(EntradasDeReactivos, ReadingTextsAreNamedByTheirFirstExtension)
{
    // Only the first extension counts, and its case does not matter.
    EXPECT_TRUE(TReactivo::EsArchivoTexto("lectura.txx"));
    EXPECT_TRUE(TReactivo::EsArchivoTexto("LECTURA.TXX"));
    EXPECT_FALSE(TReactivo::EsArchivoTexto("lectura.txx.wav"));
    EXPECT_FALSE(TReactivo::EsArchivoTexto("IM3_JPG"));
}

}
