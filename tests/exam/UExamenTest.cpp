// The exam window: its layout; the question view, answering by click and by
// letter, navigation by keys and buttons, the reading text and its looks,
// the picture layout, the audio limit and the hint balloons; the clock, its
// periodic saves, the time limit, the end of the exam and what the applicant
// is told when a save fails. The window is driven with real keys and clicks
// on controls found by their layout names; its clock and balloon run through
// their steps instead of waiting for their timers.
#include "exam/UExamen.h"

#include "ExamenDePrueba.h"

#include "controls/CargaJpeg.h"
#include "controls/Pantalla.h"
#include "controls/TBtnCool.h"
#include "controls/TImagen.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TMediaPlayer.h"
#include "controls/TNmalla.h"
#include "controls/TShape.h"
#include "controls/ThtmlLite.h"
#include "support/ArbolAccesible.h"
#include "support/Escucha.h"
#include "support/WavPrueba.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <utility>

namespace {

using namespace std::chrono_literals;

const QColor Pizarra(0x51, 0x60, 0x73);
const QColor Claro(0xEA, 0xEA, 0xEA);

using Mensajes = std::vector<std::string>;

// The layout.

using Control = FilaDiseno;

// A freshly created exam window: nothing taken over yet, as start-up leaves it.
class ExamenCreado : public ::testing::Test {
protected:
    // Runs before the window is built. The window is made from the session alone and takes no exam
    // sheet, so Hoja() stays null until an exam is handed over.
    void SetUp() override
    {
        AplicacionDePrueba();
        examen = std::make_unique<TFExamen>(sesion);
    }
    // Every layout check is measured against this child named Panel1, not against the full-screen
    // window around it.
    QWidget& Panel() const { return Hijo(*examen, "Panel1"); }

