// The exit confirmation over a running exam: its layout, how it is opened,
// every way it is answered, what is saved, and that the exam goes on while
// it is open. The dialog runs its own modal loop; each test answers it from
// a single shot once it is on the screen, so nothing ever blocks.
#include "exam/USalir.h"

#include "ExamenDePrueba.h"

#include "controls/CargaJpeg.h"
#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Salir : public ExamenDePrueba {
protected:
    // The dialog is built over *examen, so it is created only after Empieza has started the exam.
    // PonDialogoSalida then hands the exam window this same dialog, which is what SalirDeLaGuia,
    // Escape and the time limit open.
    void SetUp() override
    {
        ExamenDePrueba::SetUp();
        // The minutes that a confirmed exit is expected to write, read back as "33" by
        // MinutosEn(Principal()).
        sesion.Minutos = 33;
        Empieza();
        dialogo = std::make_unique<TFSalir>(*examen);
        examen->PonDialogoSalida(*dialogo);
    }
    void TearDown() override
    {
        // The dialog is released first, before anything the base TearDown releases, because it was
        // made over the exam window.
        dialogo.reset();
        ExamenDePrueba::TearDown();
    }

    // Runs `accion` on the dialog as soon as it is shown; the action must
    // answer it. A dialog left open is a failure, and is closed so that the
    // test never blocks in its modal loop.
    void AlAbrirse(std::function<void(TFSalir&)> accion)
    {
        // Cleared on each call so that a test asserting abierto learns whether this call's action
        // actually ran, and not an earlier one's.
        abierto = false;
        // The QPointer becomes null if the dialog is destroyed, so a retry still queued after
        // TearDown returns instead of touching a deleted widget.
        QPointer<TFSalir> d(dialogo.get());
        // The function is kept behind a shared_ptr so the lambda can reschedule itself. Setting
        // *intenta to nullptr at the end drops that self-reference once the work is done.
        auto intenta = std::make_shared<std::function<void()>>();
        *intenta = [this, d, accion, intenta] {
            if (!d)
                return;
            if (!d->isVisible()) {
                // The dialog is not on screen yet, so this tries again on the next pass of the
                // event loop. Once exec starts, its modal loop is the one processing these zero
                // timers.
                QTimer::singleShot(0, *intenta);
                return;
            }
            // Set before the action so that an action that fails partway still counts as the
            // dialog having opened.
            abierto = true;
            accion(*d);
            // d is checked again because the action may have destroyed the dialog.
            if (d && d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                // Closing the dialog lets its modal loop return, so the test reaches its failure
                // report instead of hanging.
                d->Descarta();
            }
            *intenta = nullptr;
        };
        // This is queued before the caller opens the dialog; the zero timer only fires once
        // control reaches an event loop, normally the dialog's own.
        QTimer::singleShot(0, *intenta);
    }

    // The applicant asks to leave with the exam window's button.
    void SalirDeLaGuia() { QTest::mouseClick(&C<TLMDSpeedButton>("SalirExamenBtn"), Qt::LeftButton); }

    // Controls are looked up inside the dialog because the exam window has children with the same
    // names.
    static TBtnCool& Boton(TFSalir& d, const char* nombre) { return Hijo<TBtnCool>(d, nombre); }
    static void Tecla(TFSalir& d, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&d, k, m); }

    std::unique_ptr<TFSalir> dialogo;
    // Set only when AlAbrirse found the dialog visible and ran its action.
    bool abierto = false;
};

