/*
 * Checks TCalificacion::Califica, which scores a read sheet against two enciphered tables. The
 * norms line for the sheet's exam gives the mean, the deviation and the section lines in order,
 * and the section table gives each section's item count and name. Sections take consecutive item
 * ranges in the norms order and count right, wrong, no sé and omitted answers. Their raw score
 * becomes a standard score between 200 and 800, which is weighted with a score derived from the
 * average. The fixture writes the tables and a sheet in a temporary folder under LlavePrueba, and
 * a failure must clear earlier results and report only through Error.
 */
#include "exam/Califica.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"
#include "exam/Permuta.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Norms for exam 1 (mean 25, deviation 5) over the section lines 1..3 of a
// section file whose line 1 is a heading, line 2 holds 10 items and line 3
// holds 30.
const TLineas NormasBase{"1,25,5,1,2,3"};
const TLineas SeccionesBase{"1,0,PARTE UNO", "2,10,Lectura", "3,30,Matematicas"};

// Each test reads its sheet into hoja, whose key is set in SetUp, then scores it into c;
// PlataformaFalsa collects any messages the scoring shows.
class CalificaTest : public ::testing::Test {
protected:
    void SetUp() override { hoja.SetLlave(LlavePrueba); }

    void Tablas(const TLineas& normas, const TLineas& secciones)
    {
        EscribeCifrado(Normas(), normas);
        EscribeCifrado(Secciones(), secciones);
    }

    // Writes the sheet for the given exam number and reads it into hoja; the read must succeed.
    void Hoja(const std::vector<Posicion>& posiciones, const std::string& numExamen = "1")
    {
        EscribeCifrado(carpeta / "4711.dat", LineasHoja(posiciones, numExamen));
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "4711.dat"));
    }

    // By default there is no average, the average's mean is 8 and its deviation 1, and both
    // weights are 50.
    bool Califica(double promedio = 0, double media = 8, double desv = 1, double pesoE = 50, double pesoP = 50)
    {
        return c.Califica(hoja, Normas(), Secciones(), promedio, media, desv, pesoE, pesoP);
    }

    std::string Normas() const { return carpeta / "veldrix3.exf"; }
    std::string Secciones() const { return carpeta / "veldrix7.exf"; }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
    TCalificacion c;
};

TEST_F(CalificaTest, LaLineaDeNormasDaEncabezadoYRangosConsecutivos)
{
    Tablas({"1,25,5,1,2,3"}, {"1,0,PARTE UNO", "2,10,Lectura", "3,20,Matematicas"});
    Hoja(EnOrden(Respuestas(0, 0, 0, 30)));
    ASSERT_TRUE(Califica());
    const auto& s = c.Secciones();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Tipo, 0);
    EXPECT_EQ(s[0].Primero, 0);
    EXPECT_EQ(s[0].Ultimo, 0);
    EXPECT_EQ(s[0].Nombre, "PARTE UNO");
    EXPECT_EQ(s[0].Omitidas, 0);
    EXPECT_EQ(s[1].Tipo, 1);
    EXPECT_EQ(s[1].Primero, 1);
    EXPECT_EQ(s[1].Ultimo, 10);
    EXPECT_EQ(s[1].Omitidas, 10);
    EXPECT_EQ(s[2].Primero, 11);
    EXPECT_EQ(s[2].Ultimo, 30);
    EXPECT_EQ(s[2].Omitidas, 20);
    EXPECT_EQ(c.TotalOmitidas(), 30);
}

TEST_F(CalificaTest, LasSeccionesSiguenElOrdenDeLasNormasNoElDelArchivo)
{
    // With the order 3,1,2, the 30 items of Matematicas come first as 1..30, the heading has none,
    // and Lectura gets 31..40.
    Tablas({"1,25,5,3,1,2"}, SeccionesBase);
    Hoja(EnOrden(Respuestas(40, 0, 0, 0)));
    ASSERT_TRUE(Califica());
    const auto& s = c.Secciones();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Nombre, "Matematicas");
    EXPECT_EQ(s[0].Primero, 1);
    EXPECT_EQ(s[0].Ultimo, 30);
    EXPECT_EQ(s[0].Aciertos, 30);
    EXPECT_EQ(s[1].Tipo, 0);
    EXPECT_EQ(s[2].Primero, 31);
    EXPECT_EQ(s[2].Aciertos, 10);
}