    // Members are destroyed in reverse order of declaration, so the window goes first, before the
    // session it was built from, and the temporary folder outlives all of them.
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TSesion sesion;
    std::unique_ptr<TFExamen> examen;
};

class DisenoExamen : public ExamenCreado, public ::testing::WithParamInterface<Control> {};

// Every control lies on Panel1.
const Control ControlesExamen[] = {
    {"Image1", 0, 0, 640, 480, true},
    {"lblSel", 501, 432, 36, 14, true, "Arial", 11},
    {"Lreloj", 552, 432, 61, 25, true, "Arial", 15},
    {"LFicha", 512, 451, 99, 22, true, "Arial", 13, true},
    {"Nmalla1", 369, 11, 250, 200, true, "MS Sans Serif", 11},
    {"NOpc1", 20, 167, 42, 42, true, "Arial", 16, true},
    {"NOpc2", 20, 231, 42, 42, true, "Arial", 16, true},
    {"NOpc3", 20, 296, 42, 42, true, "Arial", 16, true},
    {"NOpc4", 20, 360, 42, 42, true, "Arial", 16, true},
    {"NOpc5", 20, 424, 42, 42, true, "Arial", 16, true},
    {"BtnTexto", 364, 429, 42, 42, true, "Arial", 16, true},
    {"BtnImg", 406, 429, 42, 42, true, "Arial", 16, true},
    {"BtnAudio", 448, 429, 42, 42, true, "Arial", 16, true},
    {"Shape1", 367, 13, 254, 395, false},
    {"Shape2", 325, 13, 300, 395, false},
    {"ImagenR", 367, 13, 250, 200, false},
    {"Shape3", 368, 392, 257, 17, false},
    {"PregAntBtn", 16, 480, 161, 25, true, "Arial", 13, true},
    {"PregSigBtn", 184, 480, 161, 25, true, "Arial", 13, true},
    {"SalirExamenBtn", 400, 480, 185, 25, true, "Arial", 13, true},
    {"VisorTexto", 364, 9, 260, 383, false},
    {"VOpc5", 63, 430, 274, 35, true},
    {"Visor", 27, 10, 310, 159, true},
    {"VOpc1", 63, 168, 274, 70, true},
    {"VOpc2", 63, 238, 274, 65, true},
    {"VOpc3", 63, 302, 274, 64, true},
    {"VOpc4", 63, 365, 274, 66, true},
    {"ColorTexto1Btn", 364, 392, 20, 19, false, "Arial", 17, true},
    {"ColorTexto2Btn", 384, 392, 22, 19, false, "Arial", 12, true},
    {"ColorTexto3Btn", 406, 392, 20, 19, false, "Arial", 17, true},
    {"ColorTexto4Btn", 426, 392, 22, 19, false, "Arial", 12, true},
    {"ColorTextoLargoBtn", 448, 392, 177, 18, false, "Arial", 10, true},
};

// Looks up the row's control by name under Panel1, then compares its parent, geometry and
// visibility with the row. The font is compared only for rows that give a pixel size above zero.
TEST_P(DisenoExamen, ElControlEstaDondeLoPoneElDiseno)
{
    const Control& c = GetParam();
    auto* w = Panel().findChild<QWidget*>(QString::fromLatin1(c.nombre));
    ASSERT_NE(w, nullptr) << c.nombre;
    EXPECT_EQ(w->parentWidget(), &Panel());
    EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    // isHidden is used rather than isVisible because this fixture never shows the window, and
    // every child of an unshown window reports isVisible false.
    EXPECT_EQ(!w->isHidden(), c.visible);
    if (c.pixeles > 0) {
        const QFont f = w->font();
        EXPECT_EQ(f.family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(f.pixelSize(), c.pixeles);
        EXPECT_EQ(f.bold(), c.negrita);
    }
}

// The suffix generator names each instance after its control, so a failure reads as the control's
// name.
INSTANTIATE_TEST_SUITE_P(Examen, DisenoExamen, ::testing::ValuesIn(ControlesExamen),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The window has no border and spans the primary screen's geometry, while its panel keeps a fixed
// 639x513. Both are painted slate, and no sheet is held yet.
TEST_F(ExamenCreado, LaVentanaCubreLaPantallaSinBordeYSuPanelMide639Por513)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_TRUE(examen->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(examen->geometry(), pantalla->geometry());
    EXPECT_EQ(Panel().size(), QSize(639, 513));
    EXPECT_EQ(examen->palette().color(QPalette::Window), Pizarra);
    EXPECT_EQ(Panel().palette().color(QPalette::Window), Pizarra);
    EXPECT_EQ(examen->windowTitle(), QStringLiteral("Zuvo Dorizuv"));
    EXPECT_EQ(examen->Hoja(), nullptr);
}

// All seven other round buttons must carry the very image strip that NOpc1 holds. The five option
// buttons show captions a to e with tags 1 to 5, and they stay disabled until a question is shown.
TEST_F(ExamenCreado, LosBotonesTomanLaTiraDeNOpc1)
{
    const QImage tira = Hijo<TBtnCool>(Panel(), "NOpc1").Botones();
    ASSERT_EQ(tira.size(), QSize(210, 42));
    for (const char* nombre : {"NOpc2", "NOpc3", "NOpc4", "NOpc5", "BtnTexto", "BtnImg", "BtnAudio"})
        EXPECT_EQ(Hijo<TBtnCool>(Panel(), nombre).Botones(), tira) << nombre;
    for (int k = 0; k < 5; ++k) {
        const std::string nombre = "NOpc" + std::to_string(k + 1);
        const TBtnCool& b = Hijo<TBtnCool>(Panel(), nombre.c_str());
        EXPECT_EQ(b.Caption(), std::string(1, char('a' + k)));
        EXPECT_EQ(b.Tag(), k + 1);
        EXPECT_FALSE(b.isEnabled());
    }
}

// The one-second clock and the balloon timer both exist under their layout names but are idle
// after creation. Only showing a question starts them.
TEST_F(ExamenCreado, LasPartesNoVisiblesLlevanSuNombre)
{
    auto* reloj = examen->findChild<QTimer*>(QStringLiteral("Reloj"));
    ASSERT_NE(reloj, nullptr);
    EXPECT_EQ(reloj->interval(), 1000);
    EXPECT_FALSE(reloj->isActive());
    auto* globo = examen->findChild<QTimer*>(QStringLiteral("RelojGlobo"));
    ASSERT_NE(globo, nullptr);
    EXPECT_FALSE(globo->isActive());
    EXPECT_NE(examen->findChild<TLMDMessageHint*>(QStringLiteral("LMDMessageHint1")), nullptr);
    EXPECT_NE(examen->findChild<TMediaPlayer*>(QStringLiteral("Control")), nullptr);
}

// Run in a process of its own for each screen size (below); in the whole
// suite it checks the same rule on whatever screen the process has.
TEST_F(ExamenCreado, ElPanelSeCentraEnLaPantallaYElRestoEsPizarra)
{
    // The expected panel corner is half the screen less 320 across and less 270 down. For 800x600
    // that gives 80,30, and for 1024x768 it gives 192,114.
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    const QSize tamano = pantalla->geometry().size();
    examen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(examen.get()));
    const QPoint panel = Panel().pos();
    EXPECT_EQ(panel, QPoint(tamano.width() / 2 - 320, tamano.height() / 2 - 270));
    EXPECT_EQ(examen->geometry(), pantalla->geometry());
    // PanelEnPantalla searches the child run's output for this line, so its wording must match the
    // pattern built there.
    std::cout << "pantalla " << tamano.width() << "x" << tamano.height() << " panel " << panel.x() << ","
              << panel.y() << std::endl;

    // Outside the panel a person sees only the slate colour: left of it,
    // above it and below it (every screen these tests use leaves room there).
    const QImage vista = examen->grab().toImage();
    ASSERT_EQ(vista.size(), tamano);
    ASSERT_GT(panel.x(), 0);
    ASSERT_GT(panel.y(), 0);
    ASSERT_LT(panel.y() + 513, tamano.height());
    // Samples the midpoints of the left, top and bottom margins. The ASSERTs above guarantee that
    // each margin is at least one pixel wide.
    EXPECT_EQ(vista.pixelColor(panel.x() / 2, tamano.height() / 2), Pizarra);
    EXPECT_EQ(vista.pixelColor(tamano.width() / 2, panel.y() / 2), Pizarra);
    EXPECT_EQ(vista.pixelColor(tamano.width() - 1, (panel.y() + 513 + tamano.height()) / 2), Pizarra);
    // Inside it, the classic exam background from the panel's corner on.
    const QImage fondo = Hijo<QLabel>(Panel(), "Image1").pixmap().toImage();
    ASSERT_FALSE(fondo.isNull());
    // One point near the panel's top-left and one near its right edge must match the background
    // picture pixel for pixel. This shows the panel is drawn from its own corner without an
    // offset.
    for (QPoint p : {QPoint(5, 5), QPoint(632, 300)})
        EXPECT_EQ(vista.pixelColor(panel + p), fondo.pixelColor(p)) << p.x() << "," << p.y();
}

// One screen size for a child run, together with where the centring rule must put the panel on it.
struct Pantalla {
    const char* nombre;
    int ancho, alto;
    int x, y;  // where the panel must sit
};

// Lets googletest print a case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Pantalla& p) { return os << p.nombre; }

class PanelEnPantalla : public ::testing::TestWithParam<Pantalla> {};

// The offscreen platform takes its screens from a file given with the
// platform name; a test program runs with a single screen, so each size
// gets a run of this program of its own.
TEST_P(PanelEnPantalla, ElPanelQuedaEnSuLugar)
{
    const Pantalla& p = GetParam();
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    const std::string config = tmp / "pantalla.json";
    QFile archivo(QString::fromStdString(config));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // The arguments fill %1 and %2 in order, giving the width and the height of the single screen.
    archivo.write(QStringLiteral(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                      .arg(p.ancho)
                      .arg(p.alto)
                      .toUtf8());
    archivo.close();

    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // Only the child sees this platform setting; this process keeps the screen it started with.
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + archivo.fileName());
    hijo.setProcessEnvironment(entorno);
    // Merging both channels puts googletest's report and the printed panel line into one text to
    // search.
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ExamenCreado.ElPanelSeCentraEnLaPantallaYElRestoEsPizarra")});
    // Allows the child up to 60 seconds to finish.
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    // For De1024x768 this builds "pantalla 1024x768 panel 192,114".
    const QString esperado = QStringLiteral("pantalla %1x%2 panel %3,%4").arg(p.ancho).arg(p.alto).arg(p.x).arg(p.y);
    EXPECT_TRUE(salida.contains(esperado)) << salida.toStdString();
    // A filter that matches no test still exits with 0. This check also proves that the one
    // centring test really ran and passed.
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

// Each x and y follows the centring rule: 800/2−320 = 80 and 600/2−270 = 30.
const Pantalla Pantallas[] = {
    {"De800x600", 800, 600, 80, 30},
    {"De1024x768", 1024, 768, 192, 114},
};

INSTANTIATE_TEST_SUITE_P(Examen, PanelEnPantalla, ::testing::ValuesIn(Pantallas),
                         [](const ::testing::TestParamInfo<Pantalla>& i) { return std::string(i.param.nombre); });

// The program's scale (INTERFACE/ESCALA) on a screen: the factor the program
// picks for what is asked, and the exam with a question shown at it, in a
// child run whose offscreen screen has the given device pixels.
struct Escalada {
    const char* nombre;
    int ancho, alto;
    double pedido;  // 0: AUTO
    double escala;  // what the program uses
};

std::ostream& operator<<(std::ostream& os, const Escalada& e) { return os << e.nombre; }

class PanelEscalado : public ::testing::TestWithParam<Escalada> {};

// First the factor is checked directly against the table. Then the question layout test runs in a
// child process on that screen, with Qt told to scale its interface by that factor.
TEST_P(PanelEscalado, CadaControlQuedaEnLaPantallaALaEscalaQueCabe)
{
    const Escalada& e = GetParam();
    const double escala = EscalaQueCabe(QSize(e.ancho, e.alto), DisenoMayor, e.pedido);
    ASSERT_EQ(escala, e.escala);
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    QFile archivo(QString::fromStdString(tmp / "pantalla.json"));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QStringLiteral(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                      .arg(e.ancho)
                      .arg(e.alto)
                      .toUtf8());
    archivo.close();
    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + archivo.fileName());
    // QT_SCALE_FACTOR makes Qt multiply the child's whole interface by the chosen factor, which is
    // what the device-pixel ratio printed later reflects.
    entorno.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(escala));
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=Examen.ConUnaPreguntaCadaControlQuedaEnLaPantalla")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    // The trailing space keeps "escala 1" from matching a child that printed "escala 1.25".
    EXPECT_TRUE(salida.contains(QStringLiteral("escala %1 ").arg(escala))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

// A factor only grows as far as the screen lets the layout fit. An 800x600 screen stays at 1
// whatever is asked, 1366x768 caps at 1.25, and 1920x1080 allows 2. A request of 0 means automatic
// and picks the largest factor that fits.
const Escalada Escaladas[] = {
    {"De800x600A1", 800, 600, 1, 1},        {"De800x600A1y5", 800, 600, 1.5, 1},
    {"De800x600A2", 800, 600, 2, 1},        {"De1366x768A1", 1366, 768, 1, 1},
    {"De1366x768A1y5", 1366, 768, 1.5, 1.25}, {"De1366x768A2", 1366, 768, 2, 1.25},
    {"De1920x1080A1", 1920, 1080, 1, 1},    {"De1920x1080A1y5", 1920, 1080, 1.5, 1.5},
    {"De1920x1080A2", 1920, 1080, 2, 2},    {"De1920x1080Auto", 1920, 1080, 0, 2},
    {"De1366x768Auto", 1366, 768, 0, 1.25},
};

INSTANTIATE_TEST_SUITE_P(Examen, PanelEscalado, ::testing::ValuesIn(Escaladas),
                         [](const ::testing::TestParamInfo<Escalada>& i) { return std::string(i.param.nombre); });

// Taking the exam over.

class Examen : public ExamenDePrueba {
protected:
    // Takes an int so callers can pass Qt::Key values or other key codes; each press goes to the
    // exam window as a real key click.
    void Tecla(int tecla) { QTest::keyClick(examen.get(), static_cast<Qt::Key>(tecla)); }
    void Letra(char c) { QTest::keyClick(examen.get(), c); }
    // The number of the question on screen, read from lblSel. QString::toInt gives 0 when the
    // label holds no number.
    int Mostrada() const { return C<QLabel>("lblSel").text().toInt(); }
    TNmalla& Malla() const { return C<TNmalla>("Nmalla1"); }
    TBtnCool& Opcion(int lugar) const { return C<TBtnCool>(("NOpc" + std::to_string(lugar)).c_str()); }
    ThtmlLite& Vista(const char* nombre) const { return C<ThtmlLite>(nombre); }
    // The centre is in the grid's own coordinates, so clicks must be sent to the grid widget
    // itself.
    QPoint CentroDeCelda(int n) const { return Malla().Geometria().Celda(n).center(); }
    void Clic(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }
    QTimer& Globo() const { return Hijo<QTimer>(*examen, "RelojGlobo"); }
    TLMDMessageHint& Balon() const { return Hijo<TLMDMessageHint>(*examen, "LMDMessageHint1"); }
    // Dereferences the window's sheet without a check, so it is valid only after Abre or Empieza.
    const TPermuta& Hoja() const { return *examen->Hoja(); }
};

// Abre's default exam has three items. The window shows the applicant number, starts the clock
// display from the session's 75 minutes, and offers one row of ten cells with three of them
// enabled.
TEST_F(Examen, LaVentanaTomaLaHojaLaFichaYElRelojYSeMuestraEsperandoLaPrimeraPregunta)
{
    QWidget entrada;
    entrada.show();
    sesion.Minutos = 75;
    TFExamen& e = Abre();
    EXPECT_EQ(examen->Hoja()->Total_Reactivos(), 3);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(C<QLabel>("LFicha").text(), QStringLiteral("1234"));
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("01:15:00"));
    EXPECT_EQ(Malla().Habilitados(), 3);
    EXPECT_EQ(Malla().NoBotones(), 10);
    // Taking the screen, it asks for the sign-in window to be hidden.
    TFExamen otro(sesion);
    // The connection is made before IniciaExamen, so the Iniciado signal sent while the window
    // takes the screen reaches the sign-in window.
    QObject::connect(&otro, &TFExamen::Iniciado, &entrada, &QWidget::hide);
    otro.IniciaExamen(Listo(std::vector<Item>(2), false));
    EXPECT_FALSE(entrada.isVisible());
    EXPECT_TRUE(otro.isVisible());
}

struct CasoMalla {
    int reactivos, celdas;
};

class TamanoDeLaMalla : public Examen, public ::testing::WithParamInterface<CasoMalla> {};

// The grid always fills whole rows of ten but enables only as many cells as there are items.
TEST_P(TamanoDeLaMalla, LaMallaTieneFilasCompletasYSoloLasPreguntasHabilitadas)
{
    Abre(std::vector<Item>(static_cast<std::size_t>(GetParam().reactivos)));
    EXPECT_EQ(C<TNmalla>("Nmalla1").NoBotones(), GetParam().celdas);
    EXPECT_EQ(C<TNmalla>("Nmalla1").Habilitados(), GetParam().reactivos);
}

// 23 items round up to 30 cells, 20 stay at 20, and a single item still gets a full row of 10.
INSTANTIATE_TEST_SUITE_P(Reactivos, TamanoDeLaMalla, ::testing::Values(CasoMalla{23, 30}, CasoMalla{20, 20}, CasoMalla{1, 10}),
                         [](const auto& info) { return std::to_string(info.param.reactivos); });

// A resumed sheet shows its stored answers in the grid straight away: place 2 at question 1, place
// 5 at question 3, and 0 for the unanswered question 2.
TEST_F(Examen, UnaHojaRetomadaMuestraSusRespuestasEnLaMalla)
{
    Abre(std::vector<Item>(3), false, [](TExamenListo& e) {
        e.Hoja->AsignaRespuesta(1, 2);
        e.Hoja->AsignaRespuesta(3, 5);
        e.Retomada = true;
    });
    EXPECT_EQ(Malla().Valor(1), 2);
    EXPECT_EQ(Malla().Valor(2), 0);
    EXPECT_EQ(Malla().Valor(3), 5);
}

// Positions 1 and 2 of a taken block are locked. The grid starts on 3, Return shows 3, and Left
// cannot go back into the block.
TEST_F(Examen, LasPosicionesTomadasQuedanBloqueadasYLaSiguienteEsLaActual)
{
    Abre(std::vector<Item>(5), false, [](TExamenListo& e) {
        e.Tomado = true;
        e.PrimeroTomado = 1;
        e.UltimoTomado = 2;
    });
    EXPECT_EQ(Malla().Actual(), 3);
    EXPECT_FALSE(Malla().Marcada(1));
    EXPECT_FALSE(Malla().Marcada(2));
    EXPECT_TRUE(Malla().Marcada(3));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Mostrada(), 3);
    Tecla(Qt::Key_Left);
    EXPECT_EQ(Mostrada(), 3);
}

// When the block runs to the last position, the current cell stays on that last one rather than
// moving past the end.
TEST_F(Examen, UnBloqueTomadoHastaLaUltimaPosicionDejaActualEnLaUltima)
{
    Abre(std::vector<Item>(3), false, [](TExamenListo& e) {
        e.Tomado = true;
        e.PrimeroTomado = 2;
        e.UltimoTomado = 3;
    });
    EXPECT_EQ(Malla().Actual(), 3);
}

// An exam of 999 positions: its grid scrolls inside the background's right
// frame, and the keys reach every position.
TEST_F(Examen, UnExamenDe999PosicionesSeRecorreDentroDelMarcoDeLaMalla)
{
    // 999 items make 100 rows of ten. The grid is held to a 250x400 frame and scrolls inside it.
    Abre(std::vector<Item>(999));
    TNmalla& malla = Malla();
    EXPECT_EQ(malla.geometry(), QRect(369, 11, 250, 400));
    // Below the frame, where rows 21 to 25 would have fallen, the panel
    // shows its background (the round buttons' rail lies lower).
    QWidget& panel = C<QWidget>("Panel1");
    const QImage fondo = C<QLabel>("Image1").pixmap().toImage();
    const QImage vista = panel.grab().toImage();
    // Three points below the grid frame, where further rows would have been drawn, must still show
    // the background picture.
    for (QPoint p : {QPoint(372, 415), QPoint(500, 419), QPoint(615, 421)})
        EXPECT_EQ(vista.pixelColor(p), fondo.pixelColor(p)) << p.x() << "," << p.y();

    // Return shows question 1. Then 99 Down presses each move one row of ten (1 → 991), and 8
    // Right presses move one cell each (991 → 999).
    Tecla(Qt::Key_Return);
    for (int i = 0; i < 99; ++i)
        Tecla(Qt::Key_Down);
    for (int i = 0; i < 8; ++i)
        Tecla(Qt::Key_Right);
    EXPECT_EQ(Mostrada(), 999);
    EXPECT_EQ(Vista("Visor").Fuente(), "Pregunta 999");
    // Its cell is in view, drawn as the current one, inside the frame.
    const QRect celda = malla.Geometria().CeldaEnVista(999);
    EXPECT_TRUE(malla.rect().contains(celda));
    const QImage ahora = panel.grab().toImage();
    // The current cell's top-left pixel, mapped into panel coordinates, must match the grid strip
    // art used for the current state.
    EXPECT_EQ(ahora.pixelColor(malla.mapTo(&panel, celda.topLeft() + QPoint(1, 1))),
              Arte(arte::TiraMalla).pixelColor(2 * 25 + 1, 1));
    // Answering still works after scrolling: 'b' stores place 2 for question 999.
    Letra('b');
    EXPECT_EQ(Hoja().Respuesta(999), 2);
}

// Question presentation, answering and navigation.

TEST_F(Examen, AntesDeLaPrimeraPreguntaNadaSeContestaYElRelojEspera)
{
    // Before the first question the question view shows the start instructions, the clock reads
    // zero and is idle, and both a letter and a click on an option are ignored.
    Abre(std::vector<Item>(2));
    EXPECT_NE(Vista("Visor").Fuente().find("Para iniciar, presiona uno de los botones"), std::string::npos);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(Reloj().isActive());
    Letra('a');
    QTest::mouseClick(&Opcion(2), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(Hoja().Respuesta(1), 0);
    EXPECT_FALSE(Opcion(1).isEnabled());
    // Return shows question 1, and from then on the clock runs and the option buttons are enabled.
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_TRUE(Reloj().isActive());
    EXPECT_TRUE(Opcion(1).isEnabled());
    EXPECT_EQ(Vista("Visor").Fuente(), "Pregunta 1");
    // Without shuffling, place 3 shows the bank's third option text.
    EXPECT_EQ(Vista("VOpc3").Fuente(), "Opcion 1.3");
}

TEST_F(Examen, ElLugarContestadoSeVuelveAMostrarSeaCualSeaElOrden)
{
    // The true argument asks for a sheet whose options are shuffled for the applicant.
    Abre(std::vector<Item>(2), true);
    Tecla(Qt::Key_Return);
    // The click at 21,21 lands in the middle of the 42x42 button.
    QTest::mouseClick(&Opcion(3), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(Hoja().Respuesta(1), 3);
    EXPECT_EQ(Malla().Valor(1), 3);
    // Only the chosen button is selected and drawn with black letters; the others keep white
    // letters.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(Opcion(k).Selected(), k == 3);
        EXPECT_EQ(Opcion(k).FontColor(), k == 3 ? QColor(Qt::black) : QColor(Qt::white));
    }
    Tecla(Qt::Key_Right);
    EXPECT_EQ(Mostrada(), 2);
    EXPECT_FALSE(Opcion(3).Selected());
    Tecla(Qt::Key_Left);
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_TRUE(Opcion(3).Selected());
    EXPECT_EQ(Opcion(3).FontColor(), QColor(Qt::black));
    // Place 3 shows the bank option the applicant's order puts there.
    const int banco = Hoja().OpcionReactivo(1, 3) + 1;
    EXPECT_EQ(Vista("VOpc3").Fuente(), "Opcion 1." + std::to_string(banco));
}

// A letter answers the question on screen in either case. Changing the answer from 'd' to 'B'
// clears place 4's selection and gives it back its white letters.
TEST_F(Examen, UnaLetraContestaLaPreguntaSeleccionadaYNoRedibujaLaCelda)
{
    Abre(std::vector<Item>(2));
    Tecla(Qt::Key_Return);
    Letra('d');
    EXPECT_EQ(Hoja().Respuesta(1), 4);
    EXPECT_EQ(Malla().Valor(1), 4);
    EXPECT_TRUE(Opcion(4).Selected());
    Letra('B');
    EXPECT_EQ(Hoja().Respuesta(1), 2);
    EXPECT_FALSE(Opcion(4).Selected());
    EXPECT_EQ(Opcion(4).FontColor(), QColor(Qt::white));
}

// Run in a process of its own for each screen size and scale (PanelEscalado,
// above); in the whole suite it checks the same rule on the default screen.
TEST_F(Examen, ConUnaPreguntaCadaControlQuedaEnLaPantalla)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    Abre();
    examen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(examen.get()));
    QTest::keyClick(examen.get(), Qt::Key_Return);
    const QRect area = pantalla->geometry();
    int vistos = 0;
    // Only controls that are visible and have some width are checked, so hidden panels and empty
    // views do not count.
    for (QWidget* w : Hijo(*examen, "Panel1").findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0)
            continue;
        ++vistos;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " "
                                      << r.width() << "x" << r.height();
    }
    // More than ten checked controls proves that the loop really covered the layout.
    EXPECT_GT(vistos, 10);
    const QPoint panel = Hijo(*examen, "Panel1").mapToGlobal(QPoint(0, 0));
    // Centred: the same margin on either side, to the pixel.
    EXPECT_LE(std::abs((panel.x() - area.left()) - (area.right() - (panel.x() + 639) + 1)), 2);
    // PanelEscalado reads this line; its "escala <factor> " part must keep the space after the
    // factor.
    std::cout << "escala " << pantalla->devicePixelRatio() << " pantalla " << area.width() << "x" << area.height()
              << " panel " << panel.x() << "," << panel.y() << std::endl;
}

