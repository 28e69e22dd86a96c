// The applicant's aids on the exam window: the time left and its warnings,
// flags for review and their file, the key help, struck options and breaks. The clock is driven through
// its handler; balloons are read from the balloon component.
#include "ExamenDePrueba.h"

#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TBtnCool.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "exam/Califica.h"
#include "exam/Marcas.h"
#include "support/EscalaPrueba.h"

#include <QSignalSpy>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

#include <string>
#include <utility>
#include <vector>

namespace {

class Ayudas : public ExamenDePrueba {
protected:
    void SetUp() override
    {
        ExamenDePrueba::SetUp();
        sesion.Ajustes.LIMITE = 12;
        sesion.Ajustes.TIENE_LIMITE = true;
    }

    TLMDMessageHint& Balon() const { return Hijo<TLMDMessageHint>(*examen, "LMDMessageHint1"); }
    QLabel& Restante() const { return C<QLabel>("LRestante"); }
    TNmalla& Malla() const { return C<TNmalla>("Nmalla1"); }
    void Letra(char c) { QTest::keyClick(examen.get(), c); }
    void Tecla(Qt::Key k) { QTest::keyClick(examen.get(), k); }

    // Ticks the clock `segundos` times; every balloon shown meanwhile, with
    // the elapsed seconds of the tick that showed it, is taken down and noted.
    std::vector<std::pair<int, std::string>> Globos(int segundos)
    {
        std::vector<std::pair<int, std::string>> vistos;
        const int inicio = sesion.Minutos * 60;
        for (int s = 1; s <= segundos; ++s) {
            examen->RelojTimer();
            if (Balon().Showing()) {
                vistos.emplace_back(inicio + s, Balon().Text().toStdString());
                examen->CambiaGlobo();
            }
        }
        return vistos;
    }

    // The exam of `n` items taken up again from its sheet in the results folder.
    TFExamen& Retoma(int n)
    {
        TerminaGrabaciones();
        examen.reset();
        examen = std::make_unique<TFExamen>(sesion);
        Reloj().setInterval(Nunca);
        TExamenListo e = Listo(std::vector<Item>(static_cast<std::size_t>(n)), false);
        e.Hoja = std::make_shared<TPermuta>();
        e.Hoja->SetLlave(LlavePrueba);
        EXPECT_TRUE(e.Hoja->LeeHoja(Principal()));
        e.Retomada = true;
        examen->IniciaExamen(e);
        return *examen;
    }

    std::string Marcas() const { return sesion.CarpetaResultados + "1234.mrc"; }
};

TEST_F(Ayudas, ElRelojRestanteCuentaHaciaAtrasDesdeElLimite)
{
    sesion.Ajustes.MUESTRA_RESTANTE = true;
    sesion.Minutos = 75;
    sesion.Ajustes.LIMITE = 150;
    Empieza();
    EXPECT_TRUE(Restante().isVisible());
    EXPECT_EQ(Restante().text(), QStringLiteral("Quedan 01:15:00"));
    Globos(1);
    EXPECT_EQ(Restante().text(), QStringLiteral("Quedan 01:14:59"));
    Globos(60);
    EXPECT_EQ(Restante().text(), QStringLiteral("Quedan 01:13:59"));
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("01:16:01"));
}

TEST_F(Ayudas, SinLimiteOSinElAjusteNoHayRelojRestanteNiAvisos)
{
    for (bool limite : {false, true}) {
        SCOPED_TRACE(limite);
        sesion.Ajustes.TIENE_LIMITE = limite;
        sesion.Ajustes.MUESTRA_RESTANTE = !limite;
        sesion.Ajustes.AVISOS = limite ? "" : "11,10";
        Empieza();
        EXPECT_FALSE(Restante().isVisible());
        EXPECT_TRUE(Globos(180).empty());
    }
}

struct CasoAvisos {
    const char* nombre;
    int minutos;  // elapsed minutes stored in the sheet taken up
    std::vector<std::pair<int, std::string>> globos;
};

