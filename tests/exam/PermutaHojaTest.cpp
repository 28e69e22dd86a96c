/*
 * Tests how TPermuta reads, checks and writes a sheet file in the "Ver 1.0 Permutaciones" layout.
 * The file starts with four header lines: the header, the total, the item flag and the option
 * flag. Each position then takes one line for its number, one for its bank item, one per option
 * place, one for the answer and one for the version. Four closing lines follow: applicant, exam
 * number, minutes and record line. Saving runs in the background, so tests wait for the file
 * before reading it. The tests also cover the version list, the kept applicant number, accessor
 * bounds and ImportaRango.
 */
#include "exam/Permuta.h"

#include "AplicacionExamen.h"
#include "ArchivosExamen.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The two-position sheet of the file format's worked example: position 1
// shows item 2 in version 1 unanswered, position 2 item 1 in version 2
// answered at place 3.
const TLineas Ejemplo{"Ver 1.0 Permutaciones", "2", "true", "true",
                      "1", "2", "3", "1", "4", "2", "5", "0", "1",
                      "2", "1", "2", "4", "3", "1", "5", "3", "2",
                      "4711", "1", "37", "4711,Ana Pérez,3"};

// A four-option sheet of `total` positions whose values tell the position:
// item base + 100 + n, options in a rotation, answer n % 6, version 1 + n % 2.
TLineas Hoja(int total, int semilla = 0, bool permutaReactivos = true)
{
    // Example: Hoja(2) gives position 1 as item 101, places 2,3,4,1, answer 1, version 2, and
    // position 2 as item 102, places 3,4,1,2, answer 2, version 1. Eight lines per position fit a
    // sheet read with SetCantOpciones(4).
    TLineas l{"Ver 1.0 Permutaciones", std::to_string(total), permutaReactivos ? "true" : "false", "true"};
    for (int n = 1; n <= total; ++n) {
        l.push_back(std::to_string(n));
        l.push_back(std::to_string(semilla + 100 + n));
        for (int k = 0; k < 4; ++k)
            l.push_back(std::to_string((k + n + semilla) % 4 + 1));
        l.push_back(std::to_string((n + semilla) % 6));
        l.push_back(std::to_string(1 + (n + semilla) % 2));
    }
    // The four closing lines: applicant, exam number, minutes and record line.
    for (const char* c : {"F1", "2", "15", "F1,Nombre"})
        l.push_back(c);
    return l;
}

class PermutaHojaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionExamen();
        hoja.SetLlave(LlavePrueba);
    }

    // Saves and waits for the background write to reach the disk.
    void GrabaYEspera(const std::string& ruta, const std::string& ficha = "4711")
    {
        // Rewriting an existing file must be told apart from the old one, so the wait ends only
        // once the bytes change.
        const std::string antes = LeeBytes(ruta);
        ASSERT_TRUE(hoja.GrabaHoja(ruta, ficha, "1", "37", "4711,Ana"));
        ASSERT_TRUE(EsperaHasta([&] { return Existe(ruta) && LeeBytes(ruta) != antes; }));
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
};

// Position 1 in the example reads as item 2, places 3,1,4,2,5, answer 0 and version 1. Position 2
// reads as item 1, places 2,4,3,1,5, answer 3 and version 2.
TEST_F(PermutaHojaTest, WorkedExampleReadsIntoItsPositions)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_TRUE(hoja.Listo());
    EXPECT_EQ(hoja.Total_Reactivos(), 2);
    EXPECT_TRUE(hoja.PermutaReactivos());
    EXPECT_TRUE(hoja.PermutaOpciones());
    EXPECT_EQ(hoja.NumReactivo(1), 2);
    EXPECT_EQ(hoja.NumReactivo(2), 1);
    // OpcionReactivo answers the stored place minus one. Position 1's places 3,1,4,2,5 come back
    // as 2,0,3,1,4.
    const int p1[] = {2, 0, 3, 1, 4}, p2[] = {1, 3, 2, 0, 4};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(hoja.OpcionReactivo(1, k), p1[k - 1]);
        EXPECT_EQ(hoja.OpcionReactivo(2, k), p2[k - 1]);
    }
    EXPECT_EQ(hoja.Respuesta(1), 0);
    EXPECT_EQ(hoja.Respuesta(2), 3);
    EXPECT_EQ(hoja.VersionReactivo(1), 1);
    EXPECT_EQ(hoja.VersionReactivo(2), 2);
    EXPECT_EQ(hoja.Ficha(), "4711");
    EXPECT_EQ(hoja.NumExamen(), "1");
    EXPECT_EQ(hoja.Minutos(), "37");
    EXPECT_EQ(hoja.DatosFicha(), "4711,Ana Pérez,3");
}

