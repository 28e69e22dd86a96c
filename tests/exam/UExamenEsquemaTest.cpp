// The exam window and its exit dialog as an applicant's profile shows them:
// the colour scheme measured on the grabbed pixels of every text the
// applicant reads, the magnified question, and what a keyboard and a screen
// reader reach (the Tab order, the time left with its value, the options as
// one group of radio buttons, the keys of the tools in F1's help).
#include "ExamenDePrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "exam/USalir.h"
#include "support/ArbolAccesible.h"
#include "support/ContrastePrueba.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>

#include <memory>
#include <string>
#include <vector>

namespace {

using contraste::Guarda;

class Presentacion : public ExamenDePrueba {
protected:
    void SetUp() override
    {
        ExamenDePrueba::SetUp();
        sesion.Ajustes.TIENE_LIMITE = true;
        sesion.Ajustes.MUESTRA_RESTANTE = true;
        sesion.Ajustes.LIMITE = 30;
    }
    void TearDown() override
    {
        dialogo.reset();
        examen.reset();
        ExamenDePrueba::TearDown();
    }

    // The exam window with its exit dialog, as the program's entry wires
    // them, showing its first question.
    void Empieza(const std::vector<Item>& items = std::vector<Item>(3))
    {
        examen = std::make_unique<TFExamen>(sesion);
        dialogo = std::make_unique<TFSalir>(*examen);
        examen->PonDialogoSalida(*dialogo);
        Reloj().setInterval(Nunca);
        examen->IniciaExamen(Listo(items, false));
        examen->show();
        examen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(examen.get()));
        QTest::keyClick(examen.get(), Qt::Key_Return);
        examen->RelojTimer();
    }

    std::unique_ptr<TFSalir> dialogo;
};

struct CasoEsquema {
    const char* nombre;
    TContraste contraste;
    QColor texto, fondo;
};

class EsquemaDelExamen : public Presentacion, public ::testing::WithParamInterface<CasoEsquema> {};

// Every text of the window against what it is drawn on, in pixels.
TEST_P(EsquemaDelExamen, CadaTextoDelExamenYDelDialogoTieneContrasteDe7)
{
    const CasoEsquema& c = GetParam();
    sesion.Adaptaciones.Contraste = c.contraste;
    Empieza({Item{"", "Capital de Peru", "Ciudad"}, Item{}});
    QTest::keyClick(examen.get(), 'b');
    QWidget& panel = C("Panel1");
    const QImage foto = panel.grab().toImage();
    Guarda(foto, std::string("examen_") + c.nombre);

    const contraste::Par todo = contraste::Mide(foto);
    EXPECT_EQ(todo.fondo, c.fondo) << todo.Describe();
    for (const char* nombre : {"Visor", "VOpc1", "VOpc2", "NOpc1", "NOpc2", "PregAntBtn", "PregSigBtn",
                               "SalirExamenBtn", "Lreloj", "LFicha", "lblSel", "LRestante"}) {
        QWidget& w = C(nombre);
        ASSERT_TRUE(w.isVisible()) << nombre;
        const contraste::Par par = contraste::Mide(foto, w.geometry());
        ASSERT_TRUE(par.texto) << nombre << ": no text seen, " << par.Describe();
        EXPECT_GE(par.razon, 7.0) << nombre << ": " << par.Describe();
        EXPECT_TRUE(par.fondo == c.fondo || par.fondo == c.texto) << nombre << ": " << par.Describe();
    }
    // The grid: the current cell and an unanswered one.
    auto& malla = C<TNmalla>("Nmalla1");
    for (int n : {1, 2}) {
        const QRect celda = malla.Geometria().CeldaEnVista(n).translated(malla.pos()).adjusted(2, 2, -2, -2);
        const contraste::Par par = contraste::Mide(foto, celda);
        EXPECT_GE(par.razon, 7.0) << "cell " << n << ": " << par.Describe();
    }

    // The reading text and its colour buttons, and the exit dialog.
    const QImage salir = dialogo->grab().toImage();
    Guarda(salir, std::string("salir_") + c.nombre);
    for (const char* nombre : {"lblPregunta", "BtnTexto", "BtnImg"}) {
        const contraste::Par par = contraste::Mide(salir, Hijo(*dialogo, nombre).geometry());
        ASSERT_TRUE(par.texto) << nombre;
        EXPECT_GE(par.razon, 7.0) << nombre << ": " << par.Describe();
    }
    EXPECT_EQ(contraste::Mide(salir).fondo, c.fondo);

    // The balloons: F1's help.
    sesion.Ajustes.AYUDA_TECLAS = true;
    QTest::keyClick(examen.get(), Qt::Key_F1);
    QWidget* globo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("LMDMessageHint1") && w->isVisible())
            globo = w;
    ASSERT_NE(globo, nullptr);
    const QImage ayuda = globo->grab().toImage();
    Guarda(ayuda, std::string("globo_") + c.nombre);
    const contraste::Par par = contraste::Mide(ayuda);
    EXPECT_EQ(par.fondo, c.fondo) << par.Describe();
    EXPECT_GE(par.razon, 7.0) << par.Describe();
}