const CasoAvisos casosAvisos[] = {
    {"HojaNueva",
     0,
     {{120, "Quedan 10 minutos de examen."}, {420, "Quedan 5 minutos de examen."}, {660, "Queda 1 minuto de examen."}}},
    {"RetomadaEnElMinutoDelPrimerAviso", 2, {{420, "Quedan 5 minutos de examen."}, {660, "Queda 1 minuto de examen."}}},
    {"RetomadaTrasElSegundoAviso", 8, {{660, "Queda 1 minuto de examen."}}},
    {"RetomadaTrasTodos", 11, {}},
};

class Avisos : public Ayudas, public ::testing::WithParamInterface<CasoAvisos> {};

// Each warning once per attempt, at its minute left, pointing at the time
// left; a resumed exam gives only those still ahead of it.
TEST_P(Avisos, CadaAvisoUnaVezEnSuMinuto)
{
    const CasoAvisos& c = GetParam();
    sesion.Ajustes.MUESTRA_RESTANTE = true;
    sesion.Ajustes.AVISOS = "1, 10,x,5,10,-3";
    sesion.Minutos = c.minutos;
    Empieza();
    // Up to one second before the limit ends the exam.
    const auto vistos = Globos(12 * 60 - c.minutos * 60 - 1);
    EXPECT_EQ(vistos, c.globos);
    EXPECT_TRUE(Reloj().isActive());
}

INSTANTIATE_TEST_SUITE_P(Ayudas, Avisos, ::testing::ValuesIn(casosAvisos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ayudas, UnAvisoNoQuitaElTecladoYSeOcultaSoloConSuTiempo)
{
    sesion.Ajustes.AVISOS = "11";
    Empieza();
    Globos(59);
    examen->RelojTimer();
    ASSERT_TRUE(Balon().Showing());
    EXPECT_EQ(Balon().Text(), QStringLiteral("Quedan 11 minutos de examen."));
    // Without the time-left label it points at the elapsed clock.
    EXPECT_FALSE(Restante().isVisible());
    Letra('b');
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 2);
    EXPECT_TRUE(Balon().Showing());
    examen->CambiaGlobo();
    EXPECT_FALSE(Balon().Showing());
}

TEST_F(Ayudas, LaMarcaSeAlternaConMYConSuBotonYSeVeEnLaMalla)
{
    sesion.Ajustes.MARCAS = true;
    Empieza();
    auto& boton = C<TLMDSpeedButton>("MarcaBtn");
    EXPECT_TRUE(boton.isVisible());
    Letra('m');
    EXPECT_TRUE(Malla().Bandera(1));
    Tecla(Qt::Key_Right);
    QTest::mouseClick(&boton, Qt::LeftButton);
    EXPECT_TRUE(Malla().Bandera(2));
    Letra('M');
    EXPECT_FALSE(Malla().Bandera(2));
    EXPECT_TRUE(Malla().Bandera(1));
    // The button gives the keyboard back to the window.
    EXPECT_TRUE(examen->hasFocus() || !examen->isActiveWindow());
}

// The button says whether the position on screen is flagged: checked and
// lit the other way round while it is, plain when it is not, and it follows
// the applicant from position to position.
TEST_F(Ayudas, ElBotonDeMarcaSeVeDistintoEnUnaPosicionMarcada)
{
    sesion.Ajustes.MARCAS = true;
    Empieza();
    auto& boton = C<TLMDSpeedButton>("MarcaBtn");
    auto cara = [&] { return boton.grab().toImage().pixelColor(4, boton.height() / 2); };
    const QColor sinMarca = cara();
    EXPECT_FALSE(boton.isChecked());
    Letra('m');
    EXPECT_TRUE(boton.isChecked());
    const QColor conMarca = cara();
    EXPECT_NE(conMarca, sinMarca);
    Tecla(Qt::Key_Right);
    EXPECT_FALSE(boton.isChecked());
    EXPECT_EQ(cara(), sinMarca);
    // A click flags position 2, a second one takes the flag off again.
    QTest::mouseClick(&boton, Qt::LeftButton);
    EXPECT_TRUE(boton.isChecked());
    EXPECT_EQ(cara(), conMarca);
    QTest::mouseClick(&boton, Qt::LeftButton);
    EXPECT_FALSE(boton.isChecked());
    EXPECT_FALSE(Malla().Bandera(2));
    Tecla(Qt::Key_Left);
    EXPECT_TRUE(boton.isChecked());
    EXPECT_EQ(cara(), conMarca);
}