TEST_F(CalificaTest, TreintaAciertosOchoErroresDosNoSeDan560)
{
    Tablas(NormasBase, SeccionesBase);
    // Section 2 (items 1..10): 9 right, 1 wrong; section 3: 21 right, 7
    // wrong, 2 unknown.
    std::vector<int> r = Respuestas(9, 1, 0, 0);
    for (int x : Respuestas(21, 7, 2, 0))
        r.push_back(x);
    Hoja(EnOrden(r));
    ASSERT_TRUE(Califica());
    EXPECT_TRUE(c.Calificado());
    EXPECT_EQ(c.Error(), "");
    const auto& s = c.Secciones();
    EXPECT_EQ(s[1].Aciertos, 9);
    EXPECT_EQ(s[1].Errores, 1);
    // A section scores its right answers less a quarter for each wrong one: 9 - 1/4 = 8.75 and 21
    // - 7/4 = 19.25. No sé costs nothing.
    EXPECT_DOUBLE_EQ(s[1].Puntaje, 8.75);
    EXPECT_EQ(s[2].Aciertos, 21);
    EXPECT_EQ(s[2].Errores, 7);
    EXPECT_EQ(s[2].NoSe, 2);
    EXPECT_DOUBLE_EQ(s[2].Puntaje, 19.25);
    EXPECT_EQ(c.TotalAciertos(), 30);
    EXPECT_EQ(c.TotalErrores(), 8);
    EXPECT_EQ(c.TotalNoSe(), 2);
    EXPECT_EQ(c.TotalOmitidas(), 0);
    // A raw score of 28 against mean 25 and deviation 5 is 0.6 deviations up, so the exam score is
    // 500 + 100 × 0.6 = 560. With no average, the final score is the exam score.
    EXPECT_DOUBLE_EQ(c.PuntajeBruto(), 28);
    EXPECT_EQ(c.PuntajeExamen(), 560);
    EXPECT_EQ(c.PuntajePromedio(), 0);
    EXPECT_EQ(c.PuntajeFinal(), 560);
}

TEST_F(CalificaTest, MasDeCuatroErroresPorAciertoDejanElPuntajeBrutoEnCero)
{
    Tablas(NormasBase, SeccionesBase);
    std::vector<int> r = Respuestas(1, 9, 0, 0);
    for (int x : Respuestas(2, 28, 0, 0))
        r.push_back(x);
    Hoja(EnOrden(r));
    ASSERT_TRUE(Califica());
    // 1 - 9/4 = -1.25 and 2 - 28/4 = -5. The negative sum is raised to 0, and 0 is five deviations
    // under 25, which would give 0 and is raised to the floor of 200.
    EXPECT_DOUBLE_EQ(c.Secciones()[1].Puntaje, -1.25);
    EXPECT_DOUBLE_EQ(c.Secciones()[2].Puntaje, -5);
    EXPECT_DOUBLE_EQ(c.PuntajeBruto(), 0);
    EXPECT_EQ(c.PuntajeExamen(), 200);
}

TEST_F(CalificaTest, ElAciertoSigueLaOpcionDelBancoEnCadaLugar)
{
    Tablas({"1,25,5,1"}, {"1,5,Todo"});
    // Position k shows bank option 1 at place k and is answered there.
    std::vector<Posicion> p;
    for (int k = 1; k <= 5; ++k) {
        Posicion pos;
        pos.item = k;
        pos.opciones = {5, 4, 3, 2, 1};
        std::swap(pos.opciones[static_cast<std::size_t>(k - 1)], pos.opciones[4]);
        pos.respuesta = k;
        p.push_back(pos);
    }
    Hoja(p);
    ASSERT_TRUE(Califica());
    // All five are right although each is answered at a different place, because the chosen place
    // is turned into its bank option before checking.
    EXPECT_EQ(c.TotalAciertos(), 5);
    EXPECT_EQ(c.TotalErrores(), 0);
}

TEST_F(CalificaTest, LasRespuestasCuentanPorLaOpcionDelBancoElegida)
{
    Tablas({"1,25,5,1"}, {"1,6,Todo"});
    // Place 3 shows bank option 5, place 5 bank option 1, place 1 bank option 2.
    std::vector<Posicion> p;
    for (int r : {3, 5, 1, 0, 2, 4}) {
        Posicion pos;
        pos.item = static_cast<int>(p.size()) + 1;
        // Place 1 shows bank option 2, place 2 shows 4, place 3 shows 5, place 4 shows 3 and place
        // 5 shows 1. The answers pick bank options 5, 1, 2, none, 4 and 3.
        pos.opciones = {2, 4, 5, 3, 1};
        pos.respuesta = r;
        p.push_back(pos);
    }
    Hoja(p);
    ASSERT_TRUE(Califica());
    const TRegSeccion& s = c.Secciones()[0];
    // Picking bank option 1 is the single right answer and the 0 answer is the omitted one; the
    // other four picks split into one no sé and three wrong.
    EXPECT_EQ(s.NoSe, 1);
    EXPECT_EQ(s.Aciertos, 1);
    EXPECT_EQ(s.Errores, 3);
    EXPECT_EQ(s.Omitidas, 1);
}