// What a screen reader finds with a question shown, and what it hears as the
// applicant moves and answers.
TEST_F(Examen, UnLectorDePantallaOyeLaPreguntaSusOpcionesYLaRespuesta)
{
    // The item fields here give the question and option texts. The window adds the question
    // number, as in "Capital de Peru 1", and "1.k" to option k.
    Abre({Item{"", "Capital de Peru", "Ciudad"}, Item{"", "Capital de Chile", "Puerto"}});
    examen->show();
    Tecla(Qt::Key_Return);
    const std::vector<NodoAccesible> arbol = ArbolAccesible(examen.get());
    const NodoAccesible* pregunta = NodoDe(arbol, QStringLiteral("Visor"));
    ASSERT_NE(pregunta, nullptr);
    EXPECT_EQ(pregunta->rol, QAccessible::StaticText);
    // The question view is exposed as read-only static text whose name is the question with its
    // number.
    EXPECT_EQ(pregunta->nombre, QStringLiteral("Capital de Peru 1"));
    EXPECT_TRUE(pregunta->estado.readOnly);
    for (int lugar = 1; lugar <= 5; ++lugar) {
        SCOPED_TRACE(lugar);
        const NodoAccesible* boton = NodoDe(arbol, QStringLiteral("NOpc%1").arg(lugar));
        ASSERT_NE(boton, nullptr);
        // Each round button is named by its letter and described by the option text beside it, so
        // a reader announces both together.
        EXPECT_EQ(boton->nombre, QString(QChar(u'a' + lugar - 1)));
        EXPECT_EQ(boton->descripcion, QStringLiteral("Ciudad 1.%1").arg(lugar));
        const NodoAccesible* vista = NodoDe(arbol, QStringLiteral("VOpc%1").arg(lugar));
        ASSERT_NE(vista, nullptr);
        EXPECT_EQ(vista->nombre, QStringLiteral("Ciudad 1.%1").arg(lugar));
    }
    const NodoAccesible* malla = NodoDe(arbol, QStringLiteral("Nmalla1"));
    ASSERT_NE(malla, nullptr);
    EXPECT_EQ(malla->rol, QAccessible::Table);
    // The grid is exposed as a table whose focused cell is named after the question on screen.
    QAccessibleInterface* celdas = QAccessible::queryAccessibleInterface(&Malla());
    ASSERT_NE(celdas->focusChild(), nullptr);
    EXPECT_EQ(celdas->focusChild()->text(QAccessible::Name), QStringLiteral("Pregunta 1"));

    // The recorder starts only now, so it counts just the events caused by the answer and the move
    // that follow.
    GrabadoraAccesible grabadora;
    Letra('b');
    // Answering 'b' raises exactly one state change for button b and one value change for the cell
    // of question 1.
    EXPECT_EQ(grabadora.Cuenta(QAccessible::StateChanged, QStringLiteral("b")), 1);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::ValueChanged, QStringLiteral("Pregunta 1")), 1);
    EXPECT_EQ(celdas->child(0)->text(QAccessible::Value), QStringLiteral("b"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&Opcion(2))->state().checked);

    // Moving right focuses the cell of question 2, renames the question view, redescribes the
    // buttons, and unchecks b because question 2 has no answer.
    Tecla(Qt::Key_Right);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::Focus, QStringLiteral("Pregunta 2")), 1);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::NameChanged, QStringLiteral("Capital de Chile 2")), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&Opcion(1))->text(QAccessible::Description),
              QStringLiteral("Puerto 2.1"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&Opcion(2))->state().checked);
}

