// quentil-exf resultados: the CSV of an installation's attempts, checked by
// hand cell for cell: columns per section, RFC 4180 quoting of names with
// commas and quotes, a formula kept from the spreadsheet, "." whatever the
// locale, one applicant, a file; the store the configuration names (SQLite
// of this machine, a copied file, a lab's server where two workstations
// sent their attempts, two installations of one machine) and the errors
// that stop it.
#include "ApoyoExf.h"

#include "../store/IntentosDePrueba.h"

#include "AjustesCompilados.h"
#include "store/Almacen.h"
#include "store/BaseIntentos.h"
#include "support/AplicacionQt.h"
#include "support/PlataformaFalsa.h"
#include "support/PostgresPrueba.h"

#include <locale>
#include <optional>

namespace {

// Each test gets a fake platform whose shared data folder is tmp/comun, with the results folder
// QUENTIL_DEMO/Resultados beneath it (QUENTIL_DEMO is what the instalacion column shows). It also
// gets an installation folder tmp/inst whose enciphered configuration asks for an SQLite store by
// default.
class ResultadosExf : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        plataforma.carpetaDatosComunes = tmp / "comun";
        std::filesystem::create_directories(Resultados());
        std::filesystem::create_directories(tmp / "inst");
        // Tests that need another store call Configura again, which overwrites the same
        // veldrix1.exf.
        Configura({"[ALMACEN]", "TIPO=SQLITE"});
    }

    // The plain configuration is an [AUTENTIFICA] section with the compiled seal, then the given
    // lines. The tool's own encrypt order enciphers it into tmp/inst/veldrix1.exf. A failed ASSERT
    // here leaves only this helper, so the calling test goes on.
    void Configura(const std::vector<std::string>& lineas)
    {
        std::string texto = "[AUTENTIFICA]\nSELLO=" + std::string(quentil::compilado::Sello) + "\n";
        for (const std::string& l : lineas)
            texto += l + "\n";
        EscribeBytes(tmp / "plano.txt", texto);
        ASSERT_EQ(Ejecuta({"encrypt", "--config", tmp / "plano.txt", tmp / "inst/veldrix1.exf"}).estado, 0);
    }
    // The trailing slash lets callers append a file name directly.
    std::string Resultados() const { return tmp / "comun/QUENTIL_DEMO/Resultados/"; }

    // Four attempts: applicant 1002 twice, 1007 once (a name a spreadsheet
    // would run), 2001 at exam 2 whose sections repeat a name.
    void CuatroIntentos(TBaseIntentos& base)
    {
        base.Graba(IntentoDePrueba("a1", "1002"));
        // b shows every variation in the CSV: no adaptations gives an empty cell and no pause
        // gives 0. A name starting with "=" comes out quoted with a leading apostrophe. Its
        // sections give 9 and 8.75 for Lectura and 3 and -1.25 for Matemáticas.
        TIntento b = IntentoDePrueba("b", "1007");
        b.Nombre = "=HYPERLINK(\"x\")";
        b.Adaptaciones.clear();
        b.MinutosDePausa = 0;
        b.Secciones[1] = {"Lectura", 1, 9, 1, 0, 0, 8.75};
        b.Secciones[2] = {"Matemáticas", 1, 3, 17, 0, 0, -1.25};
        base.Graba(b);
        // a2 is applicant 1002's second attempt, so its intento column reads 2. It shows 610 and
        // 27.75 where a1 shows 540 and 17.
        TIntento a2 = IntentoDePrueba("a2", "1002");
        a2.PuntuacionExamen = 610;
        a2.Puntaje = 27.75;
        base.Graba(a2);
        TIntento c = IntentoDePrueba("c", "2001", 2);
        c.Promedio = 0;
        // Two sections named Lectura become columns "Lectura" and "Lectura (2)". Section columns
        // are gathered across all attempts in order of first appearance, and an attempt lacking a
        // section leaves its two cells empty.
        c.Secciones = {{"Lectura", 1, 1, 0, 0, 0, 1}, {"Lectura", 1, 2, 0, 0, 0, 2}, {"Inglés", 1, 3, 0, 0, 0, 3}};
        base.Graba(c);
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal tmp;
};