TEST_F(PermutaHojaTest, WorkedExampleIsWrittenBackLineForLine)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    // Reading and then listing the lines gives the file back unchanged, and a save yields the same
    // encrypted bytes.
    EXPECT_EQ(hoja.LineasHoja(), Ejemplo);
    ASSERT_TRUE(hoja.GrabaHoja(carpeta / "copia.dat", "4711", "1", "37", "4711,Ana Pérez,3"));
    ASSERT_TRUE(EsperaHasta([&] { return Existe(carpeta / "copia.dat"); }));
    EXPECT_EQ(LeeCifrado(carpeta / "copia.dat"), Ejemplo);
    EXPECT_EQ(LeeBytes(carpeta / "copia.dat"), LeeBytes(carpeta / "e.dat"));
}

TEST_F(PermutaHojaTest, SixtyPositionsMakeFourPlus540PlusFourLines)
{
    hoja.SetReactivos(60);
    hoja.SetPermutaOpciones(true);
    ASSERT_TRUE(hoja.GeneraPermuta());
    GrabaYEspera(carpeta / "h.dat");
    const TLineas l = LeeCifrado(carpeta / "h.dat");
    // With the default five options a position takes nine lines. Sixty positions make 540 lines,
    // so the applicant is at 4 + 540 = 544 and the record line at 547.
    ASSERT_EQ(l.size(), 4u + 540u + 4u);
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(l[4 + 9 * (n - 1)], std::to_string(n));
    EXPECT_EQ(l[544], "4711");
    EXPECT_EQ(l[547], "4711,Ana");
    // A sheet is read with the option count it was written with.
    TPermuta otra;
    otra.SetLlave(LlavePrueba);
    ASSERT_TRUE(otra.LeeHoja(carpeta / "h.dat"));
    EXPECT_EQ(otra.LineasHoja(), l);
}

struct FilaCabecera {
    const char* nombre;
    std::function<void(TLineas&)> cambio;
    bool listo;
};

class LeeHojaCabeceraTest : public PermutaHojaTest, public ::testing::WithParamInterface<FilaCabecera> {};

TEST_P(LeeHojaCabeceraTest, HeaderTable)
{
    TLineas l = Ejemplo;
    GetParam().cambio(l);
    EscribeCifrado(carpeta / "c.dat", l);
    // A failed read also leaves the sheet not ready and with no positions.
    EXPECT_EQ(hoja.LeeHoja(carpeta / "c.dat"), GetParam().listo);
    EXPECT_EQ(hoja.Listo(), GetParam().listo);
    if (!GetParam().listo) {
        EXPECT_EQ(hoja.NumReactivo(1), 0);
        EXPECT_TRUE(hoja.Posiciones().empty());
    }
}

