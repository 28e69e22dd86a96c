// The results window: its layout, what it shows and writes at the end of
// the exam (Muestra, modal until it is closed), and the ways it ends the
// program. Each test answers the window from a single shot once it is on
// the screen, so nothing ever blocks.
#include "results/UResult.h"

#include "ResultadosDePrueba.h"

#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "results/GraficaHistoria.h"
#include "results/PanelHistoria.h"
#include "store/ConfigAlmacen.h"
#include "store/ServicioAlmacen.h"

#include "support/ArbolAccesible.h"
#include "support/ContrastePrueba.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <fstream>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Fixture that builds the results window on the shared session and counts each FinDelPrograma, the
// signal by which the window ends the program.
class Ventana : public ResultadosDePrueba {
protected:
    void SetUp() override
    {
        ResultadosDePrueba::SetUp();
        // Called before the window is constructed, since the widgets below need the test
        // application.
        AplicacionDePrueba();
        ventana = std::make_unique<TFResult>(sesion);
        fin = std::make_unique<QSignalSpy>(ventana.get(), &TFResult::FinDelPrograma);
    }

    // Shows the results of the sheet; `mientras` runs once the window is on
    // the screen, then "Cerrar" closes it if it is still open. A window that
    // does not show is a failure, and is closed so that the test never
    // blocks in its modal loop.
    void Muestra(std::function<void(TFResult&)> mientras = {})
    {
        // Reset so each call can tell whether it ever saw the window on the screen.
        abierta = false;
        // The QPointer goes null if the window is destroyed, so a late timer call does nothing.
        QPointer<TFResult> v(ventana.get());
        // The function is held through a shared_ptr so it can post itself again. It captures that
        // same pointer, forming a cycle that each ending path breaks by setting it to nullptr.
        auto intenta = std::make_shared<std::function<void()>>();
        auto intentos = std::make_shared<int>(0);
        *intenta = [this, v, mientras, intenta, intentos] {
            if (!v)
                return;
            if (!v->isVisible()) {
                // The window appears inside Muestra, possibly after several turns of its loop.
                // Each retry is another zero-delay timer, up to 1000 of them.
                if (++*intentos < 1000) {
                    QTimer::singleShot(0, *intenta);
                    return;
                }
                ADD_FAILURE() << "the results window never showed";
                *intenta = nullptr;
                return;
            }
            abierta = true;
            // Read while the window is up, because after the loop ends the flag would no longer
            // show how it was shown.
            modal = v->isModal();
            if (mientras)
                mientras(*v);
            // mientras may already have closed the window. Clicking Cerrar only if the window
            // still shows keeps the program from being ended twice.
            if (v && v->isVisible())
                QTest::mouseClick(&Hijo<TLMDSpeedButton>("SalirExamenBtn"), Qt::LeftButton);
            *intenta = nullptr;
        };
        // Posted before Muestra because Muestra does not return until the window closes; the timer
        // fires inside its modal loop.
        QTimer::singleShot(0, *intenta);
        ventana->Muestra(hoja);
    }

    // Finds a descendant at any depth by object name. It throws with the name instead of returning
    // null, so a renamed control fails with that name.
    template <class T = QWidget>
    T& Hijo(const char* nombre) const
    {
        T* w = ventana->findChild<T*>(QString::fromLatin1(nombre));
        if (!w)
            throw std::runtime_error(std::string("no control named ") + nombre);
        return *w;
    }

    std::unique_ptr<TFResult> ventana;
    std::unique_ptr<QSignalSpy> fin;
    bool abierta = false;
    bool modal = false;
};