// These are the fixed columns. Two columns per section (aciertos, puntaje) follow them.
const std::string Cabeza =
    "instalacion,ficha,nombre,examen,intento,inicio,fin,minutos,puesto,puntuacion_examen,promedio,"
    "puntuacion_promedio,puntuacion_final,puntaje,aciertos,errores,nose,omitidas,adaptaciones,pausas_minutos";
// What applied to IntentoDePrueba's attempts; none to 1007's.
const std::string Aplicado = "TIEMPO=1.5;LECTURA=SI,10";
// These are the inicio, fin, minutos and puesto cells as IntentoDePrueba fills them.
const std::string Tiempos = "2026-12-15T09:30:00Z,2026-12-15T10:45:10Z,75,aula-3";
// This is the name IntentoDePrueba gives, in RFC 4180 form: its comma forces quotes and each inner
// quote is doubled.
const std::string Ana = "\"ANA PÉREZ, \"\"LA GÜERA\"\"\"";

// Rows end in CRLF and come in the order the attempts were recorded, not grouped by applicant.
const std::string CsvCompleto =
    Cabeza +
    ",Lectura_aciertos,Lectura_puntaje,Matemáticas_aciertos,Matemáticas_puntaje,Lectura (2)_aciertos,"
    "Lectura (2)_puntaje,Inglés_aciertos,Inglés_puntaje\r\n" +
    "QUENTIL_DEMO,1002," + Ana + ",1,1," + Tiempos + ",540,8.5,550,545,17,19,8,2,1," + Aplicado +
    ",7,6.5,12,10.5,,,,\r\n" + "QUENTIL_DEMO,1007,\"'=HYPERLINK(\"\"x\"\")\",1,1," + Tiempos +
    ",540,8.5,550,545,17,19,8,2,1,,0,9,8.75,3,-1.25,,,,\r\n" + "QUENTIL_DEMO,1002," + Ana + ",1,2," + Tiempos +
    ",610,8.5,550,545,27.75,19,8,2,1," + Aplicado + ",7,6.5,12,10.5,,,,\r\n" + "QUENTIL_DEMO,2001," + Ana + ",2,1," +
    Tiempos + ",540,0,550,545,17,19,8,2,1," + Aplicado + ",1,1,,,2,2,3,3\r\n";

TEST_F(ResultadosExf, UnaFilaPorIntentoConLasSeccionesEnColumnas)
{
    // All four attempts go into the SQLite file of the shared results folder that the
    // configuration's TIPO=SQLITE points to.
    CuatroIntentos(*TBaseIntentos::AbreSqlite(Resultados() + "intentos.db"));
    const Resultado r = Ejecuta({"resultados", tmp / "inst"});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, CsvCompleto);
    EXPECT_EQ(r.errores, "");
}

// A locale that groups thousands with "." and writes "," for the point.
struct Aleman : std::numpunct<char> {
    // With this facet, 12345 would read "12.345" and 9.25 would read "9,25".
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(ResultadosExf, LosNumerosLlevanPuntoSeaCualSeaElIdioma)
{
    TIntento i = IntentoDePrueba("a", "1002");
    i.Minutos = 12345;
    i.Promedio = 9.25;
    TBaseIntentos::AbreSqlite(Resultados() + "intentos.db")->Graba(i);
    // The global locale is swapped only around Ejecuta and restored before the check, so a failing
    // expectation cannot leave it changed.
    const std::locale antes = std::locale::global(std::locale(std::locale::classic(), new Aleman));
    const Resultado r = Ejecuta({"resultados", tmp / "inst"});
    std::locale::global(antes);
    EXPECT_NE(r.salida.find(",12345,aula-3,540,9.25,550,545,17,"), std::string::npos) << r.salida;
}

TEST_F(ResultadosExf, UnSoloAspiranteYAUnArchivo)
{
    CuatroIntentos(*TBaseIntentos::AbreSqlite(Resultados() + "intentos.db"));
    // --ficha keeps only 1002's two rows. The "Lectura (2)" and "Inglés" columns disappear because
    // only 2001 had them. --csv leaves standard output empty.
    const Resultado r = Ejecuta({"resultados", tmp / "inst", "--ficha", "1002", "--csv", tmp / "ana.csv"});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "");
    EXPECT_EQ(LeeBytes(tmp / "ana.csv"),
              Cabeza + ",Lectura_aciertos,Lectura_puntaje,Matemáticas_aciertos,Matemáticas_puntaje\r\n" +
                  "QUENTIL_DEMO,1002," + Ana + ",1,1," + Tiempos + ",540,8.5,550,545,17,19,8,2,1," + Aplicado +
                  ",7,6.5,12,10.5\r\n" + "QUENTIL_DEMO,1002," + Ana + ",1,2," + Tiempos +
                  ",610,8.5,550,545,27.75,19,8,2,1," + Aplicado + ",7,6.5,12,10.5\r\n");
    // An applicant with no attempt gives the header alone.
    EXPECT_EQ(Ejecuta({"resultados", tmp / "inst", "--ficha", "9"}).salida, Cabeza + "\r\n");
}