// Reading from the rows: the header must match exactly and the total must be a whole number above
// zero. The record line and anything after it are optional, but the minutes are not. Cutting at 18
// lines leaves position 2 with only five of its nine lines.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LeeHojaCabeceraTest,
    ::testing::Values(
        FilaCabecera{"Intacto", [](TLineas&) {}, true},
        FilaCabecera{"CabeceraEnMinusculas", [](TLineas& l) { l[0] = "ver 1.0 permutaciones"; }, false},
        FilaCabecera{"CabeceraConEspacioFinal", [](TLineas& l) { l[0] += " "; }, false},
        FilaCabecera{"TotalCero", [](TLineas& l) { l = {l[0], "0", "true", "true", "F", "1", "0", "R"}; }, false},
        FilaCabecera{"SinDatosFicha", [](TLineas& l) { l.pop_back(); }, true},
        FilaCabecera{"LineasTrasDatosFicha", [](TLineas& l) { l.push_back("sobra"); }, true},
        FilaCabecera{"SinMinutos", [](TLineas& l) { l.resize(l.size() - 2); }, false},
        FilaCabecera{"GrupoCortado", [](TLineas& l) { l.resize(18); }, false},
        FilaCabecera{"ReactivoNoNumerico", [](TLineas& l) { l[5] = "dos"; }, false},
        FilaCabecera{"OpcionNoNumerica", [](TLineas& l) { l[7] = "1x"; }, false},
        FilaCabecera{"TotalNoNumerico", [](TLineas& l) { l[1] = "2.0"; }, false},
        FilaCabecera{"SoloCabecera", [](TLineas& l) { l.resize(1); }, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PermutaHojaTest, TrueInUpperCaseReadsAsFalse)
{
    TLineas l = Ejemplo;
    // Only lowercase "true" is read as true.
    l[2] = "TRUE";
    l[3] = "True";
    EscribeCifrado(carpeta / "t.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "t.dat"));
    EXPECT_FALSE(hoja.PermutaReactivos());
    EXPECT_FALSE(hoja.PermutaOpciones());
}

TEST_F(PermutaHojaTest, EmptyRecordLineReadsBackAsEmptyDatosFicha)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    ASSERT_TRUE(hoja.GrabaHoja(carpeta / "v.dat", "4711", "1", "37", ""));
    ASSERT_TRUE(EsperaHasta([&] { return Existe(carpeta / "v.dat"); }));
    TPermuta otra;
    otra.SetLlave(LlavePrueba);
    ASSERT_TRUE(otra.LeeHoja(carpeta / "v.dat"));
    EXPECT_EQ(otra.DatosFicha(), "");
    EXPECT_EQ(otra.Minutos(), "37");
}

TEST_F(PermutaHojaTest, MissingFileLeavesTheSheetEmpty)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_FALSE(hoja.LeeHoja(carpeta / "no.dat"));
    EXPECT_FALSE(hoja.Listo());
    EXPECT_EQ(hoja.NumReactivo(1), 0);
    EXPECT_EQ(hoja.DatosFicha(), "");
}

