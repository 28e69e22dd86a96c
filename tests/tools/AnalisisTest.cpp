// The item analysis: every formula on a 6 x 4 table worked out by hand,
// the flags a teacher reads (a miskeyed item of the demo's simulated exam,
// a distractor nobody picks), the table's errors with line and column, and
// the command's outputs and refusals.
#include "ApoyoExf.h"
#include "InstalacionConAlmacen.h"

#include "../store/IntentosDePrueba.h"

#include "AjustesCompilados.h"
#include "store/BaseIntentos.h"
#include "support/AplicacionQt.h"
#include "support/PlataformaFalsa.h"
#include "tools/Analisis.h"
#include "tools/Orden.h"

#include <cmath>

namespace {

// The fixture. Marks (1 = bank option 1) and totals:
//
//   ficha  S/1 S/2 T/3 T/4    marks     T   rest of S/1 (T - x1)
//   a1      1   1   1   2    1 1 1 0   3   2
//   a2      1   1   2   1    1 1 0 1   3   2
//   a3      1   2   1   N    1 0 1 0   2   1
//   a4      1   1   3   -    1 1 0 0   2   1
//   a5      2   N   1   1    0 0 1 1   2   2
//   a6      3   -   2   2    0 0 0 0   0   0
//
// Test (s = 6, p = 4): totals 3 3 2 2 2 0, mean 12/6 = 2, median of
// 0 2 2 2 3 3 = (2 + 2)/2 = 2. Deviations 1 1 0 0 0 -2:
//   m2 = (1+1+0+0+0+4)/6 = 1,  m3 = (1+1-8)/6 = -1,  m4 = (1+1+16)/6 = 3;
//   k2 = 6 x 1/5 = 1.2, deviation sqrt(1.2) = 1.095445;
//   k3 = 36 x (-1)/(5 x 4) = -1.8, skewness -1.8/1.2^1.5 = -1.369306;
//   k4 = 36 x (7 x 3 - 3 x 5 x 1)/(5 x 4 x 3) = 3.6, kurtosis 3.6/1.44 = 2.5.
// Item variances c(s-c)/(s(s-1)) with c right: S/1 c=4: 8/30, S/2 c=3:
// 9/30, T/3 c=3: 9/30, T/4 c=2: 8/30; sum 34/30.
//   consistency 100 x 4/3 x (1 - (34/30)/1.2) = 100 x 4/3 x 1/18 = 7.407407;
//   error ratio 100 sqrt(1 - 0.0740741) = 96.225045;
//   standard error 0.96225045 x 1.095445 = 1.054093.
// Item S/1: facility 100 x 4/6 = 66.6667, deviation 100 sqrt(8/30) = 51.6398.
//   Cov(x, T) = (sum xT - c mean T)/5 = (3+3+2+2 - 4 x 2)/5 = 0.4;
//   Cov(x, R) = 0.4 - 8/30 = 2/15; Var R = 1.2 - 2 x 0.4 + 8/30 = 2/3;
//   discrimination 100 x (2/15)/sqrt(8/30 x 2/3) = 31.6228.
//   Rests sorted 0 1 1 2 2 2, marks sorted 0 0 1 1 1 1: the four highest
//   rests sum 7, mean rest 8/6, CovMax = (7 - 4 x 8/6)/5 = 1/3;
//   efficiency 100 x (2/15)/(1/3) = 40.
// Cov(x, T) of the four items: 0.4, (3+3+2 - 6)/5 = 0.4, (3+2+2 - 6)/5 =
// 0.2, (3+2 - 4)/5 = 0.2 (they add up to Var T = 1.2). Effective weight of
// S/1: 100 sqrt(0.4)/(2 sqrt(0.4) + 2 sqrt(0.2)) = 29.2893; of T/3 20.7107.
// Options of S/1: "1" 4/6 with mean total (3+3+2+2)/4 = 2.5, "2" (a5) 1/6
// with mean 2, "3" (a6) 1/6 with mean 0; the others 0 with no mean.
//   Choosing "2" against the rest 2 2 1 1 2 0: Cov = (2 - 1 x 8/6)/5 =
//   2/15, Var = 1 x 5/30 = 1/6, correlation (2/15)/sqrt(1/6 x 2/3) = 0.4.
// Item T/3: marks 1 0 1 0 1 0, rest 2 3 1 2 1 0 (mean 1.5, Var 1.1):
//   Cov(x, R) = (2+1+1 - 3 x 1.5)/5 = -0.1, discrimination
//   100 x -0.1/sqrt(0.3 x 1.1) = -17.4078: a dubious key. T/4 likewise
//   (marks 0 1 0 0 1 0, rest 3 2 2 2 1 0: Cov(x,R) = (2+1 - 2 x 5/3)/5 =
//   -1/15, Var R = 16/15, discrimination -12.5).
// Section S (S/1, S/2): totals 2 2 1 2 0 0, mean 7/6, k2 = (29/6 - 49/6 x
// 1/6 x 6 ...) = 0.966667; consistency 100 x 2 x (1 - (17/30)/0.966667) =
// 82.7586. Section T: totals 1 1 1 0 2 0, k2 = 17/30 = its item variances'
// sum, consistency 0.
const std::string Tabla64 = "ficha,S/1,S/2,T/3,T/4\r\n"
                            "a1,1,1,1,2\r\n"
                            "a2,1,1,2,1\r\n"
                            "a3,1,2,1,N\r\n"
                            "a4,1,1,3,\r\n"
                            "a5,2,N,1,1\r\n"
                            "a6,3,,2,2\r\n";

constexpr double E = 1e-9;

TEST(Analisis, LasFigurasDeLaPruebaSonLasCalculadasAMano)
{
    const TAnalisis a = Analiza(LeeTablaRespuestas(Tabla64, "t.csv"));
    const TFigurasPrueba& f = a.Prueba;
    EXPECT_EQ(f.Intentos, 6u);
    EXPECT_EQ(f.Reactivos, 4u);
    EXPECT_NEAR(f.Media, 2, E);
    EXPECT_NEAR(f.Mediana, 2, E);
    EXPECT_NEAR(f.Desviacion, std::sqrt(1.2), E);
    EXPECT_NEAR(f.Asimetria, -1.8 / std::pow(1.2, 1.5), E);
    EXPECT_NEAR(f.Curtosis, 2.5, E);
    EXPECT_NEAR(f.Consistencia, 100.0 * 4 / 3 / 18, E);
    EXPECT_NEAR(f.RazonError, 100 * std::sqrt(1 - 4.0 / 3 / 18), E);
    EXPECT_NEAR(f.ErrorEstandar, std::sqrt(1 - 4.0 / 3 / 18) * std::sqrt(1.2), E);
    EXPECT_EQ(a.Histograma, (std::vector<std::size_t>{1, 0, 3, 2, 0}));

    ASSERT_EQ(a.Secciones.size(), 2u);
    EXPECT_EQ(a.Secciones[0].Nombre, "S");
    EXPECT_NEAR(a.Secciones[0].Figuras.Media, 7.0 / 6, E);
    EXPECT_NEAR(a.Secciones[0].Figuras.Consistencia, 100 * 2 * (1 - (17.0 / 30) / (29.0 / 30)), E);
    EXPECT_NEAR(a.Secciones[1].Figuras.Consistencia, 0, E);
}

TEST(Analisis, LasFigurasDeCadaReactivoSonLasCalculadasAMano)
{
    const TAnalisis a = Analiza(LeeTablaRespuestas(Tabla64, "t.csv"));
    ASSERT_EQ(a.Reactivos.size(), 4u);
    const TReactivoAnalisis& r = a.Reactivos[0];
    EXPECT_EQ(r.Nombre, "S/1");
    EXPECT_EQ(r.Seccion, "S");
    EXPECT_EQ(r.N, 6u);
    EXPECT_NEAR(r.Facilidad, 200.0 / 3, E);
    EXPECT_NEAR(r.Desviacion, 100 * std::sqrt(8.0 / 30), E);
    EXPECT_NEAR(r.Discriminacion, 100 * (2.0 / 15) / std::sqrt(8.0 / 30 * 2.0 / 3), E);
    EXPECT_NEAR(r.Eficiencia, 40, E);
    const double raices = 2 * std::sqrt(0.4) + 2 * std::sqrt(0.2);
    EXPECT_NEAR(r.PesoEfectivo, 100 * std::sqrt(0.4) / raices, E);
    EXPECT_NEAR(a.Reactivos[2].PesoEfectivo, 100 * std::sqrt(0.2) / raices, E);
    // "1".."5", "N", "omitida".
    const std::array<double, 7> proporcion{4.0 / 6, 1.0 / 6, 1.0 / 6, 0, 0, 0, 0};
    for (std::size_t o = 0; o < 7; ++o)
        EXPECT_NEAR(r.Proporcion[o], proporcion[o], E) << ClaveOpcion(o);
    EXPECT_NEAR(r.Media[0], 2.5, E);
    EXPECT_NEAR(r.Media[1], 2, E);
    EXPECT_NEAR(r.Media[2], 0, E);
    EXPECT_TRUE(std::isnan(r.Media[3]));
    EXPECT_NEAR(r.Correlacion[1], 0.4, E);
    EXPECT_TRUE(std::isnan(r.Correlacion[5]));
    EXPECT_FALSE(r.ClaveDudosa);

    // "no sé" and omitted are told apart.
    const TReactivoAnalisis& s2 = a.Reactivos[1];
    EXPECT_NEAR(s2.Proporcion[5], 1.0 / 6, E);
    EXPECT_NEAR(s2.Proporcion[6], 1.0 / 6, E);
    EXPECT_NEAR(s2.Media[6], 0, E);

    EXPECT_NEAR(a.Reactivos[2].Discriminacion, 100 * -0.1 / std::sqrt(0.3 * 1.1), E);
    EXPECT_NEAR(a.Reactivos[3].Discriminacion, -12.5, E);
    EXPECT_TRUE(a.Reactivos[2].ClaveDudosa);
    EXPECT_TRUE(a.Reactivos[3].ClaveDudosa);
}

TEST(Analisis, ElPesoEfectivoDeUnaCovarianzaNegativaEsNulo)
{
    // Item B is right exactly for the weakest: its covariance with the
    // total is negative.
    const TAnalisis a = Analiza(LeeTablaRespuestas("ficha,A,B,C\n1,1,2,1\n2,1,2,1\n3,2,1,2\n4,1,2,2\n", "t"));
    EXPECT_TRUE(std::isnan(a.Reactivos[1].PesoEfectivo));
    EXPECT_TRUE(a.Reactivos[1].ClaveDudosa);
    EXPECT_NEAR(a.Reactivos[0].PesoEfectivo + a.Reactivos[2].PesoEfectivo, 100, E);
    EXPECT_EQ(a.Reactivos[0].Seccion, "");
}

TEST(Analisis, LaClaveDudosaPorOtraOpcionConMejoresAspirantes)
{
    // Those who chose 1 in X have a rest of 1, above the 0.75 of the
    // others (two with 3 who chose option 3, six with 0 who chose 2), so
    // the discrimination is positive; yet the two who chose 3 have a total
    // of 3 and those who chose 1 a total of 2.
    std::string t = "ficha,X,Y,Z,W\n1,3,1,1,1\n2,3,1,1,1\n3,1,1,2,2\n4,1,2,1,2\n5,1,2,2,1\n";
    for (int v = 6; v <= 11; ++v)
        t += std::to_string(v) + ",2,2,2,2\n";
    const TAnalisis a = Analiza(LeeTablaRespuestas(t, "t"));
    const TReactivoAnalisis& x = a.Reactivos[0];
    EXPECT_GT(x.Discriminacion, 0);
    EXPECT_NEAR(x.Media[0], 2, E);
    EXPECT_NEAR(x.Media[2], 3, E);
    EXPECT_GT(x.Media[2], x.Media[0]);
    EXPECT_TRUE(x.ClaveDudosa);
    const std::vector<std::string> m = MotivosDeRevision(a, x);
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m[0].find("opción 3"), std::string::npos) << m[0];
}