// The reading text, whatever colour button the applicant presses, keeps the
// scheme; so do the colour buttons themselves.
TEST_P(EsquemaDelExamen, LaLecturaYSusBotonesDeColorSiguenAlEsquema)
{
    const CasoEsquema& c = GetParam();
    sesion.Adaptaciones.Contraste = c.contraste;
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"<FONT COLOR=FF0000>Texto de lectura</FONT>"});
    Item conTexto;
    conTexto.medio = "t.txx";
    // A question with a reading text opens with it.
    Empieza({conTexto});
    QTest::mouseClick(&C<TLMDButton>("ColorTexto3Btn"), Qt::LeftButton);
    const QImage foto = C("Panel1").grab().toImage();
    for (const char* nombre :
         {"VisorTexto", "ColorTexto1Btn", "ColorTexto2Btn", "ColorTexto3Btn", "ColorTexto4Btn", "ColorTextoLargoBtn"}) {
        const contraste::Par par = contraste::Mide(foto, C(nombre).geometry());
        ASSERT_TRUE(par.texto) << nombre;
        EXPECT_GE(par.razon, 7.0) << nombre << ": " << par.Describe();
    }
    EXPECT_EQ(contraste::Mide(foto, C("VisorTexto").geometry()).fondo, c.fondo);
}