TEST_F(CalificaTest, LosReactivosFueraDeTodaSeccionNoCuentan)
{
    Tablas({"1,25,5,1,2"}, {"1,0,Encabezado", "2,3,Uno"});
    // The sections cover only items 1..3. Items 4 and 5 lie outside, so neither the fourth right
    // answer nor the fifth blank is counted.
    std::vector<Posicion> p = EnOrden({1, 1, 1, 1, 0});
    Hoja(p);
    ASSERT_TRUE(Califica());
    EXPECT_EQ(c.Secciones()[0].Aciertos, 0);
    EXPECT_EQ(c.Secciones()[1].Aciertos, 3);
    EXPECT_EQ(c.TotalAciertos(), 3);
    EXPECT_EQ(c.TotalOmitidas(), 0);
}

TEST_F(CalificaTest, LosNombresDeSeccionConservanSusPrimerosCincuentaCaracteres)
{
    // Once W converts it, the name is 60 code-page bytes, and only the first 50 are kept. A
    // section line with no name field gives an empty name.
    const std::string largo = W("Comprensión de textos y expresión escrita de nivel superior!");
    ASSERT_EQ(largo.size(), 60u);
    Tablas({"1,25,5,1,2"}, {"1,3," + largo, "2,2"});
    Hoja(EnOrden({1, 1, 1, 1, 1}));
    ASSERT_TRUE(Califica());
    EXPECT_EQ(c.Secciones()[0].Nombre, largo.substr(0, 50));
    EXPECT_EQ(c.Secciones()[1].Nombre, "");
}

struct FilaEstandar {
    const char* nombre;
    double valor, media, desviacion;
    int esperado;
};

class PuntajeEstandarTest : public ::testing::TestWithParam<FilaEstandar> {};

TEST_P(PuntajeEstandarTest, Escala)
{
    const FilaEstandar& f = GetParam();
    // The standard score is 500 plus 100 per deviation, truncated toward zero and held between 200
    // and 800. For example, 27.995 against 25 and 1 is 799.5, which is kept as 799.
    EXPECT_EQ(TCalificacion::PuntajeEstandar(f.valor, f.media, f.desviacion), f.esperado);
}