// The demo's simulated exam: 300 attempts x 40 items, item 17 miskeyed
// (the strongest choose option 3) and option 4 of item 28 chosen by nobody.
TEST(Analisis, ElExamenSimuladoSenalaSoloElReactivoMalClaveado)
{
    const TAnalisis a = Analiza(LeeTablaRespuestas(LeeBytes(std::string(QUENTIL_DEMO_DIR) + "/analisis/respuestas.csv"),
                                                   "respuestas.csv"));
    EXPECT_EQ(a.Prueba.Intentos, 300u);
    ASSERT_EQ(a.Reactivos.size(), 40u);
    std::vector<std::string> dudosos;
    for (const TReactivoAnalisis& r : a.Reactivos)
        if (r.ClaveDudosa)
            dudosos.push_back(r.Nombre);
    EXPECT_EQ(dudosos, std::vector<std::string>{"Comprensión lectora/17"});
    EXPECT_EQ(a.OpcionesUsadas, 4);
    const std::vector<std::string> m = MotivosDeRevision(a, a.Reactivos[27]);
    EXPECT_NE(std::find(m.begin(), m.end(), "nadie eligió la opción 4: no distrae a nadie"), m.end());
    EXPECT_EQ(a.Reactivos[27].Proporcion[3], 0);
}

