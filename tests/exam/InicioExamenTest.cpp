// The exam start without any window: an installation in a temporary folder,
// an applicant in the session, and what the start answers (the exam ready
// for the exam window, or the one message that stopped it), what it leaves
// on disk and what it says while it runs. Then the demo installation's exam,
// started the same way.
#include "exam/InicioExamen.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/GrabaThread.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "session/Sesion.h"
#include "support/AplicacionQt.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include "AjustesCompilados.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Configura puts this seal line under [AUTENTIFICA] in every test configuration, and its value
// comes from the compiled settings.
const std::string Sello = std::string("SELLO=") + quentil::compilado::Sello;
// This is the message the Falla cases expect when the exam definition cannot be used: an empty or
// unknown exam number, a count that is not a number, or a permutation file shorter than the
// definition.
const std::string ErrorLectura = "Error al tratar de leer un archivo. (5)";

// Items whose texts tell their section, version and number apart.
TLineas Items(const std::string& seccion, int version, int cuantos)
{
    // Each item is a "h,h,h,h," line followed by six text blocks, the question and five options,
    // each ended by "#####". For example, Items("SEC", 2, 1) gives 13 lines, starting with
    // "h,h,h,h," and "SEC v2 pregunta 1".
    TLineas lineas;
    for (int i = 1; i <= cuantos; ++i) {
        lineas.push_back("h,h,h,h,");
        lineas.push_back(seccion + " v" + std::to_string(version) + " pregunta " + std::to_string(i));
        lineas.push_back("#####");
        for (int k = 1; k <= 5; ++k) {
            lineas.push_back(seccion + " v" + std::to_string(version) + " opcion " + std::to_string(i) + "." +
                             std::to_string(k));
            lineas.push_back("#####");
        }
    }
    return lineas;
}

std::string Texto(const TLineas& lineas)
{
    // The lines are joined with no separator, so a one-line question compares directly with its
    // plain text.
    std::string t;
    for (const std::string& l : lineas)
        t += l;
    return t;
}

// An installation with exam 1 of five items in two sections (3 + 2) in three
// versions, and applicant 1002 linked to it.
class InicioExamen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The results folder is kept apart from the program folder and its Resultados backup, so
        // an applicant's sheet and its backup copy are different files.
        AplicacionDePrueba();
        s.CarpetaPrograma = tmp / "programa/";
        s.CarpetaDatos = s.CarpetaPrograma + "Datos/";
        s.CarpetaRespaldo = s.CarpetaPrograma + "Resultados/";
        s.CarpetaResultados = tmp / "Resultados/";
        for (const std::string& c : {s.CarpetaDatos, s.CarpetaRespaldo, s.CarpetaResultados})
            std::filesystem::create_directories(c);
        Configura({});
        // Applicant 1002 ends in 2, which is one of the configured versions. The Version tests
        // show that such a last character fixes the version of the whole sheet.
        s.PonAspirante("1002,ANA,07");
        s.NumExamen = "1";
        // Each "?" in a section name takes the version digit. That matches the SEC1 to SEC3 and
        // OTRA1 to OTRA3 files written below, whose texts carry " v" plus that digit.
        Datos("veldrix5.exf", {"perm.exf,3,SEC?.exf,2,OTRA?.exf"});
        // Giving perm.exf one line instead of these two stops the start (see
        // LaDefinicionPideMasReactivosQueLosDeLaHoja).
        Datos("perm.exf", {"3", "2"});
        for (int v = 1; v <= 3; ++v) {
            Datos("SEC" + std::to_string(v) + ".exf", Items("SEC", v, 3));
            Datos("OTRA" + std::to_string(v) + ".exf", Items("OTRA", v, 2));
        }
    }

    // Waiting here means no background save started by a test is still running when the next test
    // starts.
    void TearDown() override { TerminaGrabaciones(); }

    // The settings of a configuration with these lines (and the defaults).
    void Configura(const std::vector<std::string>& lineas)
    {
        // The settings are reset to their defaults before each read, so a second Configura in one
        // test keeps nothing from the first. LeeAjustes answers an empty text on success.
        TLineas todas{"[AUTENTIFICA]", Sello, "[PERMUTA]", "VERSIONES=1,2,3"};
        todas.insert(todas.end(), lineas.begin(), lineas.end());
        s.Ajustes = TAjustes{};
        ASSERT_EQ(LeeAjustes(TMyIniFile(todas), s.Ajustes), "");
    }

    void Datos(const std::string& nombre, const TLineas& lineas) { EscribeCifrado(s.CarpetaDatos + nombre, lineas); }

    TInicio Comienza()
    {
        // A new TInicioExamen is built on every call, so a second start sees only what the first
        // one left on disk.
        TInicioExamen inicio(s, LlavePrueba);
        TInicio r = inicio.Comienza();
        // Whatever the start saved has reached the disk by then.
        TerminaGrabaciones();
        return r;
    }

    static void TerminaGrabaciones()
    {
        // qWaitFor keeps the event loop running until no save thread is alive, and fails the test
        // if that does not happen before its timeout.
        ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    }

    // The sheet is named after the applicant number, in the results folder.
    std::string Hoja() const { return s.CarpetaResultados + "1002.dat"; }

    // A sheet of the exam saved earlier for applicant 1002.
    TLineas HojaAnterior(const std::string& minutos)
    {
        // Starts once, answers position 1 with place 2 and position 2 with place 5, then saves
        // with the given minutes. The returned lines are what a later start is expected to load.
        TInicio primera = Comienza();
        EXPECT_TRUE(primera.Listo()) << primera.Mensaje;
        TPermuta& hoja = *primera.Examen.Hoja;
        hoja.AsignaRespuesta(1, 2);
        hoja.AsignaRespuesta(2, 5);
        EXPECT_TRUE(primera.Examen.Grabador->GrabaHoja(Hoja(), "1002", "1", minutos, s.Aspirante.Texto()));
        TerminaGrabaciones();
        return hoja.LineasHoja();
    }

    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TSesion s;
};

