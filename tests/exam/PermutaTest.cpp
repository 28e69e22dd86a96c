// The applicant's exam sheet: its file (read, written, taken over in part),
// its accessors, and the drawing of item, option and version orders.
#include "exam/Permuta.h"

#include "exam/GrabadorHoja.h"
#include "exam/SorteoHoja.h"

#include "support/AplicacionQt.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>

// The sheet file.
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
    // Four header lines come first: header text, total, item flag and option flag. Each position
    // then adds 8 lines: position, item, four options, answer and version. For semilla 1000 and n
    // = 11, the item is 1111 and the answer is 1011 % 6 = 3.
    TLineas l{"Ver 1.0 Permutaciones", std::to_string(total), permutaReactivos ? "true" : "false", "true"};
    for (int n = 1; n <= total; ++n) {
        l.push_back(std::to_string(n));
        l.push_back(std::to_string(semilla + 100 + n));
        for (int k = 0; k < 4; ++k)
            l.push_back(std::to_string((k + n + semilla) % 4 + 1));
        l.push_back(std::to_string((n + semilla) % 6));
        l.push_back(std::to_string(1 + (n + semilla) % 2));
    }
    // Four footer lines in the order the sheet expects them: applicant number, exam number,
    // minutes, record.
    for (const char* c : {"F1", "2", "15", "F1,Nombre"})
        l.push_back(c);
    return l;
}

// Saves go through TGrabadorHoja built on hoja. Being declared after hoja, it is constructed after
// it.
class HojaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This runs before any save, since saves finish in the background and are awaited with
        // QTest::qWaitFor.
        AplicacionDePrueba();
        hoja.SetLlave(LlavePrueba);
    }

    // Saves and waits for the background write to reach the disk.
    void GrabaYEspera(const std::string& ruta, const std::string& ficha = "4711")
    {
        // The old bytes are kept so the wait below ends only once the file really changed. Without
        // this, an earlier copy already at the path would satisfy the wait at once.
        const std::string antes = LeeBytes(ruta);
        ASSERT_TRUE(grabador.GrabaHoja(ruta, ficha, "1", "37", "4711,Ana"));
        // qWaitFor keeps processing events until the condition holds or it times out; on a timeout
        // the assertion fails.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(ruta) && LeeBytes(ruta) != antes; }));
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
    TGrabadorHoja grabador{hoja};
};

// The file stores options one-based and the accessor returns them zero-based. Position 1's 3, 1,
// 4, 2, 5 read back as 2, 0, 3, 1, 4.
TEST_F(HojaTest, ElEjemploDelFormatoSeLeeEnSusPosiciones)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_TRUE(hoja.Listo());
    EXPECT_EQ(hoja.Total_Reactivos(), 2);
    EXPECT_TRUE(hoja.PermutaReactivos());
    EXPECT_TRUE(hoja.PermutaOpciones());
    EXPECT_EQ(hoja.NumReactivo(1), 2);
    EXPECT_EQ(hoja.NumReactivo(2), 1);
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