// A warning of the time left stands clear of "Quedan" and the time.
TEST_F(Ayudas, UnAvisoNoTapaElTiempoRestante)
{
    sesion.Ajustes.MUESTRA_RESTANTE = true;
    sesion.Ajustes.AVISOS = "11";
    Empieza();
    examen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(examen.get()));
    Globos(59);
    examen->RelojTimer();
    ASSERT_TRUE(Balon().Showing());
    QWidget* globo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("LMDMessageHint1") && w->isVisible())
            globo = w;
    ASSERT_NE(globo, nullptr);
    const QRect etiqueta(Restante().mapToGlobal(QPoint(0, 0)), Restante().size());
    EXPECT_FALSE(globo->geometry().intersects(etiqueta))
        << "balloon " << globo->geometry().x() << "," << globo->geometry().y() << " " << globo->width() << "x"
        << globo->height() << " over the label at " << etiqueta.x() << "," << etiqueta.y();
    // It still points at the time left: its corner touches the label's text.
    const int texto = etiqueta.right() + 1 - Restante().fontMetrics().horizontalAdvance(Restante().text());
    EXPECT_EQ(globo->geometry().bottomRight(), QPoint(texto - 1, etiqueta.top() - 1));
}

TEST_F(Ayudas, SinElAjusteNiLaTeclaNiElBotonMarcan)
{
    Empieza();
    EXPECT_FALSE(C<TLMDSpeedButton>("MarcaBtn").isVisible());
    Letra('m');
    EXPECT_FALSE(Malla().Bandera(1));
    sesion.Ajustes.GRABAR = 1;
    Globos(60);
    TerminaGrabaciones();
    EXPECT_TRUE(Existe(Principal()));
    EXPECT_FALSE(Existe(Marcas()));
}

TEST_F(Ayudas, LasMarcasSeGrabanJuntoACadaHojaYSobrevivenLaRetomada)
{
    sesion.Ajustes.MARCAS = true;
    sesion.Ajustes.RESPALDO = true;
    sesion.Ajustes.GRABAR = 1;
    Empieza(std::vector<Item>(4));
    Letra('m');
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Right);
    Letra('m');
    Globos(60);
    TerminaGrabaciones();
    const TLineas esperadas{"Ver 1.0 Marcas", "4", "1", "3"};
    EXPECT_EQ(LeeCifrado(Marcas()), esperadas);
    EXPECT_EQ(LeeCifrado(sesion.CarpetaRespaldo + "1234.mrc"), esperadas);
    const std::string hoja = LeeBytes(Principal());

    Retoma(4);
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(Malla().Bandera(p), p == 1 || p == 3) << p;
    // The sheet's own file is the same as ever.
    EXPECT_EQ(LeeBytes(Principal()), hoja);
}

TEST_F(Ayudas, UnArchivoDeMarcasIlegibleSeApartaYElExamenSigueSinMarcas)
{
    sesion.Ajustes.MARCAS = true;
    sesion.Ajustes.GRABAR = 1;
    Empieza(std::vector<Item>(3));
    Globos(60);
    TerminaGrabaciones();
    EscribeBytes(Marcas(), "no es un archivo de marcas");

    Retoma(3);
    EXPECT_FALSE(Existe(Marcas()));
    EXPECT_EQ(LeeBytes(Marcas() + ".ilegible"), "no es un archivo de marcas");
    for (int p = 1; p <= 3; ++p)
        EXPECT_FALSE(Malla().Bandera(p));
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The next save writes a new flags file; the one set aside stays.
    Tecla(Qt::Key_Return);
    Letra('m');
    Globos(60);
    TerminaGrabaciones();
    EXPECT_EQ(LeeCifrado(Marcas()), (TLineas{"Ver 1.0 Marcas", "3", "1"}));
    EXPECT_EQ(LeeBytes(Marcas() + ".ilegible"), "no es un archivo de marcas");
}