struct Malo {
    const char* texto;
    const char* error;
};

TEST(Analisis, UnaTablaMalFormadaSeRechazaConSuLineaYColumna)
{
    const Malo casos[] = {
        {"", "t.csv: the table is empty"},
        {"alumno,A,B\n1,1,1\n", "t.csv: line 1, column 1: the header must start with \"ficha\", not \"alumno\""},
        {"ficha\n1\n", "t.csv: line 1: the header names no item after \"ficha\""},
        {"ficha,A,,B\n", "t.csv: line 1, column 3: an item without a name"},
        {"ficha,A,B,A\n", "t.csv: line 1, column 4: the item \"A\" is named twice"},
        {"ficha,A,B\n1,1,2\n2,1,x\n",
         "t.csv: line 3, column 3 (B): \"x\" is not an answer (1 to 5, N for \"no sé\", or empty)"},
        {"ficha,A,B\n1,6,2\n", "t.csv: line 2, column 2 (A): \"6\" is not an answer"},
        {"ficha,A,B\n1,n,2\n", "t.csv: line 2, column 2 (A): \"n\" is not an answer"},
        {"ficha,A,B\n1,1\n", "t.csv: line 2: 2 cells where the header has 3"},
        {"ficha,A,B\n1,1,2,3\n", "t.csv: line 2: more cells than the header's 3"},
        {"ficha,A,B\n1,1,2\n\n2,1,1\n", "t.csv: line 3: an empty line inside the table"},
        {"ficha,\"A\nB\",C\n\"1\n2\",1,3,4\n", "t.csv: line 3: more cells than the header's 3"},
        {"ficha,A\n\"1,1\n", "t.csv: line 2: a quoted cell is never closed"},
    };
    for (const Malo& c : casos) {
        try {
            LeeTablaRespuestas(c.texto, "t.csv");
            ADD_FAILURE() << "accepted: " << c.texto;
        } catch (const Fallo& f) {
            EXPECT_EQ(f.texto.rfind(c.error, 0), 0u) << f.texto;
        }
    }
}