// Reading gives back the same lines. A copy saved from those lines decrypts to them and matches
// the original byte for byte, so the same key and content produce the same file.
TEST_F(HojaTest, ElEjemploDelFormatoSeEscribeRenglonPorRenglon)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_EQ(hoja.LineasHoja(), Ejemplo);
    ASSERT_TRUE(grabador.GrabaHoja(carpeta / "copia.dat", "4711", "1", "37", "4711,Ana Pérez,3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(carpeta / "copia.dat"); }));
    EXPECT_EQ(LeeCifrado(carpeta / "copia.dat"), Ejemplo);
    EXPECT_EQ(LeeBytes(carpeta / "copia.dat"), LeeBytes(carpeta / "e.dat"));
}

TEST_F(HojaTest, SesentaPosicionesDanCuatroMas540MasCuatroRenglones)
{
    hoja.SetReactivos(60);
    hoja.SetPermutaOpciones(true);
    ASSERT_TRUE(hoja.GeneraPermuta());
    GrabaYEspera(carpeta / "h.dat");
    const TLineas l = LeeCifrado(carpeta / "h.dat");
    ASSERT_EQ(l.size(), 4u + 540u + 4u);
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(l[4 + 9 * (n - 1)], std::to_string(n));
    EXPECT_EQ(l[544], "4711");
    EXPECT_EQ(l[547], "4711,Ana");
    // A sheet is read with the option count it was written with.
    TPermuta otra;
    otra.SetLlave(LlavePrueba);
    // The new sheet keeps the default option count, which matches the one used to write, so every
    // line reads back the same.
    ASSERT_TRUE(otra.LeeHoja(carpeta / "h.dat"));
    EXPECT_EQ(otra.LineasHoja(), l);
}

struct FilaCabecera {
    const char* nombre;
    std::function<void(TLineas&)> cambio;
    bool listo;
};

class LeeHojaCabeceraTest : public HojaTest, public ::testing::WithParamInterface<FilaCabecera> {};

// When the read fails, the sheet must not be ready, NumReactivo(1) must be 0 and no positions may
// remain.
TEST_P(LeeHojaCabeceraTest, TablaDeLaCabecera)
{
    TLineas l = Ejemplo;
    GetParam().cambio(l);
    EscribeCifrado(carpeta / "c.dat", l);
    EXPECT_EQ(hoja.LeeHoja(carpeta / "c.dat"), GetParam().listo);
    EXPECT_EQ(hoja.Listo(), GetParam().listo);
    if (!GetParam().listo) {
        EXPECT_EQ(hoja.NumReactivo(1), 0);
        EXPECT_TRUE(hoja.Posiciones().empty());
    }
}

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

// Only the exact text "true" turns a flag on; "TRUE" and "True" read as off.
TEST_F(HojaTest, TrueEnMayusculasSeLeeFalso)
{
    TLineas l = Ejemplo;
    l[2] = "TRUE";
    l[3] = "True";
    EscribeCifrado(carpeta / "t.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "t.dat"));
    EXPECT_FALSE(hoja.PermutaReactivos());
    EXPECT_FALSE(hoja.PermutaOpciones());
}

// An empty record saves and reads back as an empty DatosFicha, while the minutes line before it
// still reads as "37".
TEST_F(HojaTest, UnRegistroVacioSeLeeComoDatosFichaVacio)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    ASSERT_TRUE(grabador.GrabaHoja(carpeta / "v.dat", "4711", "1", "37", ""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(carpeta / "v.dat"); }));
    TPermuta otra;
    otra.SetLlave(LlavePrueba);
    ASSERT_TRUE(otra.LeeHoja(carpeta / "v.dat"));
    EXPECT_EQ(otra.DatosFicha(), "");
    EXPECT_EQ(otra.Minutos(), "37");
}

// A failed read after a good one clears the sheet, including its record.
TEST_F(HojaTest, UnArchivoQueFaltaDejaLaHojaVacia)
{
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_FALSE(hoja.LeeHoja(carpeta / "no.dat"));
    EXPECT_FALSE(hoja.Listo());
    EXPECT_EQ(hoja.NumReactivo(1), 0);
    EXPECT_EQ(hoja.DatosFicha(), "");
}

// Version 3 is not in the configured "1,2", so reading appends it to the list. The count becomes
// 3, version permutation turns on and the selected index stays 0.
TEST_F(HojaTest, LasVersionesDeLaHojaSeUnenALaListaConfigurada)
{
    hoja.SetVersiones("1,2");
    TLineas l = Ejemplo;
    l[12] = "3";  // position 1 in version 3, position 2 in version 2
    EscribeCifrado(carpeta / "v.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "v.dat"));
    EXPECT_EQ(hoja.ListaDeVersiones(), (TLineas{"1", "2", "3"}));
    EXPECT_EQ(hoja.CantVersiones(), 3);
    EXPECT_TRUE(hoja.PermutaVersiones());
    EXPECT_EQ(hoja.IndiceVersion(), 0);
    EXPECT_EQ(hoja.NumVersion(3), 3);
}

TEST_F(HojaTest, UnaHojaDeUnaSolaVersionApagaElSorteoDeVersiones)
{
    hoja.SetPermutaVersiones(true);
    TLineas l = Ejemplo;
    l[21] = "1";
    EscribeCifrado(carpeta / "v.dat", l);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "v.dat"));
    EXPECT_FALSE(hoja.PermutaVersiones());
    EXPECT_EQ(hoja.CantVersiones(), 1);
}

