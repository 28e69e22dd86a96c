// The exam window and the exit confirmation as they are laid out: every
// control is looked up by its name in a real window and its place, size,
// visibility right after creation and font are read back from it, row by
// row; then the full-screen window, its centred panel on screens of
// different sizes, and the exit window's skin and strip.
#include "AplicacionExamen.h"

#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "signin/Sesion.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <ostream>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);

struct Control {
    const char* nombre;
    int x, y, w, h;
    bool visible;
    // A size of 0 means the window's font (MS Sans Serif, 11 pixels).
    const char* fuente = nullptr;
    int pixeles = 0;
    bool negrita = false;
};

std::ostream& operator<<(std::ostream& os, const Control& c) { return os << c.nombre; }

std::string NombreFila(const ::testing::TestParamInfo<Control>& info) { return info.param.nombre; }

void RevisaControl(QWidget& padre, const Control& c)
{
    auto* w = padre.window()->findChild<QWidget*>(QString::fromLatin1(c.nombre));
    ASSERT_NE(w, nullptr) << c.nombre;
    EXPECT_EQ(w->parentWidget(), &padre);
    EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    EXPECT_EQ(!w->isHidden(), c.visible);
    if (c.pixeles > 0) {
        const QFont f = w->font();
        EXPECT_EQ(f.family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(f.pixelSize(), c.pixeles);
        EXPECT_EQ(f.bold(), c.negrita);
    }
}

// A freshly created exam window: nothing loaded yet, as start-up leaves it.
class ExamenCreado : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionExamen();
        examen = std::make_unique<TFExamen>(&sesion, nullptr);
    }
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

TEST_P(DisenoExamen, ElControlEstaDondeLoPoneElDiseno) { RevisaControl(*examen->Panel1, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Examen, DisenoExamen, ::testing::ValuesIn(ControlesExamen), NombreFila);

TEST_F(ExamenCreado, LaVentanaCubreLaPantallaSinBordeYSuPanelMide639Por513)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    EXPECT_TRUE(examen->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(examen->geometry(), pantalla->geometry());
    EXPECT_EQ(examen->Panel1->size(), QSize(639, 513));
    EXPECT_EQ(examen->palette().color(QPalette::Window), Pizarra);
    EXPECT_EQ(examen->Panel1->palette().color(QPalette::Window), Pizarra);
    EXPECT_EQ(examen->windowTitle(), QStringLiteral("Zuvo Dorizuv"));
}

TEST_F(ExamenCreado, LosBotonesTomanLaTiraDeNOpc1)
{
    const QImage tira = examen->NOpc[0]->Botones();
    ASSERT_EQ(tira.size(), QSize(210, 42));
    for (TBtnCool* b : {examen->NOpc[1], examen->NOpc[2], examen->NOpc[3], examen->NOpc[4], examen->BtnTexto,
                        examen->BtnImg, examen->BtnAudio})
        EXPECT_EQ(b->Botones(), tira) << b->objectName().toStdString();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(examen->NOpc[k]->Caption(), std::string(1, char('a' + k)));
        EXPECT_EQ(examen->NOpc[k]->Tag(), k + 1);
        EXPECT_FALSE(examen->NOpc[k]->isEnabled());
    }
}

TEST_F(ExamenCreado, LasPartesNoVisiblesLlevanSuNombre)
{
    auto* reloj = examen->findChild<QTimer*>(QStringLiteral("Reloj"));
    ASSERT_NE(reloj, nullptr);
    EXPECT_EQ(reloj->interval(), 1000);
    EXPECT_FALSE(reloj->isActive());
    EXPECT_NE(examen->findChild<QObject*>(QStringLiteral("LMDMessageHint1")), nullptr);
    EXPECT_NE(examen->findChild<QObject*>(QStringLiteral("Control")), nullptr);
}

// Run in a process of its own for each screen size (below); in the whole
// suite it checks the same rule on whatever screen the process has.
TEST_F(ExamenCreado, ElPanelSeCentraEnLaPantallaYElRestoEsPizarra)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    const QSize tamano = pantalla->geometry().size();
    examen->show();
    ASSERT_TRUE(EsperaHasta([&] { return examen->isVisible(); }));
    const QPoint panel = examen->Panel1->pos();
    EXPECT_EQ(panel, QPoint(tamano.width() / 2 - 320, tamano.height() / 2 - 270));
    EXPECT_EQ(examen->geometry(), pantalla->geometry());
    std::cout << "pantalla " << tamano.width() << "x" << tamano.height() << " panel " << panel.x() << ","
              << panel.y() << std::endl;

    // Outside the panel a person sees only the slate colour: left of it,
    // above it and below it (every screen these tests use leaves room there).
    const QImage vista = examen->grab().toImage();
    ASSERT_EQ(vista.size(), tamano);
    ASSERT_GT(panel.x(), 0);
    ASSERT_GT(panel.y(), 0);
    ASSERT_LT(panel.y() + 513, tamano.height());
    EXPECT_EQ(vista.pixelColor(panel.x() / 2, tamano.height() / 2), Pizarra);
    EXPECT_EQ(vista.pixelColor(tamano.width() / 2, panel.y() / 2), Pizarra);
    EXPECT_EQ(vista.pixelColor(tamano.width() - 1, (panel.y() + 513 + tamano.height()) / 2), Pizarra);
    // Inside it, the exam background from the panel's corner on.
    for (QPoint p : {QPoint(5, 5), QPoint(632, 300)})
        EXPECT_EQ(vista.pixelColor(panel + p), examen->FondoClasico.pixelColor(p)) << p.x() << "," << p.y();
}