TEST(Analisis, LaTablaAdmiteComillasBomYFinDeLineaDeWindows)
{
    const TTablaRespuestas t =
        LeeTablaRespuestas("\xEF\xBB\xBF" "ficha,\"Álgebra, I/1\",B/2\r\n\"'=1\",1,N\r\n2,,5\r\n", "t");
    EXPECT_EQ(t.Reactivos, (std::vector<std::string>{"Álgebra, I/1", "B/2"}));
    EXPECT_EQ(t.Fichas, (std::vector<std::string>{"'=1", "2"}));
    EXPECT_EQ(t.Celdas, (std::vector<std::uint8_t>{1, TTablaRespuestas::NoSe, TTablaRespuestas::Omitida, 5}));
    EXPECT_EQ(SeccionDeReactivo(t.Reactivos[0]), "Álgebra, I");
    // Written back it reads the same.
    const TTablaRespuestas otra = LeeTablaRespuestas(TextoTablaRespuestas(t), "t");
    EXPECT_EQ(otra.Reactivos, t.Reactivos);
    EXPECT_EQ(otra.Celdas, t.Celdas);
}

class AnalisisOrden : public ::testing::Test {
protected:
    std::string Tabla(const std::string& texto)
    {
        EscribeBytes(tmp / "r.csv", texto);
        return tmp / "r.csv";
    }
    CarpetaTemporal tmp;
};

