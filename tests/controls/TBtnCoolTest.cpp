/*
 * Tests TBtnCool, a button painted from a strip of five frames. In the test strip each frame is
 * one solid colour, ColorBotonPrueba(k): frame 0 is normal, 1 is selected, 2 is disabled and 3 is
 * pressed, as the state tests below show. The BotonTest fixture builds a button inside a parent
 * widget, with the test strip, caption "a" at (15, 10), a bold 16-pixel font and aqua text. Cuadro
 * tells which frame shows from a corner pixel, and Leyenda finds where the caption's ink lies. The
 * mouse and keyboard tests record the order of OnMouseDown, OnClick and OnMouseUp and the
 * selection that results, and the focus tests need the parent shown and active first.
 */
#include "controls/TBtnCool.h"

#include "ApoyoControles.h"
#include "support/TirasPrueba.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The caption colour that MasMarcado is expected to find inside the caption's ink.
const QColor aqua(0, 255, 255);

class BotonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controls' application must exist before any widget is built.
        AplicacionControles();
        padre = std::make_unique<QWidget>();
        boton = new TBtnCool(padre.get());
        // The strip is set before the caption and font, and it also sets the button's size, 42x42
        // for the test strip.
        boton->SetBotones(TiraBotonPrueba());
        boton->SetCaption("a");
        boton->SetxText(15);
        boton->SetyText(10);
        QFont letra(QStringLiteral("DejaVu Sans"));
        letra.setPixelSize(16);
        letra.setBold(true);
        boton->setFont(letra);
        boton->SetFontColor(aqua);
    }

    // The frame shown, told by a corner pixel that no caption reaches.
    QColor Cuadro() { return PixelEn(Foto(boton), 1, 1); }
    // Where the caption's ink lies on frame k; empty when there is none.
    QRect Leyenda(int k) { return Tinta(Foto(boton), boton->rect(), ColorBotonPrueba(k)); }

    std::unique_ptr<QWidget> padre;
    TBtnCool* boton = nullptr;
};

TEST_F(BotonTest, EmpiezaChicoYSinSeleccionar)
{
    // A TBtnCool with no strip starts at 25x25 with its text at (4, 4), not selectable, and it
    // takes the focus by Tab only.
    TBtnCool nuevo;
    EXPECT_EQ(nuevo.size(), QSize(25, 25));
    EXPECT_EQ(nuevo.xText(), 4);
    EXPECT_EQ(nuevo.yText(), 4);
    EXPECT_FALSE(nuevo.Selected());
    EXPECT_FALSE(nuevo.Selectable());
    EXPECT_TRUE(nuevo.isEnabled());
    EXPECT_EQ(nuevo.focusPolicy(), Qt::TabFocus);
}

TEST(BotonTiraTest, LaTiraFijaElTamanoSalvoSiEstaVacia)
{
    AplicacionControles();
    TBtnCool b;
    b.SetBotones(TiraBotonPrueba());
    EXPECT_EQ(b.size(), QSize(42, 42));
    // An empty image leaves the size from the previous strip.
    b.SetBotones(QImage());
    EXPECT_EQ(b.size(), QSize(42, 42));
    QImage angosta(104, 30, QImage::Format_RGB32);  // 20.8 frames: the fraction is dropped
    angosta.fill(Qt::gray);
    b.SetBotones(angosta);
    // The frame width is the strip's width divided by five, rounded down (104 / 5 = 20.8 gives
    // 20), and the height is the strip's height.
    EXPECT_EQ(b.size(), QSize(20, 30));
}

TEST(BotonTiraTest, CadaBotonGuardaSuPropiaCopiaDeLaTira)
{
    AplicacionControles();
    QWidget padre;
    TBtnCool* a = new TBtnCool(&padre);
    TBtnCool* b = new TBtnCool(&padre);
    QImage tira = TiraBotonPrueba();
    a->SetBotones(tira);
    b->SetBotones(tira);
    // Filling the caller's image after SetBotones must not change what either button paints, which
    // shows that each button keeps a copy that later writes to the caller's image do not reach.
    tira.fill(Qt::red);
    EXPECT_EQ(PixelEn(Foto(a), 1, 1), ColorBotonPrueba(0));
    EXPECT_EQ(PixelEn(Foto(b), 1, 1), ColorBotonPrueba(0));
    EXPECT_EQ(a->Botones(), TiraBotonPrueba());
}

