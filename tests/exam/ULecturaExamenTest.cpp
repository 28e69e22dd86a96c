// Read aloud in the exam window: what is read of a question, and what the
// applicant hears through the private sound server when F9 is pressed.

#include "ExamenDePrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TMediaPlayer.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "controls/Voz.h"
#include "exam/ULecturaExamen.h"
#include "support/Escucha.h"
#include "support/GrabadoraSonido.h"

#include <QTextCursor>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// What the views hold (Windows-1252 HTML, as the item files give it) and
// what is read of them, part by part.
struct CasoLeido {
    const char* nombre;
    std::string pregunta;
    std::array<std::string, 5> opciones;
    std::string lectura;  // empty: the item has no reading text
    std::vector<std::string> leido;  // UTF-8, prefix and text of each part
};

const std::vector<CasoLeido> CasosLeidos{
    {"plain", "Pregunta uno", {"Uno", "Dos", "Tres", "Cuatro", "Cinco"}, "",
     {"Pregunta uno", "a: Uno", "b: Dos", "c: Tres", "d: Cuatro", "e: Cinco"}},
    {"tags and entities", "<B>&iquest;Cu&aacute;l</B> es <I>la</I>&nbsp;capital?",
     {"<FONT COLOR=\"red\">Lima</FONT>", "&lt;Enter&gt; &amp; m&aacute;s", "x<SUP>2</SUP>", "<P>Uno</P><P>Dos</P>", "E"},
     "",
     {"¿Cuál es la capital?", "a: Lima", "b: <Enter> & más", "c: x2", "d: Uno\nDos", "e: E"}},
    {"Windows-1252 bytes", "\xBFQu\xE9 a\xF1o fue?", {"\x93" "Cita\x94", "Ni\xF1o", "", "", ""}, "",
     {"¿Qué año fue?", "a: “Cita”", "b: Niño"}},
    {"an empty place keeps the letters of the others", "P", {"Uno", "", "Tres", "", "Cinco"}, "",
     {"P", "a: Uno", "c: Tres", "e: Cinco"}},
    {"the reading text last", "P", {"Uno", "Dos", "", "", ""}, "<H3>T&iacute;tulo</H3>Texto de lectura.",
     {"P", "a: Uno", "b: Dos", "Título\nTexto de lectura."}},
};

class Leido : public ::testing::TestWithParam<CasoLeido> {
protected:
    void SetUp() override { AplicacionDePrueba(); }
};

TEST_P(Leido, CadaParteSeLeeComoLaMuestraSuVista)
{
    const CasoLeido& c = GetParam();
    ThtmlLite pregunta;
    pregunta.LoadFromString(c.pregunta);
    std::array<ThtmlLite, 5> vistas;
    std::array<ThtmlLite*, 5> opciones{};
    for (int k = 0; k < 5; ++k) {
        vistas[k].LoadFromLines(c.opciones[k].empty() ? TLineas{} : TLineas{c.opciones[k]});
        opciones[k] = &vistas[k];
    }
    ThtmlLite lectura;
    lectura.LoadFromString(c.lectura);
    std::vector<std::string> leido;
    for (const TParteLeida& p : PartesALeer(pregunta, opciones, c.lectura.empty() ? nullptr : &lectura)) {
        leido.push_back((p.Prefijo + p.Texto).trimmed().toStdString());
        // A position in what is read is the same position in its view.
        EXPECT_EQ(p.Texto.size(), p.Vista->document()->characterCount() - 1);
    }
    EXPECT_EQ(leido, c.leido);
}

