// The exit confirmation over a running exam: how it is opened, every way it
// is answered, what is saved, and that the exam goes on while it is open.
// The dialog runs its own modal loop; each test answers it from a single
// shot once it is on the screen, so nothing ever blocks.
#include "ExamenEnCurso.h"

#include "controls/CargaJpeg.h"
#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/ThtmlLite.h"
#include "controls/TirasPrueba.h"
#include "exam/USalir.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace {

// Each test starts from a running exam at 33 minutes with its own exit dialog, parented to the
// exam window and made the one the exam uses through the global FSalir.
class Salir : public ExamenEnCurso {
protected:
    void SetUp() override
    {
        ExamenEnCurso::SetUp();
        sesion.Minutos = 33;
        Empieza();
        dialogo = new TFSalir(examen.get());
        FSalir = dialogo;
    }
    // Deleting the dialog before the exam is allowed: a QObject removes itself from its parent's
    // children when destroyed.
    void TearDown() override { delete dialogo; }

    // Runs `accion` on the dialog as soon as it is shown; the action must
    // answer it. A dialog left open is a failure, and is closed so that the
    // test never blocks in its modal loop.
    void AlAbrirse(std::function<void(TFSalir&)> accion)
    {
        // Reset so that each call reports only whether this action ran.
        abierto = false;
        // The guard turns null if the dialog is deleted, so a late shot then does nothing.
        QPointer<TFSalir> d(dialogo);
        // Held through a shared pointer so the function can queue itself again from inside;
        // clearing it once answered breaks that self-reference.
        auto intenta = std::make_shared<std::function<void()>>();
        *intenta = [this, d, accion, intenta] {
            if (!d)
                return;
            // Until the dialog is on screen the check is queued again, so the action runs inside
            // the dialog's own modal loop.
            if (!d->isVisible()) {
                QTimer::singleShot(0, *intenta);
                return;
            }
            abierto = true;
            accion(*d);
            // An action that leaves the dialog open is reported and the dialog rejected, so the
            // call that opened it returns instead of waiting forever.
            if (d && d->isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                d->done(QDialog::Rejected);
            }
            *intenta = nullptr;
        };
        QTimer::singleShot(0, *intenta);
    }

    TFSalir* dialogo = nullptr;
    bool abierto = false;
};

// The dialog answers Escape on release: after the press it is still open, after the release it is
// closed with Tag 0, the clock still runs and nothing is saved or said.
TEST_F(Salir, EscapeAbreElDialogoYEscapeEnElSigueElExamenSinGrabar)
{
    bool seguiaAbierto = false;
    AlAbrirse([&](TFSalir& d) {
        // The answer is given on the key's release, not its press.
        QTest::keyPress(&d, Qt::Key_Escape);
        seguiaAbierto = d.isVisible();
        QTest::keyRelease(&d, Qt::Key_Escape);
    });
    QTest::keyClick(examen.get(), Qt::Key_Escape);
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->Tag, 0);
    EXPECT_TRUE(examen->Reloj->isActive());
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// One way of answering the dialog and whether it means leaving the exam.
struct CasoRespuesta {
    const char* nombre;
    std::function<void(TFSalir&)> responde;
    bool sale;
};

// Sends a press and release of one key, with optional modifiers, to the dialog.
void Tecla(TFSalir& d, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&d, k, m); }

class Respuesta : public Salir, public ::testing::WithParamInterface<CasoRespuesta> {};

// Leaving sets Tag to 1, stops the clock and saves the sheet with the session's 33 minutes;
// staying keeps Tag at 0, the clock running and no sheet written. No answer gives any message.
TEST_P(Respuesta, SaleComoSiOSigueComoNo)
{
    const CasoRespuesta& c = GetParam();
    AlAbrirse(c.responde);
    examen->SalirExamenBtnClick();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->Tag, c.sale ? 1 : 0);
    EXPECT_EQ(examen->Reloj->isActive(), !c.sale);
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), c.sale ? std::optional<std::string>("33") : std::nullopt);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Respuesta,
    ::testing::Values(
        CasoRespuesta{"ClicEnSi", [](TFSalir& d) { QTest::mouseClick(d.BtnTexto, Qt::LeftButton); }, true},
        CasoRespuesta{"Enter", [](TFSalir& d) { Tecla(d, Qt::Key_Return); }, true},
        CasoRespuesta{"EnterDelTecladoNumerico", [](TFSalir& d) { Tecla(d, Qt::Key_Enter, Qt::KeypadModifier); },
                      true},
        CasoRespuesta{"SMayuscula", [](TFSalir& d) { Tecla(d, Qt::Key_S, Qt::ShiftModifier); }, true},
        CasoRespuesta{"SMinuscula", [](TFSalir& d) { QTest::keyClick(&d, 's'); }, true},
        CasoRespuesta{"ClicEnNo", [](TFSalir& d) { QTest::mouseClick(d.BtnImg, Qt::LeftButton); }, false},
        CasoRespuesta{"Escape", [](TFSalir& d) { Tecla(d, Qt::Key_Escape); }, false},
        CasoRespuesta{"NMayuscula", [](TFSalir& d) { Tecla(d, Qt::Key_N, Qt::ShiftModifier); }, false},
        CasoRespuesta{"NMinuscula", [](TFSalir& d) { QTest::keyClick(&d, 'n'); }, false},
        CasoRespuesta{"CierreDelSistemaTrasUnSi", [](TFSalir& d) {
                          // Even a Tag left at 1 becomes "No" when the window system closes the dialog.
                          d.Tag = 1;
                          d.close();
                      }, false}),
    [](const ::testing::TestParamInfo<CasoRespuesta>& i) { return std::string(i.param.nombre); });