TEST_F(BotonTest, CadaEstadoMuestraSuCuadro)
{
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(0));
    EXPECT_FALSE(Leyenda(0).isEmpty());

    boton->SetSelected(true);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(1));
    EXPECT_FALSE(Leyenda(1).isEmpty());

    // While the mouse is held down the pressed frame 3 shows, even though the button is selected.
    QTest::mousePress(boton, Qt::LeftButton);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
    EXPECT_FALSE(Leyenda(3).isEmpty());
    QTest::mouseRelease(boton, Qt::LeftButton);

    boton->setEnabled(false);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(2));
    // The disabled frame draws no caption.
    EXPECT_TRUE(Leyenda(2).isEmpty());
}

TEST_F(BotonTest, LosCuadrosSiguenElAnchoDelBoton)
{
    // Frame k starts at k times the button's width, whatever the strip.
    boton->resize(30, 42);
    boton->SetSelected(true);
    const QImage img = Foto(boton);
    EXPECT_EQ(img.size(), QSize(30, 42));
    // With a 30-pixel width, frame 1 starts at strip column 30, so painted x maps to strip x+30.
    // Pixel 1 lands in column 31, still inside the test strip's 42-wide frame 0.
    EXPECT_EQ(PixelEn(img, 1, 1), ColorBotonPrueba(0));   // strip columns 30..41
    EXPECT_EQ(PixelEn(img, 20, 1), ColorBotonPrueba(1));  // strip columns 50..
}

TEST_F(BotonTest, DeshabilitarUnBotonSeleccionadoOcultaSuTextoYHabilitarloLoDevuelve)
{
    boton->SetSelected(true);
    boton->setEnabled(false);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(2));
    EXPECT_TRUE(Leyenda(2).isEmpty());
    // Disabling hides the selection only on screen: Selected() stays true, and enabling shows
    // frame 1 again.
    EXPECT_TRUE(boton->Selected());

    boton->setEnabled(true);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(1));
    EXPECT_FALSE(Leyenda(1).isEmpty());
}

TEST_F(BotonTest, SeleccionarUnBotonDeshabilitadoMuestraLaSeleccionHastaQueCambieElHabilitado)
{
    boton->setEnabled(false);
    boton->SetSelected(true);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(1));
    // Selecting while disabled shows frame 1 with the caption in aqua.
    EXPECT_TRUE(Cercano(MasMarcado(Foto(boton), Leyenda(1), ColorBotonPrueba(1)), aqua));

    // Enabling brings back the state it had when it was disabled.
    boton->setEnabled(true);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(0));
}

TEST_F(BotonTest, UnBotonDeshabilitadoNoRecibeElRaton)
{
    boton->SetSelectable(true);
    boton->setEnabled(false);
    QSignalSpy abajo(boton, &TBtnCool::OnMouseDown);
    QSignalSpy arriba(boton, &TBtnCool::OnMouseUp);
    QSignalSpy clic(boton, &TBtnCool::OnClick);
    QTest::mouseClick(boton, Qt::LeftButton);
    // No signal at all may reach a disabled button, and its selection and frame stay as they were.
    EXPECT_EQ(abajo.count() + arriba.count() + clic.count(), 0);
    EXPECT_FALSE(boton->Selected());
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(2));
}

// Real clicks: which button, where the release happens, selectable or not.

struct Clic {
    const char* nombre;
    Qt::MouseButton boton;
    bool sueltaDentro;
    bool seleccionable;
    int clics;
    bool seleccionado;
};

