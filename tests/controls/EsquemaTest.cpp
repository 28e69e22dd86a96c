// Colour schemes and magnification on the controls themselves: what the HTML
// of a text sets never escapes the scheme, the painted controls keep its
// contrast in every state, a magnified view reflows and scrolls inside its
// frame, and the buttons show the focus they take with Tab.
#include "controls/Esquema.h"

#include "ApoyoControles.h"
#include "controls/TBtnCool.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "support/ContrastePrueba.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Caso {
    const char* nombre;
    unsigned texto, fondo;
};

const Caso Esquemas[] = {
    {"AmarilloAzul", 0xFFFF00, 0x000080},
    {"NegroRosa", 0x000000, 0xFFD0D0},
    {"Gris", 0x404040, 0xD8D8D8},
    {"Inverso", 0xFFFFFF, 0x000000},
};

class ConEsquema : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        AplicacionControles();
        ventana = std::make_unique<QWidget>();
        ventana->resize(400, 300);
        esquema = EsquemaDeColores(GetParam().texto, GetParam().fondo);
    }
    std::unique_ptr<QWidget> ventana;
    TEsquema esquema;
};

// Red text on a green table cell and a yellow page, a link and a CSS colour:
// under the scheme all of it is the scheme's two colours.
TEST_P(ConEsquema, ElHtmlNoEscapaAlEsquema)
{
    auto* v = new ThtmlLite(ventana.get());
    v->setGeometry(0, 0, 380, 200);
    v->SetDefBackground(QColor(0x51, 0x60, 0x73));
    v->SetDefFontColor(Qt::white);
    v->LoadFromString("<BODY BGCOLOR=FFFF00><FONT COLOR=FF0000 SIZE=5>Rojo grande</FONT>"
                      "<TABLE BORDER><TR><TD BGCOLOR=00FF00><FONT COLOR=0000FF>Celda azul</FONT></TD></TR></TABLE>"
                      "<P STYLE=\"color: #00FF00; background-color: #FF00FF\">Verde sobre magenta</P>"
                      "<A HREF=\"#x\">Enlace</A></BODY>");
    AplicaEsquema(ventana.get(), esquema);
    ventana->show();
    const QImage foto = Foto(v);
    const contraste::Par par = contraste::Mide(foto);
    EXPECT_EQ(par.fondo, esquema.Fondo) << par.Describe();
    ASSERT_TRUE(par.texto) << par.Describe();
    EXPECT_EQ(*par.texto, esquema.Texto) << par.Describe();
    EXPECT_GE(par.razon, 7.0);
    // Not one pixel keeps a colour the HTML gave.
    for (const QColor html : {QColor(0xFF, 0, 0), QColor(0, 0xFF, 0), QColor(0, 0, 0xFF), QColor(0xFF, 0, 0xFF)})
        for (int y = 0; y < foto.height(); ++y)
            for (int x = 0; x < foto.width(); ++x)
                ASSERT_NE(PixelEn(foto, x, y), html) << html.name().toStdString() << " at " << x << "," << y;

    // The window's own colours set after the scheme wait behind it.
    v->SetDefBackground(Qt::white);
    v->SetDefFontColor(Qt::red);
    EXPECT_EQ(contraste::Mide(Foto(v)).fondo, esquema.Fondo);
}

// Every painted control in each of its states: its caption or number against
// what it is painted on.
TEST_P(ConEsquema, LosControlesPintadosGuardanElContrasteEnCadaEstado)
{
    auto* opcion = new TBtnCool(ventana.get());
    opcion->setGeometry(10, 10, 42, 42);
    opcion->SetCaption("a");
    opcion->SetxText(15);
    opcion->SetyText(10);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    opcion->setFont(f);
    opcion->SetFontColor(Qt::white);
    opcion->SetSelectable(true);
    auto* plano = new TLMDSpeedButton(QStringLiteral("Siguiente"), ventana.get());
    plano->setGeometry(60, 10, 160, 25);
    plano->SetFace(QColor(0xFF, 0xFF, 0), Qt::black, Qt::white);
    auto* letra = new TLMDButton(QStringLiteral("Cambiar color"), ventana.get());
    letra->setGeometry(60, 40, 160, 19);
    letra->SetFace(QColor(0x51, 0x60, 0x73), QColor(0xFF, 0xFF, 0));
    auto* malla = new TNmalla(ventana.get());
    malla->setGeometry(10, 80, 250, 40);
    malla->SetColumnas(10);
    malla->SetNoBotones(10);
    malla->SetHabilitados(10);
    AplicaEsquema(ventana.get(), esquema);
    ventana->show();
    malla->Redibuja();
    malla->AsignaValor(3, 2);

    auto mide = [&](QWidget* w, const char* estado) {
        const contraste::Par par = contraste::Mide(Foto(w));
        EXPECT_GE(par.razon, 7.0) << w->metaObject()->className() << " " << estado << ": " << par.Describe();
    };
    mide(opcion, "normal");
    opcion->SetSelected(true);
    mide(opcion, "selected");
    mide(plano, "normal");
    plano->setDown(true);
    mide(plano, "down");
    mide(letra, "normal");
    // The grid: the current cell (swapped colours) and an answered one.
    const QImage celdas = Foto(malla);
    const QRect primera = malla->Geometria().Celda(1);
    const QRect tercera = malla->Geometria().Celda(3);
    for (const QRect& r : {primera, tercera}) {
        const contraste::Par par = contraste::Mide(celdas, r.adjusted(2, 2, -2, -2));
        EXPECT_GE(par.razon, 7.0) << par.Describe();
    }
    EXPECT_EQ(PixelEn(celdas, primera.center().x(), primera.top() + 3), esquema.Texto) << "the current cell is filled";
    EXPECT_EQ(PixelEn(celdas, tercera.center().x(), tercera.top() + 3), esquema.Fondo);
}