TEST_F(Examen, UnaLetraTrasElegirUnaCeldaNoSeleccionadaNoContestaPeroUnClicSi)
{
    // 23 items give 30 cells, and 23 of them are enabled.
    Abre(std::vector<Item>(23));
    EXPECT_EQ(Malla().NoBotones(), 30);
    EXPECT_EQ(Malla().Habilitados(), 23);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Mostrada(), 1);
    // Cell 25 is past the enabled cells: the grid selects nothing.
    QTest::mouseClick(&Malla(), Qt::LeftButton, {}, CentroDeCelda(25));
    EXPECT_EQ(Malla().Seleccionada(), 0);
    // With nothing selected, a letter does not answer the question still on screen, but a click on
    // its option button does.
    Letra('c');
    EXPECT_EQ(Hoja().Respuesta(1), 0);
    QTest::mouseClick(&Opcion(3), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(Hoja().Respuesta(1), 3);
}

// With fewer options than places, the places beyond them show nothing and
// take no answer, by letter or by click.
TEST_F(Examen, ConMenosOpcionesQueLugaresLosLugaresSobrantesQuedanVaciosYNoSeEligen)
{
    // Replaces the default sheet with one of two items and three shuffled options, so places 4 and
    // 5 have no option behind them.
    Abre(std::vector<Item>(2), true, [](TExamenListo& listo) {
        listo.Hoja = std::make_shared<TPermuta>();
        listo.Hoja->SetLlave(LlavePrueba);
        listo.Hoja->SetReactivos(2);
        listo.Hoja->SetCantOpciones(3);
        listo.Hoja->SetPermutaOpciones(true);
        ASSERT_TRUE(listo.Hoja->GeneraPermuta());
    });
    Tecla(Qt::Key_Return);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        // Places 1 to 3 are enabled and show their bank option; places 4 and 5 are disabled and
        // their views are empty.
        const bool tiene = k <= 3;
        EXPECT_EQ(Opcion(k).isEnabled(), tiene);
        const std::string vista = Vista(("VOpc" + std::to_string(k)).c_str()).Fuente();
        if (tiene)
            EXPECT_EQ(vista, "Opcion 1." + std::to_string(Hoja().OpcionReactivo(1, k) + 1));
        else
            EXPECT_EQ(vista, "");
    }
    // Letters 'e' and 'd' and a click on place 5 all leave the question unanswered. 'c' answers
    // it, and a later click on place 4 does not replace that answer.
    Letra('e');
    Letra('d');
    QTest::mouseClick(&Opcion(5), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(Hoja().Respuesta(1), 0);
    EXPECT_EQ(Malla().Valor(1), 0);
    EXPECT_FALSE(Opcion(5).Selected());
    Letra('c');
    EXPECT_EQ(Hoja().Respuesta(1), 3);
    QTest::mouseClick(&Opcion(4), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(Hoja().Respuesta(1), 3);
}

// One dpi value and the exact shown lengths of the question and of option 5, with the size wrapper
// each is expected to get. A null wrapper means the text is shown bare.
struct CasoTamano {
    const char* nombre;
    int ppp;
    std::size_t largoPregunta;
    std::size_t largoOpcion;
    const char* envolturaPregunta;  // nullptr: no wrapper
    const char* envolturaOpcion;
};

class Tamanos : public Examen, public ::testing::WithParamInterface<CasoTamano> {};

// At 96 dpi no wrapper is added. At 120 dpi a question of 199 characters gets size 3 and one of
// 200 gets size 2, while an option of 69 characters gets size 3 and one of 70 gets size 2.
TEST_P(Tamanos, LasEnvolturasDeTamanoSiguenAlPrimerRenglon)
{
    const CasoTamano& c = GetParam();
    plataforma.puntosPorPulgada = c.ppp;
    Item it;
    // For largoPregunta 200 this makes 198 'p's, and the window's " 1" brings the shown line to
    // exactly 200 characters.
    it.pregunta = std::string(c.largoPregunta - 2, 'p');  // " 1" completes the line
    // Option 5 of question 1 ends in " 1.5", four characters, so a largoOpcion of 70 makes 66
    // 'o's.
    it.opcion = std::string(c.largoOpcion - 4, 'o');      // " 1.k" completes it
    Abre({it});
    Tecla(Qt::Key_Return);
    const std::string pregunta = it.pregunta + " 1";
    if (c.envolturaPregunta)
        EXPECT_EQ(Vista("Visor").Fuente(), std::string(c.envolturaPregunta) + "\r\n" + pregunta + "\r\n</FONT>");
    else
        EXPECT_EQ(Vista("Visor").Fuente(), pregunta);
    const std::string opcion = it.opcion + " 1.5";
    if (c.envolturaOpcion)
        EXPECT_EQ(Vista("VOpc5").Fuente(), std::string(c.envolturaOpcion) + "\r\n" + opcion + "\r\n</FONT>");
    else
        EXPECT_EQ(Vista("VOpc5").Fuente(), opcion);
}

INSTANTIATE_TEST_SUITE_P(
    Umbrales, Tamanos,
    ::testing::Values(CasoTamano{"Normales", 96, 300, 100, nullptr, nullptr},
                      CasoTamano{"Pregunta199", 120, 199, 10, "<FONT SIZE=\"3\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Pregunta200", 120, 200, 10, "<FONT SIZE=\"2\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Opcion69", 120, 10, 69, "<FONT SIZE=\"3\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Opcion70", 120, 10, 70, "<FONT SIZE=\"3\">", "<FONT SIZE=\"2\">"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Writes an encrypted one-line reading text so the first question opens with its text panel
// showing.
TEST_F(Examen, LosBotonesDePreguntaActuanComoLasFlechasYCierranLosPaneles)
{
    EscribeCifrado(sesion.CarpetaDatos + "texto.txx", {"<P>Lectura</P>"});
    Item conTexto;
    conTexto.medio = "texto.txx";
    Abre({conTexto, Item{}, Item{}});
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(Vista("VisorTexto").isHidden());
    auto& siguiente = C<TLMDSpeedButton>("PregSigBtn");
    auto& anterior = C<TLMDSpeedButton>("PregAntBtn");
    // The next-question button moves like Right and closes the reading text on the way.
    QTest::mouseClick(&siguiente, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 2);
    EXPECT_TRUE(Vista("VisorTexto").isHidden());
    QTest::mouseClick(&siguiente, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 3);
    QTest::mouseClick(&siguiente, Qt::LeftButton);  // the last enabled cell: nothing new
    EXPECT_EQ(Mostrada(), 3);
    QTest::mouseClick(&anterior, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 2);
}

TEST_F(Examen, ConLaImagenAbiertaEnterSoloLaCierraYUnSegundoEnterMuestraLaPregunta)
{
    QImage imagen(180, 100, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(QString::fromStdString(sesion.CarpetaDatos + "mapa.bmp")));
    Item conImagen;
    conImagen.medio = "MAPA.BMP";
    // The item names MAPA.BMP while the disk holds mapa.bmp, so the name is looked up without
    // regard to case.
    Abre({conImagen, Item{}});
    // Counts how often the grid selects a cell, which is what shows a question.
    QSignalSpy selecciones(&Malla(), &TNmalla::OnSelCelda);
    Tecla(Qt::Key_Return);
    auto& foto = C<TImagen>("ImagenR");
    ASSERT_FALSE(foto.isHidden());
    EXPECT_TRUE(Malla().isHidden());
    EXPECT_TRUE(C<TBtnCool>("BtnImg").isEnabled());
    // Placed at 404,160, as for any 180x100 picture in the Acomodo table.
    EXPECT_EQ(foto.pos(), QPoint(404, 160));
    // With the picture open, Return only hides it and brings the grid back, which reselects once.
    // A second Return selects again and shows question 1.
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(foto.isHidden());
    EXPECT_FALSE(Malla().isHidden());
    EXPECT_EQ(selecciones.count(), 1);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(selecciones.count(), 2);
    EXPECT_EQ(Mostrada(), 1);
}

TEST_F(Examen, AbajoDesplazaLaLecturaSoloCuandoTieneSuBarra)
{
    // 200 paragraphs make a reading text long enough to need scrolling.
    TLineas larga;
    for (int i = 0; i < 200; ++i)
        larga.push_back("<P>Renglon " + std::to_string(i) + "</P>");
    EscribeCifrado(sesion.CarpetaDatos + "larga.txx", larga);
    Item conTexto;
    conTexto.medio = "larga.txx";
    std::vector<Item> items(20);
    items[0] = conTexto;
    Abre(items);
    Tecla(Qt::Key_Return);
    ThtmlLite& lectura = Vista("VisorTexto");
    ASSERT_FALSE(lectura.isHidden());
    // Without its scroll bar, Down closes the text and moves down a row.
    Tecla(Qt::Key_Down);
    EXPECT_TRUE(lectura.isHidden());
    EXPECT_EQ(Mostrada(), 11);
    Tecla(Qt::Key_Up);
    ASSERT_EQ(Mostrada(), 1);
    // ColorTexto1Btn gives the text a vertical scroll bar. With the bar present, Down scrolls the
    // reading instead of moving the selection.
    QTest::mouseClick(&C<TLMDButton>("ColorTexto1Btn"), Qt::LeftButton);
    ASSERT_EQ(lectura.ScrollBars(), ThtmlLite::ssVertical);
    const int antes = lectura.verticalScrollBar()->value();
    Tecla(Qt::Key_Down);
    EXPECT_FALSE(lectura.isHidden());
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_GT(lectura.verticalScrollBar()->value(), antes);
}

// A look button, the dpi, and the background, letter colour, scroll bars and size wrapper the
// button must give.
struct CasoAspecto {
    const char* boton;
    int ppp;
    QColor fondo;
    QColor letra;
    ThtmlLite::TScrollStyle barras;
    const char* tamano;
};

class Aspectos : public Examen, public ::testing::WithParamInterface<CasoAspecto> {};

// The text is shown first in the unquoted form the button writes. After moving to another question
// with the same text, the wrapper is rebuilt with quotes and CRLF line breaks, while the colours
// stay.
TEST_P(Aspectos, CadaBotonDaSuFondoLetraBarraYTamano)
{
    const CasoAspecto& c = GetParam();
    plataforma.puntosPorPulgada = c.ppp;
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    Abre({conTexto, conTexto});
    Tecla(Qt::Key_Return);
    QTest::mouseClick(&C<TLMDButton>(c.boton), Qt::LeftButton);
    ThtmlLite& lectura = Vista("VisorTexto");
    EXPECT_EQ(lectura.DefBackground(), c.fondo);
    EXPECT_EQ(lectura.DefFontColor(), c.letra);
    EXPECT_EQ(lectura.ScrollBars(), c.barras);
    EXPECT_EQ(lectura.Fuente(), std::string("<FONT SIZE=") + c.tamano + ">Texto</FONT>");
    // The look stays for the next reading text; only the size wrapper is rebuilt.
    Tecla(Qt::Key_Right);
    EXPECT_EQ(lectura.DefBackground(), c.fondo);
    EXPECT_EQ(lectura.Fuente(), std::string("<FONT SIZE=\"") + c.tamano + "\">\r\nTexto\r\n</FONT>");
}

// Buttons 1 and 3 give size 4 at 96 dpi and size 3 at 120 dpi. Buttons 2 and 4 give size 2 and no
// scroll bar.
INSTANTIATE_TEST_SUITE_P(
    Botones, Aspectos,
    ::testing::Values(CasoAspecto{"ColorTexto1Btn", 96, Pizarra, Qt::white, ThtmlLite::ssVertical, "4"},
                      CasoAspecto{"ColorTexto2Btn", 96, Pizarra, Qt::white, ThtmlLite::ssNone, "2"},
                      CasoAspecto{"ColorTexto3Btn", 96, Claro, Qt::black, ThtmlLite::ssVertical, "4"},
                      CasoAspecto{"ColorTexto4Btn", 96, Claro, Qt::black, ThtmlLite::ssNone, "2"},
                      CasoAspecto{"ColorTexto1Btn", 120, Pizarra, Qt::white, ThtmlLite::ssVertical, "3"},
                      CasoAspecto{"ColorTexto3Btn", 120, Claro, Qt::black, ThtmlLite::ssVertical, "3"}),
    [](const auto& info) {
        return std::string(info.param.boton) + "_" + std::to_string(info.param.ppp);
    });

// A picture size with its expected corner, which frame shape appears, and the widths of the
// question view and the option views.
struct CasoImagen {
    const char* nombre;
    int ancho, alto;
    QPoint lugar;
    bool fondo1, fondo2;
    int anchoVisor, anchoOpciones;
};

class Acomodo : public Examen, public ::testing::WithParamInterface<CasoImagen> {};

// Each picture is saved as a BMP in the data folder. The test checks where it lands, which frame
// appears behind it, and how much the views shrink. Hiding it with 'i' restores the classic widths
// of 310 and 274.
TEST_P(Acomodo, LaImagenSeColocaSobreSuFondoYAngostaLosVisores)
{
    const CasoImagen& c = GetParam();
    QImage imagen(c.ancho, c.alto, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    ASSERT_TRUE(imagen.save(QString::fromStdString(sesion.CarpetaDatos + "foto.bmp")));
    Item conImagen;
    conImagen.medio = "foto.bmp";
    Abre({conImagen});
    Tecla(Qt::Key_Return);
    auto& foto = C<TImagen>("ImagenR");
    ASSERT_FALSE(foto.isHidden());
    EXPECT_EQ(foto.pos(), c.lugar);
    EXPECT_EQ(!C<TShape>("Shape1").isHidden(), c.fondo1);
    EXPECT_EQ(!C<TShape>("Shape2").isHidden(), c.fondo2);
    EXPECT_EQ(Vista("Visor").width(), c.anchoVisor);
    for (const char* v : {"VOpc1", "VOpc2", "VOpc3", "VOpc4", "VOpc5"})
        EXPECT_EQ(Vista(v).width(), c.anchoOpciones) << v;
    // Hiding the picture gives the classic layout back.
    Letra('i');
    EXPECT_TRUE(foto.isHidden());
    EXPECT_EQ(Vista("Visor").width(), 310);
    EXPECT_EQ(Vista("VOpc1").width(), 274);
    EXPECT_TRUE(C<TShape>("Shape1").isHidden());
    EXPECT_TRUE(C<TShape>("Shape2").isHidden());
}

// Pictures wider than 200 use Shape2 and narrow the views to 274 and 238; the table's x fits 325 +
// (300 − width)/2, so 260 → 345. A height up to 400 is centred as 10 + (400 − height)/2, so 100 →
// 160, while 450 starts at the top, 10.
INSTANTIATE_TEST_SUITE_P(
    Imagenes, Acomodo,
    ::testing::Values(CasoImagen{"Angosta180x100", 180, 100, QPoint(404, 160), true, false, 310, 274},
                      CasoImagen{"Ancha260", 260, 100, QPoint(345, 160), false, true, 274, 238},
                      CasoImagen{"Exacta200", 200, 100, QPoint(366, 160), false, false, 310, 274},
                      CasoImagen{"Alta400", 300, 450, QPoint(325, 10), false, true, 274, 238}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The first reading text starts the balloon timer at 300 ms. The first step shows the hint and
// stretches the interval to 3000 ms, the next step hides it, and a later reading text in the same
// run starts no timer at all.
TEST_F(Examen, CadaGloboSeMuestraUnaSolaVezPorCorrida)
{
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    Abre({conTexto, conTexto});
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(Globo().isActive());
    EXPECT_EQ(Globo().interval(), 300);
    // CambiaGlobo is called directly so the test does not have to wait for the timer.
    examen->CambiaGlobo();
    EXPECT_TRUE(Balon().Showing());
    EXPECT_EQ(Balon().Text(), QStringLiteral("Presiona este boton para ocultar o mostrar el texto."));
    EXPECT_EQ(Globo().interval(), 3000);
    examen->CambiaGlobo();
    EXPECT_FALSE(Balon().Showing());
    // The second reading text of the run brings no balloon.
    Tecla(Qt::Key_Right);
    EXPECT_FALSE(Globo().isActive());
    EXPECT_FALSE(Balon().Showing());
}

TEST_F(Examen, UnaImagenDelProgramaSeMuestraYSuGloboSoloLaPrimeraVez)
{
    Item conImagen;
    // The item names a picture by name only; the window finds it among its own images rather than
    // in the data folder.
    conImagen.medio = "IM3_JPG";
    Abre({conImagen, conImagen});
    Tecla(Qt::Key_Return);
    auto& foto = C<TImagen>("ImagenR");
    ASSERT_FALSE(foto.isHidden());
    EXPECT_EQ(foto.Picture().size(), QSize(300, 353));
    EXPECT_TRUE(C<TBtnCool>("BtnImg").isEnabled());
    // Wider than 200: the wide layout, and taller than 400 it is not, so centred.
    EXPECT_EQ(foto.pos(), QPoint(325, 10 + (400 - 353) / 2));
    EXPECT_FALSE(C<TShape>("Shape2").isHidden());
    EXPECT_TRUE(Globo().isActive());
    examen->CambiaGlobo();
    EXPECT_EQ(Balon().Text(), QStringLiteral("Presiona este boton para ocultar o mostrar la imagen."));
    // "I" hides the picture and the balloon and brings the grid back.
    Letra('i');
    EXPECT_TRUE(foto.isHidden());
    EXPECT_FALSE(Balon().Showing());
    EXPECT_FALSE(Malla().isHidden());
    EXPECT_EQ(Vista("Visor").width(), 310);
    // The next question's picture shows again, but its balloon does not, since the balloon comes
    // once per run.
    Tecla(Qt::Key_Right);
    EXPECT_FALSE(foto.isHidden());
    EXPECT_FALSE(Globo().isActive());
}

// A built-in image name with nothing behind it raises no message, yet the picture area is still
// opened.
TEST_F(Examen, UnaImagenQueElProgramaNoLlevaNoDiceNada)
{
    Item conImagen;
    conImagen.medio = "IM99_JPG";
    Abre({conImagen});
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(C<TImagen>("ImagenR").isHidden());
}

// 't' works as a toggle: it hides the text and its balloon and brings the grid back, and 'T' shows
// the text again.
TEST_F(Examen, LaTeclaTOcultaElTextoYSuGlobo)
{
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    Abre({conTexto});
    Tecla(Qt::Key_Return);
    examen->CambiaGlobo();
    ASSERT_TRUE(Balon().Showing());
    Letra('t');
    EXPECT_TRUE(Vista("VisorTexto").isHidden());
    EXPECT_FALSE(Balon().Showing());
    EXPECT_FALSE(Malla().isHidden());
    Letra('T');
    EXPECT_FALSE(Vista("VisorTexto").isHidden());
}

// A missing reading file produces one error message and leaves the text button disabled. The grid
// stays hidden as it would beside a text.
TEST_F(Examen, UnaLecturaQueFaltaLlegaAlReporteDeErroresSinHabilitarSuBoton)
{
    Item conTexto;
    conTexto.medio = "falta.txx";
    Abre({conTexto});
    Tecla(Qt::Key_Return);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_FALSE(C<TBtnCool>("BtnTexto").isEnabled());
    EXPECT_TRUE(Malla().isHidden());
}

// A real 100-sample WAV makes the player open the clip when the question is shown.
TEST_F(Examen, ElCuartoSonidoConTresVisitasDeshabilitaElBoton)
{
    EscribeWav(sesion.CarpetaDatos + "clip.wav", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    Abre({conAudio, Item{}});
    Tecla(Qt::Key_Return);
    auto& audio = C<TBtnCool>("BtnAudio");
    auto& reproductor = Hijo<TMediaPlayer>(*examen, "Control");
    ASSERT_TRUE(audio.isEnabled());
    ASSERT_TRUE(reproductor.Abierto());
    // Each of the first three presses plays the clip and counts a visit, with no message.
    for (int i = 0; i < 3; ++i) {
        Letra('s');
        ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    }
    EXPECT_EQ(Malla().Visitas(1), 3);
    EXPECT_TRUE(audio.isEnabled());
    // The fourth press counts nothing more and disables the button.
    Letra('s');
    EXPECT_EQ(Malla().Visitas(1), 3);
    EXPECT_FALSE(audio.isEnabled());
    // Moving away and back leaves it disabled and opens no clip.
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Left);
    EXPECT_FALSE(audio.isEnabled());
    EXPECT_FALSE(reproductor.Abierto());
}

TEST_F(Examen, UnClipQueNoSeAbreLoDiceAlTocarlo)
{
    Item conAudio;
    conAudio.medio = "falta.wav";
    Abre({conAudio});
    Tecla(Qt::Key_Return);
    // The missing clip is reported once when the question opens, yet the button stays enabled.
    ASSERT_EQ(plataforma.mensajes.size(), 1u);  // the opening failure
    EXPECT_TRUE(C<TBtnCool>("BtnAudio").isEnabled());
    Letra('s');
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    // Pressing reports it again with this exact text, trailing space included, and no visit is
    // counted.
    EXPECT_EQ(plataforma.mensajes[1].Utf8(), "No se localiza archivo de audio ");
    EXPECT_EQ(Malla().Visitas(1), 0);
}

TEST_F(Examen, UnaImagenNombradaConMayusculasSeMuestra)
{
    // The expected image is the built-in IM7_JPG. Its bytes are written under a mixed-case name,
    // and the shown picture must match the loaded image pixel for pixel.
    QImage esperada;
    ASSERT_TRUE(CargaImagen(QStringLiteral("IM7_JPG"), esperada));
    QFile recurso(QStringLiteral(":/JPEG/IM7_JPG"));
    ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
    EscribeBytes(sesion.CarpetaDatos + "Mapa.JPG", recurso.readAll().toStdString());
    Item conImagen;
    conImagen.medio = "Mapa.JPG";
    Abre({conImagen});
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_FALSE(C<TImagen>("ImagenR").isHidden());
    EXPECT_TRUE(C<TBtnCool>("BtnImg").isEnabled());
    EXPECT_EQ(C<TImagen>("ImagenR").Picture(), esperada);
}

// The room the installer's reference gives for a picture, and check's
// warning holds it to: 314 x 503 shows whole inside the panel, one pixel more
// either way passes its edge.
struct CasoCabida {
    const char* nombre;
    QSize tamano;
    bool cabe;
};

class CabidaDeImagen : public Examen, public ::testing::WithParamInterface<CasoCabida> {};

TEST_P(CabidaDeImagen, LaImagenCabeEnElPanelHasta314Por503)
{
    const CasoCabida& c = GetParam();
    QImage imagen(c.tamano, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    ASSERT_TRUE(imagen.save(QString::fromStdString(sesion.CarpetaDatos + "mapa.jpg"), "JPEG"));
    Item conImagen;
    conImagen.medio = "mapa.jpg";
    Abre({conImagen});
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    const auto& vista = C<TImagen>("ImagenR");
    ASSERT_FALSE(vista.isHidden());
    EXPECT_EQ(vista.size(), c.tamano);
    // The picture is shown at its own size, and its geometry is tested against the panel's
    // rectangle at the origin.
    EXPECT_EQ(QRect(QPoint(0, 0), Hijo(*examen, "Panel1").size()).contains(vista.geometry()), c.cabe);
}

INSTANTIATE_TEST_SUITE_P(Tamanos, CabidaDeImagen,
                         ::testing::Values(CasoCabida{"Clasica200x400", QSize(200, 400), true},
                                           CasoCabida{"Ancha314x503", QSize(314, 503), true},
                                           CasoCabida{"Ancha315x200", QSize(315, 200), false},
                                           CasoCabida{"Ancha320x200", QSize(320, 200), false},
                                           CasoCabida{"Ancha300x504", QSize(300, 504), false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The item asks for clip.wav while the disk holds Clip.WAV. The player must be given the name
// actually on disk.
TEST_F(Examen, UnClipSeAbreAunqueSuNombreDifieraEnMayusculas)
{
    EscribeWav(sesion.CarpetaDatos + "Clip.WAV", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    Abre({conAudio});
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    auto& reproductor = Hijo<TMediaPlayer>(*examen, "Control");
    EXPECT_EQ(reproductor.FileName, sesion.CarpetaDatos + "Clip.WAV");
    EXPECT_TRUE(reproductor.Abierto());
}

// The exam window playing the demo installation's clip (three tones in
// 1.5 s) while the private null sink is recorded: what the applicant hears.
class ExamenEscuchado : public Examen {
protected:
    // The recorder is created before anything plays, so every tone the exam produces is captured.
    void SetUp() override
    {
        Examen::SetUp();
        // Without the private sound server this fails here, loudly.
        grabadora = std::make_unique<GrabadoraSonido>();
        std::filesystem::copy_file(Demo + "sonido1.wav", sesion.CarpetaDatos + "sonido1.wav");
        // The reference bursts come from the same demo clip the exam plays; exactly three must be
        // found.
        clip = RafagasDelClip(Demo + "sonido1.wav");
        ASSERT_EQ(clip.size(), 3u);
    }

    // The clip item first, a plain one after it; the clip's question shown.
    TFExamen& MuestraElClip()
    {
        // The clip is question 1 and a plain item follows it, so there is a question to move to.
        Item conAudio;
        conAudio.medio = "sonido1.wav";
        TFExamen& e = Abre({conAudio, Item{}});
        e.show();
        Tecla(Qt::Key_Return);
        boton = &C<TBtnCool>("BtnAudio");
        EXPECT_TRUE(boton->isEnabled());
        return e;
    }

    // Waits until the recording covers `t`: the sound server keeps the time.
    void EsperaGrabado(RelojSonido::time_point t)
    {
        // qWaitFor keeps the event loop running, so the window can keep playing while the
        // recording catches up, for up to 20 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabadora->Ultima() >= t; }, 20000))
            << "the recording stalled: " << grabadora->Error();
    }

    // Presses "S" and answers what was heard until well after the clip's
    // length.
    std::vector<Rafaga> PresionaS()
    {
        // Each press waits for 1.9 seconds of recording: the clip's 1.5 seconds plus a 400 ms
        // margin. Only the bursts recorded since the press are returned.
        const auto toque = RelojSonido::now();
        Letra('s');
        EsperaGrabado(toque + 1500ms + 400ms);
        return grabadora->RafagasDesde(toque);
    }

    // As soon as the first tone has been heard to its end.
    void EsperaElPrimerTono(RelojSonido::time_point desde)
    {
        // Waits until exactly one burst has been heard since `desde` and the recording reaches 60
        // ms past that burst's end. A burst ending at 500 ms, for example, needs more than 560 ms
        // recorded.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto oidas = grabadora->RafagasDesde(desde);
                return oidas.size() == 1 &&
                       1000.0 * static_cast<double>(grabadora->Desde(desde).size()) / GrabadoraSonido::Frecuencia >
                           oidas.front().fin + 60;
            },
            5000));
    }

    // The demo installation's data folder, taken from a build-time macro.
    const std::string Demo = std::string(QUENTIL_DEMO_DIR) + "/Datos/";
    std::unique_ptr<GrabadoraSonido> grabadora;
    std::vector<Rafaga> clip;
    TBtnCool* boton = nullptr;
};

// Each of three presses must be heard whole and promptly, matching the clip within 200. The fourth
// press is silent and disables the button, and no message appears.
TEST_F(ExamenEscuchado, CadaToqueContadoSeOyeEnteroYEnSeguidaYElCuartoNoSuena)
{
    MuestraElClip();
    // The question stays on screen a while before the first press.
    EsperaGrabado(RelojSonido::now() + 3s);
    for (int toque = 1; toque <= 3; ++toque) {
        SCOPED_TRACE("press " + std::to_string(toque));
        EXPECT_TRUE(SeOyoEntero(PresionaS(), clip, 200));
        EXPECT_EQ(Malla().Visitas(1), toque);
        EXPECT_TRUE(boton->isEnabled());
    }
    const auto cuarto = PresionaS();
    EXPECT_TRUE(cuarto.empty()) << Describe(cuarto);
    EXPECT_FALSE(boton->isEnabled());
    EXPECT_EQ(Malla().Visitas(1), 3);
    EXPECT_TRUE(plataforma.Textos().empty());
}

// A second press during the first tone restarts the clip from the beginning and counts as a visit
// of its own.
TEST_F(ExamenEscuchado, UnToqueMientrasSuenaLoEmpiezaDeNuevoYCuenta)
{
    MuestraElClip();
    const auto primero = RelojSonido::now();
    Letra('s');
    EsperaElPrimerTono(primero);
    EXPECT_TRUE(SeOyoEntero(PresionaS(), clip, 200));
    EXPECT_EQ(Malla().Visitas(1), 2);
    // Of the first play only its first tone was heard.
    EXPECT_EQ(grabadora->RafagasDesde(primero).size(), clip.size() + 1);
}

TEST_F(ExamenEscuchado, DejarLaPreguntaOTerminarElExamenCallaElClip)
{
    // A one-minute limit with Minutos reset to 0 means 60 clock steps end the exam.
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.LIMITE = 1;
    // Two ways to leave the clip's question: moving to the next question, and reaching the time
    // limit by stepping the clock 60 times.
    const std::vector<std::pair<const char*, std::function<void(TFExamen&)>>> salidas{
        {"next question", [this](TFExamen&) { Tecla(Qt::Key_Right); }},
        {"time limit",
         [](TFExamen& e) {
             for (int segundo = 0; segundo < 60; ++segundo)
                 e.RelojTimer();
         }},
    };
    for (const auto& [nombre, sal] : salidas) {
        SCOPED_TRACE(nombre);
        sesion.Minutos = 0;
        // Each exit opens a fresh window, so the first exit's window state does not carry into the
        // second.
        TFExamen& e = MuestraElClip();
        const auto toque = RelojSonido::now();
        Letra('s');
        EsperaElPrimerTono(toque);
        const auto salida = RelojSonido::now();
        sal(e);
        EsperaGrabado(salida + 1500ms);
        const auto despues = grabadora->RafagasDesde(salida);
        // What the server already held may still sound, never a next tone.
        EXPECT_TRUE(despues.empty() || (despues.size() == 1 && despues.front().fin < 100)) << Describe(despues);
    }
    // Checked after the loop, once the time-limit exit has run last.
    EXPECT_FALSE(Reloj().isActive());
}

TEST_F(Examen, SinServidorDeSonidoElToqueDiceQueNoLoLocalizaYNoCuenta)
{
    EscribeWav(sesion.CarpetaDatos + "clip.wav", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    // The sound server connection is made when the clip's question is shown, so the server address
    // is swapped only around that Return.
    Abre({conAudio});
    // The connection is made when the clip's question is shown.
    const QByteArray antes = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + tmp / "no-hay-servidor"));
    Tecla(Qt::Key_Return);
    // Restores the variable exactly as it was, unset if it was unset before, so later tests reach
    // the real server.
    if (antes.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", antes);
    ASSERT_TRUE(plataforma.Textos().empty());
    Letra('s');
    // The failed connection is reported when the button is pressed, with the same text as a
    // missing clip, and no visit is counted.
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se localiza archivo de audio "});
    EXPECT_EQ(Malla().Visitas(1), 0);
}

// The clock, the saves and the end of the exam.

struct CasoReloj {
    // The sheet's starting hours and minutes, the seconds to reach first, the steps to take from
    // there, the expected display, and the session's Minutos at the end.
    const char* nombre;
    int horas, minutos, segundos;
    int tics;
    const char* muestra;
    int minutosTranscurridos;  // the session's Minutos afterwards, from 0
};

class AvanceDelReloj : public Examen, public ::testing::WithParamInterface<CasoReloj> {};

// A clock set from a sheet starts at second 0. Stepping the row's seconds, always under 60,
// reaches the row's time without changing Minutos; the remaining steps are then checked.
TEST_P(AvanceDelReloj, AvanzaYMuestraHorasMinutosYSegundos)
{
    const CasoReloj& c = GetParam();
    Abre(std::vector<Item>(3), false, [&](TExamenListo& e) {
        e.RelojHoras = c.horas;
        e.RelojMinutos = c.minutos;
    });
    Tecla(Qt::Key_Return);
    // The seconds of the row: a clock set from a sheet starts at second 0.
    Tictac(c.segundos);
    ASSERT_EQ(sesion.Minutos, 0);
    Tictac(c.tics);
    EXPECT_EQ(C<QLabel>("Lreloj").text().toStdString(), c.muestra);
    EXPECT_EQ(sesion.Minutos, c.minutosTranscurridos);
}

// 00:00:58 plus 2 steps crosses into 00:01:00 and adds one minute. 23:59:59 plus 1 wraps to
// 00:00:00 and still adds a minute.
INSTANTIATE_TEST_SUITE_P(
    Tabla, AvanceDelReloj,
    ::testing::Values(CasoReloj{"UnSegundo", 0, 0, 58, 1, "00:00:59", 0},
                      CasoReloj{"ElMinutoQueCambia", 0, 0, 58, 2, "00:01:00", 1},
                      CasoReloj{"LaHoraQueCambia", 0, 59, 59, 1, "01:00:00", 1},
                      CasoReloj{"ElDiaQueCambia", 23, 59, 59, 1, "00:00:00", 1},
                      CasoReloj{"DosDigitosSinCeroDelante", 12, 34, 55, 1, "12:34:56", 0}),
    [](const ::testing::TestParamInfo<CasoReloj>& i) { return std::string(i.param.nombre); });

// Pads only single digits; 123 stays at three characters.
TEST(DosDigitos, PoneUnCeroSoloDelanteDeUnaCifra)
{
    EXPECT_EQ(TFExamen::DosDigitos(0), "00");
    EXPECT_EQ(TFExamen::DosDigitos(7), "07");
    EXPECT_EQ(TFExamen::DosDigitos(10), "10");
    EXPECT_EQ(TFExamen::DosDigitos(123), "123");
}

// The resumed 75 minutes show as 01:15:00 but do not run until a question is shown. 60 steps then
// add one minute, giving 01:16:00 and 76.
TEST_F(Examen, UnaHojaRetomadaDe75MinutosEmpiezaEn011500)
{
    sesion.Minutos = 75;
    TFExamen& e = Abre();
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("01:15:00"));
    EXPECT_FALSE(Reloj().isActive());
    QTest::keyClick(&e, Qt::Key_Return);
    Tictac(60);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("01:16:00"));
    EXPECT_EQ(sesion.Minutos, 76);
}

// With GRABAR 5 a save happens on the 5th, 10th and 15th minutes. Each save stores the minutes
// before that step (4, 9, 14); until the first save no file exists, hence "-".
TEST_F(Examen, ConGrabar5GuardaEnLosMinutos5_10Y15LosMinutosAnteriores)
{
    sesion.Ajustes.GRABAR = 5;
    Empieza();
    std::vector<std::string> vistos;
    for (int m = 1; m <= 15; ++m) {
        Tictac(60);
        // Waits for the background writes to finish before reading the disk.
        TerminaGrabaciones();
        vistos.push_back(MinutosEn(Principal()).value_or("-"));
    }
    const std::vector<std::string> esperados{"-", "-", "-", "-", "4", "4", "4",  "4", "4",
                                             "9", "9", "9", "9", "9", "14"};
    EXPECT_EQ(vistos, esperados);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// Counting is by minutes run in this window, not by the minute value. From 57, four minutes reach
// 61 with no save. The fifth minute, at 62, saves 61, even though the display crossed the hour at
// 60 on the way.
TEST_F(Examen, ElMinutoQueCambiaLaHoraTambienCuentaParaGrabar)
{
    sesion.Ajustes.GRABAR = 5;
    sesion.Minutos = 57;
    Empieza();
    Tictac(4 * 60);
    TerminaGrabaciones();
    EXPECT_FALSE(MinutosEn(Principal()));
    Tictac(60);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("01:02:00"));
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), "61");
}

// GRABAR 0 never creates the results file, even after 30 minutes, while the minutes still advance.
TEST_F(Examen, ConGrabar0NuncaGuarda)
{
    sesion.Ajustes.GRABAR = 0;
    Empieza();
    Tictac(30 * 60);
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Principal()));
    EXPECT_EQ(sesion.Minutos, 30);
}

// Without a limit, 500 stored minutes plus ten more end nothing: no message, no results, and the
// clock keeps running.
TEST_F(Examen, SinLimiteElExamenNoTerminaPorMuchoTiempoQuePase)
{
    sesion.Ajustes.TIENE_LIMITE = false;
    sesion.Minutos = 500;
    sesion.Ajustes.MUESTRA = true;
    TFExamen& e = Empieza();
    int resultados = 0;
    QObject::connect(&e, &TFExamen::MuestraResultados, [&](const TPermuta&) { ++resultados; });
    Tictac(10 * 60);
    EXPECT_TRUE(Reloj().isActive());
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_EQ(resultados, 0);
    EXPECT_EQ(sesion.Minutos, 510);
}

// The stored minutes, the steps until the end, and the minutes the saved sheet must hold.
struct CasoLimite {
    const char* nombre;
    int minutosGuardados;
    int ticsHastaElFin;
    const char* minutosEnLaHoja;
};

class Limite : public Examen, public ::testing::WithParamInterface<CasoLimite> {};

// The limit ends the exam on the expected step exactly, with the stop, one plain message and a
// final save; one step earlier nothing has happened yet.
TEST_P(Limite, TerminaConElMensajeExactoYGuardaLaHoja)
{
    const CasoLimite& c = GetParam();
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Minutos = c.minutosGuardados;
    TFExamen& e = Empieza();
    Tictac(c.ticsHastaElFin - 1);
    EXPECT_TRUE(Reloj().isActive());
    EXPECT_TRUE(plataforma.mensajes.empty());
    Tictac(1);
    EXPECT_FALSE(Reloj().isActive());
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    // The message always reports 180 minutes, even when the sheet holds more.
    EXPECT_EQ(plataforma.mensajes[0].texto, "Fin de examen. Tiempo transcurido :180 minutos");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Simple);
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), c.minutosEnLaHoja);
    // Without MUESTRA the window stays, its clock stopped.
    EXPECT_TRUE(e.isVisible());
}