TEST_F(PermutaHojaTest, VersionsOfTheSheetAreMergedIntoTheConfiguredList)
{
    hoja.SetVersiones("1,2");
    TLineas l = Ejemplo;
    // Index 12 is position 1's version line: its group runs from index 4 to index 12.
    l[12] = "3";  // position 1 in version 3, position 2 in version 2
    EscribeCifrado(carpeta / "v.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "v.dat"));
    // A version found on the sheet but missing from the configured "1,2" is appended to the list.
    EXPECT_EQ(hoja.ListaDeVersiones(), (TLineas{"1", "2", "3"}));
    EXPECT_EQ(hoja.CantVersiones(), 3);
    EXPECT_TRUE(hoja.PermutaVersiones());
    EXPECT_EQ(hoja.IndiceVersion(), 0);
    EXPECT_EQ(hoja.NumVersion(3), 3);
}

TEST_F(PermutaHojaTest, ASingleVersionSheetTurnsVersionDrawingOff)
{
    hoja.SetPermutaVersiones(true);
    TLineas l = Ejemplo;
    // Index 21 is position 2's version, so both positions end up in version 1. A sheet with one
    // version turns drawing off even though it was switched on.
    l[21] = "1";
    EscribeCifrado(carpeta / "v.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "v.dat"));
    EXPECT_FALSE(hoja.PermutaVersiones());
    EXPECT_EQ(hoja.CantVersiones(), 1);
}

// After a failed read the configured total, flags, versions and chosen version stay in place.
// GeneraPermuta can then draw a new sheet of 60 positions, all in version 2, the entry at index 1.
TEST_F(PermutaHojaTest, FailedReadGivesBackTheConfigurationForANewDraw)
{
    hoja.SetReactivos(60);
    hoja.SetPermutaReactivos(false);
    hoja.SetPermutaOpciones(true);
    hoja.SetVersiones("1,2");
    // The version is chosen before the read so the test can check that the failed read keeps the
    // choice.
    ASSERT_TRUE(hoja.SeleccionaVersion("2"));
    TLineas l = Ejemplo;
    l[12] = "7";
    l[2] = "true";
    l.resize(20);  // foreign total, flags and version, then cut short
    EscribeCifrado(carpeta / "roto.dat", l);
    EXPECT_FALSE(hoja.LeeHoja(carpeta / "roto.dat"));
    EXPECT_EQ(hoja.Reactivos(), 60);
    EXPECT_FALSE(hoja.PermutaReactivos());
    EXPECT_TRUE(hoja.PermutaOpciones());
    EXPECT_EQ(hoja.ListaDeVersiones(), (TLineas{"1", "2"}));
    EXPECT_EQ(hoja.IndiceVersion(), 1);
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.VersionReactivo(60), 2);
    EXPECT_EQ(hoja.Total_Reactivos(), 60);
}

struct FilaFicha {
    const char* nombre;
    std::string previa;
    std::string dada;
    std::string escrita;
};

class FichaTest : public PermutaHojaTest, public ::testing::WithParamInterface<FilaFicha> {};

// Once the sheet has an applicant number, the number passed to GrabaHoja does not replace it. The
// "OtraFicha" row keeps 1234.
TEST_P(FichaTest, ASheetKeepsTheApplicantNumberItWasFirstGiven)
{
    const auto& f = GetParam();
    hoja.SetReactivos(2);
    ASSERT_TRUE(hoja.GeneraPermuta());
    if (!f.previa.empty())
        hoja.AsignaFicha(f.previa, "9");
    GrabaYEspera(carpeta / "f.dat", f.dada);
    const TLineas l = LeeCifrado(carpeta / "f.dat");
    // For two positions the file holds 4 + 18 + 4 lines, so index 22 is the applicant and index 23
    // the exam number.
    ASSERT_EQ(l.size(), 4u + 18u + 4u);
    EXPECT_EQ(l[22], f.escrita);
    EXPECT_EQ(hoja.Ficha(), f.escrita);
    EXPECT_EQ(l[23], "1");
    EXPECT_EQ(hoja.NumExamen(), "1");
    EXPECT_EQ(hoja.Minutos(), "37");
    EXPECT_EQ(hoja.DatosFicha(), "4711,Ana");
}

INSTANTIATE_TEST_SUITE_P(Tabla, FichaTest,
                         ::testing::Values(FilaFicha{"SinFichaPrevia", "", "4711", "4711"},
                                           FilaFicha{"MismaFicha", "4711", "4711", "4711"},
                                           FilaFicha{"OtraFicha", "1234", "4711", "1234"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PermutaHojaTest, AccessorsAnswerOnlyInsideTheSheet)
{
    // Before any read, positions answer 0 and option places answer -1.
    EXPECT_EQ(hoja.NumReactivo(1), 0);
    EXPECT_EQ(hoja.OpcionReactivo(1, 1), -1);
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_EQ(hoja.OpcionReactivo(1, 0), -1);
    EXPECT_EQ(hoja.OpcionReactivo(1, 6), -1);
    EXPECT_EQ(hoja.OpcionReactivo(0, 1), -1);
    EXPECT_EQ(hoja.OpcionReactivo(3, 1), -1);
    // Position 0, position 3 past the two-position sheet and a negative position all answer 0.
    for (int n : {0, 3, -1}) {
        EXPECT_EQ(hoja.NumReactivo(n), 0);
        EXPECT_EQ(hoja.VersionReactivo(n), 0);
        EXPECT_EQ(hoja.Respuesta(n), 0);
    }
}

// Answers outside places 1 to 5, and positions outside the sheet, leave the sheet unchanged.
// Position 2 keeps its 3 until place 1 is given.
TEST_F(PermutaHojaTest, AnswersOutOfRangeAreIgnored)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    hoja.AsignaRespuesta(2, 6);
    hoja.AsignaRespuesta(2, 0);
    hoja.AsignaRespuesta(3, 1);
    hoja.AsignaRespuesta(0, 1);
    EXPECT_EQ(hoja.Respuesta(2), 3);
    EXPECT_EQ(hoja.Respuesta(1), 0);
    hoja.AsignaRespuesta(2, 1);
    EXPECT_EQ(hoja.Respuesta(2), 1);
}

TEST_F(PermutaHojaTest, PlaceFiveIsAcceptedWithFourOptions)
{
    hoja.SetCantOpciones(4);
    hoja.SetReactivos(3);
    ASSERT_TRUE(hoja.GeneraPermuta());
    // Place 5 is still accepted as an answer when the sheet has four options.
    hoja.AsignaRespuesta(3, 5);
    EXPECT_EQ(hoja.Respuesta(3), 5);
}

// The sheet's own positions are unpermuted items 100 + n. The foreign sheet, with seed 1000, holds
// permuted items 1100 + n. For example, position 11 is item 111 on this sheet and item 1111 on the
// other.
class ImportaRangoTest : public PermutaHojaTest {
protected:
    void SetUp() override
    {
        PermutaHojaTest::SetUp();
        hoja.SetCantOpciones(4);
        hoja.SetVersiones("1,2");
        EscribeCifrado(carpeta / "propia.dat", Hoja(60, 0, false));
        EscribeCifrado(carpeta / "ajena.dat", Hoja(60, 1000, true));
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "propia.dat"));
        ASSERT_FALSE(hoja.PermutaReactivos());
    }
};