const Clic clics[] = {
    {"IzquierdoDentroSeleccionable", Qt::LeftButton, true, true, 1, true},
    {"IzquierdoSaliendoAntesDeSoltarSeleccionable", Qt::LeftButton, false, true, 0, true},
    {"DerechoDentroSeleccionable", Qt::RightButton, true, true, 0, true},
    {"CentralDentroSeleccionable", Qt::MiddleButton, true, true, 0, true},
    {"IzquierdoDentroComun", Qt::LeftButton, true, false, 1, false},
    {"IzquierdoSaliendoAntesDeSoltarComun", Qt::LeftButton, false, false, 0, false},
    {"DerechoDentroComun", Qt::RightButton, true, false, 0, false},
};

// Reuses the BotonTest fixture and adds a Clic row as its parameter.
class ClicTest : public BotonTest, public ::testing::WithParamInterface<Clic> {};

TEST_P(ClicTest, PresionarYSoltarTerminanEnElEstadoCorrecto)
{
    const Clic& c = GetParam();
    boton->SetSelectable(c.seleccionable);
    QStringList sucesos;
    // Each slot checks the sender and the mouse button, and records its event, so the order of the
    // signals can be compared at the end.
    QObject::connect(boton, &TBtnCool::OnMouseDown, [&](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(s, boton);
        EXPECT_EQ(b, c.boton);
        sucesos << QStringLiteral("down");
    });
    QObject::connect(boton, &TBtnCool::OnClick, [&](QObject* s) {
        EXPECT_EQ(s, boton);
        // Before the release handling: still pressed, not yet selected.
        EXPECT_FALSE(boton->Selected());
        EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
        sucesos << QStringLiteral("click");
    });
    QObject::connect(boton, &TBtnCool::OnMouseUp, [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(b, c.boton);
        EXPECT_EQ(boton->rect().contains(x, y), c.sueltaDentro);
        EXPECT_EQ(boton->Selected(), c.seleccionado);
        sucesos << QStringLiteral("up");
    });

    // Presses at (21, 21), the centre of the 42x42 button. The release is at (30, 30), inside, or
    // at (60, 21), to the right of the button.
    QTest::mousePress(boton, c.boton, {}, QPoint(21, 21));
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
    QTest::mouseRelease(boton, c.boton, {}, c.sueltaDentro ? QPoint(30, 30) : QPoint(60, 21));

    QStringList esperados{QStringLiteral("down")};
    // Only a left-button release inside gives OnClick. Per the table, a selectable button is still
    // selected by any button and by a release outside.
    if (c.clics)
        esperados << QStringLiteral("click");
    esperados << QStringLiteral("up");
    EXPECT_EQ(sucesos, esperados);
    EXPECT_EQ(boton->Selected(), c.seleccionado);
    // After the release the frame follows the selection alone: 1 when selected, otherwise 0.
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(c.seleccionado ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Boton, ClicTest, ::testing::ValuesIn(clics),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The keyboard: Tab gives the focus, Space or Enter act as a left click at
// the centre.

struct TeclaBoton {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    bool actua;
};

const TeclaBoton teclasBoton[] = {
    {"Espacio", Qt::Key_Space, Qt::NoModifier, true},
    {"Enter", Qt::Key_Return, Qt::NoModifier, true},
    {"EnterDelTecladoNumerico", Qt::Key_Enter, Qt::KeypadModifier, true},
    {"UnaLetra", Qt::Key_A, Qt::NoModifier, false},
    {"ControlEspacio", Qt::Key_Space, Qt::ControlModifier, false},
};

class TeclaBotonTest : public BotonTest, public ::testing::WithParamInterface<TeclaBoton> {};

TEST_P(TeclaBotonTest, EspacioOEnterActuanComoUnClicIzquierdoEnElCentro)
{
    const TeclaBoton& t = GetParam();
    boton->SetSelectable(true);
    QStringList sucesos;
    QObject::connect(boton, &TBtnCool::OnMouseDown, [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(b, Qt::LeftButton);
        EXPECT_EQ(QPoint(x, y), boton->rect().center());
        sucesos << QStringLiteral("down");
    });
    QObject::connect(boton, &TBtnCool::OnClick, [&](QObject*) { sucesos << QStringLiteral("click"); });
    QObject::connect(boton, &TBtnCool::OnMouseUp, [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
        EXPECT_EQ(b, Qt::LeftButton);
        sucesos << QStringLiteral("up");
    });

    QTest::keyPress(boton, t.tecla, t.modificadores);
    // Held down, it shows pressed; a repeat of the key does nothing more.
    if (t.actua) {
        EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
        // An auto-repeat KeyPress while the key is held must not send a second OnMouseDown.
        QKeyEvent repite(QEvent::KeyPress, t.tecla, t.modificadores, QString(), true);
        QApplication::sendEvent(boton, &repite);
    }
    QTest::keyRelease(boton, t.tecla, t.modificadores);
    // Keys that do not act, a letter or Ctrl+Space, send no signal and leave the button
    // unselected.
    const QStringList esperados = t.actua ? QStringList{"down", "click", "up"} : QStringList{};
    EXPECT_EQ(sucesos, esperados);
    EXPECT_EQ(boton->Selected(), t.actua);
}

INSTANTIATE_TEST_SUITE_P(Boton, TeclaBotonTest, ::testing::ValuesIn(teclasBoton),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(BotonTest, TabDaElFocoYSeVeElAroCianPeroUnClicNoLoQuita)
{
    QLineEdit* campo = new QLineEdit(padre.get());
    campo->move(0, 60);
    // Puts the button right after the field in the Tab order, so that one Tab from the field gives
    // the button the focus.
    QWidget::setTabOrder(campo, boton);
    padre->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(padre.get()));
    campo->setFocus();
    // (21, 2) is near the top centre, where the focus rim is drawn. Without focus it is plain
    // frame 0.
    const QColor sinFoco = PixelEn(Foto(boton), 21, 2);
    EXPECT_EQ(sinFoco, ColorBotonPrueba(0));

    QTest::keyClick(campo, Qt::Key_Tab);
    ASSERT_TRUE(boton->hasFocus());
    // The rim of the skin's fifth frame, 18.6 pixels from the centre.
    EXPECT_TRUE(Cercano(PixelEn(Foto(boton), 21, 2), QColor(0x4F, 0xE6, 0xFF), 60)) << PixelEn(Foto(boton), 21, 2).name().toStdString();
    EXPECT_EQ(PixelEn(Foto(boton), 1, 1), ColorBotonPrueba(0));

    campo->setFocus();
    // A mouse click leaves the focus on the field, and the rim does not appear.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_EQ(PixelEn(Foto(boton), 21, 2), ColorBotonPrueba(0));
}

TEST_F(BotonTest, PerderElFocoConLaTeclaAbajoDevuelveElEstadoSinActuar)
{
    padre->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(padre.get()));
    boton->setFocus();
    QSignalSpy arriba(boton, &TBtnCool::OnMouseUp);
    QTest::keyPress(boton, Qt::Key_Space);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
    // Losing the focus while Space is still down cancels the press: no OnMouseUp follows, and
    // frame 0 shows again.
    boton->clearFocus();
    QTest::keyRelease(boton, Qt::Key_Space);
    EXPECT_EQ(arriba.count(), 0);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(0));
}