// 179 minutes end after 60 steps. A sheet resumed at 180 or 200 ends on the first step, and 200 is
// saved unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Limite,
    ::testing::Values(CasoLimite{"AlCumplirse", 179, 60, "180"},
                      CasoLimite{"RetomadaJustoEnElLimite", 180, 1, "180"},
                      CasoLimite{"RetomadaConMasMinutos", 200, 1, "200"}),
    [](const ::testing::TestParamInfo<CasoLimite>& i) { return std::string(i.param.nombre); });

// With MUESTRA, results are requested exactly once, with the window's own sheet, and only after
// the time-limit message.
TEST_F(Examen, ConMuestraElFinPideLosResultadosDeSuHojaUnaVez)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    sesion.Minutos = 180;
    TFExamen& e = Empieza();
    int resultados = 0;
    QObject::connect(&e, &TFExamen::MuestraResultados, [&](const TPermuta& hoja) {
        // The time-limit message has been seen by then.
        EXPECT_EQ(plataforma.mensajes.size(), 1u);
        EXPECT_EQ(&hoja, e.Hoja());
        ++resultados;
    });
    Tictac(1);
    EXPECT_EQ(resultados, 1);
}

// An exam that ended without showing results restarts its clock when a question is shown. The next
// step ends it again with a second message.
TEST_F(Examen, ElExamenTerminadoSinResultadosVuelveACorrerAlMostrarUnaPregunta)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Minutos = 180;
    TFExamen& e = Empieza();
    Tictac(1);
    ASSERT_FALSE(Reloj().isActive());
    QTest::keyClick(&e, Qt::Key_Right);
    EXPECT_TRUE(Reloj().isActive());
    Tictac(1);
    EXPECT_FALSE(Reloj().isActive());
    EXPECT_EQ(plataforma.mensajes.size(), 2u);
}