TEST_F(Ayudas, UnaHojaNuevaApartaLasMarcasDeUnaHojaQueYaNoEsta)
{
    sesion.Ajustes.MARCAS = true;
    EscribeCifrado(Marcas(), {"Ver 1.0 Marcas", "3", "2"});
    const std::string bytes = LeeBytes(Marcas());
    Empieza(std::vector<Item>(3));
    EXPECT_FALSE(Malla().Bandera(2));
    EXPECT_FALSE(Existe(Marcas()));
    EXPECT_EQ(LeeBytes(Marcas() + ".ilegible"), bytes);
}

TEST_F(Ayudas, F1MuestraLasTeclasEnUnGloboSinDetenerElExamen)
{
    sesion.Ajustes.AYUDA_TECLAS = true;
    for (bool marcas : {false, true}) {
        SCOPED_TRACE(marcas);
        sesion.Ajustes.MARCAS = marcas;
        Empieza();
        Tecla(Qt::Key_F1);
        ASSERT_TRUE(Balon().Showing());
        const QString texto = Balon().Text();
        for (const char* tecla : {"a - e:", "Flechas:", "Enter:", "T:", "I:", "S:", "Escape:"})
            EXPECT_TRUE(texto.contains(QString::fromLatin1(tecla))) << tecla;
        EXPECT_EQ(texto.contains(QStringLiteral("M: marcar")), marcas);
        Letra('c');
        EXPECT_EQ(examen->Hoja()->Respuesta(1), 3);
        EXPECT_TRUE(Reloj().isActive());
        EXPECT_TRUE(plataforma.mensajes.empty());
    }
}

// The review: a table of positions by what their answer counts as, under a
// permuted option order, with the cell's colour and the marks on the options.
struct CasoRevision {
    const char* nombre;
    int banco;  // bank option answered; 0: none
    QColor celda;
};

const CasoRevision casosRevision[] = {
    {"Acierto", 1, QColor(0x00, 0xA0, 0x00)},
    {"Error", 3, QColor(0xD0, 0x00, 0x00)},
    {"NoSe", 5, QColor(0x90, 0x90, 0x90)},
    {"Omitida", 0, QColor(0x90, 0x90, 0x90)},
};