// The broken file carries its own total, item flag and an unknown version 7, and then stops at 20
// lines. The failed read must restore the earlier setup: 60 items, both flags, the "1,2" list and
// the selected index 1. A new draw then gives position 60 version "2".
TEST_F(HojaTest, UnaLecturaFallidaDevuelveLaConfiguracionParaUnSorteoNuevo)
{
    hoja.SetReactivos(60);
    hoja.SetPermutaReactivos(false);
    hoja.SetPermutaOpciones(true);
    hoja.SetVersiones("1,2");
    ASSERT_TRUE(hoja.SeleccionaVersion("2"));
    TLineas l = Ejemplo;
    l[12] = "7";
    l[2] = "true";
    l.resize(20);  // foreign total, flags and version, then cut short
    EscribeCifrado(carpeta / "roto.dat", l);
    EXPECT_FALSE(hoja.LeeHoja(carpeta / "roto.dat"));
    EXPECT_EQ(hoja.Total_Reactivos(), 60);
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

class FichaTest : public HojaTest, public ::testing::WithParamInterface<FilaFicha> {};

// AsignaFicha fixes the applicant number before the save, and the save keeps that first number
// even when given another. Two positions take 18 lines, so the footer starts at 22. The save also
// stores the exam number, minutes and record in the sheet.
TEST_P(FichaTest, UnaHojaConservaElNumeroDeFichaQuePrimeroRecibio)
{
    const auto& f = GetParam();
    hoja.SetReactivos(2);
    ASSERT_TRUE(hoja.GeneraPermuta());
    // An empty previa means no number is assigned before the save.
    if (!f.previa.empty())
        hoja.AsignaFicha(f.previa, "9");
    GrabaYEspera(carpeta / "f.dat", f.dada);
    const TLineas l = LeeCifrado(carpeta / "f.dat");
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

// Before any sheet, NumReactivo returns 0 and OpcionReactivo returns -1. With the two-position,
// five-option example, places 0 and 6 and positions 0 and 3 fall outside the sheet, so they give
// -1 for options and 0 for item, version and answer.
TEST_F(HojaTest, LosAccesoresSoloRespondenDentroDeLaHoja)
{
    EXPECT_EQ(hoja.NumReactivo(1), 0);
    EXPECT_EQ(hoja.OpcionReactivo(1, 1), -1);
    EscribeCifrado(carpeta / "e.dat", Ejemplo);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "e.dat"));
    EXPECT_EQ(hoja.OpcionReactivo(1, 0), -1);
    EXPECT_EQ(hoja.OpcionReactivo(1, 6), -1);
    EXPECT_EQ(hoja.OpcionReactivo(0, 1), -1);
    EXPECT_EQ(hoja.OpcionReactivo(3, 1), -1);
    for (int n : {0, 3, -1}) {
        EXPECT_EQ(hoja.NumReactivo(n), 0);
        EXPECT_EQ(hoja.VersionReactivo(n), 0);
        EXPECT_EQ(hoja.Respuesta(n), 0);
    }
}

// Answers 6 and 0 are refused at position 2, as are positions 3 and 0, so position 2 keeps its 3
// and position 1 keeps its 0. A valid answer of 1 is then taken.
TEST_F(HojaTest, LasRespuestasFueraDeRangoSeIgnoran)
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

// With 4 options, position 3 still accepts answer 5.
TEST_F(HojaTest, ElLugarCincoSeAceptaConCuatroOpciones)
{
    hoja.SetCantOpciones(4);
    hoja.SetReactivos(3);
    ASSERT_TRUE(hoja.GeneraPermuta());
    hoja.AsignaRespuesta(3, 5);
    EXPECT_EQ(hoja.Respuesta(3), 5);
}

// The sheet's own file has 60 positions with items 101–160 and item permutation off. The other
// file has items 1101–1160 with the flag on. The option count is set to 4 before reading, to match
// the files.
class ImportaRangoTest : public HojaTest {
protected:
    void SetUp() override
    {
        HojaTest::SetUp();
        hoja.SetCantOpciones(4);
        hoja.SetVersiones("1,2");
        EscribeCifrado(carpeta / "propia.dat", Hoja(60, 0, false));
        EscribeCifrado(carpeta / "ajena.dat", Hoja(60, 1000, true));
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "propia.dat"));
        ASSERT_FALSE(hoja.PermutaReactivos());
    }
};