INSTANTIATE_TEST_SUITE_P(Vistas, Leido, ::testing::ValuesIn(CasosLeidos),
                         [](const auto& i) {
                             std::string n = i.param.nombre;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// Where the synthesiser says a sentence starts, and the sentence marked.
struct CasoOracion {
    const char* texto;
    int posicion;
    const char* marcada;  // empty: none
};

class Oracion : public ::testing::TestWithParam<CasoOracion> {};

TEST_P(Oracion, LaPosicionDelSintetizadorMarcaSuOracion)
{
    const CasoOracion& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    const auto [inicio, fin] = OracionEn(texto, c.posicion);
    const QString marcada = inicio < 0 ? QString() : texto.mid(inicio, fin - inicio);
    EXPECT_EQ(marcada.toStdString(), c.marcada);
}

INSTANTIATE_TEST_SUITE_P(Textos, Oracion,
                         ::testing::Values(CasoOracion{"Uno dos. Tres cuatro.", 0, "Uno dos."},
                                           // On the stop or the space before the sentence.
                                           CasoOracion{"Uno dos. Tres cuatro.", 7, "Tres cuatro."},
                                           CasoOracion{"Uno dos. Tres cuatro.", 8, "Tres cuatro."},
                                           CasoOracion{"Uno dos. Tres cuatro.", 11, "Tres cuatro."},
                                           CasoOracion{"¿Qué? ¡Ya! Fin", 6, "¡Ya!"},
                                           // A point between figures ends no sentence.
                                           CasoOracion{"Mide 1.5 km. Otra", 2, "Mide 1.5 km."},
                                           // A line ends a sentence; the break is not marked.
                                           CasoOracion{"Título\nTexto", 7, "Texto"},
                                           CasoOracion{"Título\nTexto", 0, "Título"},
                                           // Past the end: the last character's sentence.
                                           CasoOracion{"Sin punto", 40, "Sin punto"},
                                           CasoOracion{"Fin. ", 4, ""}));

// An exam window for an applicant whose accommodations say how it reads.
class ExamenLeido : public ExamenDePrueba {
protected:
    void Tecla(int tecla) { QTest::keyClick(examen.get(), static_cast<Qt::Key>(tecla)); }
    TNmalla& Malla() const { return C<TNmalla>("Nmalla1"); }
    TLecturaExamen& Lectura() const { return Hijo<TLecturaExamen>(*examen, "LecturaExamen"); }
};

TEST_F(ExamenLeido, SinLaAdaptacionNoHayBotonNiF9NiSintetizador)
{
    Abre();
    examen->show();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(examen->findChild<TLMDSpeedButton*>(QStringLiteral("LeerBtn")), nullptr);
    Tecla(Qt::Key_F9);
    EXPECT_FALSE(Lectura().Leyendo());
    EXPECT_EQ(Lectura().Voz(), nullptr);
}

TEST_F(ExamenLeido, ConLaAdaptacionElBotonEstaEnLaFranjaDeBotones)
{
    sesion.Adaptaciones.Lectura = TLectura::Si;
    Abre();
    auto& boton = C<TLMDSpeedButton>("LeerBtn");
    EXPECT_EQ(boton.geometry(), QRect(592, 480, 42, 25));
    EXPECT_EQ(boton.text(), QStringLiteral("Leer"));
    // Reached with Tab like every button of the window; a click leaves the
    // focus where it was.
    EXPECT_EQ(boton.focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(boton.isChecked());
}

TEST_F(ExamenLeido, ConLaPausaLosDosBotonesCompartenLaFranjaSinTaparse)
{
    sesion.Adaptaciones.Lectura = TLectura::Si;
    sesion.Adaptaciones.Pausas = true;
    Abre();
    const QRect leer = C<TLMDSpeedButton>("LeerBtn").geometry();
    const QRect pausa = C<TLMDSpeedButton>("PausaBtn").geometry();
    const QRect salir = C<TLMDSpeedButton>("SalirExamenBtn").geometry();
    EXPECT_EQ(leer.topLeft(), QPoint(592, 480));
    EXPECT_EQ(pausa.topLeft(), QPoint(546, 480));
    EXPECT_FALSE(pausa.intersects(leer));
    EXPECT_FALSE(salir.intersects(pausa));
    EXPECT_EQ(salir.left(), 400);
}

TEST_F(ExamenLeido, SinServidorDeSonidoF9LoDiceYNoQuedaLeyendo)
{
    sesion.Adaptaciones.Lectura = TLectura::Si;
    Abre();
    Tecla(Qt::Key_Return);
    // The voice connects to the sound server at its first reading.
    const QByteArray antes = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + tmp / "no-hay-servidor"));
    Tecla(Qt::Key_F9);
    if (antes.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", antes);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plataforma.Textos().empty(); }, 5000));
    EXPECT_EQ(plataforma.Textos().front().rfind("No se puede leer en voz alta: ", 0), 0u) << plataforma.Textos().front();
    EXPECT_FALSE(Lectura().Leyendo());
    EXPECT_FALSE(C<TLMDSpeedButton>("LeerBtn").isChecked());
}

// The same, with the private null sink recorded: what the applicant hears.
class ExamenEscuchadoEnVoz : public ExamenLeido {
protected:
    void SetUp() override
    {
        ExamenLeido::SetUp();
        // Without the private sound server this fails here, loudly.
        grabadora = std::make_unique<GrabadoraSonido>();
        std::filesystem::copy_file(Demo + "sonido1.wav", sesion.CarpetaDatos + "sonido1.wav");
        sesion.Adaptaciones.Lectura = TLectura::Si;
        sesion.Ajustes.VELOCIDAD = 160;
    }

    // The clip item first, a plain one after it; the first question shown.
    TFExamen& MuestraLaPrimera()
    {
        Item conAudio;
        conAudio.medio = "sonido1.wav";
        conAudio.pregunta = "Primera pregunta. Tiene dos oraciones";
        TFExamen& e = Abre({conAudio, Item{}});
        e.show();
        mostrada = RelojSonido::now();
        Tecla(Qt::Key_Return);
        return e;
    }

    void EsperaGrabado(RelojSonido::time_point t)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabadora->Ultima() >= t; }, 20000))
            << "the recording stalled: " << grabadora->Error();
    }

    // Whatever was heard from `desde` on, once the recording covers `por`
    // more.
    std::vector<Rafaga> Oido(RelojSonido::time_point desde, std::chrono::milliseconds por)
    {
        EsperaGrabado(desde + por);
        return grabadora->RafagasDesde(desde);
    }

    // Speech began after `desde` and goes on. How soon is bench_voz's
    // figure, not a test's: a loaded machine only makes it later.
    void EmpiezaAHablar(RelojSonido::time_point desde)
    {
        const auto oidas = Oido(desde, 800ms);
        ASSERT_FALSE(oidas.empty()) << "nothing was heard; " << Describe(oidas);
        EXPECT_TRUE(Lectura().Leyendo());
    }

    // Nothing new sounds after `desde`: what the server already held may
    // end, no next word starts.
    void Callado(RelojSonido::time_point desde)
    {
        const auto despues = Oido(desde, 1200ms);
        EXPECT_TRUE(despues.empty() || (despues.size() == 1 && despues.front().fin < 100)) << Describe(despues);
        EXPECT_FALSE(Lectura().Leyendo());
    }

    const std::string Demo = std::string(QUENTIL_DEMO_DIR) + "/Datos/";
    std::unique_ptr<GrabadoraSonido> grabadora;
    // Just before the first question was asked for.
    RelojSonido::time_point mostrada;
};

