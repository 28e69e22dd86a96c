/*
 * Tests how TPermuta draws a new sheet: items shuffled inside the blocks listed in an encrypted
 * permutation file, option orders with the trailing rigid places fixed, and versions either picked
 * from the applicant number or spread over a comma list. The fixture writes the block file into a
 * temporary folder and points the sheet at it. PlataformaFalsa provides the seed each draw uses
 * and records any message shown to the user. Each test sets the seed, calls GeneraPermuta and
 * reads the result back through NumReactivo, OpcionReactivo and VersionReactivo. Two chi-square
 * tests compare the draws with a biased shuffle, to show that the statistic can tell the two
 * apart.
 */
#include "exam/Permuta.h"

#include "ArchivosExamen.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

namespace {

// Expected text when no permutation file is set. It is compared whole, so its exact spacing
// matters.
const std::string MensajePermutaciones = "No se puede leer el archivo de permutaciones  ";
// Expected text when item permutation is off and no item count was given.
const std::string MensajeReactivos = "Necesita especificar cuantos reactivos son";

// Fixture for every draw test here. SetUp turns on both item and option permutation, so a test
// that wants either one off must switch it off itself.
class PermutaSorteoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key goes in before any file is read through the sheet.
        hoja.SetLlave(LlavePrueba);
        hoja.SetPermutaReactivos(true);
        hoja.SetPermutaOpciones(true);
    }

    // The file must be written before SetArchPerm is called, because SetArchPerm on a path that
    // does not exist leaves ArchPerm empty (see MissingPermutationFileShowsTheMessage).
    void ArchivoDeBloques(const TLineas& lineas)
    {
        EscribeCifrado(carpeta / "perm.exf", lineas);
        hoja.SetArchPerm(carpeta / "perm.exf");
    }

    // Places run from 1 to CantOpciones, and the values that come back are zero-based bank
    // options. For 5 options with no shuffle the result is {0,1,2,3,4}.
    std::vector<int> Orden(int n) const
    {
        std::vector<int> o;
        for (int k = 1; k <= hoja.CantOpciones(); ++k)
            o.push_back(hoja.OpcionReactivo(n, k));
        return o;
    }

    // Tests set its semilla before each draw. Its mensajes list holds whatever the sheet showed to
    // the user.
    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
};