TEST_F(Ayudas, LaRevisionColoreaCadaPosicionMarcaLasOpcionesYNoGrabaNada)
{
    sesion.Ajustes.MARCAS = true;
    sesion.Ajustes.GRABAR = 1;
    Abre(std::vector<Item>(4), true);
    Tecla(Qt::Key_Return);
    // Position p is answered at the place that shows the bank option of row p.
    TFExamen& e = *examen;
    for (int p = 1; p <= 4; ++p) {
        const int banco = casosRevision[p - 1].banco;
        for (int k = 1; banco > 0 && k <= 5; ++k) {
            if (e.Hoja()->OpcionReactivo(p, k) + 1 == banco)
                Letra(static_cast<char>('a' + k - 1));
        }
        if (p == 2)
            Letra('m');
        Tecla(Qt::Key_Right);
    }
    Globos(60);
    TerminaGrabaciones();
    const std::string hoja = LeeBytes(Principal());
    const std::string marcas = LeeBytes(Marcas());

    EscribeCifrado(sesion.CarpetaDatos + "normas.exf", TLineas(7, "1,25,5,1,2"));
    EscribeCifrado(sesion.CarpetaDatos + "secciones.exf", {"1,2,Lectura", "2,2,Matematicas"});
    TCalificacion calificacion;
    ASSERT_TRUE(calificacion.Califica(*e.Hoja(), sesion.CarpetaDatos + "normas.exf",
                                      sesion.CarpetaDatos + "secciones.exf", 0, 0, 1, 50, 50))
        << calificacion.Error();
    QSignalSpy fin(&e, &TFExamen::FinRevision);
    e.Revisa(calificacion);
    EXPECT_FALSE(Reloj().isActive());
    auto& resumen = Hijo<QLabel>(e, "lblRevision");
    EXPECT_TRUE(resumen.isVisible());
    EXPECT_TRUE(resumen.text().contains(QString::fromUtf8("Lectura:</B> 1 bien, 1 mal, 0 no sé, 0 sin responder")))
        << resumen.text().toStdString();
    EXPECT_TRUE(resumen.text().contains(QString::fromUtf8("Matematicas:</B> 0 bien, 0 mal, 1 no sé, 1 sin responder")));

    for (int p = 1; p <= 4; ++p) {
        const CasoRevision& c = casosRevision[p - 1];
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Malla().Tinte(p), c.celda);
        EXPECT_EQ(C<QLabel>("lblSel").text().toInt(), p);
        for (int k = 1; k <= 5; ++k) {
            const std::string vista = C<ThtmlLite>(("VOpc" + std::to_string(k)).c_str()).Fuente();
            const bool correcta = e.Hoja()->OpcionReactivo(p, k) == 0;
            const bool suya = e.Hoja()->Respuesta(p) == k;
            EXPECT_EQ(vista.find("[Correcta]") != std::string::npos, correcta) << k;
            EXPECT_EQ(vista.find("[Tu respuesta]") != std::string::npos, suya) << k;
            EXPECT_NE(vista.find("Opcion " + std::to_string(p) + "." +
                                 std::to_string(e.Hoja()->OpcionReactivo(p, k) + 1)),
                      std::string::npos);
        }
        // Nothing the applicant does in the review records an answer.
        const int antes = e.Hoja()->Respuesta(p);
        Letra('b');
        Letra('m');
        QTest::mouseClick(&C<TBtnCool>("NOpc1"), Qt::LeftButton, {}, QPoint(21, 21));
        EXPECT_EQ(e.Hoja()->Respuesta(p), antes);
        EXPECT_EQ(Malla().Bandera(p), p == 2);
        Tecla(Qt::Key_Right);
    }
    Globos(120);
    EXPECT_FALSE(Reloj().isActive());
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(fin.count(), 1);
    EXPECT_FALSE(resumen.isVisible());
    EXPECT_FALSE(Malla().Tinte(1).isValid());
    TerminaGrabaciones();
    EXPECT_EQ(LeeBytes(Principal()), hoja);
    EXPECT_EQ(LeeBytes(Marcas()), marcas);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// The review on the screens an applicant has: its summary and legend stand
// clear of the panel (and so of the stem, the reading text and the grid),
// inside the screen, with room for every line, and the grid's first row
// still answers a click; a wrong answer is marked in the legend's colour for
// a wrong answer, never in the lit green of a right one.
struct PantallaRevision {
    const char* nombre;
    double escala;
    QSize pantalla;
};

class RevisionEnPantalla : public Ayudas, public ::testing::WithParamInterface<PantallaRevision> {};