TEST_F(Salir, EscapeAbreElDialogoYEscapeEnElSigueElExamenSinGrabar)
{
    bool seguiaAbierto = false;
    AlAbrirse([&](TFSalir& d) {
        // The answer is given on the key's release, not its press.
        QTest::keyPress(&d, Qt::Key_Escape);
        // Read between press and release: the dialog must still be visible here, proving the press
        // alone does not answer it.
        seguiaAbierto = d.isVisible();
        QTest::keyRelease(&d, Qt::Key_Escape);
    });
    // The key to the exam window opens the dialog. The call returns only after the modal loop has
    // ended, so the checks below see the outcome.
    QTest::keyClick(examen.get(), Qt::Key_Escape);
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_FALSE(dialogo->isVisible());
    // Tag 0 is the "stay" answer; the Respuesta table expects 1 for every way of leaving.
    EXPECT_EQ(dialogo->Tag(), 0);
    EXPECT_TRUE(Reloj().isActive());
    TerminaGrabaciones();
    // Once pending saves are finished, no main results file exists, because the applicant stayed.
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// One way of answering the dialog, and whether that answer ends the exam.
struct CasoRespuesta {
    const char* nombre;
    std::function<void(TFSalir&)> responde;
    bool sale;
};

class Respuesta : public Salir, public ::testing::WithParamInterface<CasoRespuesta> {};

TEST_P(Respuesta, SaleComoSiOSigueComoNo)
{
    const CasoRespuesta& c = GetParam();
    AlAbrirse(c.responde);
    SalirDeLaGuia();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(dialogo->isVisible());
    // With sale, the dialog's Tag is 1, the clock is stopped and the main file records 33 minutes.
    // Otherwise Tag is 0, the clock keeps running and nothing is written.
    EXPECT_EQ(dialogo->Tag(), c.sale ? 1 : 0);
    EXPECT_EQ(Reloj().isActive(), !c.sale);
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), c.sale ? std::optional<std::string>("33") : std::nullopt);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

void Clic(TBtnCool& b) { QTest::mouseClick(&b, Qt::LeftButton); }

// A key as the applicant presses it: to whatever has the focus.
void AlFoco(Qt::Key k, Qt::KeyboardModifiers m = {})
{
    (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; });
    // The focus may only land once the dialog is activated, hence the wait first; its result is
    // ignored because the null check reports the failure.
    QWidget* w = QApplication::focusWidget();
    if (!w) {
        ADD_FAILURE() << "nothing has the focus";
        return;
    }
    QTest::keyClick(w, k, m);
}

// S in either case, Enter, keypad Enter and a click on Si leave; N, Escape, a close and a click on
// No stay. Tab moves the focus from Si to No, so Space or Enter then act on the focused button.
// The S and N letters answer whatever has the focus, as TabEnNoYLaTeclaS shows.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Respuesta,
    ::testing::Values(
        CasoRespuesta{"ClicEnSi", [](TFSalir& d) { Clic(Hijo<TBtnCool>(d, "BtnTexto")); }, true},
        CasoRespuesta{"Enter", [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
        CasoRespuesta{"EnterDelTecladoNumerico",
                      [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); }, true},
        CasoRespuesta{"SMayuscula", [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_S, Qt::ShiftModifier); }, true},
        CasoRespuesta{"SMinuscula", [](TFSalir& d) { QTest::keyClick(&d, 's'); }, true},
        CasoRespuesta{"ClicEnNo", [](TFSalir& d) { Clic(Hijo<TBtnCool>(d, "BtnImg")); }, false},
        CasoRespuesta{"Escape", [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
        CasoRespuesta{"NMayuscula", [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_N, Qt::ShiftModifier); }, false},
        CasoRespuesta{"NMinuscula", [](TFSalir& d) { QTest::keyClick(&d, 'n'); }, false},
        CasoRespuesta{"CierreDelSistema", [](TFSalir& d) { d.close(); }, false},
        CasoRespuesta{"EspacioDondeEmpiezaElFoco", [](TFSalir&) { AlFoco(Qt::Key_Space); }, true},
        CasoRespuesta{"EnterDondeEmpiezaElFoco", [](TFSalir&) { AlFoco(Qt::Key_Return); }, true},
        CasoRespuesta{"TabYEnterEnNo", [](TFSalir&) { AlFoco(Qt::Key_Tab); AlFoco(Qt::Key_Return); }, false},
        CasoRespuesta{"TabYEspacioEnNo", [](TFSalir&) { AlFoco(Qt::Key_Tab); AlFoco(Qt::Key_Space); }, false},
        CasoRespuesta{"ShiftTabVuelveASi",
                      [](TFSalir&) {
                          // Tab reaches No, Shift+Backtab returns to Si, and Space presses Si, so
                          // the exam ends.
                          AlFoco(Qt::Key_Tab);
                          AlFoco(Qt::Key_Backtab, Qt::ShiftModifier);
                          AlFoco(Qt::Key_Space);
                      },
                      true},
        CasoRespuesta{"TabEnNoYLaTeclaN", [](TFSalir&) { AlFoco(Qt::Key_Tab); AlFoco(Qt::Key_N); }, false},
        CasoRespuesta{"TabEnNoYLaTeclaS", [](TFSalir&) { AlFoco(Qt::Key_Tab); AlFoco(Qt::Key_S); }, true}),
    [](const ::testing::TestParamInfo<CasoRespuesta>& i) { return std::string(i.param.nombre); });

