// The exam clock driven tick by tick: its display and roll-overs, the
// periodic saves, the time limit and the end of the exam, and what the
// applicant is told when a save fails.
#include "ExamenEnCurso.h"

#include "exam/USalir.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Mensajes = std::vector<std::string>;

// One row of the clock table: the time written straight into the form's clock fields, how many
// one-second ticks to run, the text the clock must then show, and the session's minute count
// afterwards.
struct CasoReloj {
    const char* nombre;
    int horas, minutos, segundos;
    int tics;
    const char* muestra;
    int minutosTranscurridos;  // the session's Minutos afterwards, from 0
};

class Reloj : public ExamenEnCurso, public ::testing::WithParamInterface<CasoReloj> {};

// The clock fields are set after Empieza, so the display and sesion.Minutos are checked apart.
// Minutos grows by one for each displayed minute that rolls over, whatever the start: from
// 00:59:59 one tick shows 01:00:00 and Minutos goes from 0 to 1. From 23:59:59 the display wraps
// to 00:00:00 rather than reaching 24.
TEST_P(Reloj, AvanzaYMuestraHorasMinutosYSegundos)
{
    const CasoReloj& c = GetParam();
    TFExamen& e = Empieza();
    e.RelojHoras = c.horas;
    e.RelojMinutos = c.minutos;
    e.RelojSegundos = c.segundos;
    Tictac(c.tics);
    EXPECT_EQ(e.Lreloj->text().toStdString(), c.muestra);
    EXPECT_EQ(e.TextoReloj(), c.muestra);
    EXPECT_EQ(sesion.Minutos, c.minutosTranscurridos);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Reloj,
    ::testing::Values(CasoReloj{"UnSegundo", 0, 0, 58, 1, "00:00:59", 0},
                      CasoReloj{"ElMinutoQueCambia", 0, 0, 58, 2, "00:01:00", 1},
                      CasoReloj{"LaHoraQueCambia", 0, 59, 59, 1, "01:00:00", 1},
                      CasoReloj{"ElDiaQueCambia", 23, 59, 59, 1, "00:00:00", 1},
                      CasoReloj{"DosDigitosSinCeroDelante", 12, 34, 55, 1, "12:34:56", 0}),
    [](const ::testing::TestParamInfo<CasoReloj>& i) { return std::string(i.param.nombre); });

// Only a single digit gets a leading zero; a three-digit value such as 123 is written whole, not
// cut to two.
TEST(DosDigitos, PoneUnCeroSoloDelanteDeUnaCifra)
{
    EXPECT_EQ(TFExamen::DosDigitos(0), "00");
    EXPECT_EQ(TFExamen::DosDigitos(7), "07");
    EXPECT_EQ(TFExamen::DosDigitos(10), "10");
    EXPECT_EQ(TFExamen::DosDigitos(123), "123");
}

class RelojExamen : public ExamenEnCurso {};

// Abre resumes a sheet instead of starting one: the clock shows the saved 75 minutes as 01:15:00
// but stays stopped until Return is pressed, after which 60 ticks move both the display and the
// count on by one.
TEST_F(RelojExamen, UnaHojaRetomadaDe75MinutosEmpiezaEn011500)
{
    sesion.Minutos = 75;
    TFExamen& e = Abre();
    EXPECT_EQ(e.Lreloj->text(), QStringLiteral("01:15:00"));
    EXPECT_FALSE(e.Reloj->isActive());
    QTest::keyClick(&e, Qt::Key_Return);
    Tictac(60);
    EXPECT_EQ(e.Lreloj->text(), QStringLiteral("01:16:00"));
    EXPECT_EQ(sesion.Minutos, 76);
}