TEST_P(RevisionEnPantalla, ElResumenYLaLeyendaNoTapanNadaYElPrimerRenglonResponde)
{
    if (!EnPantallaEscalada(GetParam().escala, GetParam().pantalla))
        return;
    sesion.Ajustes.GRABAR = 1;
    Abre(std::vector<Item>(12), false);
    TFExamen& e = *examen;
    Tecla(Qt::Key_Return);
    Letra('a');
    Tecla(Qt::Key_Right);
    Letra('c');
    // A minute's save gives the sheet its exam, which scoring reads.
    Tictac(60);
    TerminaGrabaciones();
    EscribeCifrado(sesion.CarpetaDatos + "normas.exf", TLineas(7, "1,25,5,1,2,3,4"));
    EscribeCifrado(sesion.CarpetaDatos + "secciones.exf",
                   {"1,3,Comprension lectora", "2,3,Matematicas", "3,3,Ciencias naturales", "4,3,Historia y civismo"});
    TCalificacion calificacion;
    ASSERT_TRUE(calificacion.Califica(*e.Hoja(), sesion.CarpetaDatos + "normas.exf",
                                      sesion.CarpetaDatos + "secciones.exf", 0, 0, 1, 50, 50))
        << calificacion.Error();
    e.Revisa(calificacion);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));

    const auto& resumen = Hijo<QLabel>(e, "lblRevision");
    const QRect texto = resumen.geometry();
    const QRect panel = Hijo(e, "Panel1").geometry();
    const QRect malla(Malla().mapTo(&e, QPoint(0, 0)), Malla().size());
    ASSERT_TRUE(resumen.isVisible());
    EXPECT_EQ(e.geometry(), e.screen()->geometry());
    EXPECT_TRUE(e.rect().contains(texto)) << texto.y() << " + " << texto.height() << " in " << e.height();
    EXPECT_FALSE(texto.intersects(panel)) << texto.y() << " + " << texto.height() << " over the panel at " << panel.y();
    EXPECT_FALSE(texto.intersects(malla));
    EXPECT_LE(resumen.heightForWidth(texto.width()), texto.height()) << "its lines do not fit";
    EXPECT_TRUE(resumen.text().contains(QStringLiteral("Escape: volver a los resultados")));

    // A click on the first row, where the applicant sees it.
    const QPoint celda2 = malla.topLeft() + Malla().Geometria().Celda(2).center();
    QTest::mouseClick(e.windowHandle(), Qt::LeftButton, {}, celda2);
    EXPECT_EQ(C<QLabel>("lblSel").text(), QStringLiteral("2"));
    // Position 2 was answered "c", a wrong option.
    const auto& suya = C<TBtnCool>("NOpc3");
    EXPECT_FALSE(suya.Selected());
    EXPECT_EQ(suya.FontColor(), QColor(0xD0, 0x00, 0x00));
    const std::string marca = C<ThtmlLite>("VOpc3").Fuente();
    EXPECT_NE(marca.find("#D00000\">&#9632;</FONT> <B><FONT COLOR=\"#"), std::string::npos) << marca;
    EXPECT_NE(marca.find("[Tu respuesta]"), std::string::npos) << marca;
    // Position 1, answered right, keeps the lit button.
    Tecla(Qt::Key_Left);
    EXPECT_TRUE(C<TBtnCool>("NOpc1").Selected());
    Tecla(Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(
    Pantallas, RevisionEnPantalla,
    ::testing::Values(PantallaRevision{"Escala1En800x600", 1.0, QSize(800, 600)},
                      PantallaRevision{"Escala125En1280x1024", 1.25, QSize(1280, 1024)},
                      PantallaRevision{"Escala175En1280x1024", 1.75, QSize(1280, 1024)}),
    [](const ::testing::TestParamInfo<PantallaRevision>& i) { return std::string(i.param.nombre); });


// Struck options and breaks, through the applicant's keys.
class Adaptaciones : public Ayudas {
protected:
    void Control(Qt::Key k) { QTest::keyClick(examen.get(), k, Qt::ControlModifier); }
    bool Tachada(int k) const
    {
        const std::string nombre = "VOpc" + std::to_string(k);
        return C<ThtmlLite>(nombre.c_str()).document()->toHtml().contains(QStringLiteral("line-through"));
    }
    QString Descripcion(int k) const
    {
        const std::string nombre = "NOpc" + std::to_string(k);
        return C<TBtnCool>(nombre.c_str()).accessibleDescription();
    }
    QLabel& PanelPausa() const { return C<QLabel>("PanelPausa"); }
};

TEST_F(Adaptaciones, SinHerramientasNiControlLetraNiPHacenNadaNuevo)
{
    sesion.Ajustes.GRABAR = 1;
    Empieza();
    EXPECT_FALSE(C<TLMDSpeedButton>("PausaBtn").isVisible());
    Control(Qt::Key_B);
    Letra('p');
    EXPECT_FALSE(Tachada(2));
    EXPECT_FALSE(Descripcion(2).contains(QStringLiteral("eliminada")));
    EXPECT_FALSE(PanelPausa().isVisible());
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 0);
    Globos(60);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("00:01:00"));
    TerminaGrabaciones();
    EXPECT_FALSE(Existe(Marcas()));
}