// With flags or the time left on, the dialog says what is unanswered (and,
// with flags, what is flagged) above its question, grows to hold it, and
// Enter means "No".
struct CasoResumen {
    const char* nombre;
    // Switches between the two settings that bring up the summary line: MARCAS when true,
    // MUESTRA_RESTANTE when false.
    bool marcas;
    std::function<void(TFSalir&)> responde;
    bool sale;
    // The expected text of lblResumen, compared as UTF-8 because of the middle dot.
    const char* resumen;
};

class Resumen : public Salir, public ::testing::WithParamInterface<CasoResumen> {};

TEST_P(Resumen, DiceLoQueFaltaYSoloSaleDeLiberadamente)
{
    const CasoResumen& c = GetParam();
    // Exactly one of the two settings is on in each case.
    sesion.Ajustes.MARCAS = c.marcas;
    sesion.Ajustes.MUESTRA_RESTANTE = !c.marcas;
    // Two keys go to the exam before asking to leave; every case expects them to leave 2 questions
    // unanswered and, with flags, 1 flagged.
    QTest::keyClick(examen.get(), 'a');
    QTest::keyClick(examen.get(), 'm');
    QString texto;
    QSize tamano;
    AlAbrirse([&](TFSalir& d) {
        const auto& linea = Hijo<QLabel>(d, "lblResumen");
        // A hidden label is recorded as an empty string, so comparing against resumen also checks
        // that the line is shown.
        texto = linea.isVisible() ? linea.text() : QString();
        tamano = d.size();
        c.responde(d);
    });
    SalirDeLaGuia();
    ASSERT_TRUE(abierto);
    EXPECT_EQ(texto, QString::fromUtf8(c.resumen));
    // 116 is the plain 92-pixel height plus the 24-pixel band of the summary, the same band
    // checked from y 22 to 45 in LaFranjaDelResumenLlevaLosBordesDeLaPiel.
    EXPECT_EQ(tamano, QSize(279, 116));
    EXPECT_EQ(dialogo->Tag(), c.sale ? 1 : 0);
    EXPECT_EQ(Reloj().isActive(), !c.sale);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Resumen,
    ::testing::Values(
        CasoResumen{"EnterEsNo", true, [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Return); }, false,
                    "Sin responder: 2 · Marcadas: 1"},
        CasoResumen{"EnterDelTecladoNumericoEsNo", true,
                    [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); }, false,
                    "Sin responder: 2 · Marcadas: 1"},
        // As a keyboard sends it: to the button that has the focus.
        CasoResumen{"EnterEnElBotonConElFocoEsNo", true,
                    [](TFSalir& d) {
                        // A failed ASSERT only returns from this lambda, so AlAbrirse then finds
                        // the dialog still open, reports it and closes it.
                        ASSERT_NE(d.focusWidget(), nullptr);
                        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
                    },
                    false,
                    "Sin responder: 2 · Marcadas: 1"},
        CasoResumen{"SSale", true, [](TFSalir& d) { QTest::keyClick(&d, 's'); }, true,
                    "Sin responder: 2 · Marcadas: 1"},
        CasoResumen{"ClicEnSiSale", true, [](TFSalir& d) { Clic(Hijo<TBtnCool>(d, "BtnTexto")); }, true,
                    "Sin responder: 2 · Marcadas: 1"},
        CasoResumen{"SoloConElRelojRestante", false, [](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Return); },
                    false, "Sin responder: 2"}),
    [](const ::testing::TestParamInfo<CasoResumen>& i) { return std::string(i.param.nombre); });