TEST_F(BotonTest, UnBotonSeleccionadoSigueAsiHastaQueSuDuenoLoLimpie)
{
    boton->SetSelectable(true);
    QTest::mouseClick(boton, Qt::LeftButton);
    // A second click does not clear the selection; only SetSelected(false) does.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(boton->Selected());
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(1));
    boton->SetSelected(false);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(0));
}

TEST_F(BotonTest, UnDobleClicEsUnClicYUnDobleClic)
{
    QSignalSpy abajo(boton, &TBtnCool::OnMouseDown);
    QSignalSpy arriba(boton, &TBtnCool::OnMouseUp);
    QSignalSpy clic(boton, &TBtnCool::OnClick);
    QSignalSpy doble(boton, &TBtnCool::OnDblClick);
    QTest::mousePress(boton, Qt::LeftButton);
    QTest::mouseRelease(boton, Qt::LeftButton);
    // The second press of the double click shows the pressed frame until its release.
    QTest::mouseDClick(boton, Qt::LeftButton);
    EXPECT_EQ(Cuadro(), ColorBotonPrueba(3));
    QTest::mouseRelease(boton, Qt::LeftButton);
    // Two downs and two ups, but only one OnClick: the second press of the double click sends
    // OnDblClick instead.
    EXPECT_EQ(abajo.count(), 2);
    EXPECT_EQ(arriba.count(), 2);
    EXPECT_EQ(clic.count(), 1);
    EXPECT_EQ(doble.count(), 1);
}