TEST_F(Adaptaciones, ControlLetraTachaLaOpcionSinContestarlaYOtraVezLaRecupera)
{
    sesion.Adaptaciones.Eliminador = true;
    Empieza();
    Control(Qt::Key_B);
    EXPECT_TRUE(Tachada(2));
    EXPECT_FALSE(Tachada(1));
    EXPECT_TRUE(Descripcion(2).startsWith(QStringLiteral("eliminada: ")));
    EXPECT_TRUE(Descripcion(2).contains(QStringLiteral("Opcion 1.2")));
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 0);
    // Struck, it can still be chosen, and stays struck.
    Letra('b');
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 2);
    EXPECT_TRUE(Tachada(2));
    // It belongs to its position: elsewhere nothing is struck, and back
    // there it still is.
    Tecla(Qt::Key_Right);
    EXPECT_FALSE(Tachada(2));
    Tecla(Qt::Key_Left);
    EXPECT_TRUE(Tachada(2));
    Control(Qt::Key_B);
    EXPECT_FALSE(Tachada(2));
    EXPECT_FALSE(Descripcion(2).contains(QStringLiteral("eliminada")));
}

TEST_F(Adaptaciones, LasOpcionesTachadasSobrevivenLaRetomadaSinCambiarLaHoja)
{
    sesion.Adaptaciones.Eliminador = true;
    sesion.Ajustes.GRABAR = 1;
    Empieza(std::vector<Item>(3));
    Control(Qt::Key_B);
    Control(Qt::Key_E);
    Tecla(Qt::Key_Right);
    Control(Qt::Key_A);
    Globos(60);
    TerminaGrabaciones();
    EXPECT_EQ(LeeCifrado(Marcas()), (TLineas{"Ver 1.1 Marcas", "3", "Eliminadas", "1,2", "1,5", "2,1"}));
    const std::string hoja = LeeBytes(Principal());

    Retoma(3);
    Tecla(Qt::Key_Return);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(Tachada(k), k == 2 || k == 5) << k;
    Tecla(Qt::Key_Right);
    EXPECT_TRUE(Tachada(1));
    EXPECT_EQ(LeeBytes(Principal()), hoja);
}

TEST_F(Adaptaciones, LaPausaTapaLaPreguntaDetieneElRelojSigueGrabandoYSumaSusMinutos)
{
    sesion.Adaptaciones.Pausas = true;
    sesion.Ajustes.GRABAR = 1;
    sesion.Ajustes.MUESTRA_RESTANTE = true;
    Empieza();
    Globos(5);
    auto& boton = C<TLMDSpeedButton>("PausaBtn");
    EXPECT_TRUE(boton.isVisible());
    Letra('p');
    EXPECT_TRUE(PanelPausa().isVisible());
    EXPECT_EQ(PanelPausa().text(), QStringLiteral("Pausa - pulse P para continuar"));
    for (const char* oculto : {"Visor", "VOpc1", "NOpc1", "Nmalla1", "lblSel"})
        EXPECT_FALSE(C(oculto).isVisible()) << oculto;
    EXPECT_TRUE(C<QLabel>("Lreloj").isVisible());

    Globos(125);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("00:00:05"));
    EXPECT_EQ(Restante().text(), QStringLiteral("Quedan 00:11:55"));
    TerminaGrabaciones();
    EXPECT_EQ(MinutosEn(Principal()), "0") << "the saves go on";
    // Nothing of the exam answers meanwhile.
    Letra('a');
    Tecla(Qt::Key_Right);
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 0);
    EXPECT_EQ(C<QLabel>("lblSel").text(), QStringLiteral("1"));

    QTest::mouseClick(&boton, Qt::LeftButton);
    EXPECT_FALSE(PanelPausa().isVisible());
    for (const char* visto : {"Visor", "VOpc1", "NOpc1", "Nmalla1", "lblSel"})
        EXPECT_TRUE(C(visto).isVisible()) << visto;
    EXPECT_EQ(sesion.MinutosDePausa, 2);
    Globos(1);
    EXPECT_EQ(C<QLabel>("Lreloj").text(), QStringLiteral("00:00:06"));
    Letra('a');
    EXPECT_EQ(examen->Hoja()->Respuesta(1), 1);
}

TEST_F(Adaptaciones, UnaPausaEnCursoCuentaHastaQueElExamenSeInterrumpe)
{
    sesion.Adaptaciones.Pausas = true;
    Empieza();
    Letra('P');
    Globos(61);
    examen.reset();
    EXPECT_EQ(sesion.MinutosDePausa, 1);
}

}  // namespace