// The first opening, with MARCAS on, grows the dialog. The second, with MARCAS off, must shrink it
// back to 92 pixels, and Enter must mean "Si" again.
TEST_F(Salir, SinLosAjustesElDialogoVuelveASuTamanoYEnterSale)
{
    sesion.Ajustes.MARCAS = true;
    AlAbrirse([&](TFSalir& d) { Clic(Boton(d, "BtnImg")); });
    SalirDeLaGuia();
    // The setting changes between the two openings, so the dialog has to take the settings afresh
    // each time it is shown.
    sesion.Ajustes.MARCAS = false;
    bool sinLinea = false;
    QSize tamano;
    AlAbrirse([&](TFSalir& d) {
        sinLinea = !Hijo<QLabel>(d, "lblResumen").isVisible();
        tamano = d.size();
        Tecla(d, Qt::Key_Return);
    });
    SalirDeLaGuia();
    EXPECT_TRUE(sinLinea);
    EXPECT_EQ(tamano, QSize(279, 92));
    EXPECT_EQ(dialogo->Tag(), 1);
}

TEST_F(Salir, ElFocoEmpiezaEnSiYTabLoLlevaANoYDeVuelta)
{
    std::vector<std::string> foco;
    auto anota = [&] {
        (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; });
        QWidget* w = QApplication::focusWidget();
        foco.push_back(w ? w->objectName().toStdString() : "(nada)");
    };
    AlAbrirse([&](TFSalir& d) {
        anota();
        AlFoco(Qt::Key_Tab);
        anota();
        AlFoco(Qt::Key_Tab);
        anota();
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    // Only two buttons take the focus, so a second Tab wraps from No back to Si.
    EXPECT_EQ(foco, (std::vector<std::string>{"BtnTexto", "BtnImg", "BtnTexto"}));
    // Asked again, it starts on "Si" again.
    foco.clear();
    AlAbrirse([&](TFSalir& d) {
        anota();
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    EXPECT_EQ(foco, std::vector<std::string>{"BtnTexto"});
}

TEST_F(Salir, LasDemasTeclasNoHacenNadaYLuegoUnClicEnNoDeclina)
{
    std::vector<std::string> fallas;
    AlAbrirse([&](TFSalir& d) {
        const std::vector<std::pair<const char*, Qt::Key>> teclas{
            {"Shift", Qt::Key_Shift}, {"Izquierda", Qt::Key_Left}, {"Derecha", Qt::Key_Right},
            {"Arriba", Qt::Key_Up},   {"Abajo", Qt::Key_Down},     {"F4", Qt::Key_F4},
            {"F1", Qt::Key_F1},       {"Espacio", Qt::Key_Space},  {"X", Qt::Key_X}};
        // Each key is tried on its own; a key that closes the dialog or sets its Tag is recorded
        // by name.
        for (const auto& [nombre, k] : teclas) {
            Tecla(d, k);
            if (!d.isVisible() || d.Tag() != 0)
                fallas.push_back(nombre);
        }
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    ASSERT_TRUE(abierto);
    // The streamed message is evaluated only when the check fails, so front() is reached only with
    // a non-empty vector.
    EXPECT_TRUE(fallas.empty()) << fallas.front();
    EXPECT_TRUE(Reloj().isActive());
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
}

TEST_F(Salir, ElRelojSigueCorriendoMientrasElDialogoEstaAbierto)
{
    auto& lreloj = C<QLabel>("Lreloj");
    const QString antes = lreloj.text();
    bool avanzo = false;
    // A 1 ms interval makes the clock label change within qWaitFor's default wait. The interval is
    // set back to Nunca afterwards so the clock stops advancing for the rest of the test.
    Reloj().setInterval(1);
    AlAbrirse([&](TFSalir& d) {
        avanzo = QTest::qWaitFor([&] { return lreloj.text() != antes; });
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    Reloj().setInterval(Nunca);
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(avanzo);
    EXPECT_TRUE(Reloj().isActive());
}

TEST_F(Salir, ElLimiteAlcanzadoConElDialogoAbiertoLoCierraYTerminaUnaSolaVez)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    int resultados = 0;
    QObject::connect(examen.get(), &TFExamen::MuestraResultados, [&](const TPermuta&) { ++resultados; });
    sesion.Minutos = 180;
    // The clock tick is called by hand while the dialog is open and 180 minutes have passed.
    AlAbrirse([&](TFSalir&) { examen->RelojTimer(); });
    SalirDeLaGuia();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(dialogo->isVisible());
    // Reaching the limit closes the dialog without a "Si" answer, so Tag stays 0. Results are
    // still asked for exactly once, and the minutes are saved.
    EXPECT_EQ(dialogo->Tag(), 0);
    EXPECT_EQ(resultados, 1);
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"Fin de examen. Tiempo transcurido :180 minutos"});
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), "180");
}

TEST_F(Salir, ConNoGrabaNadaUnaSalidaConfirmadaNoEscribeNada)
{
    // With NOGRABANADA on, a confirmed exit writes neither the main file nor the backup, even
    // though RESPALDO is also on.
    sesion.Ajustes.NOGRABANADA = true;
    sesion.Ajustes.RESPALDO = true;
    PonRegistro("1");
    AlAbrirse([](TFSalir& d) { QTest::keyClick(&d, Qt::Key_Return); });
    SalirDeLaGuia();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(Reloj().isActive());
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_FALSE(Existe(Respaldo()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Salir, ConMuestraUnaSalidaConfirmadaPideLosResultadosTrasGrabar)
{
    sesion.Ajustes.MUESTRA = true;
    int resultados = 0;
    bool grabada = false;
    // The handler waits for the main file to hold "33", checking that the save is in place by the
    // time results are asked for.
    QObject::connect(examen.get(), &TFExamen::MuestraResultados, [&](const TPermuta&) {
        ++resultados;
        grabada = QTest::qWaitFor([&] { return MinutosEn(Principal()) == "33"; });
    });
    AlAbrirse([](TFSalir& d) { Clic(Hijo<TBtnCool>(d, "BtnTexto")); });
    SalirDeLaGuia();
    EXPECT_EQ(resultados, 1);
    EXPECT_TRUE(grabada);
}

TEST_F(Salir, UnaSalidaQueNoPuedeGrabarLoDiceYElExamenTerminaIgual)
{
    // The results folder does not exist, so the save fails. The clock still stops, and the message
    // names the path that could not be written.
    sesion.CarpetaResultados = tmp / "NoHay/";
    AlAbrirse([](TFSalir& d) { Clic(Hijo<TBtnCool>(d, "BtnTexto")); });
    SalirDeLaGuia();
    EXPECT_FALSE(Reloj().isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plataforma.mensajes.empty(); }));
    EXPECT_EQ(plataforma.Textos(),
              std::vector<std::string>{"No se pueden grabar los resultados en : " + Principal()});
}

TEST_F(Salir, SinPreguntarNadaLaVentanaDelExamenNoSeCierraNiAbreElDialogo)
{
    // With no question asked, closing the window is refused, and F1 does not open the dialog.
    EXPECT_FALSE(examen->close());
    EXPECT_TRUE(examen->isVisible());
    EXPECT_TRUE(Reloj().isActive());
    QTest::keyClick(examen.get(), Qt::Key_F1);
    EXPECT_FALSE(dialogo->isVisible());
}

// The layout.

using Control = FilaDiseno;

class DisenoSalir : public Salir, public ::testing::WithParamInterface<Control> {};

// Each row gives a name, x, y, width, height and whether the control is shown, then the font
// family, pixel size and boldness for the buttons.
const Control ControlesSalir[] = {
    {"co", 0, 0, 279, 92, true},
    {"BtnTexto", 99, 48, 42, 42, true, "Arial", 13, true},
    {"BtnImg", 149, 48, 42, 42, true, "Arial", 13, true},
    {"visor", 196, 48, 33, 25, false},
};

TEST_P(DisenoSalir, ElControlEstaDondeLoPoneElDiseno)
{
    // The exit window's controls share names with the exam window's: look
    // them up in the dialog itself.
    const Control& c = GetParam();
    // FindDirectChildrenOnly keeps the lookup to the dialog's own top-level controls.
    auto* w = dialogo->findChild<QWidget*>(QString::fromLatin1(c.nombre), Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    // isHidden reflects an explicit hide, so it gives the design's visibility even while the
    // dialog itself is not on screen.
    EXPECT_EQ(!w->isHidden(), c.visible);
    // The font is checked only on rows that give a pixel size above zero.
    if (c.pixeles > 0) {
        EXPECT_EQ(w->font().family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(w->font().pixelSize(), c.pixeles);
        EXPECT_EQ(w->font().bold(), c.negrita);
    }
}

INSTANTIATE_TEST_SUITE_P(Salir, DisenoSalir, ::testing::ValuesIn(ControlesSalir),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Salir, EsUnRectanguloModalSinBordeDe279Por92ConLaPielDelDiseno)
{
    EXPECT_EQ(dialogo->size(), QSize(279, 92));
    EXPECT_EQ(dialogo->minimumSize(), QSize(279, 92));
    EXPECT_EQ(dialogo->maximumSize(), QSize(279, 92));
    EXPECT_TRUE(dialogo->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dialogo->isModal());
    EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("FSalir"));
    // No outline: the whole rectangle is the window.
    EXPECT_TRUE(dialogo->mask().isEmpty());
    auto& piel = Hijo<TCoolForm>(*dialogo, "co");
    EXPECT_TRUE(piel.Region().isEmpty());
    // The design's skin, its question written by a label over it (below).
    const QImage diseno = Arte(arte::PielSalir).convertToFormat(QImage::Format_RGB32);
    const QImage puesta = piel.Picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(puesta.size(), diseno.size());
    // Only the title band, rows 0 to 22, and the bottom from row 47 are compared with the design.
    // The rows in between are where the question label sits.
    EXPECT_EQ(puesta.copy(0, 0, 279, 23), diseno.copy(0, 0, 279, 23));
    EXPECT_EQ(puesta.copy(0, 47, 279, 45), diseno.copy(0, 47, 279, 45));
}

// The question is a label over the skin, not letters painted in it: on a
// scaled screen it is written at the scaled size with even strokes, where
// stretched painted letters came out thick in some places and thin in others.
TEST_F(Salir, LaPreguntaEsUnaEtiquetaYLaPielNoLaLleva)
{
    const auto& pregunta = Hijo<QLabel>(*dialogo, "lblPregunta");
    EXPECT_EQ(pregunta.text(), QString::fromUtf8("¿Seguro(a) de querer salir del examen?"));
    EXPECT_EQ(pregunta.geometry(), QRect(0, 24, 279, 20));
    EXPECT_EQ(pregunta.palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
    EXPECT_TRUE(pregunta.font().bold());
    const QImage piel = Hijo<TCoolForm>(*dialogo, "co").Picture().convertToFormat(QImage::Format_RGB32);
    // Below the title band (whose warning sign is yellow too).
    int amarillos = 0;
    for (int y = 22; y < piel.height(); ++y)
        for (int x = 0; x < piel.width(); ++x) {
            const QColor c = piel.pixelColor(x, y);
            amarillos += c.red() > 0xC0 && c.green() > 0xC0 && c.blue() < 0x60;
        }
    EXPECT_EQ(amarillos, 0);
    // The band of the summary pushes the question down with it.
    sesion.Ajustes.MARCAS = true;
    int arriba = 0;
    AlAbrirse([&](TFSalir& d) {
        arriba = Hijo<QLabel>(d, "lblPregunta").y();
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    // 48 is the label's usual 24 plus the summary band's 24.
    EXPECT_EQ(arriba, 48);
}

// The summary's band is the skin's body with its sides: the left and right
// borders go on down past the band as the skin draws them.
TEST_F(Salir, LaFranjaDelResumenLlevaLosBordesDeLaPiel)
{
    sesion.Ajustes.MARCAS = true;
    QImage conFranja;
    AlAbrirse([&](TFSalir& d) {
        conFranja = Hijo<TCoolForm>(d, "co").Picture().convertToFormat(QImage::Format_RGB32);
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    ASSERT_EQ(conFranja.size(), QSize(279, 116));
    const QImage piel = Arte(arte::PielSalir).convertToFormat(QImage::Format_RGB32);
    // Rows 22 to 45 are the 24-pixel band. Each of its two outer columns on both sides must repeat
    // the skin's pixel at row 22.
    for (int y = 22; y < 22 + 24; ++y) {
        for (int x : {0, 1, 277, 278})
            EXPECT_EQ(conFranja.pixel(x, y), piel.pixel(x, 22)) << x << ", " << y;
    }
    // If the border matched the inside colour, the loop above would pass without proving anything.
    EXPECT_NE(piel.pixel(0, 22), piel.pixel(10, 22)) << "the skin has a border to keep";
}

TEST_F(Salir, SusBotonesLlevanLaTiraDeNOpc1DelExamen)
{
    // The exam's NOpc1 strip must be loaded; a null image would make both equalities below hold
    // trivially.
    const QImage tira = C<TBtnCool>("NOpc1").Botones();
    ASSERT_FALSE(tira.isNull());
    TBtnCool& si = Boton(*dialogo, "BtnTexto");
    TBtnCool& no = Boton(*dialogo, "BtnImg");
    EXPECT_EQ(si.Botones(), tira);
    EXPECT_EQ(no.Botones(), tira);
    EXPECT_EQ(si.Caption(), "Si");
    EXPECT_EQ(no.Caption(), "No");
    EXPECT_EQ(si.FontColor(), QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(no.FontColor(), QColor(0x00, 0xFF, 0xFF));
}

TEST_F(Salir, SeMuestraCentradoEnLaPantallaConSuPiel)
{
    AlAbrirse([&](TFSalir& d) {
        const QRect pantalla = d.screen()->geometry();
        EXPECT_EQ(d.geometry().center(), pantalla.center()) << "dialog at " << d.x() << "," << d.y();
        // The skin's picture is what a person sees, from the corner on.
        const QImage vista = d.grab().toImage();
        EXPECT_EQ(vista.size(), QSize(279, 92));
        // The pixel at (140, 2) lies in the title band, so the grabbed window shows the skin from
        // its top-left corner, with no frame offset.
        EXPECT_EQ(vista.pixelColor(140, 2), Hijo<TCoolForm>(d, "co").Picture().pixelColor(140, 2));
        Clic(Boton(d, "BtnImg"));
    });
    SalirDeLaGuia();
    EXPECT_TRUE(abierto);
}

TEST(PielSencilla, MuestraElAvisoYLaPreguntaEnAmarillo)
{
    // This test has no fixture, so it creates the test application itself before building any
    // image.
    AplicacionDePrueba();
    const QImage piel = TFSalir::PielSencilla();
    ASSERT_EQ(piel.size(), QSize(279, 92));
    int amarillos = 0;
    // Rows 24 to 43 are the band where the question sits, matching the label's geometry of y 24
    // and height 20. More than 100 exactly yellow pixels show that the plain skin paints the text
    // there.
    for (int y = 24; y < 44; ++y)
        for (int x = 0; x < 279; ++x)
            amarillos += piel.pixelColor(x, y) == QColor(0xFF, 0xFF, 0x00);
    EXPECT_GT(amarillos, 100);
}

}  // namespace