// Positions 11–20 must match the other sheet in item, answer, version and options, and every other
// position must stay as it was. The version list is kept, while both flags are taken from the
// other sheet.
TEST_F(ImportaRangoTest, ReemplazaExactamenteElRangoConSusRespuestas)
{
    const TLineas versiones = hoja.ListaDeVersiones();
    const std::vector<TRegReactivo> antes = hoja.Posiciones();
    ASSERT_TRUE(hoja.ImportaRango(11, 20, carpeta / "ajena.dat"));
    TPermuta ajena;
    ajena.SetLlave(LlavePrueba);
    ajena.SetCantOpciones(4);
    ASSERT_TRUE(ajena.LeeHoja(carpeta / "ajena.dat"));
    for (int n = 1; n <= 60; ++n) {
        // Posiciones is zero-based, so position n is element n − 1.
        const auto& esperado = (n >= 11 && n <= 20) ? ajena.Posiciones()[n - 1] : antes[n - 1];
        EXPECT_EQ(hoja.NumReactivo(n), esperado.ReactivoBanco) << n;
        EXPECT_EQ(hoja.Respuesta(n), esperado.Resp) << n;
        EXPECT_EQ(hoja.VersionReactivo(n), esperado.Version) << n;
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(hoja.OpcionReactivo(n, k), esperado.Opciones[k - 1]) << n;
    }
    // Position 11's answers differ, 11 % 6 = 5 against 1011 % 6 = 3, so a copy that missed the
    // answers would show here.
    EXPECT_NE(antes[10].Resp, ajena.Posiciones()[10].Resp);
    // Position 11 now holds 1000 + 100 + 11 = 1111, while position 10 keeps 100 + 10 = 110.
    EXPECT_EQ(hoja.NumReactivo(11), 1111);
    EXPECT_EQ(hoja.NumReactivo(10), 110);
    EXPECT_EQ(hoja.ListaDeVersiones(), versiones);
    EXPECT_TRUE(hoja.PermutaReactivos());  // taken from the other sheet
    EXPECT_TRUE(hoja.PermutaOpciones());
}

// The sheet has only 15 positions, so importing 11–20 fails. Positions 11–15 are already replaced
// by then (1111 and 1115), and position 10 is untouched.
TEST_F(ImportaRangoTest, UnRangoMasAllaDeEstaHojaFallaPeroConservaLoReemplazado)
{
    TPermuta corta;
    corta.SetLlave(LlavePrueba);
    corta.SetCantOpciones(4);
    EscribeCifrado(carpeta / "corta.dat", Hoja(15, 0, false));
    ASSERT_TRUE(corta.LeeHoja(carpeta / "corta.dat"));
    EXPECT_FALSE(corta.ImportaRango(11, 20, carpeta / "ajena.dat"));
    EXPECT_EQ(corta.NumReactivo(11), 1111);
    EXPECT_EQ(corta.NumReactivo(15), 1115);
    EXPECT_EQ(corta.NumReactivo(10), 110);
}

// Neither a missing file nor a header other than "Ver 1.0 Permutaciones" changes anything:
// position 11 keeps 111 and item permutation stays off.
TEST_F(ImportaRangoTest, UnArchivoQueFaltaOAjenoNoCambiaNada)
{
    TLineas ajena = Hoja(60, 1000);
    ajena[0] = "Ver 1.1 Permutaciones";
    EscribeCifrado(carpeta / "rara.dat", ajena);
    EXPECT_FALSE(hoja.ImportaRango(11, 20, carpeta / "no.dat"));
    EXPECT_FALSE(hoja.ImportaRango(11, 20, carpeta / "rara.dat"));
    EXPECT_EQ(hoja.NumReactivo(11), 111);
    EXPECT_FALSE(hoja.PermutaReactivos());
}

}