// The blank line is skipped, so the blocks are 20, 15 and 25 items: items 1–20, 21–35 and 36–60.
// Across 200 seeds, every position must show an item from its own block, and the 60 items must
// each appear exactly once.
TEST_F(PermutaSorteoTest, ItemsStayInTheirBlocksOverManyDraws)
{
    ArchivoDeBloques({"20", "", "15", "25"});
    for (std::uint32_t semilla = 1; semilla <= 200; ++semilla) {
        plataforma.semilla = semilla;
        ASSERT_TRUE(hoja.GeneraPermuta());
        ASSERT_EQ(hoja.Bloques(), (std::vector<int>{20, 15, 25}));
        ASSERT_EQ(hoja.Total_Reactivos(), 60);
        std::vector<int> vistos;
        for (int n = 1; n <= 60; ++n) {
            const int r = hoja.NumReactivo(n);
            // Position 21 fails n <= 20 but meets n <= 35, so it falls in block 1 and its item
            // must lie in 21..35.
            const int bloque = n <= 20 ? 0 : n <= 35 ? 1 : 2;
            const int desde[] = {1, 21, 36}, hasta[] = {20, 35, 60};
            ASSERT_GE(r, desde[bloque]) << "position " << n;
            ASSERT_LE(r, hasta[bloque]) << "position " << n;
            vistos.push_back(r);
        }
        std::sort(vistos.begin(), vistos.end());
        std::vector<int> todos(60);
        std::iota(todos.begin(), todos.end(), 1);
        // After sorting, the shown items must equal 1..60, so no item is repeated or missing.
        ASSERT_EQ(vistos, todos);
    }
    // A good block file draws without any message.
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// One table row: how many options, and how many of the last places stay fixed.
struct FilaRigidas {
    const char* nombre;
    int cantOpciones;
    int rigidas;
};

class OpcionesTest : public PermutaSorteoTest, public ::testing::WithParamInterface<FilaRigidas> {};

// Over 40 seeds × 50 positions (2000 orders), each order must be a permutation of the options with
// the rigid places unchanged. Every arrangement of the free places must also appear.
TEST_P(OpcionesTest, EveryOptionOrderIsAPermutationWithTheRigidPlacesFixed)
{
    const auto& f = GetParam();
    hoja.SetCantOpciones(f.cantOpciones);
    hoja.SetOpcionesRigidas(f.rigidas);
    // With item permutation off, a bare item count of 50 is enough and no block file is needed.
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(50);
    std::set<std::vector<int>> distintos;
    for (std::uint32_t semilla = 1; semilla <= 40; ++semilla) {
        plataforma.semilla = semilla;
        ASSERT_TRUE(hoja.GeneraPermuta());
        for (int n = 1; n <= 50; ++n) {
            const auto o = Orden(n);
            auto ordenada = o;
            std::sort(ordenada.begin(), ordenada.end());
            std::vector<int> identidad(static_cast<std::size_t>(f.cantOpciones));
            std::iota(identidad.begin(), identidad.end(), 0);
            // A sorted order equal to 0..cantOpciones-1 means every option appears exactly once.
            ASSERT_EQ(ordenada, identidad);
            // The rigid places are the last ones. With 5 options and 2 rigid, places 3 and 4 must
            // hold options 3 and 4.
            for (int k = f.cantOpciones - f.rigidas; k < f.cantOpciones; ++k)
                ASSERT_EQ(o[static_cast<std::size_t>(k)], k);
            distintos.insert(o);
        }
    }
    // Every arrangement of the free places shows up.
    const int libres = f.cantOpciones - f.rigidas;
    // esperados is libres factorial. Predeterminado has 4 free places, giving 24. SinRigidas has
    // 5, giving 120. TodasRigidas has 0, so the loop never runs and exactly one order is expected.
    int esperados = 1;
    for (int i = 2; i <= libres; ++i)
        esperados *= i;
    EXPECT_EQ(static_cast<int>(distintos.size()), esperados);
}

INSTANTIATE_TEST_SUITE_P(Tabla, OpcionesTest,
                         ::testing::Values(FilaRigidas{"Predeterminado", 5, 1}, FilaRigidas{"SinRigidas", 5, 0},
                                           FilaRigidas{"TodasRigidas", 5, 5}, FilaRigidas{"DosRigidas", 5, 2},
                                           FilaRigidas{"CuatroOpciones", 4, 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// With item permutation off, 60 items are shown in bank order: position n shows item n.
TEST_F(PermutaSorteoTest, WithoutItemPermutationPositionNShowsItemN)
{
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(60);
    ASSERT_TRUE(hoja.GeneraPermuta());
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(hoja.NumReactivo(n), n);
}

// With option permutation off and no rigid places, every position keeps the bank order of its
// options.
TEST_F(PermutaSorteoTest, WithoutOptionPermutationOptionsKeepBankOrder)
{
    ArchivoDeBloques({"10"});
    hoja.SetPermutaOpciones(false);
    hoja.SetOpcionesRigidas(0);
    ASSERT_TRUE(hoja.GeneraPermuta());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(Orden(n), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Seed 77 twice gives identical sheets, so each GeneraPermuta reseeds from the platform instead of
// continuing the last stream. Seed 78 must give a different sheet.
TEST_F(PermutaSorteoTest, TheSameSeedDrawsTheSameSheet)
{
    ArchivoDeBloques({"30", "30"});
    plataforma.semilla = 77;
    ASSERT_TRUE(hoja.GeneraPermuta());
    const TLineas primera = hoja.LineasHoja();
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.LineasHoja(), primera);
    plataforma.semilla = 78;
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_NE(hoja.LineasHoja(), primera);
}

// A missing file is refused when it is set. The draw then fails, leaves no positions, and shows
// exactly one Simple message.
TEST_F(PermutaSorteoTest, MissingPermutationFileShowsTheMessage)
{
    hoja.SetArchPerm(carpeta / "no-existe.exf");
    EXPECT_EQ(hoja.ArchPerm(), "");
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_FALSE(hoja.Listo());
    EXPECT_TRUE(hoja.Posiciones().empty());
    ASSERT_EQ(plataforma.Textos(), std::vector<std::string>{MensajePermutaciones});
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Simple);
}

struct FilaBloques {
    const char* nombre;
    TLineas lineas;
};

class BloquesIlegiblesTest : public PermutaSorteoTest, public ::testing::WithParamInterface<FilaBloques> {};

// The unreadable file exists, so it is accepted when set. Its draw fails without any message and
// clears ArchPerm, which is why the second draw reports a missing file.
TEST_P(BloquesIlegiblesTest, UnreadablePermutationFileFailsSilentlyAndForgetsTheFile)
{
    ArchivoDeBloques(GetParam().lineas);
    ASSERT_NE(hoja.ArchPerm(), "");
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_FALSE(hoja.Listo());
    EXPECT_EQ(hoja.ArchPerm(), "");
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The next draw finds no file and says so.
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{MensajePermutaciones});
}

// Each row breaks the block rule in one way. MasDe999 totals 1000 items. SinBloques gives no items
// at all.
INSTANTIATE_TEST_SUITE_P(Tabla, BloquesIlegiblesTest,
                         ::testing::Values(FilaBloques{"NoEsNumero", {"20", "veinte"}},
                                           FilaBloques{"Decimal", {"20", "1.5"}},
                                           FilaBloques{"Negativo", {"20", "-5", "15"}},
                                           FilaBloques{"MasDe999", {"500", "500"}},
                                           FilaBloques{"SinBloques", {"", "0"}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The zero block is dropped, giving blocks of 3 and 2 items. Position 4 starts the second block,
// so its item is 4 or 5.
TEST_F(PermutaSorteoTest, EmptyBlockIsSkipped)
{
    ArchivoDeBloques({"3", "0", "2"});
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.Total_Reactivos(), 5);
    EXPECT_GE(hoja.NumReactivo(4), 4);
}

// With neither item permutation nor an item count there is nothing to draw, and the sheet says so.
TEST_F(PermutaSorteoTest, NoItemCountWithoutItemPermutationShowsTheMessage)
{
    hoja.SetPermutaReactivos(false);
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{MensajeReactivos});
}

// Six rigid places with five options fail with option permutation on or off. A negative count
// fails too, and none of these shows a message.
TEST_F(PermutaSorteoTest, MoreRigidThanOptionPlacesFailsSilently)
{
    ArchivoDeBloques({"10"});
    hoja.SetOpcionesRigidas(6);
    EXPECT_FALSE(hoja.GeneraPermuta());
    hoja.SetPermutaOpciones(false);
    EXPECT_FALSE(hoja.GeneraPermuta());
    hoja.SetOpcionesRigidas(-1);
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_FALSE(hoja.Listo());
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// The draw fails on the "B" entry without a message. NumVersion(2) reaches that entry and throws
// invalid_argument. Index 3 lies past the two entries and throws out_of_range.
TEST_F(PermutaSorteoTest, VersionThatIsNotANumberFailsSilently)
{
    ArchivoDeBloques({"10"});
    hoja.SetVersiones("1,B");
    hoja.SetPermutaVersiones(true);
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_THROW(hoja.NumVersion(2), std::invalid_argument);
    EXPECT_THROW(hoja.NumVersion(3), std::out_of_range);
}

struct FilaVersion {
    const char* nombre;
    std::string ficha;
    bool unaVersion;
};

class VersionTest : public PermutaSorteoTest, public ::testing::WithParamInterface<FilaVersion> {};

// "20263" ends in 3, which is in the list, so every position uses version 3 and the count drops to
// 1. "20267" ends in 7, which is not in the list, so versions are permuted and all four appear
// over 100 positions.
TEST_P(VersionTest, TheApplicantNumbersLastCharacterChoosesTheVersion)
{
    const auto& f = GetParam();
    ArchivoDeBloques({"100"});
    hoja.SetVersiones("1,2,3,4");
    // As the exam start does for a new sheet.
    const bool hallada = hoja.SeleccionaVersion(f.ficha.substr(f.ficha.size() - 1));
    // Versions are spread over positions only when no entry matched.
    hoja.SetPermutaVersiones(!hallada);
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hallada, f.unaVersion);
    std::set<int> usadas;
    for (int n = 1; n <= 100; ++n)
        usadas.insert(hoja.VersionReactivo(n));
    if (f.unaVersion) {
        EXPECT_EQ(usadas, std::set<int>{3});
        EXPECT_EQ(hoja.CantVersiones(), 1);
        EXPECT_EQ(hoja.NumVersion(1), 3);
    } else {
        EXPECT_EQ(usadas, (std::set<int>{1, 2, 3, 4}));
        EXPECT_EQ(hoja.CantVersiones(), 4);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(hoja.NumVersion(i), i);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, VersionTest,
                         ::testing::Values(FilaVersion{"TerminaEn3", "20263", true},
                                           FilaVersion{"TerminaEn7", "20267", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A one-entry list with permutation on still gives every position that entry, here version 2.
TEST_F(PermutaSorteoTest, ASingleVersionListGivesEveryPositionItsEntry)
{
    ArchivoDeBloques({"10"});
    hoja.SetVersiones("2");
    hoja.SetPermutaVersiones(true);
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.VersionReactivo(10), 2);
    EXPECT_EQ(hoja.CantVersiones(), 1);
}

// In "1,2,1,10", selecting "1" lands on index 2, the second "1" (zero-based). It does not land on
// index 3, because "10" must match as a whole entry. A failed selection leaves the index as it
// was.
TEST_F(PermutaSorteoTest, SeleccionaVersionTakesTheLastEqualEntry)
{
    hoja.SetVersiones("1,2,1,10");
    EXPECT_TRUE(hoja.SeleccionaVersion("1"));
    EXPECT_EQ(hoja.IndiceVersion(), 2);
    EXPECT_FALSE(hoja.SeleccionaVersion("0"));
    EXPECT_EQ(hoja.IndiceVersion(), 2);
}

struct FilaTextoVersiones {
    const char* nombre;
    std::string texto;
    TLineas lista;
    std::string coma;
};

class TextoVersionesTest : public PermutaSorteoTest, public ::testing::WithParamInterface<FilaTextoVersiones> {};

// Splitting is checked three ways: the list itself, the text joined back with commas, and the
// count, which follows the list because version permutation is on.
TEST_P(TextoVersionesTest, VersionTextIsSplitAtCommas)
{
    hoja.SetPermutaVersiones(true);
    hoja.SetVersiones(GetParam().texto);
    EXPECT_EQ(hoja.ListaDeVersiones(), GetParam().lista);
    EXPECT_EQ(hoja.Versiones(), GetParam().coma);
    EXPECT_EQ(hoja.CantVersiones(), static_cast<int>(GetParam().lista.size()));
}

// A trailing comma is dropped. A leading or middle empty entry is kept and written back as a
// quoted empty string. Empty text falls back to the single entry "1".
INSTANTIATE_TEST_SUITE_P(
    Tabla, TextoVersionesTest,
    ::testing::Values(FilaTextoVersiones{"Tres", "1,2,3", {"1", "2", "3"}, "1,2,3"},
                      FilaTextoVersiones{"ComaFinal", "1,2,", {"1", "2"}, "1,2"},
                      FilaTextoVersiones{"ComaInicial", ",1", {"", "1"}, "\"\",1"},
                      FilaTextoVersiones{"Hueco", "1,,2", {"1", "", "2"}, "1,\"\",2"},
                      FilaTextoVersiones{"Vacio", "", {"1"}, "1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct FilaSetter {
    const char* nombre;
    std::function<void(TPermuta&)> accion;
    std::function<bool(const TPermuta&)> cumple;
};

class SetterTest : public PermutaSorteoTest, public ::testing::WithParamInterface<FilaSetter> {};

// Every row starts from a sheet of 10 items with item permutation off, applies its action, then
// checks its predicate.
TEST_P(SetterTest, GuardedSetters)
{
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(10);
    GetParam().accion(hoja);
    EXPECT_TRUE(GetParam().cumple(hoja));
}

// SetReactivos accepts only 1..999. Values 1000, 0 and -3 leave 10, while 999 is taken as both
// Reactivos and Total_Reactivos.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SetterTest,
    ::testing::Values(
        FilaSetter{"Reactivos1000", [](TPermuta& h) { h.SetReactivos(1000); },
                   [](const TPermuta& h) { return h.Reactivos() == 10; }},
        FilaSetter{"Reactivos0", [](TPermuta& h) { h.SetReactivos(0); },
                   [](const TPermuta& h) { return h.Reactivos() == 10; }},
        FilaSetter{"ReactivosNegativo", [](TPermuta& h) { h.SetReactivos(-3); },
                   [](const TPermuta& h) { return h.Reactivos() == 10; }},
        FilaSetter{"Reactivos999", [](TPermuta& h) { h.SetReactivos(999); },
                   [](const TPermuta& h) { return h.Reactivos() == 999 && h.Total_Reactivos() == 999; }},
        FilaSetter{"ReactivosConHojaLista",
                   [](TPermuta& h) {
                       // This draw succeeds because 10 items are set with item permutation off, so
                       // the setter below runs on a ready sheet.
                       h.GeneraPermuta();
                       h.SetReactivos(20);
                   },
                   [](const TPermuta& h) { return h.Listo() && h.Reactivos() == 10; }},
        FilaSetter{"PermutaReactivosConHojaLista",
                   [](TPermuta& h) {
                       h.GeneraPermuta();
                       // Once the sheet is ready, turning item permutation on is ignored.
                       h.SetPermutaReactivos(true);
                   },
                   [](const TPermuta& h) { return !h.PermutaReactivos(); }},
        FilaSetter{"PermutaReactivosSinHoja", [](TPermuta& h) { h.SetPermutaReactivos(true); },
                   [](const TPermuta& h) { return h.PermutaReactivos(); }},
        FilaSetter{"PermutaOpcionesConHojaLista",
                   [](TPermuta& h) {
                       h.GeneraPermuta();
                       // Turning option permutation off is taken even on a ready sheet. The last
                       // place still shows option 4, since it is rigid by default.
                       h.SetPermutaOpciones(false);
                   },
                   [](const TPermuta& h) { return !h.PermutaOpciones() && h.OpcionReactivo(1, 5) == 4; }},
        FilaSetter{"VersionesVacio",
                   [](TPermuta& h) {
                       h.SetVersiones("1,2");
                       // Empty text is ignored, so the earlier "1,2" stays.
                       h.SetVersiones("");
                   },
                   [](const TPermuta& h) { return h.Versiones() == "1,2"; }},
        FilaSetter{"CantVersionesIgnorado", [](TPermuta& h) { h.SetCantVersiones(9); },
                   [](const TPermuta& h) { return h.CantVersiones() == 1; }},
        FilaSetter{"PermutaVersionesCuenta",
                   [](TPermuta& h) {
                       h.SetVersiones("1,2,3");
                       // With version permutation on, the count follows the three list entries.
                       h.SetPermutaVersiones(true);
                   },
                   [](const TPermuta& h) { return h.CantVersiones() == 3; }},
        FilaSetter{"VersionesSinPermutarCuentaUna",
                   [](TPermuta& h) {
                       h.SetPermutaVersiones(false);
                       h.SetVersiones("1,2,3");
                   },
                   [](const TPermuta& h) { return h.CantVersiones() == 1; }},
        FilaSetter{"ArchPermInexistente", [](TPermuta& h) { h.SetArchPerm("/no/existe/perm.exf"); },
                   [](const TPermuta& h) { return h.ArchPerm().empty(); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A fresh sheet has one version "1", no permutation, 5 options with 1 rigid, no items, and is
// neither ready nor graded.
TEST_F(PermutaSorteoTest, InitialValues)
{
    TPermuta nueva;
    EXPECT_EQ(nueva.Versiones(), "1");
    EXPECT_EQ(nueva.CantVersiones(), 1);
    EXPECT_FALSE(nueva.PermutaVersiones());
    EXPECT_FALSE(nueva.PermutaReactivos());
    EXPECT_FALSE(nueva.PermutaOpciones());
    EXPECT_EQ(nueva.IndiceVersion(), 0);
    EXPECT_EQ(nueva.Minutos(), "0");
    EXPECT_EQ(nueva.CantOpciones(), 5);
    EXPECT_EQ(nueva.OpcionesRigidas(), 1);
    EXPECT_EQ(nueva.Reactivos(), 0);
    EXPECT_FALSE(nueva.Listo());
    EXPECT_FALSE(nueva.Calificado());
}

// Pearson's statistic of observed counts against equal expected counts over
// `categorias` categories (categories never seen count as 0).
double ChiCuadrada(const std::map<std::vector<int>, int>& cuentas, int categorias)
{
    int total = 0;
    for (const auto& [orden, c] : cuentas)
        total += c;
    // For the item test, 20 seeds × 333 blocks = 6660 samples over 6 orders, so 1110 are expected
    // per order.
    const double esperado = static_cast<double>(total) / categorias;
    double chi = 0;
    for (const auto& [orden, c] : cuentas)
        chi += (c - esperado) * (c - esperado) / esperado;
    // An order never seen contributes (0 − e)² / e = e, so adding e once per missing category
    // counts them.
    chi += (categorias - static_cast<int>(cuentas.size())) * esperado;
    return chi;
}

// Upper 0.1 % points of the chi-square distribution: a fair draw exceeds
// them once in a thousand seeds, and the seeds here are fixed.
constexpr double Critico5 = 20.515;   // 6 orderings of 3 items: 5 degrees of freedom
constexpr double Critico23 = 49.728;  // 24 orderings of 4 options: 23 degrees of freedom

// The classic faulty shuffle (each place swapped with any place): n^n equally
// likely paths over n! orders, so some orders come up more often.
std::vector<int> BarajaSesgada(int n, std::mt19937& g)
{
    // For n = 3 there are 27 paths over 6 orders. 27 is not a multiple of 6, so the counts cannot
    // all match.
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    for (int i = 0; i < n; ++i)
        std::swap(v[static_cast<std::size_t>(i)],
                  v[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(g))]);
    return v;
}

// Each block's order is shifted by its first position p = 3b + 1. For b = 1, p = 4, and items 5,
// 4, 6 record as {1, 0, 2}. The sheet must show all 6 orders and stay under the critical value.
// The biased shuffle, given the same sample count, must exceed it.
TEST_F(PermutaSorteoTest, EveryOrderOfAThreeItemBlockIsEquallyLikely)
{
    // 333 blocks of 3 items make 999, the largest total the block rule accepts.
    ArchivoDeBloques(TLineas(333, "3"));
    hoja.SetPermutaOpciones(false);
    std::map<std::vector<int>, int> cuentas;
    for (std::uint32_t semilla = 1; semilla <= 20; ++semilla) {
        plataforma.semilla = semilla;
        ASSERT_TRUE(hoja.GeneraPermuta());
        for (int b = 0; b < 333; ++b) {
            const int p = 3 * b + 1;
            ++cuentas[{hoja.NumReactivo(p) - p, hoja.NumReactivo(p + 1) - p, hoja.NumReactivo(p + 2) - p}];
        }
    }
    EXPECT_EQ(cuentas.size(), 6u);
    EXPECT_LT(ChiCuadrada(cuentas, 6), Critico5);

    std::mt19937 g(1);
    std::map<std::vector<int>, int> sesgadas;
    for (int i = 0; i < 20 * 333; ++i)
        ++sesgadas[BarajaSesgada(3, g)];
    EXPECT_GT(ChiCuadrada(sesgadas, 6), Critico5);
}

// There are 999 positions with the default single rigid place, so place 5 always holds option 4.
// The first four places are counted over 24 seeds (23976 samples). All 24 orders must appear, and
// only the biased shuffle may pass the critical value.
TEST_F(PermutaSorteoTest, EveryOrderOfFourFreeOptionsIsEquallyLikely)
{
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(999);
    std::map<std::vector<int>, int> cuentas;
    for (std::uint32_t semilla = 1; semilla <= 24; ++semilla) {
        plataforma.semilla = semilla;
        ASSERT_TRUE(hoja.GeneraPermuta());
        for (int n = 1; n <= 999; ++n) {
            auto o = Orden(n);
            ASSERT_EQ(o[4], 4);
            o.pop_back();
            ++cuentas[o];
        }
    }
    EXPECT_EQ(cuentas.size(), 24u);
    EXPECT_LT(ChiCuadrada(cuentas, 24), Critico23);

    std::mt19937 g(1);
    std::map<std::vector<int>, int> sesgadas;
    for (int i = 0; i < 24 * 999; ++i)
        ++sesgadas[BarajaSesgada(4, g)];
    EXPECT_GT(ChiCuadrada(sesgadas, 24), Critico23);
}

}

namespace {

// The function returns the item total and the blocks. On failure it returns 0 and sets malo to the
// index of the first bad line; on success malo keeps its 99. "2 " is rejected for its trailing
// space. 500 + 499 + 1 fails at index 2, where the total would reach 1000. {"", "0"} fails at
// index 2, one past the last line, because no items were found at all.
TEST(BloquesDePermutacion, NameTheFirstLineThatBreaksTheRule)
{
    std::vector<int> bloques;
    std::size_t malo = 99;
    EXPECT_EQ(BloquesDePermutacion({"20", "", "15", "25"}, bloques, &malo), 60);
    EXPECT_EQ(bloques, (std::vector<int>{20, 15, 25}));
    EXPECT_EQ(malo, 99u);
    EXPECT_EQ(BloquesDePermutacion({"3", "2 ", "1"}, bloques, &malo), 0);
    EXPECT_EQ(malo, 1u);
    EXPECT_EQ(BloquesDePermutacion({"500", "-1"}, bloques, &malo), 0);
    EXPECT_EQ(malo, 1u);
    EXPECT_EQ(BloquesDePermutacion({"500", "499", "1"}, bloques, &malo), 0);
    EXPECT_EQ(malo, 2u);
    EXPECT_EQ(BloquesDePermutacion({"", "0"}, bloques, &malo), 0);
    EXPECT_EQ(malo, 2u);
}

}