// Here the configuration keeps no store at all, yet --almacen reads an SQLite file from elsewhere
// and yields the same CSV.
TEST_F(ResultadosExf, UnAlmacenCopiadoDeOtroPuesto)
{
    CuatroIntentos(*TBaseIntentos::AbreSqlite(tmp / "copiado.db"));
    Configura({"[ALMACEN]", "TIPO=NINGUNO"});
    const Resultado r = Ejecuta({"resultados", "--almacen", tmp / "copiado.db", tmp / "inst"});
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, CsvCompleto);
}

// Each case holds a test name, configuration lines (empty keeps SetUp's SQLITE one), arguments,
// the expected exit status, and text the error output must contain.
struct Falla {
    const char* nombre;
    std::vector<std::string> config;
    std::vector<std::string> argumentos;
    int estado;
    const char* dice;
};

class ResultadosQueFallan : public ResultadosExf, public ::testing::WithParamInterface<Falla> {};

TEST_P(ResultadosQueFallan, DicenPorQue)
{
    const Falla& f = GetParam();
    if (!f.config.empty())
        Configura(f.config);
    std::vector<std::string> args = {"resultados"};
    for (const std::string& a : f.argumentos)
        args.push_back(a == "INST" ? tmp / "inst" : a == "NADA" ? tmp / "no-existe" : a);
    const Resultado r = Ejecuta(args);
    EXPECT_EQ(r.estado, f.estado);
    EXPECT_NE(r.errores.find(f.dice), std::string::npos) << r.errores;
    // No failure may write anything to standard output.
    EXPECT_EQ(r.salida, "");
}