TEST_F(InicioExamen, UnaHojaNuevaSeSorteaSeGrabaYSeCarganSusReactivos)
{
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    const TExamenListo& e = r.Examen;
    // A successful start shows no box at all.
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(e.Retomada);
    EXPECT_FALSE(e.Tomado);
    EXPECT_EQ(e.Ficha, "1002");
    // A new sheet starts the clock at zero, both on the exam and in the session.
    EXPECT_EQ(e.RelojHoras, 0);
    EXPECT_EQ(e.RelojMinutos, 0);
    EXPECT_EQ(s.Ficha, "1002");
    EXPECT_EQ(s.Minutos, 0);
    // Five items in total: three from SEC and two from OTRA.
    ASSERT_EQ(e.Hoja->Total_Reactivos(), 5);
    EXPECT_EQ(e.Hoja->Ficha(), "1002");
    // The sheet on disk is the one the exam window takes, with no minutes yet.
    TPermuta enDisco;
    enDisco.SetLlave(LlavePrueba);
    ASSERT_TRUE(enDisco.LeeHoja(Hoja()));
    EXPECT_EQ(enDisco.LineasHoja(), e.Hoja->LineasHoja());
    EXPECT_EQ(enDisco.Minutos(), "0");
    EXPECT_EQ(enDisco.DatosFicha(), "1002,ANA,07");
    // Every bank item holds its text: section by section, in the version of the sheet.
    ASSERT_EQ(e.Banco->Contador(), 5);
    for (int n = 1; n <= 5; ++n) {
        TLineas l;
        e.Banco->Pregunta(n, l);
        // Bank items 1 to 3 are SEC items 1 to 3, and items 4 and 5 are OTRA items 1 and 2. For
        // example, n = 4 in version "2" expects "OTRA v2 pregunta 1". Each bank item's version is
        // taken from Versiones at n - 1.
        const std::string esperado = (n <= 3 ? "SEC" : "OTRA") + std::string(" v") +
                                     e.Versiones[static_cast<std::size_t>(n - 1)] + " pregunta " +
                                     std::to_string(n <= 3 ? n : n - 3);
        EXPECT_EQ(Texto(l), esperado);
    }
}

struct CasoVersion {
    const char* nombre;
    const char* ficha;
    // True when the applicant's last character is one of the configured versions 1, 2 and 3.
    bool unaVersion;
};

class Version : public InicioExamen, public ::testing::WithParamInterface<CasoVersion> {};