// Tag is set to 1 before each key, so a key counts as failing unless it leaves the dialog open and
// Tag back at 0; the No click then closes it and ConfirmaSalida returns false.
TEST_F(Salir, LasDemasTeclasNoHacenNadaYLuegoUnClicEnNoDeclina)
{
    std::vector<std::string> fallas;
    AlAbrirse([&](TFSalir& d) {
        const std::vector<std::pair<const char*, Qt::Key>> teclas{
            {"Shift", Qt::Key_Shift}, {"Izquierda", Qt::Key_Left}, {"Derecha", Qt::Key_Right},
            {"Arriba", Qt::Key_Up},   {"Abajo", Qt::Key_Down},     {"F4", Qt::Key_F4},
            {"F1", Qt::Key_F1},       {"Espacio", Qt::Key_Space},  {"X", Qt::Key_X}};
        for (const auto& [nombre, k] : teclas) {
            d.Tag = 1;
            Tecla(d, k);
            if (!d.isVisible() || d.Tag != 0)
                fallas.push_back(nombre);
        }
        QTest::mouseClick(d.BtnImg, Qt::LeftButton);
    });
    EXPECT_FALSE(examen->ConfirmaSalida());
    ASSERT_TRUE(abierto);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(fallas.empty()) << fallas.front();
    EXPECT_TRUE(examen->Reloj->isActive());
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
}

TEST_F(Salir, ElRelojSigueCorriendoMientrasElDialogoEstaAbierto)
{
    const QString antes = examen->Lreloj->text();
    bool avanzo = false;
    // A one-millisecond interval makes the clock tick in real time while the modal dialog is open;
    // the interval is put back afterwards so no real ticks disturb later checks.
    examen->Reloj->setInterval(1);
    AlAbrirse([&](TFSalir& d) {
        // Waiting inside the action for the label to change proves ticks are delivered while the
        // dialog's own loop runs.
        avanzo = EsperaHasta([&] { return examen->Lreloj->text() != antes; });
        QTest::mouseClick(d.BtnImg, Qt::LeftButton);
    });
    examen->SalirExamenBtnClick();
    examen->Reloj->setInterval(Nunca);
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(avanzo);
    EXPECT_TRUE(examen->Reloj->isActive());
}

// The limit is reached from inside the open dialog by calling RelojTimer directly: the dialog
// closes as a No, the exam ends once with one end message and one results call, and the final save
// writes 180.
TEST_F(Salir, ElLimiteAlcanzadoConElDialogoAbiertoLoCierraYTerminaUnaSolaVez)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    int resultados = 0;
    examen->MuestraResultados = [&] { ++resultados; };
    sesion.Minutos = 180;
    AlAbrirse([&](TFSalir&) { examen->RelojTimer(); });
    examen->SalirExamenBtnClick();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_EQ(dialogo->Tag, 0);
    EXPECT_EQ(resultados, 1);
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"Fin de examen. Tiempo transcurido :180 minutos"});
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), "180");
}