TEST_F(ImportaRangoTest, ReplacesExactlyTheRangeAnswersIncluded)
{
    const TLineas versiones = hoja.ListaDeVersiones();
    const std::vector<TRegReactivo> antes = hoja.Posiciones();
    ASSERT_TRUE(hoja.ImportaRango(11, 20, carpeta / "ajena.dat"));
    TPermuta ajena;
    ajena.SetLlave(LlavePrueba);
    ajena.SetCantOpciones(4);
    ASSERT_TRUE(ajena.LeeHoja(carpeta / "ajena.dat"));
    for (int n = 1; n <= 60; ++n) {
        // Positions 11 to 20 must match the foreign sheet in every field, and every other position
        // must keep its earlier values.
        const auto& esperado = (n >= 11 && n <= 20) ? ajena.Posiciones()[n - 1] : antes[n - 1];
        EXPECT_EQ(hoja.NumReactivo(n), esperado.ReactivoBanco) << n;
        EXPECT_EQ(hoja.Respuesta(n), esperado.Resp) << n;
        EXPECT_EQ(hoja.VersionReactivo(n), esperado.Version) << n;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(hoja.OpcionReactivo(n, k), esperado.Opciones[k - 1]) << n;
    }
    // The answers really differ at position 11: 11 % 6 = 5 on this sheet against 1011 % 6 = 3 on
    // the other.
    EXPECT_NE(antes[10].Resp, ajena.Posiciones()[10].Resp);
    EXPECT_EQ(hoja.NumReactivo(11), 1111);
    EXPECT_EQ(hoja.NumReactivo(10), 110);
    EXPECT_EQ(hoja.ListaDeVersiones(), versiones);
    // The item and option flags come from the imported sheet, but the version list stays as
    // configured.
    EXPECT_TRUE(hoja.PermutaReactivos());  // taken from the other sheet
    EXPECT_TRUE(hoja.PermutaOpciones());
}

TEST_F(ImportaRangoTest, RangeBeyondThisSheetFailsButKeepsWhatWasReplaced)
{
    TPermuta corta;
    corta.SetLlave(LlavePrueba);
    corta.SetCantOpciones(4);
    EscribeCifrado(carpeta / "corta.dat", Hoja(15, 0, false));
    ASSERT_TRUE(corta.LeeHoja(carpeta / "corta.dat"));
    // On a 15-position sheet the range 11 to 20 fails, yet positions 11 to 15 were already
    // replaced before the failure.
    EXPECT_FALSE(corta.ImportaRango(11, 20, carpeta / "ajena.dat"));
    EXPECT_EQ(corta.NumReactivo(11), 1111);
    EXPECT_EQ(corta.NumReactivo(15), 1115);
    EXPECT_EQ(corta.NumReactivo(10), 110);
}

TEST_F(ImportaRangoTest, MissingOrForeignFileChangesNothing)
{
    TLineas ajena = Hoja(60, 1000);
    // A header that is not exactly 1.0 makes the file foreign. Neither that file nor a missing one
    // changes any position or flag.
    ajena[0] = "Ver 1.1 Permutaciones";
    EscribeCifrado(carpeta / "rara.dat", ajena);
    EXPECT_FALSE(hoja.ImportaRango(11, 20, carpeta / "no.dat"));
    EXPECT_FALSE(hoja.ImportaRango(11, 20, carpeta / "rara.dat"));
    EXPECT_EQ(hoja.NumReactivo(11), 111);
    EXPECT_FALSE(hoja.PermutaReactivos());
}

}