// The drawing of a new sheet.
namespace {

// Expected text when the draw has no permutation file to read.
const std::string MensajePermutaciones = "No se puede leer el archivo de permutaciones  ";
// Expected text when item permutation is off and no item count was set.
const std::string MensajeReactivos = "Necesita especificar cuantos reactivos son";

// Draw fixture: both item and option permutation start on, so a test that wants either one off
// switches it off itself.
class SorteoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hoja.SetLlave(LlavePrueba);
        hoja.SetPermutaReactivos(true);
        hoja.SetPermutaOpciones(true);
    }

    // The file is written before SetArchPerm is called, since SetArchPerm leaves ArchPerm empty
    // when the path does not exist.
    void ArchivoDeBloques(const TLineas& lineas)
    {
        EscribeCifrado(carpeta / "perm.exf", lineas);
        hoja.SetArchPerm(carpeta / "perm.exf");
    }

    // Returns the zero-based bank option shown at each place 1..CantOpciones of position n.
    std::vector<int> Orden(int n) const
    {
        std::vector<int> o;
        for (int k = 1; k <= hoja.CantOpciones(); ++k)
            o.push_back(hoja.OpcionReactivo(n, k));
        return o;
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
};

// Blocks of 20, 15 and 25 (the blank line skipped) cover items 1–20, 21–35 and 36–60. Across 200
// seeds each position stays inside its block and all 60 items appear once.
TEST_F(SorteoTest, LosReactivosSeQuedanEnSusBloquesEnMuchosSorteos)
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
            // Position 36 fails both n <= 20 and n <= 35, so it belongs to block 2 and must show
            // an item from 36..60.
            const int bloque = n <= 20 ? 0 : n <= 35 ? 1 : 2;
            const int desde[] = {1, 21, 36}, hasta[] = {20, 35, 60};
            ASSERT_GE(r, desde[bloque]) << "position " << n;
            ASSERT_LE(r, hasta[bloque]) << "position " << n;
            vistos.push_back(r);
        }
        std::sort(vistos.begin(), vistos.end());
        std::vector<int> todos(60);
        std::iota(todos.begin(), todos.end(), 1);
        // Equality with 1..60 after sorting rules out both repeats and gaps.
        ASSERT_EQ(vistos, todos);
    }
    EXPECT_TRUE(plataforma.mensajes.empty());
}

struct FilaRigidas {
    const char* nombre;
    int cantOpciones;
    int rigidas;
};

class OpcionesTest : public SorteoTest, public ::testing::WithParamInterface<FilaRigidas> {};

// Every one of the 2000 orders drawn must be a permutation with its trailing rigid places
// untouched, and together they must cover every arrangement of the free places.
TEST_P(OpcionesTest, CadaOrdenDeOpcionesEsUnaPermutacionConLosLugaresRigidosFijos)
{
    const auto& f = GetParam();
    hoja.SetCantOpciones(f.cantOpciones);
    hoja.SetOpcionesRigidas(f.rigidas);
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
            ASSERT_EQ(ordenada, identidad);
            // With 4 options and 1 rigid place, only place 3 is checked, and it must hold option
            // 3.
            for (int k = f.cantOpciones - f.rigidas; k < f.cantOpciones; ++k)
                ASSERT_EQ(o[static_cast<std::size_t>(k)], k);
            distintos.insert(o);
        }
    }
    // Every arrangement of the free places shows up.
    const int libres = f.cantOpciones - f.rigidas;
    // esperados is the factorial of the free places. Four options with one rigid leave 3 free,
    // giving 6. With every place rigid, exactly one order is allowed.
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

// Item permutation off with 60 items gives the identity: position n shows item n.
TEST_F(SorteoTest, SinPermutarReactivosLaPosicionNMuestraElReactivoN)
{
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(60);
    ASSERT_TRUE(hoja.GeneraPermuta());
    for (int n = 1; n <= 60; ++n)
        EXPECT_EQ(hoja.NumReactivo(n), n);
}