// 28 against 25 and 5 gives 560; 28 against 5 and 1 would be 2800 and stops at 800; 0 against 25
// and 5 gives 0 and rises to 200.
INSTANTIATE_TEST_SUITE_P(
    Filas, PuntajeEstandarTest,
    ::testing::Values(FilaEstandar{"EnLaMedia", 25, 25, 5, 500}, FilaEstandar{"TresQuintosArriba", 28, 25, 5, 560},
                      FilaEstandar{"MuyArriba", 28, 5, 1, 800}, FilaEstandar{"MuyAbajo", 28, 100, 1, 200},
                      FilaEstandar{"JustoSobreElTope", 31.0025, 25, 2, 800},
                      FilaEstandar{"TruncadoNoRedondeado", 27.995, 25, 1, 799},
                      FilaEstandar{"NegativoTruncaHaciaCeroYLuegoSeAcota", 0, 25, 5, 200},
                      // 699.9999999999999 in double is 700 in single precision.
                      FilaEstandar{"PasoEnPrecisionSimple", 28, 25.8, 1.1, 700},
                      FilaEstandar{"PromedioOchoYMedio", 8.5, 8, 1, 550},
                      FilaEstandar{"UnaDistanciaEnormeTambienSeAcota", 28, 25, 1e-300, 800}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct FilaPromedio {
    const char* nombre;
    double promedio, media, desviacion, pesoExamen, pesoPromedio;
    int examen;  // mean of the norms line that gives the exam score wanted
    int puntajeExamen, puntajePromedio, puntajeFinal;
};

class PromedioTest : public CalificaTest, public ::testing::WithParamInterface<FilaPromedio> {};

TEST_P(PromedioTest, PuntajeFinal)
{
    const FilaPromedio& f = GetParam();
    // Raw score 28 with deviation 100: the exam score is 528 - mean.
    Tablas({"1," + std::to_string(f.examen) + ",100,1"}, {"1,40,Todo"});
    Hoja(EnOrden(Respuestas(30, 8, 2, 0)));
    ASSERT_TRUE(Califica(f.promedio, f.media, f.desviacion, f.pesoExamen, f.pesoPromedio)) << c.Error();
    EXPECT_EQ(c.PuntajeExamen(), f.puntajeExamen);
    EXPECT_EQ(c.PuntajePromedio(), f.puntajePromedio);
    EXPECT_EQ(c.PuntajeFinal(), f.puntajeFinal);
    EXPECT_DOUBLE_EQ(c.Promedio(), f.promedio);
}

// The average is scored on the same scale. The final score is the weighted mean of the two scores,
// rounded half to even: (560 + 550) / 2 = 555, 552.5 goes to 552, 553.5 goes to 554, and 70/30
// weights on 560 and 800 give 632. An average of 2 is six deviations under 8 and is raised to 200.
INSTANTIATE_TEST_SUITE_P(
    Filas, PromedioTest,
    ::testing::Values(FilaPromedio{"OchoYMedio", 8.5, 8, 1, 50, 50, -32, 560, 550, 555},
                      // 10 and above give 800 without using the mean or deviation.
                      FilaPromedio{"DiezEsElTope", 10, 8, 0, 50, 50, -32, 560, 800, 680},
                      FilaPromedio{"SobreDiez", 12.5, 8, 0, 50, 50, -32, 560, 800, 680},
                      FilaPromedio{"SinPromedio", 0, 8, 0, 0, 0, -32, 560, 0, 560},
                      // 8.54 gives 553.9999999999999, 554 in single precision.
                      FilaPromedio{"MedioAlParAbajo", 8.54, 8, 1, 50, 50, -23, 551, 554, 552},
                      FilaPromedio{"MedioAlParArriba", 8.54, 8, 1, 50, 50, -25, 553, 554, 554},
                      FilaPromedio{"OtrosPesos", 10, 8, 1, 70, 30, -32, 560, 800, 632},
                      FilaPromedio{"PromedioBajoSeAcota", 2, 8, 1, 50, 50, -32, 560, 200, 380}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(RedondeoPar, LasMitadesVanAlVecinoPar)
{
    // Exact halves go to the even neighbour, so 0.5 goes to 0 and 1.5 to 2; any value off the half
    // rounds to the nearest integer.
    EXPECT_EQ(TCalificacion::RedondeoPar(552.5f), 552);
    EXPECT_EQ(TCalificacion::RedondeoPar(553.5f), 554);
    EXPECT_EQ(TCalificacion::RedondeoPar(552.51f), 553);
    EXPECT_EQ(TCalificacion::RedondeoPar(552.49f), 552);
    EXPECT_EQ(TCalificacion::RedondeoPar(0.5f), 0);
    EXPECT_EQ(TCalificacion::RedondeoPar(1.5f), 2);
}

// numExamen is written on the sheet, and promedio and desvPromedio are passed to Califica; an
// empty table means that file is removed.
struct FilaFalla {
    const char* nombre;
    TLineas normas;
    TLineas secciones;
    std::string numExamen;
    double promedio;
    double desvPromedio;
};

class FallaTest : public CalificaTest, public ::testing::WithParamInterface<FilaFalla> {};

TEST_P(FallaTest, DejaLaHojaSinCalificar)
{
    const FilaFalla& f = GetParam();
    Hoja(EnOrden(Respuestas(30, 8, 2, 0)), f.numExamen);
    // A good scoring first: a failure afterwards must not leave its results.
    {
        Tablas(NormasBase, SeccionesBase);
        EscribeCifrado(carpeta / "bien.dat", LineasHoja(EnOrden(Respuestas(30, 8, 2, 0))));
        TPermuta buena;
        buena.SetLlave(LlavePrueba);
        ASSERT_TRUE(buena.LeeHoja(carpeta / "bien.dat"));
        ASSERT_TRUE(c.Califica(buena, Normas(), Secciones(), 0, 8, 1, 50, 50));
        Tablas(f.normas, f.secciones);
    }
    // The empty table just written is deleted, so scoring finds no file.
    if (f.normas.empty())
        std::filesystem::remove(Normas());
    if (f.secciones.empty())
        std::filesystem::remove(Secciones());
    EXPECT_FALSE(Califica(f.promedio, 8, f.desvPromedio));
    // The reason goes only to Error; the platform shows nothing.
    EXPECT_FALSE(c.Calificado());
    EXPECT_NE(c.Error(), "");
    EXPECT_TRUE(c.Secciones().empty());
    EXPECT_EQ(c.TotalAciertos(), 0);
    EXPECT_EQ(c.PuntajeExamen(), 0);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// Among the rows, 10 + 31 = 41 items exceed the sheet's 40 positions, one section of 1000 items is
// more than a sheet holds, and two counts of 2147483647 would wrap a 32-bit sum.
INSTANTIATE_TEST_SUITE_P(
    Filas, FallaTest,
    ::testing::Values(FilaFalla{"SinArchivoDeNormas", {}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"SinArchivoDeSecciones", NormasBase, {}, "1", 0, 1},
                      FilaFalla{"SinLineaDeNormasParaElExamen", NormasBase, SeccionesBase, "2", 0, 1},
                      FilaFalla{"NumeroDeExamenQueNoEsNumero", NormasBase, SeccionesBase, "uno", 0, 1},
                      FilaFalla{"NoExisteEsaLineaDeSeccion", {"1,25,5,1,4"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"LineaDeSeccionCero", {"1,25,5,0"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"NumeroDeSeccionQueNoEsNumero", {"1,25,5,1,dos"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"CuentaQueNoEsNumero", NormasBase, {"1,0,A", "2,diez,B", "3,30,C"}, "1", 0, 1},
                      FilaFalla{"CuentaQueFalta", NormasBase, {"1,0,A", "2", "3,30,C"}, "1", 0, 1},
                      FilaFalla{"MediaQueNoEsNumero", {"1,25a,5,1,2,3"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"DesviacionQueNoEsNumero", {"1,25,,1,2,3"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"DesviacionCero", {"1,25,0,1,2,3"}, SeccionesBase, "1", 0, 1},
                      FilaFalla{"DesviacionDePromediosCero", NormasBase, SeccionesBase, "1", 8.5, 0},
                      // Counts near 2^31 whose sum overflowed a 32-bit total.
                      FilaFalla{"CuentasQueDesbordanSuSuma", {"1,25,5,1,2"},
                                {"1,2147483647,A", "2,2147483647,B"}, "1", 0, 1},
                      FilaFalla{"CuentaQueNoCabeEnNingunEntero", {"1,25,5,1"}, {"1,99999999999999999999,A"}, "1", 0, 1},
                      FilaFalla{"MasReactivosDeLosQueCabenEnUnaHoja", {"1,25,5,1"}, {"1,1000,A"}, "1", 0, 1},
                      FilaFalla{"SeccionesQueCubrenMasQueLaHoja", NormasBase, {"1,0,A", "2,10,B", "3,31,C"}, "1", 0, 1}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CalificaTest, UnaHojaNoLeidaNoSeCalifica)
{
    Tablas(NormasBase, SeccionesBase);
    // No LeeHoja has run, so hoja holds no sheet.
    EXPECT_FALSE(Califica());
    EXPECT_FALSE(c.Calificado());
    // An item count set for a draw that has not happened yet is no sheet either.
    hoja.SetReactivos(40);
    EXPECT_FALSE(Califica());
    EXPECT_FALSE(c.Calificado());
}

TEST_F(CalificaTest, UnaLlaveEquivocadaSeLeeComoTablasQueNoSonNumeros)
{
    Tablas(NormasBase, SeccionesBase);
    Hoja(EnOrden(Respuestas(30, 8, 2, 0)));
    // Rewriting the norms under the next key leaves lines that do not read as numbers, so scoring
    // fails.
    EncryptToFile(Normas(), LlavePrueba + 1, NormasBase);
    EXPECT_FALSE(Califica());
}

// The demo installation's norms and section tables against its exam
// definition: every exam's sections take exactly the items of the exam.
const std::string Demo = std::string(QUENTIL_DEMO_DIR) + "/Datos/";

// Reads a demo table stored as plain UTF-8, converts it to the code page and splits it into lines,
// as the enciphered files would hold them.
TLineas LeeFuente(const std::string& nombre)
{
    std::string texto;
    EXPECT_TRUE(Utf8ACp1252(LeeBytes(Demo + nombre), texto)) << nombre;
    TLineas lineas;
    SplitLines(texto, lineas);
    return lineas;
}

TEST(CalificaDemo, CadaExamenDeLaDemoSeCalificaSobreTodosSusReactivos)
{
    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    // The norms and section tables are enciphered into the temporary folder under the test key,
    // for Califica to read.
    for (const char* nombre : {"veldrix3.exf", "veldrix7.exf"})
        EscribeCifrado(carpeta / nombre, LeeFuente(nombre));
    const TLineas examenes = LeeFuente("veldrix5.exf");
    ASSERT_FALSE(examenes.empty());
    for (std::size_t e = 0; e < examenes.size(); ++e) {
        TMyStringData campos;
        ASSERT_TRUE(campos.Separa(examenes[e], ','));
        int total = 0;
        // The even fields 2, 4, 6 and so on of an exam line are summed to give the total items.
        for (int f = 2; f <= campos.Total(); f += 2)
            total += std::stoi(campos.Campo(f));
        // Every answer right: each section holds its items and nothing is left over.
        std::vector<int> respuestas(static_cast<std::size_t>(total), 1);
        // The sheet carries exam number e + 1, so each exam line is scored with that exam's norms
        // line.
        EscribeCifrado(carpeta / "h.dat", LineasHoja(EnOrden(respuestas), std::to_string(e + 1)));
        TPermuta hoja;
        hoja.SetLlave(LlavePrueba);
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "h.dat"));
        TCalificacion c;
        ASSERT_TRUE(c.Califica(hoja, carpeta / "veldrix3.exf", carpeta / "veldrix7.exf", 0, 8, 1, 50, 50))
            << "exam " << e + 1 << ": " << c.Error();
        EXPECT_EQ(c.TotalAciertos(), total) << "exam " << e + 1;
        int ultimo = 0;
        for (const TRegSeccion& s : c.Secciones())
            ultimo = std::max(ultimo, s.Ultimo);
        EXPECT_EQ(ultimo, total) << "exam " << e + 1;
        // With every answer right, the score must be above the 500 that the mean gives.
        EXPECT_GT(c.PuntajeExamen(), 500) << "exam " << e + 1;
    }
}

}

namespace {

struct FilaTablas {
    const char* nombre;
    TLineas normas;
    TLineas secciones;
    // tabla, linea and campo say where LeeTablas must report the failure, with lines and fields
    // counted from 1.
    TFalloTablas::Tabla tabla;
    int linea;
    int campo;
};

class LeeTablasTest : public ::testing::TestWithParam<FilaTablas> {};

// The installation tool names the line and field where the tables fail.
TEST_P(LeeTablasTest, SayWhereTheTablesFail)
{
    const FilaTablas& f = GetParam();
    double media = 0, desviacion = 0;
    std::vector<TRegSeccion> filas;
    TFalloTablas fallo;
    // LeeTablas is asked for exam 1 and must fail, filling fallo with the table, line, field and a
    // text.
    ASSERT_FALSE(LeeTablas(f.normas, f.secciones, 1, media, desviacion, filas, fallo));
    EXPECT_EQ(fallo.Archivo, f.tabla);
    EXPECT_EQ(fallo.Linea, f.linea);
    EXPECT_EQ(fallo.Campo, f.campo);
    EXPECT_NE(fallo.Texto, "");
}

using T = TFalloTablas::Tabla;

// A missing norms line reports field 0. An item total that grows too large fails at the section
// field that pushes it over: 2147483647 does so alone at field 4, while 999 items at field 4 pass
// and the 1 more from field 5 fails there.
INSTANTIATE_TEST_SUITE_P(
    Filas, LeeTablasTest,
    ::testing::Values(FilaTablas{"NoLine", {}, SeccionesBase, T::Normas, 1, 0},
                      FilaTablas{"Mean", {"1,x,5,1"}, SeccionesBase, T::Normas, 1, 2},
                      FilaTablas{"DeviationZero", {"1,25,0,1"}, SeccionesBase, T::Normas, 1, 3},
                      FilaTablas{"SectionNumber", {"1,25,5,1,dos"}, SeccionesBase, T::Normas, 1, 5},
                      FilaTablas{"NoSectionLine", {"1,25,5,1,9"}, SeccionesBase, T::Normas, 1, 5},
                      FilaTablas{"Count", {"1,25,5,1,2"}, {"1,0,A", "2,B,10"}, T::Secciones, 2, 2},
                      FilaTablas{"CountsOverflowTheirSum", {"1,25,5,1,2"}, {"1,2147483647,A", "2,2147483647,B"},
                                 T::Normas, 1, 4},
                      FilaTablas{"MoreItemsThanASheet", {"1,25,5,2,1"}, {"1,1,A", "2,999,B"}, T::Normas, 1, 5}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