// A save falls on every fifth minute roll-over and writes the count from before that roll-over:
// after minute 5 the sheet holds 4, after 10 it holds 9, after 15 it holds 14; "-" marks the
// minutes at which no sheet exists yet.
TEST_F(RelojExamen, ConGrabar5GuardaEnLosMinutos5_10Y15LosMinutosAnteriores)
{
    sesion.Ajustes.GRABAR = 5;
    Empieza();
    std::vector<std::string> vistos;
    for (int m = 1; m <= 15; ++m) {
        Tictac(60);
        // Saves are written in the background, so each is waited for before the sheet is read;
        // otherwise the check could see older contents or none.
        TerminaGrabaciones();
        vistos.push_back(MinutosEn(Principal()).value_or("-"));
    }
    const std::vector<std::string> esperados{"-", "-", "-", "-", "4", "4", "4",  "4", "4",
                                             "9", "9", "9", "9", "9", "14"};
    EXPECT_EQ(vistos, esperados);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// From 57 the fifth roll-over is 61 to 62, and 59 to 60, where the displayed hour changes, is one
// of the five: after four minutes nothing is written, and the fifth writes 61 while the clock
// shows 01:02:00.
TEST_F(RelojExamen, ElMinutoQueCambiaLaHoraTambienCuentaParaGrabar)
{
    sesion.Ajustes.GRABAR = 5;
    sesion.Minutos = 57;
    Empieza();
    Tictac(4 * 60);
    TerminaGrabaciones();
    EXPECT_FALSE(MinutosEn(Principal()));
    Tictac(60);
    EXPECT_EQ(examen->Lreloj->text(), QStringLiteral("01:02:00"));
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), "61");
}

// GRABAR 0 turns periodic saving off: thirty minutes pass, the count reaches 30, and no sheet is
// ever written.
TEST_F(RelojExamen, ConGrabar0NuncaGuarda)
{
    sesion.Ajustes.GRABAR = 0;
    Empieza();
    Tictac(30 * 60);
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_EQ(sesion.Minutos, 30);
}

// Without TIENE_LIMITE the count runs far past the 180 minutes the limit tests use; ten more
// minutes from 500 stop nothing, say nothing and open no results even with MUESTRA set.
TEST_F(RelojExamen, SinLimiteElExamenNoTerminaPorMuchoTiempoQuePase)
{
    sesion.Ajustes.TIENE_LIMITE = false;
    sesion.Minutos = 500;
    int resultados = 0;
    sesion.Ajustes.MUESTRA = true;
    TFExamen& e = Empieza();
    e.MuestraResultados = [&] { ++resultados; };
    Tictac(10 * 60);
    EXPECT_TRUE(e.Reloj->isActive());
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_EQ(resultados, 0);
    EXPECT_EQ(sesion.Minutos, 510);
}

// One way of reaching the time limit: the minutes the session starts with, the ticks that pass
// before the exam ends, and the minutes the final save must write.
struct CasoLimite {
    const char* nombre;
    int minutosGuardados;
    int ticsHastaElFin;
    const char* minutosEnLaHoja;
};

class Limite : public ExamenEnCurso, public ::testing::WithParamInterface<CasoLimite> {};

// The end is checked on every tick, not only on a roll-over: a session resumed at 180 or 200
// minutes ends on its first tick, and one at 179 on the sixtieth, when the count reaches 180. The
// message names 180 minutes in every case, while the sheet keeps the session's own count, so 200
// is saved as 200.
TEST_P(Limite, TerminaConElMensajeExactoYGuardaLaHoja)
{
    const CasoLimite& c = GetParam();
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Minutos = c.minutosGuardados;
    TFExamen& e = Empieza();
    // One tick short of the end the clock must still run and nothing be said; with a single tick
    // to go this runs none.
    Tictac(c.ticsHastaElFin - 1);
    EXPECT_TRUE(e.Reloj->isActive());
    EXPECT_TRUE(plataforma.mensajes.empty());
    Tictac(1);
    EXPECT_FALSE(e.Reloj->isActive());
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].texto, "Fin de examen. Tiempo transcurido :180 minutos");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Simple);
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), c.minutosEnLaHoja);
    // Without MUESTRA the window stays, its clock stopped.
    EXPECT_TRUE(e.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Limite,
    ::testing::Values(CasoLimite{"AlCumplirse", 179, 60, "180"},
                      CasoLimite{"RetomadaJustoEnElLimite", 180, 1, "180"},
                      CasoLimite{"RetomadaConMasMinutos", 200, 1, "200"}),
    [](const ::testing::TestParamInfo<CasoLimite>& i) { return std::string(i.param.nombre); });