INSTANTIATE_TEST_SUITE_P(Esquemas, EsquemaDelExamen,
                         ::testing::Values(CasoEsquema{"AmarilloAzul", TContraste::AmarilloAzul, QColor(0xFFFF00),
                                                       QColor(0x000080)},
                                           CasoEsquema{"NegroRosa", TContraste::NegroRosa, QColor(Qt::black),
                                                       QColor(0xFFD0D0)},
                                           CasoEsquema{"Gris", TContraste::Gris, QColor(0x404040), QColor(0xD8D8D8)},
                                           CasoEsquema{"Inverso", TContraste::Inverso, QColor(0xFFFFFF),
                                                       QColor(Qt::black)}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Magnified, the question's text is larger and scrolls inside its frame.
TEST_F(Presentacion, LaPreguntaAumentadaEsMayorYSeDesplazaDentroDeSuMarco)
{
    std::string larga;
    for (int k = 0; k < 12; ++k)
        larga += "Una pregunta larga que llena su marco. ";
    Empieza({Item{"", larga, "Opcion"}});
    auto& visor = C<ThtmlLite>("Visor");
    const qreal alto = visor.document()->size().height();
    const QRect marco = visor.geometry();
    dialogo.reset();
    examen.reset();

    sesion.Adaptaciones.Aumento = 200;
    Empieza({Item{"", larga, "Opcion"}});
    auto& aumentado = C<ThtmlLite>("Visor");
    Guarda(C("Panel1").grab().toImage(), "aumento");
    EXPECT_GT(aumentado.document()->size().height(), 1.8 * alto);
    EXPECT_EQ(aumentado.geometry(), marco);
    EXPECT_TRUE(aumentado.verticalScrollBar()->isVisible());
    EXPECT_GT(aumentado.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(aumentado.horizontalScrollBar()->isVisible());
    EXPECT_EQ(C<ThtmlLite>("VOpc1").Aumento(), 200);
}

// Tab reaches every button the window shows, in order, and comes back; the
// keys still answer while a button has the focus.
TEST_F(Presentacion, TabRecorreCadaBotonEnOrden)
{
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    Empieza({conTexto, conTexto});
    std::vector<std::string> orden;
    for (int k = 0; k < 15; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        orden.push_back(QApplication::focusWidget()->objectName().toStdString());
    }
    const std::vector<std::string> esperado{
        "NOpc1",          "NOpc2",          "NOpc3",          "NOpc4",          "NOpc5",          "BtnTexto",
        "ColorTexto1Btn", "ColorTexto2Btn", "ColorTexto3Btn", "ColorTexto4Btn", "PregAntBtn",     "PregSigBtn",     "SalirExamenBtn", "FExamen",        "NOpc1"};
    EXPECT_EQ(orden, esperado);
    Guarda(C("Panel1").grab().toImage(), "foco");

    // Focus on an option: Space answers with it; a letter still answers.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 1);
    QTest::keyClick(QApplication::focusWidget(), 'c');
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 3);
}

// A screen reader hears the time left with its value, and the options as
// radio buttons of one group, the recorded answer checked.
TEST_F(Presentacion, ElTiempoRestanteSeLeeConSuValorYLasOpcionesSonRadios)
{
    Empieza();
    QTest::keyClick(examen.get(), 'd');
    const std::vector<NodoAccesible> arbol = ArbolAccesible(examen.get());
    const NodoAccesible* restante = NodoDe(arbol, QStringLiteral("LRestante"));
    ASSERT_NE(restante, nullptr);
    EXPECT_EQ(restante->nombre, QStringLiteral("Quedan 00:29:59")) << VuelcaArbol(arbol);
    EXPECT_EQ(restante->descripcion, QStringLiteral("Tiempo restante"));

    QObject* grupo = nullptr;
    for (int lugar = 1; lugar <= 5; ++lugar) {
        SCOPED_TRACE(lugar);
        const NodoAccesible* opcion = NodoDe(arbol, QStringLiteral("NOpc%1").arg(lugar));
        ASSERT_NE(opcion, nullptr);
        EXPECT_EQ(opcion->rol, QAccessible::RadioButton);
        EXPECT_EQ(opcion->estado.checked, lugar == 4);
        EXPECT_TRUE(opcion->estado.focusable);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&C(qPrintable(opcion->objeto)));
        if (!grupo)
            grupo = a->parent()->object();
        EXPECT_EQ(a->parent()->object(), grupo) << "one group";
    }
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 4);

    // The time left follows the clock.
    examen->RelojTimer();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&C("LRestante"))->text(QAccessible::Name),
              QStringLiteral("Quedan 00:29:58"));
}

// F1's help names the keys of the tools that apply, and only those.
TEST_F(Presentacion, LaAyudaDeF1NombraLasTeclasDeLasHerramientasQueAplican)
{
    sesion.Ajustes.AYUDA_TECLAS = true;
    struct Caso {
        TLectura lectura;
        bool eliminador, pausas;
    };
    for (const Caso& c : {Caso{TLectura::No, false, false}, Caso{TLectura::Si, false, false},
                          Caso{TLectura::Auto, true, false}, Caso{TLectura::No, false, true}}) {
        sesion.Adaptaciones.Lectura = c.lectura;
        sesion.Adaptaciones.Eliminador = c.eliminador;
        sesion.Adaptaciones.Pausas = c.pausas;
        Empieza();
        QTest::keyClick(examen.get(), Qt::Key_F1);
        auto& globo = Hijo<TLMDMessageHint>(*examen, "LMDMessageHint1");
        ASSERT_TRUE(globo.Showing());
        const QString texto = globo.Text();
        EXPECT_EQ(texto.contains(QStringLiteral("F9:")), c.lectura != TLectura::No) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("Ctrl+letra:")), c.eliminador) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("P: pausar")), c.pausas) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QStringLiteral("Escape: salir del examen")));
        dialogo.reset();
        examen.reset();
    }
}

}  // namespace