struct Pantalla {
    const char* nombre;
    int ancho, alto;
    int x, y;  // where the panel must sit
};

std::ostream& operator<<(std::ostream& os, const Pantalla& p) { return os << p.nombre; }

class PanelEnPantalla : public ::testing::TestWithParam<Pantalla> {};

// The offscreen platform takes its screens from a file given with the
// platform name; a test program runs with a single screen, so each size
// gets a run of this program of its own.
TEST_P(PanelEnPantalla, ElPanelQuedaEnSuLugar)
{
    const Pantalla& p = GetParam();
    AplicacionExamen();
    CarpetaTemporal tmp;
    const std::string config = tmp / "pantalla.json";
    QFile archivo(QString::fromStdString(config));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(QStringLiteral(R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": %1, "height": %2}]})")
                      .arg(p.ancho)
                      .arg(p.alto)
                      .toUtf8());
    archivo.close();

    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + archivo.fileName());
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ExamenCreado.ElPanelSeCentraEnLaPantallaYElRestoEsPizarra")});
    ASSERT_TRUE(hijo.waitForFinished(60000));
    const QString salida = QString::fromLocal8Bit(hijo.readAll());
    EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(hijo.exitCode(), 0) << salida.toStdString();
    const QString esperado = QStringLiteral("pantalla %1x%2 panel %3,%4").arg(p.ancho).arg(p.alto).arg(p.x).arg(p.y);
    EXPECT_TRUE(salida.contains(esperado)) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << salida.toStdString();
}

const Pantalla Pantallas[] = {
    {"De800x600", 800, 600, 80, 30},
    {"De1024x768", 1024, 768, 192, 114},
};

INSTANTIATE_TEST_SUITE_P(Examen, PanelEnPantalla, ::testing::ValuesIn(Pantallas),
                         [](const ::testing::TestParamInfo<Pantalla>& i) { return std::string(i.param.nombre); });

// The exit confirmation, over its exam window.
class SalirCreada : public ExamenCreado {
protected:
    void SetUp() override
    {
        ExamenCreado::SetUp();
        salir = std::make_unique<TFSalir>(examen.get());
    }
    void TearDown() override { salir.reset(); }
    std::unique_ptr<TFSalir> salir;
};

class DisenoSalir : public SalirCreada, public ::testing::WithParamInterface<Control> {};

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
    auto* w = salir->findChild<QWidget*>(QString::fromLatin1(c.nombre), Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    EXPECT_EQ(!w->isHidden(), c.visible);
    if (c.pixeles > 0) {
        EXPECT_EQ(w->font().family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(w->font().pixelSize(), c.pixeles);
        EXPECT_EQ(w->font().bold(), c.negrita);
    }
}

INSTANTIATE_TEST_SUITE_P(Salir, DisenoSalir, ::testing::ValuesIn(ControlesSalir), NombreFila);

class VentanaSalir : public SalirCreada {};

TEST_F(VentanaSalir, EsUnRectanguloModalSinBordeDe279Por92)
{
    EXPECT_EQ(salir->size(), QSize(279, 92));
    EXPECT_EQ(salir->minimumSize(), QSize(279, 92));
    EXPECT_EQ(salir->maximumSize(), QSize(279, 92));
    EXPECT_TRUE(salir->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(salir->isModal());
    EXPECT_EQ(salir->windowTitle(), QStringLiteral("FSalir"));
    // No outline: the whole rectangle is the window.
    EXPECT_TRUE(salir->mask().isEmpty());
    EXPECT_TRUE(salir->co->Region().isEmpty());
}

TEST_F(VentanaSalir, SusBotonesLlevanLaTiraDeNOpc1DelExamen)
{
    const QImage tira = examen->NOpc[0]->Botones();
    ASSERT_FALSE(tira.isNull());
    EXPECT_EQ(salir->BtnTexto->Botones(), tira);
    EXPECT_EQ(salir->BtnImg->Botones(), tira);
    EXPECT_EQ(salir->BtnTexto->Caption(), "Si");
    EXPECT_EQ(salir->BtnImg->Caption(), "No");
    EXPECT_EQ(salir->BtnTexto->FontColor(), QColor(0x00, 0xFF, 0xFF));
    EXPECT_EQ(salir->BtnImg->FontColor(), QColor(0x00, 0xFF, 0xFF));
}

TEST_F(VentanaSalir, SeMuestraEnElCentroDeLaPantalla)
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    salir->show();
    EXPECT_EQ(salir->geometry().center(), pantalla->geometry().center());
    // The skin's picture is what a person sees, from the corner on.
    const QImage vista = salir->grab().toImage();
    EXPECT_EQ(vista.size(), QSize(279, 92));
    EXPECT_EQ(vista.pixelColor(140, 2), salir->co->Picture().pixelColor(140, 2));
    salir->hide();
}

}  // namespace