TEST_F(Ventana, ElDisenoDeLaVentana)
{
    TFResult& r = *ventana;
    // The fixed 540 by 460 size is what the centring test below subtracts.
    EXPECT_EQ(r.size(), QSize(540, 460));
    EXPECT_TRUE(r.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Resultados"));
    auto& fondo = Hijo<QLabel>("Image1");
    EXPECT_EQ(fondo.geometry(), QRect(0, 0, 540, 460));
    EXPECT_FALSE(fondo.pixmap().isNull());
    auto& informe = Hijo<ThtmlLite>("VisorResult");
    // 19 + 502 = 521 across and 20 + 382 = 402 down, the height at which the legend starts.
    EXPECT_EQ(informe.geometry(), QRect(19, 20, 502, 382));
    EXPECT_EQ(informe.ScrollBars(), ThtmlLite::ssVertical);
    EXPECT_TRUE(informe.NoSelect());
    EXPECT_FALSE(informe.ViewImages());
    EXPECT_EQ(informe.DefBackground(), QColor(Qt::white));
    EXPECT_EQ(informe.DefFontColor(), QColor(Qt::black));
    auto& leyenda = Hijo<ThtmlLite>("VisorLeyenda");
    // Under the report from y 402: 19 + 381 = 400, which leaves room for Cerrar at x 411.
    EXPECT_EQ(leyenda.geometry(), QRect(19, 402, 381, 39));
    EXPECT_EQ(leyenda.ScrollBars(), ThtmlLite::ssNone);
    EXPECT_FALSE(leyenda.NoSelect());
    auto& cerrar = Hijo<TLMDSpeedButton>("SalirExamenBtn");
    EXPECT_EQ(cerrar.geometry(), QRect(411, 415, 116, 36));
    EXPECT_EQ(cerrar.text(), QStringLiteral("Cerrar"));
}

TEST_F(Ventana, MuestraLasCalificacionesYEsperaModalHastaUnaTecla)
{
    // X stands for any key; pressing and releasing it ends the program.
    Muestra([](TFResult& v) { QTest::keyClick(&v, Qt::Key_X); });
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(modal);
    EXPECT_EQ(fin->count(), 1);
    EXPECT_FALSE(ventana->isVisible());
    // The result file is written during Muestra because SetUp sets GRABA_RESULT_RAPIDO.
    EXPECT_TRUE(Existe(Rra()));
    EXPECT_TRUE(ventana->Resultados().Calificacion().Calificado());
}

TEST_F(Ventana, SeMuestraCentradaAlPixelEnLaPantalla)
{
    QRect area, ventanaEnPantalla;
    Muestra([&](TFResult& v) {
        // Read inside the window's loop, while it shows on its screen.
        area = v.screen()->availableGeometry();
        ventanaEnPantalla = v.geometry();
    });
    ASSERT_TRUE(area.isValid());
    // The same margin on either side (an odd pixel, if any, right and below).
    EXPECT_EQ(ventanaEnPantalla.left() - area.left(), (area.width() - 540) / 2);
    EXPECT_EQ(ventanaEnPantalla.top() - area.top(), (area.height() - 460) / 2);
}

TEST_F(Ventana, ElInformeYLaLeyendaLlenanSusVistas)
{
    Muestra();
    const std::string& html = Hijo<ThtmlLite>("VisorResult").Fuente();
    // rfind from position 0 matches only at the start, so this is a starts-with check.
    EXPECT_EQ(html.rfind("<FONT SIZE=2>\r\n\r\n<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>\r\n", 0), 0u);
    EXPECT_NE(html.find("<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>560.00</TD>"), std::string::npos);
    // "\r\n</FONT>" is 9 characters, so this checks the last line and the break before it.
    EXPECT_EQ(html.substr(html.size() - 9), "\r\n</FONT>");
    // The legend's source is LETRERO3 as SetUp set it.
    EXPECT_EQ(Hijo<ThtmlLite>("VisorLeyenda").Fuente(), W("<B>Práctica</B>"));
}

TEST_F(Ventana, UnLectorDePantallaLeeElInformeYEncuentraCerrar)
{
    std::vector<NodoAccesible> arbol;
    // The tree is taken while the window shows; once it closes the nodes would no longer be there.
    Muestra([&](TFResult& v) { arbol = ArbolAccesible(&v); });
    const NodoAccesible* informe = NodoDe(arbol, QStringLiteral("VisorResult"));
    ASSERT_NE(informe, nullptr);
    EXPECT_EQ(informe->rol, QAccessible::StaticText);
    EXPECT_TRUE(informe->estado.readOnly);
    // The name holds the rendered text, so the entity &Oacute; reads as Ó.
    EXPECT_TRUE(informe->nombre.contains(QString::fromUtf8("PUNTUACIÓN EN EL EXAMEN : 560.00"))) << VuelcaArbol(arbol);
    const NodoAccesible* cerrar = NodoDe(arbol, QStringLiteral("SalirExamenBtn"));
    ASSERT_NE(cerrar, nullptr);
    EXPECT_EQ(cerrar->rol, QAccessible::Button);
    EXPECT_EQ(cerrar->nombre, QStringLiteral("Cerrar"));
    EXPECT_TRUE(cerrar->estado.focusable);
}

TEST_F(Ventana, ElArchivoDeResultadoSoloSeEscribeCuandoSePide)
{
    // Only this setting changes; scoring, the report and the close still run.
    sesion.Ajustes.GRABA_RESULT_RAPIDO = false;
    Muestra();
    EXPECT_FALSE(Existe(Rra()));
}

TEST_F(Ventana, UnArchivoDeResultadoQueNoSePuedeEscribirNoSeAvisa)
{
    // GrabaResultado called alone throws here, but the window still shows the report and tells the
    // user nothing.
    sesion.CarpetaResultados = carpeta / "no-existe/";
    Muestra();
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_NE(Hijo<ThtmlLite>("VisorResult").Fuente(), "");
}

TEST_F(Ventana, UnaCalificacionFallidaNoMuestraNadaNiImprimeNiEscribe)
{
    // Without this table scoring fails. The window still opens, empty, so the test can close it.
    std::filesystem::remove(carpeta / "veldrix3.exf");
    ImprimeEnArchivo();
    Muestra();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(Hijo<ThtmlLite>("VisorResult").Fuente(), "");
    EXPECT_EQ(Hijo<ThtmlLite>("VisorLeyenda").Fuente(), "");
    EXPECT_FALSE(Existe(carpeta / "pagina.txt"));
    EXPECT_FALSE(Existe(Rra()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Ventana, UnaImpresionFallidaSeAvisaYElArchivoDeResultadoSeEscribeIgual)
{
    ImprimeEnArchivo();
    // An invalid print line: the print fails with one message, but the result file is still
    // written.
    sesion.Ajustes.L[0] = "Hola,diez,1,0";
    Muestra();
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se puede imprimir a: " + carpeta / "pagina.txt"});
    EXPECT_FALSE(Existe(carpeta / "pagina.txt"));
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(Ventana, CerrarTerminaElPrograma)
{
    // Clicks Cerrar itself. Muestra then finds the window hidden and does not click again, so one
    // emission proves one ending.
    Muestra([this](TFResult&) { QTest::mouseClick(&Hijo<TLMDSpeedButton>("SalirExamenBtn"), Qt::LeftButton); });
    EXPECT_EQ(fin->count(), 1);
    EXPECT_FALSE(ventana->isVisible());
}

// Alt+F4, or the close of a window list: the window system's close command
// on the window itself, not a click on "Cerrar".
TEST_F(Ventana, ElCierreDelSistemaDeVentanasTerminaElProgramaComoCerrar)
{
    bool cerrada = false;
    Muestra([&](TFResult& v) {
        ASSERT_NE(v.windowHandle(), nullptr);
        // Closes through the window handle, as the window system does, rather than through any
        // button.
        v.windowHandle()->close();
        cerrada = !v.isVisible();
    });
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(fin->count(), 1);
}

class TeclaQueTermina : public Ventana, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(TeclaQueTermina, CualquierTeclaSoltadaTerminaElPrograma)
{
    // keyClick sends a press and a release. Even Shift alone or F1 must end the program.
    Muestra([](TFResult& v) { QTest::keyClick(&v, GetParam()); });
    EXPECT_EQ(fin->count(), 1);
    EXPECT_FALSE(ventana->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Teclas, TeclaQueTermina,
                         ::testing::Values(Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Shift,
                                           Qt::Key_F1, Qt::Key_Down));

TEST_F(Ventana, LasTeclasDeLaVistaDelInformeLleganPrimeroALaVentana)
{
    // The key goes to the report view, yet the program still ends, so the view does not keep it.
    Muestra([this](TFResult&) { QTest::keyClick(&Hijo<ThtmlLite>("VisorResult"), Qt::Key_PageDown); });
    EXPECT_EQ(fin->count(), 1);
}

// Tab and Shift+Tab move between the report and "Cerrar" without ending the
// program; any other key still ends it, Enter on "Cerrar" too.
TEST_F(Ventana, TabVaDelInformeACerrarSinTerminarYEnterEnCerrarTermina)
{
    std::vector<std::string> foco;
    bool seguia = false;
    auto anota = [&] {
        QWidget* w = QApplication::focusWidget();
        foco.push_back(w ? w->objectName().toStdString() : "(nada)");
    };
    Muestra([&](TFResult& v) {
        // Waits for the window to be active so focusWidget is not null before the first key.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        anota();
        // Each key goes to whichever widget has the focus at that moment, as a keyboard would send
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        anota();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        anota();
        // Shift+Tab: the Shift is pressed first and let go last.
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Shift);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Shift);
        anota();
        // Checked before Return to confirm that Tab, Backtab and the Shift around them ended
        // nothing.
        seguia = v.isVisible() && fin->count() == 0;
        // The focus is on Cerrar here, and Return on it ends the program.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(seguia);
    EXPECT_EQ(foco, (std::vector<std::string>{"VisorResult", "SalirExamenBtn", "VisorResult", "SalirExamenBtn"}));
    EXPECT_EQ(fin->count(), 1);
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Ventana, ElSoltarDeUnaTeclaPresionadaAntesDeAbrirseSeIgnora)
{
    bool seguia = false;
    Muestra([&](TFResult& v) {
        // The Enter that dismissed the end-of-exam box is let go over this window.
        QTest::keyRelease(&v, Qt::Key_Return);
        // Taken between the lone release and the full press and release that follows. Only a key
        // pressed while the window is open ends it.
        seguia = v.isVisible() && fin->count() == 0;
        QTest::keyClick(&v, Qt::Key_Return);
    });
    EXPECT_TRUE(seguia);
    EXPECT_EQ(fin->count(), 1);
}

// The window with the installation's store: each scored attempt is kept,
// and a store that fails is told once, with the results already showing.
class ConAlmacen : public Ventana {
protected:
    void SetUp() override
    {
        Ventana::SetUp();
        // Configures the store with the settings and the results folder, then hands it to the
        // window. Tests that change the folder call Configura again.
        almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
        ventana->PonAlmacen(almacen);
    }
    // Attempts of ficha 4711 at exam 1, read back from the store.
    std::vector<TIntento> Guardados() const { return almacen.Almacen()->Historial("4711", 1); }

    // Shows the results and answers what messages came while they showed
    // (waiting for the first, when `esperaMensaje`).
    void MuestraYMira(bool esperaMensaje)
    {
        Muestra([&](TFResult& v) {
            if (esperaMensaje) {
                // The store's failure may be told after the window shows, so events keep running
                // for up to 5 seconds until the first message.
                const bool llego = QTest::qWaitFor([&] { return !plataforma.mensajes.empty(); }, 5000);
                EXPECT_TRUE(llego);
            } else {
                QCoreApplication::processEvents();
            }
            // Taken at the moment of the message, to show the results were already on the screen.
            visibleAlAvisar = v.isVisible();
            informeAlAvisar = Hijo<ThtmlLite>("VisorResult").Fuente();
        });
        // Lets events posted as the window closed run before the checks.
        QCoreApplication::processEvents();
    }

    TServicioAlmacen almacen;
    bool visibleAlAvisar = false;
    std::string informeAlAvisar;
};

TEST_F(ConAlmacen, CadaIntentoCalificadoQuedaGuardado)
{
    Muestra();
    const auto guardados = Guardados();
    ASSERT_EQ(guardados.size(), 1u);
    // The first attempt kept for this applicant and exam gets number 1.
    EXPECT_EQ(guardados[0].Numero, 1);
    EXPECT_EQ(guardados[0].Nombre, "ANA PÉREZ");
    EXPECT_EQ(guardados[0].PuntuacionExamen, 560);
    EXPECT_EQ(guardados[0].Aciertos, 30);
    ASSERT_EQ(guardados[0].Secciones.size(), 3u);
    EXPECT_EQ(guardados[0].Secciones[2].Nombre, "Matematicas");
    EXPECT_EQ(guardados[0].Secciones[2].Puntaje, 18);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// In a results folder made for its owner, what an exam leaves there (the
// result file, the store) is its owner's alone.
TEST_F(ConAlmacen, LoQueDejaElExamenEsSoloDeSuDueno)
{
    // An owner-only folder. With umask 022 an ordinary create would give 0644, so 0600 shows the
    // files follow the folder rather than the umask.
    ASSERT_EQ(::chmod(sesion.CarpetaResultados.c_str(), 0700), 0);
    const mode_t anterior = ::umask(022);
    Muestra();
    ::umask(anterior);
    for (const std::string& archivo : {Rra(), sesion.CarpetaResultados + "intentos.db"}) {
        struct stat st {};
        ASSERT_EQ(::stat(archivo.c_str(), &st), 0) << archivo;
        // Masking with 0777 drops the file-type bits of st_mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << archivo;
    }
}

TEST_F(ConAlmacen, UnArchivoDeResultadoQueNoSePuedeEscribirNoImpideGuardarElIntento)
{
    // A directory where the result file should go makes that file unwritable, while the store
    // beside it still opens.
    std::filesystem::create_directory(Rra());
    Muestra();
    EXPECT_EQ(Guardados().size(), 1u);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ConAlmacen, UnaCalificacionFallidaNoGuardaIntento)
{
    std::filesystem::remove(carpeta / "veldrix3.exf");
    Muestra();
    // The store file is not even created when scoring fails.
    EXPECT_FALSE(Existe(sesion.CarpetaResultados + "intentos.db"));
}

TEST_F(ConAlmacen, UnAlmacenQueFallaSeAvisaUnaVezConLosResultadosALaVista)
{
    sesion.Ajustes.AVISA_FALLA = true;
    // The store's path in the real folder, taken before the folder changes, so the test can check
    // nothing is created there.
    const std::string archivo = sesion.CarpetaResultados + "intentos.db";
    sesion.CarpetaResultados = carpeta / "no-existe/";
    // Configured again, because SetUp configured it with the folder that exists.
    almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
    MuestraYMira(true);
    EXPECT_TRUE(visibleAlAvisar);
    EXPECT_NE(informeAlAvisar.find("560.00"), std::string::npos);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Simple);
    EXPECT_EQ(plataforma.mensajes[0].Utf8(), "No se pudo guardar este intento en el almacén de resultados: cannot open " +
                                                 carpeta / "no-existe/intentos.db" +
                                                 ": Error opening database: unable to open database file");
    // The message does not end the program; the single ending comes from Muestra's close.
    EXPECT_EQ(fin->count(), 1);
    EXPECT_FALSE(Existe(archivo));
}

TEST_F(ConAlmacen, SinAvisaFallaUnAlmacenQueFallaNoSeDice)
{
    sesion.CarpetaResultados = carpeta / "no-existe/";
    almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
    MuestraYMira(false);
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_NE(informeAlAvisar.find("560.00"), std::string::npos);
}

// With REVISION the window steps aside for the review, by its button or R,
// and comes back modal when the review ends; without it R closes as any key.
struct CasoRevisar {
    const char* nombre;
    std::function<void(TFResult&)> pide;
};

class Revisar : public Ventana, public ::testing::WithParamInterface<CasoRevisar> {};

TEST_P(Revisar, SeApartaPideLaRevisionYVuelve)
{
    sesion.Ajustes.REVISION = true;
    QSignalSpy revisar(ventana.get(), &TFResult::Revisar);
    bool boton = false, oculta = false, volvio = false;
    int aciertos = -1;
    // Keeps the right-answer count from the signal's argument, to compare with the window's own
    // scores.
    QObject::connect(ventana.get(), &TFResult::Revisar,
                     [&](const TCalificacion& c) { aciertos = c.TotalAciertos(); });
    Muestra([&](TFResult& v) {
        boton = Hijo<TLMDSpeedButton>("RevisarBtn").isVisible();
        GetParam().pide(v);
        // Requested with the window hidden and the program not ended, so the window has stepped
        // aside.
        oculta = !v.isVisible() && fin->count() == 0;
        // Ends the review by hand. The window must come back modal, and Muestra then closes it.
        v.VuelveDeRevision();
        volvio = v.isVisible() && v.isModal();
    });
    EXPECT_TRUE(boton);
    EXPECT_TRUE(oculta);
    EXPECT_EQ(revisar.count(), 1);
    EXPECT_EQ(aciertos, ventana->Resultados().Calificacion().TotalAciertos());
    EXPECT_TRUE(volvio);
    EXPECT_EQ(fin->count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Revisar,
    ::testing::Values(CasoRevisar{"Boton", [](TFResult& v) {
                          // Uses findChild directly, because these lambdas live outside the
                          // fixture and cannot call Hijo.
                          QTest::mouseClick(v.findChild<TLMDSpeedButton*>(QStringLiteral("RevisarBtn")),
                                            Qt::LeftButton);
                      }},
                      CasoRevisar{"TeclaR", [](TFResult& v) { QTest::keyClick(&v, Qt::Key_R); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ventana, SinRevisionNoHayBotonYLaRCierraComoCualquierTecla)
{
    QSignalSpy revisar(ventana.get(), &TFResult::Revisar);
    bool boton = true;
    Muestra([&](TFResult& v) {
        boton = Hijo<TLMDSpeedButton>("RevisarBtn").isVisible();
        QTest::keyClick(&v, Qt::Key_R);
    });
    EXPECT_FALSE(boton);
    EXPECT_EQ(revisar.count(), 0);
    EXPECT_EQ(fin->count(), 1);
    // Without Revisar the legend keeps its full width of 381.
    EXPECT_EQ(Hijo<ThtmlLite>("VisorLeyenda").width(), 381);
}

// With HISTORIA the window offers the applicant's attempts at this exam, the
// one just kept last, once the store has been read; a store that is off,
// empty or unreadable offers nothing and says nothing.
class ConHistoria : public ConAlmacen {
protected:
    void SetUp() override
    {
        ConAlmacen::SetUp();
        // Set after the base SetUp, before Muestra runs.
        sesion.Ajustes.HISTORIA = true;
        // The first argument of HistoriaLeida is the number of attempts read: 3 and 0 in the tests
        // below.
        leida = std::make_unique<QSignalSpy>(ventana.get(), &TFResult::HistoriaLeida);
    }

    // An earlier attempt of applicant 4711 at exam 1.
    void IntentoAnterior(const std::string& inicio, int puntuacionFinal)
    {
        TIntento i;
        i.Id = NuevoIdIntento();
        // The installation name comes from the results folder, so these attempts match the one the
        // window keeps.
        i.Instalacion = NombreInstalacion(sesion.CarpetaResultados);
        i.Ficha = "4711";
        i.Nombre = "ANA PÉREZ";
        i.Examen = 1;
        i.Inicio = inicio;
        i.Fin = inicio;
        i.PuntuacionFinal = puntuacionFinal;
        // Registra returns an error text, and any non-empty one fails the test.
        ASSERT_EQ(almacen.Registra(i), "");
    }

    // Waits, inside the window's loop, until the history has been read.
    bool EsperaHistoria() { return leida->count() > 0 || leida->wait(5000); }

    std::unique_ptr<QSignalSpy> leida;
};

TEST_F(ConHistoria, TresIntentosDanTresRenglonesYUnaGraficaDeTresPuntos)
{
    sesion.Ajustes.REVISION = true;
    // Two earlier attempts plus the one the window keeps make three.
    IntentoAnterior("2026-12-10T11:00:00Z", 512);
    IntentoAnterior("2026-12-12T11:00:00Z", 547);
    bool leyo = false, antes = true, informeOculto = false, volvio = false;
    QRect boton, leyenda;
    std::vector<std::vector<QString>> renglones;
    std::vector<int> puntuaciones;
    std::size_t puntos = 0;
    int filaActual = -1;
    QString enfocado, descripcion, nombreBoton;
    QAccessible::Role rol = QAccessible::NoRole;
    Muestra([&](TFResult& v) {
        leyo = EsperaHistoria();
        auto& historia = Hijo<QPushButton>("HistoriaBtn");
        antes = Hijo("PanelHistoria").isVisible();
        boton = historia.geometry();
        leyenda = Hijo("VisorLeyenda").geometry();
        QTest::mouseClick(&historia, Qt::LeftButton);
        // The button swaps the report for the panel.
        informeOculto = Hijo("PanelHistoria").isVisible() && !Hijo("VisorResult").isVisible();
        nombreBoton = historia.accessibleName();
        auto& tabla = Hijo<QTableWidget>("TablaHistoria");
        for (int f = 0; f < tabla.rowCount(); ++f) {
            renglones.emplace_back();
            for (int c = 0; c < tabla.columnCount(); ++c)
                renglones.back().push_back(tabla.item(f, c) ? tabla.item(f, c)->text() : QString());
        }
        filaActual = tabla.currentRow();
        auto& grafica = Hijo<TGraficaHistoria>("GraficaHistoria");
        puntuaciones = grafica.Puntuaciones();
        puntos = grafica.Puntos().size();
        enfocado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        const auto arbol = ArbolAccesible(&v);
        if (const NodoAccesible* n = NodoDe(arbol, QStringLiteral("GraficaHistoria"))) {
            rol = n->rol;
            descripcion = n->descripcion;
        }
        // H brings the report back, and the window stays.
        QTest::keyClick(&v, Qt::Key_H);
        volvio = Hijo("VisorResult").isVisible() && !Hijo("PanelHistoria").isVisible() && fin->count() == 0;
    });
    EXPECT_TRUE(leyo);
    EXPECT_EQ(leida->takeFirst().at(0).toInt(), 3);
    EXPECT_FALSE(antes);
    // Beside "Revisar", over the legend's freed room, nothing covered.
    EXPECT_EQ(boton, QRect(247, 415, 36, 36));
    EXPECT_EQ(leyenda, QRect(19, 402, 223, 39));
    EXPECT_TRUE(informeOculto);
    EXPECT_EQ(nombreBoton, QStringLiteral("Informe"));
    const auto guardados = Guardados();
    ASSERT_EQ(guardados.size(), 3u);
    // The attempt just kept comes last in the history. Its score is read back from the store
    // rather than assumed.
    const int ahora = guardados[2].PuntuacionFinal;
    ASSERT_EQ(renglones.size(), 3u);
    EXPECT_EQ(renglones[0][0], QStringLiteral("1"));
    EXPECT_TRUE(renglones[0][1].startsWith(QStringLiteral("10/12/2026"))) << renglones[0][1].toStdString();
    EXPECT_EQ(renglones[0][2], QStringLiteral("512"));
    EXPECT_EQ(renglones[1][2], QStringLiteral("547"));
    EXPECT_EQ(renglones[2][0], QStringLiteral("3"));
    EXPECT_EQ(renglones[2][1], FechaHistoria(guardados[2].Inicio));
    EXPECT_EQ(renglones[2][2], QString::number(ahora));
    EXPECT_EQ(puntuaciones, (std::vector<int>{512, 547, ahora}));
    EXPECT_EQ(puntos, 3u);
    // The last row, the current attempt, is selected, and the table holds the focus.
    EXPECT_EQ(filaActual, 2);
    EXPECT_EQ(enfocado, QStringLiteral("TablaHistoria"));
    EXPECT_EQ(rol, QAccessible::Chart);
    EXPECT_EQ(descripcion, QStringLiteral("Intento 1: 512; intento 2: 547; intento 3: %1").arg(ahora));
    EXPECT_TRUE(volvio);
    EXPECT_EQ(fin->count(), 1);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ConHistoria, SinElAjusteLaVentanaQuedaComoAntesYLaHCierra)
{
    sesion.Ajustes.HISTORIA = false;
    IntentoAnterior("2026-12-10T11:00:00Z", 512);
    bool boton = true, panel = true;
    QRect leyenda;
    Muestra([&](TFResult& v) {
        boton = Hijo("HistoriaBtn").isVisible();
        panel = Hijo("PanelHistoria").isVisible();
        leyenda = Hijo("VisorLeyenda").geometry();
        QTest::keyClick(&v, Qt::Key_H);
    });
    EXPECT_FALSE(boton);
    EXPECT_FALSE(panel);
    EXPECT_EQ(leyenda, QRect(19, 402, 381, 39));
    EXPECT_EQ(leida->count(), 0);
    EXPECT_EQ(fin->count(), 1);
    // With HISTORIA off the store still keeps the attempt, so there are two.
    EXPECT_EQ(Guardados().size(), 2u);
}

// Stores that give no history: the window offers nothing and says nothing.
struct CasoSinHistoria {
    const char* nombre;
    std::function<void(TSesion&, const CarpetaTemporal& carpeta)> prepara;
};

class SinHistoria : public ConHistoria, public ::testing::WithParamInterface<CasoSinHistoria> {};

TEST_P(SinHistoria, NoHayBotonNiPanelNiMensaje)
{
    // Each case changes the session after SetUp configured the store, so the store is configured
    // again.
    GetParam().prepara(sesion, carpeta);
    almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
    bool leyo = false, boton = true, panel = true, seguia = false;
    Muestra([&](TFResult& v) {
        leyo = EsperaHistoria();
        // Lets the window react to the read before its controls are checked.
        QCoreApplication::processEvents();
        boton = Hijo("HistoriaBtn").isVisible();
        panel = Hijo("PanelHistoria").isVisible();
        // H is then any key: it ends the program.
        seguia = v.isVisible();
        QTest::keyClick(&v, Qt::Key_H);
    });
    EXPECT_TRUE(leyo);
    // The read still happens and reports zero attempts.
    EXPECT_EQ(leida->takeFirst().at(0).toInt(), 0);
    EXPECT_FALSE(boton);
    EXPECT_FALSE(panel);
    EXPECT_TRUE(seguia);
    EXPECT_EQ(fin->count(), 1);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, SinHistoria,
    ::testing::Values(CasoSinHistoria{"AlmacenApagado", [](TSesion& s, const CarpetaTemporal&) {
                                          s.Ajustes.TIPO = "NINGUNO";
                                      }},
                      CasoSinHistoria{"CarpetaQueNoExiste",
                                      [](TSesion& s, const CarpetaTemporal& c) {
                                          s.CarpetaResultados = c / "no-existe/";
                                      }},
                      CasoSinHistoria{"ArchivoQueNoEsUnaBase",
                                      [](TSesion& s, const CarpetaTemporal&) {
                                          // The temporary stream writes and closes at the end of
                                          // the statement, leaving a text file where the store
                                          // expects its database.
                                          std::ofstream(s.CarpetaResultados + "intentos.db") << "no es una base";
                                      }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Under the applicant's colour scheme every text of the window, the report,
// the legend, the buttons and the history's table and chart, measured on its
// pixels, has a contrast of at least 7:1.
struct CasoEsquemaResultados {
    const char* nombre;
    TContraste contraste;
    QColor fondo;
};

class EsquemaResultados : public ConHistoria, public ::testing::WithParamInterface<CasoEsquemaResultados> {};

TEST_P(EsquemaResultados, CadaTextoTieneContrasteDe7)
{
    const CasoEsquemaResultados& c = GetParam();
    sesion.Adaptaciones.Contraste = c.contraste;
    sesion.Ajustes.REVISION = true;
    IntentoAnterior("2026-12-10T11:00:00Z", 512);
    std::vector<std::pair<std::string, contraste::Par>> medidos;
    QColor fondoInforme, fondoHistoria;
    auto mide = [&](const QImage& foto, TFResult& v, const char* nombre) {
        QWidget& w = Hijo(nombre);
        // mapTo gives the control's top left corner in window coordinates, so its rectangle can be
        // cut from the grabbed image.
        medidos.emplace_back(nombre, contraste::Mide(foto, QRect(w.mapTo(&v, QPoint(0, 0)), w.size())));
    };
    Muestra([&](TFResult& v) {
        ASSERT_TRUE(EsperaHistoria());
        // grab renders the window as it stands now. The image is saved, and its background is
        // measured.
        const QImage informe = v.grab().toImage();
        contraste::Guarda(informe, std::string("resultados_") + c.nombre);
        fondoInforme = contraste::Mide(informe).fondo;
        for (const char* nombre : {"VisorResult", "VisorLeyenda", "SalirExamenBtn", "RevisarBtn", "HistoriaBtn"})
            mide(informe, v, nombre);
        QTest::mouseClick(&Hijo("HistoriaBtn"), Qt::LeftButton);
        const QImage historia = v.grab().toImage();
        contraste::Guarda(historia, std::string("historia_") + c.nombre);
        fondoHistoria = contraste::Mide(historia).fondo;
        for (const char* nombre : {"TablaHistoria", "GraficaHistoria", "HistoriaBtn"})
            mide(historia, v, nombre);
    });
    EXPECT_EQ(fondoInforme, c.fondo);
    EXPECT_EQ(fondoHistoria, c.fondo);
    // Five controls on the report view and three on the history view.
    ASSERT_EQ(medidos.size(), 8u);
    for (const auto& [nombre, par] : medidos) {
        EXPECT_TRUE(par.texto) << nombre;
        EXPECT_GE(par.razon, 7.0) << nombre << ": " << par.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Esquemas, EsquemaResultados,
    ::testing::Values(CasoEsquemaResultados{"AmarilloAzul", TContraste::AmarilloAzul, QColor(0x000080)},
                      CasoEsquemaResultados{"NegroRosa", TContraste::NegroRosa, QColor(0xFFD0D0)},
                      CasoEsquemaResultados{"Gris", TContraste::Gris, QColor(0xD8D8D8)},
                      CasoEsquemaResultados{"Inverso", TContraste::Inverso, QColor(Qt::black)}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Tab reaches every button the window shows, in order, from the report and
// back to it; Space on "Revisar" or the history's button is their click, not
// the end of the program.
TEST_F(ConHistoria, TabLlegaACadaBotonEnOrdenYEspacioLoPulsa)
{
    sesion.Ajustes.REVISION = true;
    IntentoAnterior("2026-12-10T11:00:00Z", 512);
    std::vector<std::string> foco;
    bool historia = false, siguio = false;
    Muestra([&](TFResult& v) {
        ASSERT_TRUE(EsperaHistoria());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        foco.push_back(QApplication::focusWidget()->objectName().toStdString());
        // Four Tabs from the report go to Revisar, the history button, Cerrar, and back to the
        // report.
        for (int k = 0; k < 4; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            foco.push_back(QApplication::focusWidget()->objectName().toStdString());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Two Backtabs from the report go to Cerrar, then to the history button, which Space then
        // presses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        foco.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        historia = Hijo("PanelHistoria").isVisible();
        siguio = v.isVisible() && fin->count() == 0;
    });
    EXPECT_EQ(foco, (std::vector<std::string>{"VisorResult", "RevisarBtn", "HistoriaBtn", "SalirExamenBtn",
                                              "VisorResult", "HistoriaBtn"}));
    EXPECT_TRUE(historia);
    EXPECT_TRUE(siguio);
}

TEST_F(Ventana, RevisarConElFocoYEspacioPideLaRevision)
{
    sesion.Ajustes.REVISION = true;
    QSignalSpy revisar(ventana.get(), &TFResult::Revisar);
    Muestra([&](TFResult& v) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        // One Tab from the report reaches Revisar first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &Hijo("RevisarBtn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Brings the window back so Muestra can close it.
        v.VuelveDeRevision();
    });
    EXPECT_EQ(revisar.count(), 1);
}

}