// With MUESTRA the end opens the results exactly once, and only after the time-limit message,
// which the callback checks at the moment it runs.
TEST_F(RelojExamen, ConMuestraElFinAbreLosResultadosUnaVez)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    sesion.Minutos = 180;
    TFExamen& e = Empieza();
    int resultados = 0;
    e.MuestraResultados = [&] {
        // The time-limit message has been seen by then.
        EXPECT_EQ(plataforma.mensajes.size(), 1u);
        ++resultados;
    };
    Tictac(1);
    EXPECT_EQ(resultados, 1);
}

// Without MUESTRA a finished exam can come back: showing another question with the Right key
// restarts the clock, and the next tick ends the exam again with a second end message.
TEST_F(RelojExamen, ElExamenTerminadoSinResultadosVuelveACorrerAlMostrarUnaPregunta)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Minutos = 180;
    TFExamen& e = Empieza();
    Tictac(1);
    ASSERT_FALSE(e.Reloj->isActive());
    QTest::keyClick(&e, Qt::Key_Right);
    EXPECT_TRUE(e.Reloj->isActive());
    Tictac(1);
    EXPECT_FALSE(e.Reloj->isActive());
    EXPECT_EQ(plataforma.mensajes.size(), 2u);
}

// Saves whose write fails once handed over: what the applicant is told, in
// order, and what reaches the disk.
struct CasoFalla {
    const char* nombre;
    // False points the results folder at a subfolder of the temporary one that is never made, so
    // every write there fails.
    bool hayResultados;
    bool hayRespaldo;
    bool respaldo;  // RESPALDO
    // The value handed to PonRegistro; "1" asks for the backup copy even with RESPALDO off, as the
    // backup check below expects.
    const char* campo8;
    Mensajes esperados;  // "R" results, "B" backup, "G" "Grabados en"
};

class FallaDeGrabacion : public ExamenEnCurso, public ::testing::WithParamInterface<CasoFalla> {};