TEST_F(AnalisisOrden, SinArchivosEscribeElResumenEnLaTerminal)
{
    const Resultado r = Ejecuta({"analisis", "--respuestas", Tabla(Tabla64)});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("6 intentos, 4 reactivos"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("consistencia interna 7.4 % (insuficiente)"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("T/3"), std::string::npos);
    EXPECT_NE(r.salida.find("clave dudosa"), std::string::npos);
}

TEST_F(AnalisisOrden, EscribeJsonCsvYHtml)
{
    const Resultado r = Ejecuta({"analisis", "--respuestas", Tabla(Tabla64), "--json", tmp / "a.json", "--csv",
                                 tmp / "a.csv", "--html", tmp / "a.html"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "");
    const std::string json = LeeBytes(tmp / "a.json");
    EXPECT_NE(json.find("\"prueba\": {\"intentos\": 6, \"reactivos\": 4, \"media\": 2, \"mediana\": 2, "
                        "\"desviacion\": 1.0954451150103321, \"asimetria\": -1.36930639376291"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"curtosis\": 2.5, \"consistencia_interna\": 7.40740740740741"), std::string::npos);
    EXPECT_NE(json.find("\"opciones\": {\"1\": 0.6666666666666666, \"2\": 0.16666666666666666, \"3\": "
                        "0.16666666666666666, \"4\": 0, \"5\": 0, \"N\": 0, \"omitida\": 0}, "
                        "\"opciones_media\": {\"1\": 2.5, \"2\": 2, \"3\": 0, \"4\": null"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"clave_dudosa\": true, \"rasch\": {\"dificultad\": "), std::string::npos);
    const std::vector<std::string> csv = Lineas(LeeBytes(tmp / "a.csv"));
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0].rfind("reactivo,seccion,n,facilidad,desviacion,discriminacion,eficiencia,peso_efectivo,"
                           "opcion_1,opcion_2,opcion_3,opcion_4,opcion_5,opcion_N,opcion_omitida,media_1,",
                           0),
              0u)
        << csv[0];
    EXPECT_EQ(csv[1].rfind("S/1,S,6,66.66666666666667,51.63977794943222,31.6227766016838", 0), 0u) << csv[1];
    const std::string html = LeeBytes(tmp / "a.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("Consistencia interna 7 %: insuficiente."), std::string::npos);
}

TEST_F(AnalisisOrden, ConMenosDeDosIntentosDaLasCuentasYDicePorQue)
{
    const Resultado r = Ejecuta({"analisis", "--respuestas", Tabla("ficha,A,B\n1,1,2\n"), "--html", tmp / "a.html"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "1 intento(s), 2 reactivos\n");
    EXPECT_NE(r.errores.find("at least 2 attempts are needed: with 1 there is no spread of totals"), std::string::npos)
        << r.errores;
    EXPECT_FALSE(std::filesystem::exists(tmp / "a.html"));
}

TEST_F(AnalisisOrden, LaLineaDeOrdenesMalDadaSeExplica)
{
    const std::string t = Tabla(Tabla64);
    const struct {
        std::vector<std::string> args;
        int estado;
        const char* error;
    } casos[] = {
        {{"analisis"}, 2, "analisis takes one installation folder or --respuestas FILE"},
        {{"analisis", tmp / "x", "--respuestas", t}, 2, "analisis takes one installation folder or --respuestas"},
        {{"analisis", "--respuestas", t, "--examen", "1"}, 2, "--examen and --almacen go with an installation"},
        {{"analisis", tmp.Ruta(), "--examen", "uno"}, 2, "--examen takes an exam number (1, 2, ...), not \"uno\""},
        {{"analisis", "--respuestas", t, "--pdf", "x"}, 2, "unknown option --pdf"},
        {{"analisis", "--respuestas", tmp / "no.csv"}, 1, "cannot read "},
        {{"analisis", tmp / "nada"}, 2, "the folder "},
    };
    for (const auto& c : casos) {
        const Resultado r = Ejecuta(c.args);
        EXPECT_EQ(r.estado, c.estado) << c.error;
        EXPECT_NE(r.errores.find(c.error), std::string::npos) << r.errores;
    }
}

// An attempt whose positions 1..3 showed Lectura/1, Lectura/2 and
// Matemáticas/3 (shown in reverse order) and got these choices.
TIntento ConRespuestasDe(const std::string& ficha, int examen, const std::vector<std::string>& e)
{
    TIntento i = IntentoDePrueba("id-" + ficha, ficha, examen);
    i.Respuestas = {{1, "Matemáticas", 1, 1, "Matemáticas/3", e[2], false, -1},
                    {2, "Lectura", 2, 2, "Lectura/2", e[1], true, -1},
                    {3, "Lectura", 1, 1, "Lectura/1", e[0], false, -1}};
    return i;
}

// An installation whose configuration keeps attempts in this machine's
// SQLite store.
class AnalisisDeAlmacen : public InstalacionConAlmacen {
protected:
    void SetUp() override
    {
        InstalacionConAlmacen::SetUp();
        ConfiguraAlmacen("TIPO=SQLITE\n");
    }
    std::unique_ptr<TBaseIntentos> Almacen()
    {
        return TBaseIntentos::AbreSqlite(tmp / "comun/QUENTIL_DEMO/Resultados/intentos.db");
    }
};

TEST_F(AnalisisDeAlmacen, UnAlmacenVacioLoDice)
{
    Almacen();
    const Resultado r = Ejecuta({"analisis", tmp / "inst"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "quentil-exf: the results store holds no attempt: there is nothing to analyse\n");
    const Resultado e = Ejecuta({"resultados", tmp / "inst", "--respuestas", tmp / "r.csv", "--examen", "2"});
    EXPECT_EQ(e.estado, 1);
    EXPECT_EQ(e.errores, "quentil-exf: the results store holds no attempt of exam 2\n");
    EXPECT_FALSE(std::filesystem::exists(tmp / "r.csv"));
}

// Attempts with their responses kept in the SQLite store, written out as a
// table and analysed: one of exam 2 and one without responses stay out.
TEST_F(AnalisisDeAlmacen, DelAlmacenALaTablaYAlAnalisis)
{
    const std::vector<std::vector<std::string>> elecciones = {
        {"1", "1", "1"}, {"1", "2", "N"}, {"1", "1", ""}, {"3", "2", "1"}};
    int k = 0;
    for (const auto& e : elecciones) {
        ++k;
        Almacen()->Graba(ConRespuestasDe("10" + std::to_string(k), 1, e));
    }
    Almacen()->Graba(ConRespuestasDe("2001", 2, {"1", "1", "1"}));
    Almacen()->Graba(IntentoDePrueba("viejo", "3001"));

    const Resultado t = Ejecuta({"resultados", tmp / "inst", "--respuestas", tmp / "r.csv", "--examen", "1"});
    ASSERT_EQ(t.estado, 0) << t.errores;
    EXPECT_EQ(t.errores, "quentil-exf: note: 1 attempt(s) kept without their responses are left out\n");
    EXPECT_EQ(LeeBytes(tmp / "r.csv"), "ficha,Lectura/1,Lectura/2,Matemáticas/3\r\n101,1,1,1\r\n102,1,2,N\r\n"
                                       "103,1,1,\r\n104,3,2,1\r\n");
    const Resultado a = Ejecuta({"analisis", tmp / "inst", "--examen", "1", "--json", tmp / "a.json"});
    ASSERT_EQ(a.estado, 0) << a.errores;
    const Resultado b = Ejecuta({"analisis", "--respuestas", tmp / "r.csv", "--json", tmp / "b.json"});
    ASSERT_EQ(b.estado, 0) << b.errores;
    EXPECT_EQ(LeeBytes(tmp / "a.json"), LeeBytes(tmp / "b.json"));
    EXPECT_NE(LeeBytes(tmp / "a.json").find("\"intentos\": 4, \"reactivos\": 3"), std::string::npos);
    // Two exams and none chosen: refused, naming them.
    const Resultado c = Ejecuta({"analisis", tmp / "inst"});
    EXPECT_EQ(c.estado, 2);
    EXPECT_NE(c.errores.find("the store holds the responses of exams 1, 2: choose one with --examen N"),
              std::string::npos)
        << c.errores;
}

TEST_F(AnalisisDeAlmacen, LosIntentosGuardadosSinRespuestasNoSeAnalizan)
{
    Almacen()->Graba(IntentoDePrueba("a", "1002"));
    Almacen()->Graba(IntentoDePrueba("b", "1003"));
    const Resultado r = Ejecuta({"analisis", tmp / "inst", "--examen", "1"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.errores, "quentil-exf: none of the 2 attempt(s) in the results store kept its responses: there is "
                         "nothing to analyse\n");
    const Resultado e = Ejecuta({"resultados", tmp / "inst", "--examen", "1"});
    EXPECT_EQ(e.estado, 2);
    EXPECT_NE(e.errores.find("--examen goes with --respuestas FILE"), std::string::npos);
}

// An attempt of exam `examen` with responses "<section>/<bank number>" =
// choice, in the order shown.
TIntento ConRespuestas(const std::string& ficha, int examen,
                       const std::vector<std::pair<std::string, std::string>>& respuestas)
{
    TIntento i = IntentoDePrueba("id-" + ficha, ficha, examen);
    int n = 0;
    for (const auto& [elemento, eleccion] : respuestas)
        i.Respuestas.push_back({++n, SeccionDeReactivo(elemento), 1, 0, elemento, eleccion, false, -1});
    return i;
}

TTablaRespuestas Tabla(const std::vector<TIntento>& intentos, std::optional<int> examen, std::size_t& sin)
{
    return TablaDeIntentos(
        [&](const std::function<void(const TIntento&)>& cada) {
            for (const TIntento& i : intentos)
                cada(i);
        },
        examen, sin);
}

TEST(TablaDeIntentos, UnaColumnaPorReactivoEnElOrdenDelBancoSeaCualSeaLaPosicion)
{
    std::size_t sin = 9;
    const TTablaRespuestas t =
        Tabla({ConRespuestas("1002", 1, {{"Mate/11", "1"}, {"Lectura/2", "N"}, {"Lectura/1", ""}}),
               IntentoDePrueba("viejo", "1003"),
               ConRespuestas("1004", 1, {{"Lectura/1", "3"}, {"Mate/11", "2"}, {"Lectura/2", "1"}}),
               // Another exam of the store, not asked for.
               ConRespuestas("1005", 2, {{"Otra/1", "1"}})},
              1, sin);
    EXPECT_EQ(sin, 1u);
    EXPECT_EQ(t.Reactivos, (std::vector<std::string>{"Lectura/1", "Lectura/2", "Mate/11"}));
    EXPECT_EQ(t.Fichas, (std::vector<std::string>{"1002", "1004"}));
    EXPECT_EQ(TextoTablaRespuestas(t), "ficha,Lectura/1,Lectura/2,Mate/11\r\n1002,,N,1\r\n1004,3,1,2\r\n");
}

TEST(TablaDeIntentos, UnReactivoQueFaltaEnUnIntentoQuedaOmitido)
{
    std::size_t sin = 0;
    const TTablaRespuestas t =
        Tabla({ConRespuestas("1", 1, {{"A/1", "1"}}), ConRespuestas("2", 1, {{"A/1", "2"}, {"A/2", "1"}})},
              std::nullopt, sin);
    EXPECT_EQ(TextoTablaRespuestas(t), "ficha,A/1,A/2\r\n1,1,\r\n2,2,1\r\n");
}

TEST(TablaDeIntentos, DosExamenesSinElegirUnoOUnaEleccionDesconocidaSeRechazan)
{
    std::size_t sin = 0;
    try {
        Tabla({ConRespuestas("1", 1, {{"A/1", "1"}}), ConRespuestas("2", 3, {{"B/1", "1"}})}, std::nullopt, sin);
        ADD_FAILURE();
    } catch (const Fallo& f) {
        EXPECT_EQ(f.texto, "the store holds the responses of exams 1, 3: choose one with --examen N");
    }
    try {
        Tabla({ConRespuestas("1", 1, {{"A/1", "7"}})}, std::nullopt, sin);
        ADD_FAILURE();
    } catch (const Fallo& f) {
        EXPECT_EQ(f.texto, "the attempt id-1 of applicant 1 holds the answer \"7\" at position 1, which is not 1 to 5, "
                           "N or empty");
    }
}

}