// Status 1 marks a store problem and status 2 marks misuse: a missing folder, "/" with no
// veldrix1.exf, an unknown option, --ficha without a value, two folders. SinAlmacenTodavia keeps
// SQLITE but no database file exists yet. The unreachable server names a socket directory that
// does not exist.
INSTANTIATE_TEST_SUITE_P(
    Resultados, ResultadosQueFallan,
    ::testing::Values(
        Falla{"SinAlmacenTodavia", {}, {"INST"}, 1, "no results store at "},
        Falla{"SinAlmacenConfigurado", {"[ALMACEN]", "TIPO=NINGUNO"}, {"INST"}, 1, "keeps no results store"},
        Falla{"TipoDesconocido", {"[ALMACEN]", "TIPO=MYSQL"}, {"INST"}, 1, "TIPO=MYSQL is not SQLITE"},
        Falla{"ConexionConClave",
              {"[ALMACEN]", "TIPO=POSTGRESQL", "CONEXION=host=s password=x"},
              {"INST"},
              1,
              "must not carry a password"},
        Falla{"ServidorInalcanzable",
              {"[ALMACEN]", "TIPO=POSTGRESQL", "CONEXION=host=/no/hay/servidor dbname=q"},
              {"INST"},
              1,
              "cannot read the results store: cannot reach the results server"},
        Falla{"CarpetaQueNoExiste", {}, {"NADA"}, 2, "does not exist"},
        Falla{"SinConfiguracion", {}, {"/"}, 2, "veldrix1.exf is missing"},
        Falla{"OpcionDesconocida", {}, {"INST", "--fichas", "1"}, 2, "unknown option --fichas"},
        Falla{"FichaSinValor", {}, {"INST", "--ficha"}, 2, "--ficha needs a value"},
        Falla{"DosCarpetas", {}, {"INST", "INST"}, 2, "takes one installation folder"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Two applicants sit twice each, once at each of two places that share one
// store: two workstations of a lab on one server, or two installations on
// one machine, whose results folder (and so whose SQLite file) is the same.
enum class Compartido { Sqlite, Postgres };

class DosLugaresUnAlmacen : public ResultadosExf, public ::testing::WithParamInterface<Compartido> {};

TEST_P(DosLugaresUnAlmacen, CuatroFilasConSusNumerosDeIntento)
{
    // With Postgres a test server is started and the configuration is pointed at it. With SQLite
    // both places use the one file of the shared results folder.
    const bool lab = GetParam() == Compartido::Postgres;
    std::optional<BasePostgresDePrueba> pg;
    if (lab) {
        pg.emplace();
        Configura({"[ALMACEN]", "TIPO=POSTGRESQL", "CONEXION=" + pg->TextoConexion()});
    }
    auto lugar = [&](const std::string& nombre) {
        TConfigAlmacen c;
        c.Tipo = lab ? TTipoAlmacen::Postgres : TTipoAlmacen::Sqlite;
        // In the lab each workstation keeps its own local file (aula-1.db, aula-2.db) and delivers
        // to the server. Two installations of one machine both write intentos.db.
        c.ArchivoLocal = lab ? std::string(tmp / (nombre + ".db")) : Resultados() + "intentos.db";
        c.Instalacion = "QUENTIL_DEMO";
        if (lab)
            c.Servidor = pg->Conexion();
        return TAlmacen(c);
    };
    TAlmacen uno = lugar("aula-1"), dos = lugar("aula-2");
    // Each attempt is delivered right after it is recorded. A failed ASSERT leaves only the
    // lambda.
    auto sienta = [](TAlmacen& a, const std::string& id, const std::string& ficha, const std::string& en) {
        TIntento i = IntentoDePrueba(id, ficha);
        i.Puesto = en;
        ASSERT_EQ(a.Registra(i), "");
        ASSERT_EQ(a.EntregaPendientes().Error, "");
    };
    // The order interleaves, so each applicant's two attempts come from different places and the
    // attempt number must count across them.
    sienta(uno, "1", "1002", "aula-1");
    sienta(dos, "2", "1007", "aula-2");
    sienta(dos, "3", "1002", "aula-2");
    sienta(uno, "4", "1007", "aula-1");
    const Resultado r = Ejecuta({"resultados", tmp / "inst"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    const auto filas = Lineas(r.salida);
    // The output is a header plus four rows. Each row keeps its "\r" after splitting at "\n",
    // hence the end of notas.
    ASSERT_EQ(filas.size(), 5u) << r.salida;
    const std::string resto = ",2026-12-15T09:30:00Z,2026-12-15T10:45:10Z,75,";
    const std::string notas = ",540,8.5,550,545,17,19,8,2,1," + Aplicado + ",7,6.5,12,10.5\r";
    // 1002 is attempt 1 at aula-1 and attempt 2 at aula-2, and 1007 the other way round.
    EXPECT_EQ(filas[1], "QUENTIL_DEMO,1002," + Ana + ",1,1" + resto + "aula-1" + notas);
    EXPECT_EQ(filas[2], "QUENTIL_DEMO,1007," + Ana + ",1,1" + resto + "aula-2" + notas);
    EXPECT_EQ(filas[3], "QUENTIL_DEMO,1002," + Ana + ",1,2" + resto + "aula-2" + notas);
    EXPECT_EQ(filas[4], "QUENTIL_DEMO,1007," + Ana + ",1,2" + resto + "aula-1" + notas);
}

INSTANTIATE_TEST_SUITE_P(Resultados, DosLugaresUnAlmacen,
                         ::testing::Values(Compartido::Sqlite, Compartido::Postgres),
                         [](const auto& info) {
                             return info.param == Compartido::Sqlite ? std::string("DosInstalacionesDeUnaMaquina")
                                                                     : std::string("DosPuestosDeUnLaboratorio");
                         });

}