TEST_F(BotonTest, LosMovimientosSeAvisanSinPresionar)
{
    QSignalSpy mueve(boton, &TBtnCool::OnMouseMove);
    // A move with no button held, as the pointer passes over the button.
    QMouseEvent e(QEvent::MouseMove, QPointF(7, 8), boton->mapToGlobal(QPointF(7, 8)), Qt::NoButton,
                  Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(boton, &e);
    ASSERT_GE(mueve.count(), 1);
    const auto& ultimo = mueve.last();
    // The OnMouseMove arguments are the sender, the modifiers, x and y, so indexes 1 to 3 are the
    // modifiers, x and y.
    EXPECT_EQ(ultimo[1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(ultimo[2].toInt(), 7);
    EXPECT_EQ(ultimo[3].toInt(), 8);
}

TEST_F(BotonTest, ElTextoVaEnxTextyTextConElColorDeLaFuente)
{
    const QRect antes = Leyenda(0);
    ASSERT_FALSE(antes.isEmpty());
    EXPECT_TRUE(Cercano(MasMarcado(Foto(boton), antes, ColorBotonPrueba(0)), aqua));

    boton->SetxText(20);
    boton->SetyText(7);
    const QRect despues = Leyenda(0);
    // Moving the text from (15, 10) to (20, 7) moves the ink box by (+5, -3).
    EXPECT_EQ(despues.topLeft(), antes.topLeft() + QPoint(5, -3));

    boton->SetFontColor(Qt::black);
    EXPECT_TRUE(Cercano(MasMarcado(Foto(boton), Leyenda(0), ColorBotonPrueba(0)), Qt::black));

    boton->SetCaption("");
    // An empty caption draws no ink at all.
    EXPECT_TRUE(Leyenda(0).isEmpty());
}

TEST_F(BotonTest, UnaFuenteMayorDibujaUnTextoMayor)
{
    const QRect pequena = Leyenda(0);
    QFont grande = boton->font();
    grande.setPixelSize(24);
    boton->setFont(grande);
    // Judged by the height of the ink's bounding box, 24 pixels against the fixture's 16.
    EXPECT_GT(Leyenda(0).height(), pequena.height());
}

TEST(BotonFuenteTest, SigueLaFuenteDelPadreHastaTenerLaSuya)
{
    AplicacionControles();
    QWidget padre;
    QFont delPadre(QStringLiteral("DejaVu Serif"));
    delPadre.setPixelSize(13);
    padre.setFont(delPadre);
    TBtnCool* b = new TBtnCool(&padre);
    // A button with no font of its own follows its parent's font and reports ParentFont() as true.
    EXPECT_TRUE(b->ParentFont());
    EXPECT_EQ(b->font().pixelSize(), 13);

    QFont propia = b->font();
    propia.setPixelSize(20);
    b->setFont(propia);
    // Setting its own font clears ParentFont, and later changes to the parent's font no longer
    // reach the button.
    EXPECT_FALSE(b->ParentFont());
    delPadre.setPixelSize(9);
    padre.setFont(delPadre);
    EXPECT_EQ(b->font().pixelSize(), 20);

    b->SetParentFont(true);
    EXPECT_TRUE(b->ParentFont());
    // SetParentFont(true) takes the parent's current font, now 9 pixels, rather than the one it
    // had before.
    EXPECT_EQ(b->font().pixelSize(), 9);
}

}  // namespace