// Saves whose write fails once handed over (here the periodic save of the
// first minute): what the applicant is told, in order, and what reaches the
// disk.
struct CasoFalla {
    // Which folders exist, the RESPALDO setting, the value written by PonRegistro, and the
    // messages expected in order.
    const char* nombre;
    bool hayResultados;
    bool hayRespaldo;
    bool respaldo;  // RESPALDO
    const char* campo8;
    Mensajes esperados;  // "R" results, "B" backup, "G" "Grabados en"
};

class FallaDeGrabacion : public Examen, public ::testing::WithParamInterface<CasoFalla> {};

// GRABAR 1 with 42 stored minutes means the first minute's step hands a save of 42 to the writers.
TEST_P(FallaDeGrabacion, SeAvisaComoCualquierGrabacionFallida)
{
    const CasoFalla& c = GetParam();
    sesion.Ajustes.RESPALDO = c.respaldo;
    sesion.Ajustes.GRABAR = 1;
    PonRegistro(c.campo8);
    if (!c.hayResultados)
        sesion.CarpetaResultados = tmp / "NoHay/";
    if (!c.hayRespaldo)
        sesion.CarpetaRespaldo = tmp / "TampocoHay/";
    sesion.Minutos = 42;
    Empieza();
    Tictac(60);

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
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return TGrabaThread::Vivos() == 0 && plataforma.mensajes.size() >= esperados.size();
    }));
    std::vector<std::pair<std::string, TipoMensaje>> vistos;
    for (const MensajeGrabado& m : plataforma.mensajes)
        vistos.emplace_back(m.texto, m.tipo);
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(MinutosEn(Principal()), c.hayResultados ? std::optional<std::string>("42") : std::nullopt);
    // A backup is written when RESPALDO is set or the registry value is "1", and it reaches the
    // disk only if the backup folder exists.
    const bool copia = c.respaldo || std::string(c.campo8) == "1";
    EXPECT_EQ(MinutosEn(Respaldo()), copia && c.hayRespaldo ? std::optional<std::string>("42") : std::nullopt);
}