INSTANTIATE_TEST_SUITE_P(Esquemas, ConEsquema, ::testing::ValuesIn(Esquemas),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(SinEsquema, UnaVentanaSinEsquemaQuedaComoEstaba)
{
    AplicacionControles();
    QWidget ventana;
    ventana.resize(200, 100);
    auto* v = new ThtmlLite(&ventana);
    v->setGeometry(0, 0, 200, 100);
    v->LoadFromString("<FONT COLOR=FF0000>Rojo</FONT>");
    ventana.show();
    const QImage antes = Foto(&ventana);
    AplicaEsquema(&ventana, EsquemaDeColores(0, 0));
    EXPECT_FALSE(EsquemaDe(v).Activo());
    EXPECT_EQ(Foto(&ventana), antes);
}

// A label added or recoloured after the scheme was applied still follows it.
TEST(SinEsquema, LoQueLaVentanaAgregaORecoloreaDespuesSigueAlEsquema)
{
    AplicacionControles();
    QWidget ventana;
    ventana.resize(200, 100);
    const TEsquema e = EsquemaDeColores(0xFFFF00, 0x000080);
    AplicaEsquema(&ventana, e);
    ventana.show();
    auto* tarde = new QLabel(QStringLiteral("Tarde"), &ventana);
    tarde->show();
    QTest::qWait(0);
    EXPECT_EQ(tarde->palette().color(QPalette::WindowText), e.Texto);
    QPalette rojo = tarde->palette();
    rojo.setColor(QPalette::WindowText, Qt::red);
    tarde->setPalette(rojo);
    EXPECT_EQ(tarde->palette().color(QPalette::WindowText), e.Texto);
    EXPECT_EQ(EsquemaDe(tarde), e);
}

// Magnified, a view's text is larger, still wraps at the view's width, and
// a view without scroll bars gets a vertical one instead of cutting it off.
TEST(Aumento, LaVistaAumentadaCreceReacomodaYSeDesplaza)
{
    AplicacionControles();
    ThtmlLite v;
    v.resize(274, 70);
    v.SetDefFontSize(10);
    v.SetScrollBars(ThtmlLite::ssNone);
    v.LoadFromString("Una opcion larga que ocupa mas de una linea en su marco, con <FONT SIZE=4>un trozo</FONT> mayor.");
    v.show();
    const qreal altoNormal = v.document()->size().height();
    EXPECT_EQ(v.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    v.SetAumento(250);
    QTest::qWait(0);
    EXPECT_GT(v.document()->size().height(), 2 * altoNormal);
    EXPECT_LE(v.document()->size().width(), v.viewport()->width() + 1) << "the text wraps";
    EXPECT_EQ(v.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(v.verticalScrollBar()->isVisible());
    EXPECT_GT(v.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(v.horizontalScrollBar()->isVisible());
    EXPECT_EQ(v.geometry().size(), QSize(274, 70)) << "the frame stays";

    // A new text is magnified too; out-of-range percents are held to 100-400.
    v.LoadFromString("Otra");
    EXPECT_EQ(v.Aumento(), 250);
    v.SetAumento(1000);
    EXPECT_EQ(v.Aumento(), 400);
    v.SetAumento(100);
    EXPECT_EQ(v.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Each kind of button takes the focus with Tab and shows it; a click does not
// take it.
TEST(Foco, CadaBotonTomaElFocoConTabYLoMuestra)
{
    AplicacionControles();
    for (const bool conEsquema : {false, true}) {
        SCOPED_TRACE(conEsquema);
        QWidget ventana;
        ventana.resize(300, 100);
        auto* inicio = new QLabel(&ventana);
        inicio->setFocusPolicy(Qt::StrongFocus);
        auto* redondo = new TBtnCool(&ventana);
        redondo->setGeometry(0, 0, 42, 42);
        redondo->SetCaption("S");
        auto* plano = new TLMDSpeedButton(QStringLiteral("Salir"), &ventana);
        plano->setGeometry(50, 0, 100, 25);
        auto* letra = new TLMDButton(QStringLiteral("A"), &ventana);
        letra->setGeometry(160, 0, 40, 19);
        for (QWidget* w : std::initializer_list<QWidget*>{plano, letra})
            w->setFocusPolicy(Qt::TabFocus);
        if (conEsquema)
            AplicaEsquema(&ventana, EsquemaDeColores(0xFFFFFF, 0x000000));
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        inicio->setFocus();
        for (QWidget* w : std::initializer_list<QWidget*>{redondo, plano, letra}) {
            const QImage sinFoco = Foto(w);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), w) << w->metaObject()->className();
            EXPECT_NE(Foto(w), sinFoco) << w->metaObject()->className() << " shows no focus mark";
        }
    }
}

}  // namespace