TEST_P(Version, ElUltimoCaracterDeLaFichaEligeLaVersionDeTodoElExamen)
{
    const CasoVersion& c = GetParam();
    s.PonAspirante(std::string(c.ficha) + ",ANA,07");
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    const TPermuta& hoja = *r.Examen.Hoja;
    // With 1002 or 1003 the whole sheet uses that one version and version drawing is off. With
    // 1007 or 100A, neither of which is in the list, each position draws from all three.
    EXPECT_EQ(hoja.PermutaVersiones(), !c.unaVersion);
    EXPECT_EQ(hoja.CantVersiones(), c.unaVersion ? 1 : 3);
    for (int p = 1; p <= 5; ++p) {
        const std::string v = std::to_string(hoja.VersionReactivo(p));
        if (c.unaVersion) {
            // For example, applicant "1003" puts every position in version "3".
            EXPECT_EQ(v, std::string(1, c.ficha[std::string(c.ficha).size() - 1]));
        }
        // Each position shows the text of the version drawn for it.
        TLineas l;
        // The bank is indexed by bank item number (NumReactivo), not by position on the sheet.
        r.Examen.Banco->Pregunta(hoja.NumReactivo(p), l);
        EXPECT_NE(Texto(l).find(" v" + v + " "), std::string::npos) << Texto(l);
        EXPECT_EQ(r.Examen.Versiones[static_cast<std::size_t>(hoja.NumReactivo(p) - 1)], v);
    }
}