// When only the backup fails, its error comes before "Grabados en". When only the second copy
// fails, nothing is said. With both RESPALDO and "1" set, the failure is reported once.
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
    // Records the message like the plain fake, then acts as if it were modal. It keeps the event
    // loop running until every handed-over save has been written, and tracks how deeply such boxes
    // are opened one inside another.
    void Mensaje(const std::string& texto, TipoMensaje tipo) override
    {
        PlataformaFalsa::Mensaje(texto, tipo);
        maximo = std::max(maximo, ++abiertos);
        // Events run while waiting, so a save's report could arrive now and enter Mensaje again,
        // raising abiertos to 2.
        EXPECT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
        --abiertos;
    }
    // abiertos counts the boxes open right now; maximo is the deepest nesting seen, and 1 means
    // never nested.
    int abiertos = 0;
    int maximo = 0;
};

// At the limit, a failing final save is reported after the end message and before the results. The
// results handler sees both texts already, and neither box opened inside the other.
TEST_F(Examen, UnaGrabacionQueFallaAlFinSeAvisaTrasElFinYAntesDeLosResultados)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.MUESTRA = true;
    sesion.Minutos = 180;
    sesion.CarpetaResultados = tmp / "NoHay/";
    TFExamen& e = Empieza();
    PlataformaModal modal;
    std::vector<std::string> vistosAlFinal;
    QObject::connect(&e, &TFExamen::MuestraResultados, [&](const TPermuta&) { vistosAlFinal = modal.Textos(); });
    Tictac(1);
    const std::vector<std::string> esperados{"Fin de examen. Tiempo transcurido :180 minutos",
                                             "No se pueden grabar los resultados en : " + Principal()};
    EXPECT_EQ(modal.Textos(), esperados);
    EXPECT_EQ(vistosAlFinal, esperados);
    EXPECT_EQ(modal.maximo, 1);
}