// NOGRABANADA outweighs both RESPALDO and a registry value of "1": a confirmed exit stops the
// clock and writes no file and no message.
TEST_F(Salir, ConNoGrabaNadaUnaSalidaConfirmadaNoEscribeNada)
{
    sesion.Ajustes.NOGRABANADA = true;
    sesion.Ajustes.RESPALDO = true;
    PonRegistro("1");
    AlAbrirse([](TFSalir& d) { Tecla(d, Qt::Key_Return); });
    examen->SalirExamenBtnClick();
    ASSERT_TRUE(abierto);
    EXPECT_FALSE(examen->Reloj->isActive());
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_FALSE(Existe(Respaldo()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Salir, ConMuestraUnaSalidaConfirmadaAbreLosResultadosTrasGrabar)
{
    sesion.Ajustes.MUESTRA = true;
    int resultados = 0;
    examen->MuestraResultados = [&] { ++resultados; };
    AlAbrirse([](TFSalir& d) { QTest::mouseClick(d.BtnTexto, Qt::LeftButton); });
    examen->SalirExamenBtnClick();
    EXPECT_EQ(resultados, 1);
}

// The save's failure is reported after the background write, so the test waits for the message
// before checking it.
TEST_F(Salir, UnaSalidaQueNoPuedeGrabarLoDiceYElExamenTerminaIgual)
{
    sesion.CarpetaResultados = tmp / "NoHay/";
    AlAbrirse([](TFSalir& d) { QTest::mouseClick(d.BtnTexto, Qt::LeftButton); });
    examen->SalirExamenBtnClick();
    EXPECT_FALSE(examen->Reloj->isActive());
    ASSERT_TRUE(EsperaHasta([&] { return !plataforma.mensajes.empty(); }));
    EXPECT_EQ(plataforma.Textos(),
              std::vector<std::string>{"No se pueden grabar los resultados en : " + Principal()});
}

// close() returns false because the close is refused; the window stays, the clock runs and no exit
// dialog opens.
TEST_F(Salir, ElCierreDelSistemaNoCierraLaVentanaDelExamen)
{
    EXPECT_FALSE(examen->close());
    EXPECT_TRUE(examen->isVisible());
    EXPECT_TRUE(examen->Reloj->isActive());
    EXPECT_FALSE(dialogo->isVisible());
}

TEST_F(Salir, F1EnElExamenNoHaceNada)
{
    QTest::keyClick(examen.get(), Qt::Key_F1);
    EXPECT_FALSE(dialogo->isVisible());
    EXPECT_TRUE(examen->Reloj->isActive());
}

// Frameless with no mask, its skin covers the whole 279 × 92 area, and both buttons take the
// button strip of the exam's first option button.
TEST_F(Salir, EsUnRectanguloDe279Por92ConLaPielYLosBotonesDelExamen)
{
    EXPECT_EQ(dialogo->size(), QSize(279, 92));
    EXPECT_TRUE(dialogo->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(dialogo->mask().isEmpty());
    EXPECT_EQ(dialogo->co->geometry(), QRect(0, 0, 279, 92));
    EXPECT_EQ(dialogo->co->Picture(), Arte(arte::PielSalir));
    EXPECT_EQ(dialogo->BtnTexto->geometry(), QRect(99, 48, 42, 42));
    EXPECT_EQ(dialogo->BtnImg->geometry(), QRect(149, 48, 42, 42));
    EXPECT_EQ(dialogo->BtnTexto->Caption(), "Si");
    EXPECT_EQ(dialogo->BtnImg->Caption(), "No");
    EXPECT_EQ(dialogo->BtnTexto->Botones(), examen->NOpc[0]->Botones());
    EXPECT_EQ(dialogo->BtnImg->Botones(), examen->NOpc[0]->Botones());
    EXPECT_FALSE(dialogo->visor->isVisibleTo(dialogo));
}

// The dialog's centre must match the screen's; the position is printed on failure.
TEST_F(Salir, SeMuestraCentradoEnLaPantalla)
{
    AlAbrirse([&](TFSalir& d) {
        const QRect pantalla = d.screen()->geometry();
        EXPECT_EQ(d.geometry().center(), pantalla.center()) << "dialog at " << d.x() << "," << d.y();
        QTest::mouseClick(d.BtnImg, Qt::LeftButton);
    });
    examen->SalirExamenBtnClick();
    EXPECT_TRUE(abierto);
}

// Rows 24 to 43 of the simple skin must hold more than 100 pure yellow pixels, where the notice
// and the question are drawn.
TEST(PielSencilla, MuestraElAvisoYLaPreguntaEnAmarillo)
{
    AplicacionExamen();
    const QImage piel = TFSalir::PielSencilla();
    ASSERT_EQ(piel.size(), QSize(279, 92));
    int amarillos = 0;
    for (int y = 24; y < 44; ++y)
        for (int x = 0; x < 279; ++x)
            amarillos += piel.pixelColor(x, y) == QColor(0xFF, 0xFF, 0x00);
    EXPECT_GT(amarillos, 100);
}

// With FExamen null the buttons fall back to the test strip; the global is restored so later tests
// see the exam again.
TEST(SinExamen, LosBotonesTomanLaTiraDePrueba)
{
    AplicacionExamen();
    TFExamen* anterior = FExamen;
    FExamen = nullptr;
    TFSalir d;
    EXPECT_EQ(d.BtnTexto->Botones(), TiraBotonPrueba());
    FExamen = anterior;
}

}  // namespace