INSTANTIATE_TEST_SUITE_P(Fichas, Version,
                         ::testing::Values(CasoVersion{"TerminaEn2", "1002", true},
                                           CasoVersion{"TerminaEn3", "1003", true},
                                           CasoVersion{"TerminaEn7", "1007", false},
                                           CasoVersion{"TerminaEnLetra", "100A", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(InicioExamen, UnaSegundaEntradaRetomaLaHojaConSusRespuestasYSusMinutos)
{
    // Minutes are saved as text, and "75" is read back into the session as 75.
    const TLineas antes = HojaAnterior("75");
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    EXPECT_TRUE(r.Examen.Retomada);
    EXPECT_EQ(r.Examen.Hoja->LineasHoja(), antes);
    EXPECT_EQ(r.Examen.Hoja->Respuesta(1), 2);
    EXPECT_EQ(r.Examen.Hoja->Respuesta(2), 5);
    EXPECT_EQ(s.Minutos, 75);
    // 75 minutes show on the clock as 1 hour and 15 minutes.
    EXPECT_EQ(r.Examen.RelojHoras, 1);
    EXPECT_EQ(r.Examen.RelojMinutos, 15);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(InicioExamen, LaMarcaDeReingresoRechazaASolamenteQuienYaTieneHoja)
{
    // The re-entry mark is an empty CONTROL.dat in the program folder. It still lets in an
    // applicant who has no sheet yet.
    EscribeBytes(s.CarpetaPrograma + "CONTROL.dat", "");
    const TInicio primera = Comienza();
    ASSERT_TRUE(primera.Listo()) << primera.Mensaje;
    const std::string hoja = LeeBytes(Hoja());
    const TInicio segunda = Comienza();
    // The refusal comes as a simple box with no sheet, and the saved sheet stays byte for byte as
    // it was.
    EXPECT_EQ(segunda.Mensaje, "No se permite entrar de nuevo al examen !!");
    EXPECT_EQ(segunda.Tipo, TipoMensaje::Simple);
    EXPECT_EQ(segunda.Examen.Hoja, nullptr);
    EXPECT_EQ(LeeBytes(Hoja()), hoja);
}

TEST_F(InicioExamen, UnaHojaIlegibleSeApartaYSeReemplazaPorUnaNueva)
{
    // ".ilegible" is already taken, so the unreadable sheet has to be set aside as ".ilegible.2"
    // while the earlier file stays untouched.
    EscribeBytes(Hoja(), "no es una hoja");
    EscribeBytes(Hoja() + ".ilegible", "una anterior");
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    EXPECT_FALSE(r.Examen.Retomada);
    EXPECT_EQ(LeeBytes(Hoja() + ".ilegible"), "una anterior");
    EXPECT_EQ(LeeBytes(Hoja() + ".ilegible.2"), "no es una hoja");
    TPermuta nueva;
    nueva.SetLlave(LlavePrueba);
    ASSERT_TRUE(nueva.LeeHoja(Hoja()));
    EXPECT_EQ(nueva.Ficha(), "1002");
}

TEST_F(InicioExamen, SinGrabarNadaNoSeEscribeNingunaHoja)
{
    // NOGRABANADA wins over RESPALDO: the sheet is built in memory, but neither the results copy
    // nor the backup copy is written.
    Configura({"[CONTROL]", "NOGRABANADA=TRUE", "[TRAYECTORIAS]", "RESPALDO=TRUE"});
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    EXPECT_EQ(r.Examen.Hoja->Ficha(), "1002");
    EXPECT_EQ(r.Examen.Hoja->NumExamen(), "1");
    EXPECT_FALSE(Existe(Hoja()));
    EXPECT_FALSE(Existe(s.CarpetaRespaldo + "1002.dat"));
}

TEST_F(InicioExamen, ConRespaldoLaHojaNuevaTambienVaALaCarpetaDeRespaldo)
{
    Configura({"[TRAYECTORIAS]", "RESPALDO=TRUE"});
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    // The backup copy is the same file, byte for byte, as the one in the results folder.
    EXPECT_EQ(LeeBytes(s.CarpetaRespaldo + "1002.dat"), LeeBytes(Hoja()));
}

// The failure is known only once the start has returned; it is told to
// whoever started, once, as any failed save of the results folder, and the
// start itself shows no box.
TEST_F(InicioExamen, UnaHojaNuevaQueNoSePuedeEscribirSeInformaAQuienComenzoSinMostrarNada)
{
    // This folder is never created, so the background save of the new sheet fails.
    s.CarpetaResultados = tmp / "NoHay/";
    std::vector<std::pair<std::string, TipoMensaje>> informados;
    {
        TInicioExamen inicio(s, LlavePrueba);
        inicio.OnErrorGrabacion = [&](const std::string& mensaje, TipoMensaje tipo) {
            informados.emplace_back(mensaje, tipo);
        };
        const TInicio r = inicio.Comienza();
        ASSERT_TRUE(r.Listo()) << r.Mensaje;
        // The save runs after Comienza returns, so nothing has been reported yet at that point.
        EXPECT_TRUE(informados.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !informados.empty(); }));
        TerminaGrabaciones();
        // Events still queued are delivered while the start object exists, so a second report
        // would be caught by the check of exactly one.
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(informados, (std::vector<std::pair<std::string, TipoMensaje>>{
                              {"No se pueden grabar los resultados en : " + s.CarpetaResultados + "1002.dat",
                               TipoMensaje::Error}}));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(InicioExamen, ElPromedioEsElCampoDelRegistroQueNombraLaConfiguracion)
{
    // POSICION_CALIF names field 4 of the record as the average. "8.5" reads as 8.5, and an empty
    // field reads as 0.
    Configura({"[DATOS]", "POSICION_CALIF=4"});
    s.PonAspirante("1002,ANA,07,8.5");
    ASSERT_TRUE(Comienza().Listo());
    EXPECT_EQ(s.Promedio, 8.5);
    s.PonAspirante("1002,ANA,07,");
    ASSERT_TRUE(Comienza().Listo());
    EXPECT_EQ(s.Promedio, 0);
}

TEST_F(InicioExamen, LasPosicionesTomadasDeOtraHojaSonLasDeEsaHoja)
{
    // Applicant 0999's sheet in the backup folder.
    s.PonAspirante("0999,LUIS,07");
    const TInicio otra = Comienza();
    ASSERT_TRUE(otra.Listo()) << otra.Mensaje;
    TPermuta& suya = *otra.Examen.Hoja;
    suya.AsignaRespuesta(1, 4);
    suya.AsignaRespuesta(2, 3);
    // The other applicant's sheet is saved in the backup folder, which is where the taken
    // positions are read from.
    ASSERT_TRUE(otra.Examen.Grabador->GrabaHoja(s.CarpetaRespaldo + "0999.dat", "0999", "1", "0", ""));
    TerminaGrabaciones();

    // Fields 9, 10 and 11 of the record name the other applicant and the first and last positions
    // to take: 0999, then 1 to 2.
    s.PonAspirante("1002,ANA,07,,,,,,0999,1,2");
    const TInicio r = Comienza();
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    EXPECT_TRUE(r.Examen.Tomado);
    EXPECT_EQ(r.Examen.PrimeroTomado, 1);
    EXPECT_EQ(r.Examen.UltimoTomado, 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(r.Examen.Hoja->NumReactivo(p), suya.NumReactivo(p));
        EXPECT_EQ(r.Examen.Hoja->Respuesta(p), suya.Respuesta(p));
    }

    // Applicant 0888 has no sheet, so nothing is taken.
    s.PonAspirante("1002,ANA,07,,,,,,0888,1,2");
    EXPECT_FALSE(Comienza().Examen.Tomado);
}

// An applicant number that could not name a file, or a record line that
// would break the sheet, stops the start before anything is read, moved
// aside or written, with the message of a failed save.
TEST_F(InicioExamen, UnaFichaQueNoNombraUnArchivoNoLeeNiApartaNiEscribeNada)
{
    Configura({"[TRAYECTORIAS]", "RESPALDO=TRUE"});
    // What "../x" would reach from the results folder: an unreadable sheet
    // that the start would otherwise move aside.
    EscribeBytes(tmp / "x.dat", "no es una hoja");
    // The records test, in turn, a path out of the folder, a control byte, an empty number, "..",
    // and a line break that would add a second record. The literal is split so the hex escape ends
    // at \x01 and does not swallow the following digits.
    for (const std::string registro : {"../x,ANA,07", "10\x01" "02,ANA,07", ",ANA,07", "..,ANA,07",
                                       "1002,ANA\r\n1003,FALSO,07"}) {
        s.PonAspirante(registro);
        const TInicio r = Comienza();
        EXPECT_FALSE(r.Listo()) << registro;
        // The message names the path the sheet would have had: the results folder, field 1 and
        // ".dat".
        EXPECT_EQ(r.Mensaje, "No se pueden grabar los resultados en : " + s.CarpetaResultados + s.Aspirante.Campo(1) +
                                 ".dat");
        EXPECT_EQ(r.Tipo, TipoMensaje::Error);
        EXPECT_EQ(r.Examen.Hoja, nullptr);
    }
    // The unreadable x.dat planted outside the results folder is neither moved aside nor
    // overwritten, and both folders stay empty.
    EXPECT_EQ(LeeBytes(tmp / "x.dat"), "no es una hoja");
    EXPECT_FALSE(Existe(tmp / "x.dat.ilegible"));
    EXPECT_TRUE(std::filesystem::is_empty(s.CarpetaResultados));
    EXPECT_TRUE(std::filesystem::is_empty(s.CarpetaRespaldo));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// Every way the start stops: the message, its box, and nothing started.
struct CasoFalla {
    const char* nombre;
    // prepara runs on the fixture after SetUp and before the start, so it can rewrite data files,
    // settings or the session.
    std::function<void(InicioExamen&, TSesion&)> prepara;
    // The start answers in Windows-1252, so SeDetieneConSuMensaje converts that text to UTF-8
    // before comparing.
    std::string mensaje;  // UTF-8; "@" stands for the data folder
    TipoMensaje tipo;
};

// Without this, gtest would print the case's bytes, including its std::function; now a failing
// case is shown by its name.
void PrintTo(const CasoFalla& c, std::ostream* os) { *os << c.nombre; }

class Falla : public InicioExamen, public ::testing::WithParamInterface<CasoFalla> {
public:
    // The prepara lambdas receive an InicioExamen&, which cannot reach protected members from
    // outside the class. They cast it to Falla& and use these public wrappers instead.
    void EscribeDatos(const std::string& nombre, const TLineas& lineas) { Datos(nombre, lineas); }
    void Reconfigura(const std::vector<std::string>& lineas) { Configura(lineas); }
    std::string RutaHoja() const { return Hoja(); }
};

TEST_P(Falla, SeDetieneConSuMensaje)
{
    const CasoFalla& c = GetParam();
    c.prepara(*this, s);
    const TInicio r = Comienza();
    std::string esperado = c.mensaje;
    // Only the first "@" is replaced with the data folder.
    if (const auto i = esperado.find('@'); i != std::string::npos)
        esperado.replace(i, 1, s.CarpetaDatos);
    EXPECT_FALSE(r.Listo());
    EXPECT_EQ(Cp1252AUtf8(r.Mensaje), esperado);
    EXPECT_EQ(r.Tipo, c.tipo);
    // A stopped start hands over neither a sheet nor a bank.
    EXPECT_EQ(r.Examen.Hoja, nullptr);
    EXPECT_EQ(r.Examen.Banco, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Falla,
    ::testing::Values(
        CasoFalla{"SinDefinicionDeExamenes",
                  [](InicioExamen&, TSesion& s) { std::filesystem::remove(s.CarpetaDatos + "veldrix5.exf"); },
                  "No se encuentra el archivo :@(5)", TipoMensaje::Simple},
        CasoFalla{"SinNumeroDeExamen", [](InicioExamen&, TSesion& s) { s.NumExamen = ""; }, ErrorLectura,
                  TipoMensaje::Simple},
        CasoFalla{"ExamenSinLinea", [](InicioExamen&, TSesion& s) { s.NumExamen = "2"; }, ErrorLectura,
                  TipoMensaje::Simple},
        CasoFalla{"CuentaQueNoEsNumero",
                  [](InicioExamen& t, TSesion&) {
                      // The cast holds because every case of this suite runs on a Falla fixture.
                      static_cast<Falla&>(t).EscribeDatos("veldrix5.exf", {"perm.exf,tres,SEC?.exf"});
                  },
                  ErrorLectura, TipoMensaje::Simple},
        CasoFalla{"LaDefinicionPideMasReactivosQueLosDeLaHoja",
                  [](InicioExamen& t, TSesion&) { static_cast<Falla&>(t).EscribeDatos("perm.exf", {"3"}); },
                  ErrorLectura, TipoMensaje::Simple},
        CasoFalla{"SinArchivoDePermutaciones",
                  [](InicioExamen&, TSesion& s) { std::filesystem::remove(s.CarpetaDatos + "perm.exf"); },
                  "No se puede crear las permutas", TipoMensaje::Simple},
        CasoFalla{"PromedioQueNoEsNumero",
                  [](InicioExamen& t, TSesion& s) {
                      static_cast<Falla&>(t).Reconfigura({"[DATOS]", "POSICION_CALIF=4"});
                      s.PonAspirante("1002,ANA,07,8;5");
                  },
                  "'8;5' no es un número válido", TipoMensaje::Error},
        CasoFalla{"MinutosDeLaHojaQueNoSonNumero",
                  [](InicioExamen& t, TSesion& s) {
                      // The test saves a sheet for 1002 with the minutes "x", so the start retakes
                      // it and then stops while reading those minutes.
                      TPermuta hoja;
                      hoja.SetLlave(LlavePrueba);
                      hoja.SetReactivos(5);
                      ASSERT_TRUE(hoja.GeneraPermuta());
                      ASSERT_TRUE(
                          TGrabadorHoja(hoja).GrabaHoja(static_cast<Falla&>(t).RutaHoja(), "1002", "1", "x", s.Aspirante.Texto()));
                      // The test waits here so the sheet is on disk before the start reads it.
                      ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
                  },
                  "'x' no es un número entero válido", TipoMensaje::Error}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(InicioExamen, SinArchivoDePermutacionesLaHojaLoDiceAntesDelMensajeDelInicio)
{
    std::filesystem::remove(s.CarpetaDatos + "perm.exf");
    const TInicio r = Comienza();
    EXPECT_EQ(r.Mensaje, "No se puede crear las permutas");
    // The sheet's own message is returned in Avisos and not shown, and it comes before the start's
    // message. No sheet is written.
    ASSERT_EQ(r.Avisos.size(), 1u);
    EXPECT_EQ(r.Avisos[0].first, "No se puede leer el archivo de permutaciones  ");
    // The start shows nothing itself: the sign-in window shows both, in order.
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(Existe(Hoja()));
}

// The demo installation: its configuration and exam, built from its plain
// sources with the test key (the demo's own data-file key).
class Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        s.CarpetaPrograma = tmp / "programa/";
        s.CarpetaDatos = s.CarpetaPrograma + "Datos/";
        s.CarpetaRespaldo = s.CarpetaPrograma + "Resultados/";
        s.CarpetaResultados = tmp / "Resultados/";
        for (const std::string& c : {s.CarpetaDatos, s.CarpetaRespaldo, s.CarpetaResultados})
            std::filesystem::create_directories(c);
        // The demo configuration is read from its plain source. Its key must equal LlavePrueba,
        // because the data files below are encrypted with that key.
        ASSERT_EQ(LeeAjustes(TMyIniFile(Fuente("veldrix1.exf")), s.Ajustes), "");
        ASSERT_EQ(s.Ajustes.C_3, LlavePrueba);
        for (const char* nombre : {"veldrix5.exf", "perm.exf", "LECT1.exf", "LECT2.exf", "MATE1.exf", "MATE2.exf",
                                   "LECTURA1.txx", "LECTURA2.txx"})
            EscribeCifrado(s.CarpetaDatos + nombre, Fuente(std::string("Datos/") + nombre));
        s.NumExamen = "1";
    }

    // Waiting here means no save from a demo start is still running when the next test starts.
    void TearDown() override { ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; })); }

    // A source of the demo: plain UTF-8, held by the installation in Windows-1252.
    static TLineas Fuente(const std::string& nombre)
    {
        std::string texto;
        // Converting to Windows-1252 fails the expectation on any character that encoding cannot
        // hold. The text is then split into lines.
        EXPECT_TRUE(Utf8ACp1252(LeeBytes(std::string(QUENTIL_DEMO_DIR) + "/" + nombre), texto)) << nombre;
        TLineas lineas;
        SplitLines(texto, lineas);
        return lineas;
    }

    TInicio Comienza(const std::string& ficha)
    {
        // Every demo applicant gets the same name and group, and only the number changes.
        s.PonAspirante(ficha + ",DEMO,01");
        return TInicioExamen(s, LlavePrueba).Comienza();
    }

    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TSesion s;
};

TEST_F(Demo, CadaReactivoDeCadaVersionSeCarga)
{
    // The start is repeated for three applicants so that items are loaded in every version they
    // land on.
    for (const char* ficha : {"1001", "1002", "1007"}) {
        SCOPED_TRACE(ficha);
        const TInicio r = Comienza(ficha);
        ASSERT_TRUE(r.Listo()) << r.Mensaje;
        const TReactivo& banco = *r.Examen.Banco;
        ASSERT_EQ(banco.Contador(), 12);
        for (int n = 1; n <= 12; ++n) {
            TLineas l;
            banco.Pregunta(n, l);
            // None of the 12 questions or their five options may read as "nada". Option 5 of every
            // item must be "No lo sé.".
            EXPECT_NE(Texto(l), "nada") << n;
            for (int k = 1; k <= 5; ++k) {
                banco.Opcion(n, k, l);
                ASSERT_FALSE(l.empty());
                EXPECT_NE(l[0], "nada") << n << "," << k;
                if (k == 5) {
                    EXPECT_EQ(Cp1252AUtf8(l[0]), "No lo sé.");
                }
            }
        }
        // Item 8 tells its version apart by its fractions.
        TLineas l;
        banco.Pregunta(8, l);
        // Versiones[7] is item 8's version: version 1 must show "3/4" and any other must show
        // "2/3".
        EXPECT_NE(Texto(l).find(r.Examen.Versiones[7] == "1" ? "3/4" : "2/3"), std::string::npos);
    }
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Demo, SusLecturasImagenYSonidoTienenNombreYEstan)
{
    const TInicio r = Comienza("1001");
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    const TReactivo& banco = *r.Examen.Banco;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(banco.ArchivoTexto(n), "LECTURA1.txx");
    for (int n = 4; n <= 5; ++n)
        EXPECT_EQ(banco.ArchivoTexto(n), "LECTURA2.txx");
    EXPECT_EQ(banco.ArchivoMedio(6), "sonido1.wav");
    EXPECT_EQ(banco.ArchivoMedio(7), "IM3_JPG");
    EXPECT_TRUE(Existe(std::string(QUENTIL_DEMO_DIR) + "/Datos/sonido1.wav"));
    // The first reading text decrypts to four lines.
    EXPECT_EQ(LeeCifrado(s.CarpetaDatos + "LECTURA1.txx").size(), 4u);
    // The reading items of one text stay together: the blocks follow them.
    EXPECT_EQ(r.Examen.Hoja->Bloques(), (std::vector<int>{3, 2, 1, 6}));
}

TEST_F(Demo, LaFichaEligeUnaVersionOSeSorteaUnaPorPregunta)
{
    const TInicio r = Comienza("1002");
    ASSERT_TRUE(r.Listo()) << r.Mensaje;
    EXPECT_EQ(r.Examen.Hoja->CantVersiones(), 1);
    const TLineas& v = r.Examen.Versiones;
    // Applicant 1002 gets a single version, and every item is in version "2".
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](const std::string& x) { return x == "2"; }));
    const TInicio otra = Comienza("1007");
    ASSERT_TRUE(otra.Listo()) << otra.Mensaje;
    // Applicant 1007 draws from two versions.
    EXPECT_EQ(otra.Examen.Hoja->CantVersiones(), 2);
}

}