// With no shuffle and no rigid places, each position lists its options as 0 to 4.
TEST_F(SorteoTest, SinPermutarOpcionesLasOpcionesConservanElOrdenDelBanco)
{
    ArchivoDeBloques({"10"});
    hoja.SetPermutaOpciones(false);
    hoja.SetOpcionesRigidas(0);
    ASSERT_TRUE(hoja.GeneraPermuta());
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(Orden(n), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Repeating seed 77 repeats the sheet line for line, and seed 78 changes it, so every draw starts
// again from the platform seed.
TEST_F(SorteoTest, LaMismaSemillaSorteaLaMismaHoja)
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

// The setter refuses the missing path, and the draw fails with nothing drawn.
TEST_F(SorteoTest, UnArchivoDePermutacionesQueFaltaMuestraElMensaje)
{
    hoja.SetArchPerm(carpeta / "no-existe.exf");
    EXPECT_EQ(hoja.ArchPerm(), "");
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_FALSE(hoja.Listo());
    EXPECT_TRUE(hoja.Posiciones().empty());
    // The sheet tells what went wrong; the window that asked shows it.
    EXPECT_EQ(hoja.AvisoDelSorteo(), MensajePermutaciones);
    // The sheet keeps its notice instead of showing it, so the platform records nothing.
    EXPECT_TRUE(plataforma.mensajes.empty());
}

struct FilaBloques {
    const char* nombre;
    TLineas lineas;
};

class BloquesIlegiblesTest : public SorteoTest, public ::testing::WithParamInterface<FilaBloques> {};

// The file exists, so it is accepted, but its blocks break the rule. The draw fails with an empty
// notice and forgets the path, so the second draw reports a missing file.
TEST_P(BloquesIlegiblesTest, UnArchivoDePermutacionesIlegibleFallaEnSilencioYOlvidaElArchivo)
{
    ArchivoDeBloques(GetParam().lineas);
    ASSERT_NE(hoja.ArchPerm(), "");
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_FALSE(hoja.Listo());
    EXPECT_EQ(hoja.ArchPerm(), "");
    EXPECT_EQ(hoja.AvisoDelSorteo(), "");
    // The next draw finds no file and says so.
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.AvisoDelSorteo(), MensajePermutaciones);
}

// NoEsNumero, Decimal and Negativo each put a bad value on one line. MasDe999 reaches 1000 items,
// and SinBloques yields none.
INSTANTIATE_TEST_SUITE_P(Tabla, BloquesIlegiblesTest,
                         ::testing::Values(FilaBloques{"NoEsNumero", {"20", "veinte"}},
                                           FilaBloques{"Decimal", {"20", "1.5"}},
                                           FilaBloques{"Negativo", {"20", "-5", "15"}},
                                           FilaBloques{"MasDe999", {"500", "500"}},
                                           FilaBloques{"SinBloques", {"", "0"}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// 3 + 0 + 2 gives 5 items in two blocks, and position 4 draws from items 4 and 5.
TEST_F(SorteoTest, UnBloqueVacioSeSalta)
{
    ArchivoDeBloques({"3", "0", "2"});
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.Total_Reactivos(), 5);
    EXPECT_GE(hoja.NumReactivo(4), 4);
}

// Without item permutation and without a count, the draw fails with the item-count notice.
TEST_F(SorteoTest, SinCuentaDeReactivosNiPermutacionMuestraElMensaje)
{
    hoja.SetPermutaReactivos(false);
    EXPECT_FALSE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.AvisoDelSorteo(), MensajeReactivos);
}

// Rigid places above the option count, or below zero, fail the draw whether options are shuffled
// or not, and no message is shown.
TEST_F(SorteoTest, MasRigidasQueLugaresDeOpcionFallaEnSilencio)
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

// The draw stops silently at "B". NumVersion(2) throws invalid_argument on that entry, and
// NumVersion(3), beyond the list, throws out_of_range.
TEST_F(SorteoTest, UnaVersionQueNoEsNumeroFallaEnSilencio)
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

class VersionTest : public SorteoTest, public ::testing::WithParamInterface<FilaVersion> {};

// A final 3 matches list entry "3", so all 100 positions get version 3 and the count is 1. A final
// 7 matches nothing, so versions are permuted and 1 to 4 all appear.
TEST_P(VersionTest, ElUltimoCaracterDeLaFichaEligeLaVersion)
{
    const auto& f = GetParam();
    ArchivoDeBloques({"100"});
    hoja.SetVersiones("1,2,3,4");
    // As the exam start does for a new sheet.
    const bool hallada = hoja.SeleccionaVersion(f.ficha.substr(f.ficha.size() - 1));
    // Permutation is turned on exactly when the lookup failed.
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

// With the single entry "2" and permutation on, position 10 like every other gets version 2.
TEST_F(SorteoTest, UnaListaDeUnaVersionDaSuEntradaACadaPosicion)
{
    ArchivoDeBloques({"10"});
    hoja.SetVersiones("2");
    hoja.SetPermutaVersiones(true);
    ASSERT_TRUE(hoja.GeneraPermuta());
    EXPECT_EQ(hoja.VersionReactivo(10), 2);
    EXPECT_EQ(hoja.CantVersiones(), 1);
}

// Selecting "1" in "1,2,1,10" gives index 2: the last whole match, since "10" at index 3 does not
// count. Selecting "0" fails and leaves index 2.
TEST_F(SorteoTest, SeleccionaVersionTomaLaUltimaEntradaIgual)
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

class TextoVersionesTest : public SorteoTest, public ::testing::WithParamInterface<FilaTextoVersiones> {};

// With version permutation on, the count must equal the split list's size.
TEST_P(TextoVersionesTest, ElTextoDeVersionesSeSeparaEnLasComas)
{
    hoja.SetPermutaVersiones(true);
    hoja.SetVersiones(GetParam().texto);
    EXPECT_EQ(hoja.ListaDeVersiones(), GetParam().lista);
    EXPECT_EQ(hoja.Versiones(), GetParam().coma);
    EXPECT_EQ(hoja.CantVersiones(), static_cast<int>(GetParam().lista.size()));
}

// A trailing comma adds no entry. Leading and inner empty entries are kept and rejoined as "". An
// empty text becomes the list {"1"}.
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

class SetterTest : public SorteoTest, public ::testing::WithParamInterface<FilaSetter> {};

// Each row starts from 10 items with item permutation off before its action runs.
TEST_P(SetterTest, AsignacionesConGuarda)
{
    hoja.SetPermutaReactivos(false);
    hoja.SetReactivos(10);
    GetParam().accion(hoja);
    EXPECT_TRUE(GetParam().cumple(hoja));
}

// Only 1..999 changes the item total; 1000, 0 and -3 leave 10. A ready sheet ignores new item
// counts and turning item permutation on, but it does accept turning option permutation off.
INSTANTIATE_TEST_SUITE_P(
    Tabla, SetterTest,
    ::testing::Values(
        FilaSetter{"Reactivos1000", [](TPermuta& h) { h.SetReactivos(1000); },
                   [](const TPermuta& h) { return h.Total_Reactivos() == 10; }},
        FilaSetter{"Reactivos0", [](TPermuta& h) { h.SetReactivos(0); },
                   [](const TPermuta& h) { return h.Total_Reactivos() == 10; }},
        FilaSetter{"ReactivosNegativo", [](TPermuta& h) { h.SetReactivos(-3); },
                   [](const TPermuta& h) { return h.Total_Reactivos() == 10; }},
        FilaSetter{"Reactivos999", [](TPermuta& h) { h.SetReactivos(999); },
                   [](const TPermuta& h) { return h.Total_Reactivos() == 999; }},
        FilaSetter{"ReactivosConHojaLista",
                   [](TPermuta& h) {
                       // The draw succeeds because 10 items are set with item permutation off, so
                       // the call below meets a ready sheet.
                       h.GeneraPermuta();
                       h.SetReactivos(20);
                   },
                   [](const TPermuta& h) { return h.Listo() && h.Total_Reactivos() == 10; }},
        FilaSetter{"PermutaReactivosConHojaLista",
                   [](TPermuta& h) {
                       h.GeneraPermuta();
                       h.SetPermutaReactivos(true);
                   },
                   [](const TPermuta& h) { return !h.PermutaReactivos(); }},
        FilaSetter{"PermutaReactivosSinHoja", [](TPermuta& h) { h.SetPermutaReactivos(true); },
                   [](const TPermuta& h) { return h.PermutaReactivos(); }},
        FilaSetter{"PermutaOpcionesConHojaLista",
                   [](TPermuta& h) {
                       h.GeneraPermuta();
                       h.SetPermutaOpciones(false);
                   },
                   [](const TPermuta& h) { return !h.PermutaOpciones() && h.OpcionReactivo(1, 5) == 4; }},
        FilaSetter{"VersionesVacio",
                   [](TPermuta& h) {
                       h.SetVersiones("1,2");
                       // Setting empty text keeps the earlier list "1,2".
                       h.SetVersiones("");
                   },
                   [](const TPermuta& h) { return h.Versiones() == "1,2"; }},
        FilaSetter{"PermutaVersionesCuenta",
                   [](TPermuta& h) {
                       h.SetVersiones("1,2,3");
                       h.SetPermutaVersiones(true);
                   },
                   [](const TPermuta& h) { return h.CantVersiones() == 3; }},
        FilaSetter{"VersionesSinPermutarCuentaUna",
                   [](TPermuta& h) {
                       h.SetPermutaVersiones(false);
                       // With version permutation off, the count stays 1 whatever the list holds.
                       h.SetVersiones("1,2,3");
                   },
                   [](const TPermuta& h) { return h.CantVersiones() == 1; }},
        FilaSetter{"ArchPermInexistente", [](TPermuta& h) { h.SetArchPerm("/no/existe/perm.exf"); },
                   [](const TPermuta& h) { return h.ArchPerm().empty(); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A new sheet starts with version "1", no permutation, 5 options with 1 rigid, no items, minutes
// "0", and is not ready.
TEST_F(SorteoTest, ValoresIniciales)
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
    EXPECT_EQ(nueva.Total_Reactivos(), 0);
    EXPECT_FALSE(nueva.Listo());
}

// Pearson's statistic of observed counts against equal expected counts over
// `categorias` categories (categories never seen count as 0).
double ChiCuadrada(const std::map<std::vector<int>, int>& cuentas, int categorias)
{
    int total = 0;
    for (const auto& [orden, c] : cuentas)
        total += c;
    // For the option test, 24 seeds × 999 positions = 23976 samples over 24 orders, so 999 are
    // expected per order.
    const double esperado = static_cast<double>(total) / categorias;
    double chi = 0;
    for (const auto& [orden, c] : cuentas)
        chi += (c - esperado) * (c - esperado) / esperado;
    // Each unseen order adds e, the value of (0 − e)² / e.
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
    // For n = 4, 256 paths spread over 24 orders. 256 is not a multiple of 24, so the counts
    // cannot be equal.
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    for (int i = 0; i < n; ++i)
        std::swap(v[static_cast<std::size_t>(i)],
                  v[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(g))]);
    return v;
}

// Each block of three is recorded relative to its first position p. Block 0 has p = 1, so items 3,
// 1, 2 record as {2, 0, 1}. The sheet's counts must stay under the critical value, and the biased
// shuffle's must exceed it.
TEST_F(SorteoTest, CadaOrdenDeUnBloqueDeTresReactivosEsIgualDeProbable)
{
    // 333 blocks × 3 items = 999, the most the block rule allows.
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

// The fifth place is rigid by default and always shows option 4, so only the first four places are
// counted. All 24 orders must appear with an unbiased spread.
TEST_F(SorteoTest, CadaOrdenDeCuatroOpcionesLibresEsIgualDeProbable)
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

// On success, malo keeps its 99 and the total comes back. On failure, the total is 0 and malo
// names the first bad line. "2 " and "-1" are refused at index 1. The 1000th item comes at index 2
// in {"500","499","1"}. {"", "0"} reports index 2, one past the end, because no block was found.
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

namespace {

// The sheet's own check at the write, whoever calls: a number that could not
// name a file or a record line that would break the sheet saves nothing.
TEST_F(HojaTest, UnaGrabacionQueFalsificariaUnArchivoOUnaLineaNoEscribeNada)
{
    hoja.SetReactivos(3);
    ASSERT_TRUE(hoja.GeneraPermuta());
    struct Caso {
        const char* ficha;
        const char* registro;
    };
    for (const Caso c : {Caso{"../4711", "4711,Ana"}, Caso{"47\t11", "4711,Ana"}, Caso{"", "4711,Ana"},
                         Caso{"4711", "4711,Ana\r\n4712,Falso"}, Caso{"4711", "4711,Ana\n"}}) {
        EXPECT_FALSE(grabador.GrabaHoja(carpeta / "4711.dat", c.ficha, "1", "37", c.registro)) << c.ficha;
    }
    EXPECT_TRUE(std::filesystem::is_empty(carpeta.Ruta()));
    GrabaYEspera(carpeta / "4711.dat");
}

}