// With both folders missing, the results error and the backup error each appear once, in that
// order, one after the other.
TEST_F(Examen, LosAvisosDeGrabacionSeMuestranUnoTrasOtroNuncaUnoDentroDeOtro)
{
    sesion.Ajustes.RESPALDO = true;
    sesion.Ajustes.GRABAR = 1;
    sesion.CarpetaResultados = tmp / "NoHay/";
    sesion.CarpetaRespaldo = tmp / "TampocoHay/";
    Empieza();
    PlataformaModal modal;
    Tictac(60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return modal.mensajes.size() >= 2; }));
    EXPECT_EQ(modal.Textos(), (std::vector<std::string>{"No se pueden grabar los resultados en : " + Principal(),
                                                        "No se pueden grabar los resultados de respaldo en: " +
                                                            Respaldo()}));
    EXPECT_EQ(modal.maximo, 1);
}

// NOGRABANADA stops every write. From 178 minutes, two minutes reach the 180 limit, and the single
// message left is the time limit's.
TEST_F(Examen, ConNoGrabaNadaNiElFinNiLasGrabacionesPeriodicasEscriben)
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

// A close request is refused: close() returns false, the window stays up and the clock keeps
// running.
TEST_F(Examen, ElCierreDelSistemaNoCierraLaVentana)
{
    TFExamen& e = Empieza();
    EXPECT_FALSE(e.close());
    EXPECT_TRUE(e.isVisible());
    EXPECT_TRUE(Reloj().isActive());
}

// F1 neither stops the clock nor raises any message.
TEST_F(Examen, F1NoHaceNada)
{
    TFExamen& e = Empieza();
    QTest::keyClick(&e, Qt::Key_F1);
    EXPECT_TRUE(Reloj().isActive());
    EXPECT_TRUE(plataforma.mensajes.empty());
}

}  // namespace