// GrabaResultados is called directly after the count is set to 42, so no tick or periodic save
// takes part. The table shows a failed results write reported as "R", a failed backup reported as
// "B" only when RESPALDO is on, and "Grabados en" only after a "B" when the results were written.
TEST_P(FallaDeGrabacion, SeAvisaComoCualquierGrabacionFallida)
{
    const CasoFalla& c = GetParam();
    sesion.Ajustes.RESPALDO = c.respaldo;
    PonRegistro(c.campo8);
    if (!c.hayResultados)
        sesion.CarpetaResultados = tmp / "NoHay/";
    if (!c.hayRespaldo)
        sesion.CarpetaRespaldo = tmp / "TampocoHay/";
    TFExamen& e = Empieza();
    sesion.Minutos = 42;
    e.GrabaResultados();

    std::vector<std::pair<std::string, TipoMensaje>> esperados;
    for (const std::string& m : c.esperados) {
        if (m == "R")
            esperados.emplace_back("No se pueden grabar los resultados en : " + Principal(), TipoMensaje::Error);
        else if (m == "B")
            esperados.emplace_back("No se pueden grabar los resultados de respaldo en: " + Respaldo(),
                                   TipoMensaje::Error);
        else
            esperados.emplace_back("Grabados en : " + Principal(), TipoMensaje::Informacion);
    }
    // Everything the save will say has been said once every write has run
    // and the backup's report, when there is one, has come.
    ASSERT_TRUE(EsperaHasta([&] {
        return TGrabaThread::Vivos() == 0 && plataforma.mensajes.size() >= esperados.size();
    }));
    std::vector<std::pair<std::string, TipoMensaje>> vistos;
    for (const MensajeGrabado& m : plataforma.mensajes)
        vistos.emplace_back(m.texto, m.tipo);
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(MinutosEn(Principal()), c.hayResultados ? std::optional<std::string>("42") : std::nullopt);
    // A backup copy is tried when RESPALDO is on or the registry field is "1", and lands only
    // where the backup folder exists.
    const bool copia = c.respaldo || std::string(c.campo8) == "1";
    EXPECT_EQ(MinutosEn(Respaldo()),
              copia && c.hayRespaldo ? std::optional<std::string>("42") : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, FallaDeGrabacion,
    ::testing::Values(CasoFalla{"TodoBien", true, true, true, "1", {}},
                      CasoFalla{"SinCarpetaDeResultados", false, true, false, "0", {"R"}},
                      CasoFalla{"SinRespaldoTrasGrabarLosResultados", true, false, true, "0", {"B", "G"}},
                      CasoFalla{"SinNingunaDeLasDos", false, false, true, "0", {"R", "B"}},
                      CasoFalla{"LaSegundaCopiaFallaEnSilencio", true, false, false, "1", {}},
                      CasoFalla{"SegundaCopiaYRespaldoSeAvisanUnaVez", true, false, true, "1", {"B", "G"}}),
    [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

// Messages that behave like modal boxes: while one is open the event loop
// runs until every save handed over has been written; the number of boxes
// open one inside another is kept.
class PlataformaModal : public PlataformaFalsa {
public:
    // The open count rises before the wait and falls after it, so a message given while another is
    // still waiting lifts maximo to 2; a maximo of 1 shows each box closed before the next opened.
    void Mensaje(const std::string& texto, TipoMensaje tipo) override
    {
        PlataformaFalsa::Mensaje(texto, tipo);
        maximo = std::max(maximo, ++abiertos);
        // While the loop runs here, any save report queued meanwhile is delivered inside this box,
        // which is exactly what would nest one message within another.
        EsperaHasta([] { return TGrabaThread::Vivos() == 0; });
        --abiertos;
    }
    int abiertos = 0;
    int maximo = 0;
};

// With no results folder, the end at the limit says first that time is up and then that the final
// save failed; both are on record when the results open, and maximo of 1 shows the failure came
// after the end box closed.
TEST_F(RelojExamen, UnaGrabacionQueFallaAlFinSeAvisaTrasElFinYAntesDeLosResultados)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    sesion.Minutos = 180;
    sesion.CarpetaResultados = tmp / "NoHay/";
    TFExamen& e = Empieza();
    PlataformaModal modal;
    std::vector<std::string> vistosAlFinal;
    e.MuestraResultados = [&] { vistosAlFinal = modal.Textos(); };
    Tictac(1);
    const std::vector<std::string> esperados{"Fin de examen. Tiempo transcurido :180 minutos",
                                             "No se pueden grabar los resultados en : " + Principal()};
    EXPECT_EQ(modal.Textos(), esperados);
    EXPECT_EQ(vistosAlFinal, esperados);
    EXPECT_EQ(modal.maximo, 1);
}

// With both folders missing and RESPALDO on, one save gives two failures, results first and backup
// second, each shown after the other has closed.
TEST_F(RelojExamen, LosAvisosDeGrabacionSeMuestranUnoTrasOtroNuncaUnoDentroDeOtro)
{
    sesion.Ajustes.RESPALDO = true;
    sesion.CarpetaResultados = tmp / "NoHay/";
    sesion.CarpetaRespaldo = tmp / "TampocoHay/";
    TFExamen& e = Empieza();
    PlataformaModal modal;
    e.GrabaResultados();
    ASSERT_TRUE(EsperaHasta([&] { return modal.mensajes.size() >= 2; }));
    EXPECT_EQ(modal.Textos(), (std::vector<std::string>{"No se pueden grabar los resultados en : " + Principal(),
                                                        "No se pueden grabar los resultados de respaldo en: " +
                                                            Respaldo()}));
    EXPECT_EQ(modal.maximo, 1);
}

// From 178 with GRABAR 1 both minutes would save and the second reaches the 180 limit; NOGRABANADA
// stops every one of those writes to both folders, while the end message is still given.
TEST_F(RelojExamen, ConNoGrabaNadaNiElFinNiLasGrabacionesPeriodicasEscriben)
{
    sesion.Ajustes.NOGRABANADA = true;
    sesion.Ajustes.RESPALDO = true;
    sesion.Ajustes.GRABAR = 1;
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Minutos = 178;
    Empieza();
    Tictac(120);
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_FALSE(Existe(Respaldo()));
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
}

}  // namespace