TEST_F(ExamenEscuchadoEnVoz, F9LeeEnSeguidaYF9OtraVezCalla)
{
    MuestraLaPrimera();
    const auto toque = RelojSonido::now();
    Tecla(Qt::Key_F9);
    EmpiezaAHablar(toque);
    EXPECT_TRUE(C<TLMDSpeedButton>("LeerBtn").isChecked());
    const auto alto = RelojSonido::now();
    Tecla(Qt::Key_F9);
    Callado(alto);
    EXPECT_FALSE(C<TLMDSpeedButton>("LeerBtn").isChecked());
    EXPECT_TRUE(plataforma.Textos().empty());
}

TEST_F(ExamenEscuchadoEnVoz, OtraPreguntaCallaLaLectura)
{
    MuestraLaPrimera();
    const auto toque = RelojSonido::now();
    Tecla(Qt::Key_F9);
    EmpiezaAHablar(toque);
    const auto salida = RelojSonido::now();
    Tecla(Qt::Key_Right);
    Callado(salida);
    ASSERT_EQ(Malla().Seleccionada(), 2);
}

TEST_F(ExamenEscuchadoEnVoz, ConAutoCadaPreguntaSeLeeAlMostrarse)
{
    sesion.Adaptaciones.Lectura = TLectura::Auto;
    MuestraLaPrimera();
    EmpiezaAHablar(mostrada);
    const auto segunda = RelojSonido::now();
    Tecla(Qt::Key_Right);
    EmpiezaAHablar(segunda);
    // The first question's reading ended with the move: one reading at a time.
    EXPECT_EQ(Malla().Seleccionada(), 2);
}

TEST_F(ExamenEscuchadoEnVoz, LeerNoCuentaComoToqueDelClipNiLoToca)
{
    MuestraLaPrimera();
    auto& clip = Hijo<TMediaPlayer>(*examen, "Control");
    ASSERT_TRUE(clip.Abierto());
    const auto toque = RelojSonido::now();
    Tecla(Qt::Key_F9);
    EmpiezaAHablar(toque);
    Tecla(Qt::Key_F9);
    EXPECT_EQ(Malla().Visitas(1), 0);
    EXPECT_TRUE(clip.Abierto());
    EXPECT_FALSE(clip.Tocando());
    EXPECT_TRUE(C<TBtnCool>("BtnAudio").isEnabled());
}

TEST_F(ExamenEscuchadoEnVoz, LaOracionQueSeOyeSeSenalaEnSuVista)
{
    MuestraLaPrimera();
    auto& visor = C<ThtmlLite>("Visor");
    auto& opcion = C<ThtmlLite>("VOpc1");
    Tecla(Qt::Key_F9);
    auto senalado = [](const ThtmlLite& v) {
        const auto marcas = v.extraSelections();
        return marcas.isEmpty() ? QString() : marcas.front().cursor.selectedText();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !senalado(visor).isEmpty(); }, 3000));
    EXPECT_EQ(senalado(visor), QStringLiteral("Primera pregunta."));
    EXPECT_EQ(visor.extraSelections().front().format.background().color(), visor.DefFontColor());
    // One sentence at a time, in the order they are heard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return senalado(visor) == QStringLiteral("Tiene dos oraciones 1"); }, 5000))
        << senalado(visor).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !senalado(opcion).isEmpty(); }, 8000));
    EXPECT_EQ(senalado(opcion), QStringLiteral("Opcion 1.1"));
    EXPECT_TRUE(senalado(visor).isEmpty());
    Tecla(Qt::Key_F9);
    EXPECT_TRUE(senalado(opcion).isEmpty());
}

}
