// The exam window on a small exam made in a temporary folder: the question
// view, answering by click and by letter, navigation by keys and buttons,
// the reading text and its looks, the picture layout, the audio limit and
// the hint balloons; and, recording the private null sink, what the
// applicant hears of the demo installation's clip.
#include "AplicacionExamen.h"
#include "ArchivosExamen.h"

#include "controls/CargaJpeg.h"
#include "controls/TBtnCool.h"
#include "controls/TImagen.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TMediaPlayer.h"
#include "controls/TNmalla.h"
#include "controls/TShape.h"
#include "controls/ThtmlLite.h"
#include "exam/UExamen.h"
#include "signin/Sesion.h"
#include "support/Escucha.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// The demo installation's data folder, two levels above the test data folder; only the recorded
// tests copy its clip from here.
const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/Datos/";

// One item of an item file: header (field 5 names the item's file), stem
// and five options, each block ended by the delimiter.
struct Item {
    // Goes into field 5 of the header; left empty, as in Item{}, for a plain item.
    std::string medio;
    std::string pregunta = "Pregunta";
    std::string opcion = "Opcion";
};

// Items are numbered from 1, so the third option of item 2 reads "Opcion 2.3". Each item gives 13
// lines: header, stem and delimiter, then five option and delimiter pairs.
TLineas ArchivoDeItems(const std::vector<Item>& items)
{
    TLineas lineas;
    int n = 0;
    for (const Item& it : items) {
        ++n;
        // Fields 1 to 4 are constant, so an empty medio leaves the header ending in a comma.
        lineas.push_back("1,2,3,4," + it.medio);
        // The " n" suffix lets tests tell which item is shown. For item 1 it adds exactly two
        // characters, which Tamanos counts on.
        lineas.push_back(it.pregunta + " " + std::to_string(n));
        lineas.push_back("#####");
        for (int k = 1; k <= 5; ++k) {
            // The " n.k" suffix adds four characters while n and k are single digits.
            lineas.push_back(it.opcion + " " + std::to_string(n) + "." + std::to_string(k));
            lineas.push_back("#####");
        }
    }
    return lineas;
}

// A mono 8-bit PCM WAV of `milisegundos` of silence.
void EscribeWav(const std::string& ruta, int milisegundos)
{
    // One byte per sample at 8000 samples a second, so 100 ms gives 800 samples.
    const quint32 muestras = 8000u * static_cast<quint32>(milisegundos) / 1000u;
    QFile f(QString::fromStdString(ruta));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QDataStream d(&f);
    d.setByteOrder(QDataStream::LittleEndian);
    d.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 8 of fmt header, 16 of
    // fmt body and 8 of data header make the 36, plus the samples.
    d << quint32(36 + muestras);
    d.writeRawData("WAVEfmt ", 8);
    // fmt body: size 16, PCM format 1, one channel, 8000 Hz, a byte rate of 8000 (8000 × 1 channel
    // × 1 byte), block align 1 and 8 bits per sample.
    d << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
    d.writeRawData("data", 4);
    d << muestras;
    for (quint32 i = 0; i < muestras; ++i)
        d << quint8(128);
}

class Presentacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionExamen();
        // Every folder sits inside the fixture's temporary folder, so each test starts from empty
        // folders.
        sesion.CarpetaDatos = tmp / "Datos/";
        sesion.CarpetaResultados = tmp / "Resultados/";
        sesion.CarpetaRespaldo = tmp / "Respaldo/";
        std::filesystem::create_directories(sesion.CarpetaDatos);
        std::filesystem::create_directories(sesion.CarpetaResultados);
        // With three visits allowed, three presses of the audio button are counted and a fourth
        // disables it, as ElCuartoSonido checks.
        sesion.Ajustes.MAX_VISITAS = 3;
        sesion.Ajustes.NOGRABANADA = true;
        sesion.Ficha = "1234";
    }

    // An exam of the given items, in bank order, options in bank order
    // unless `permutar`, shown and waiting for its first question.
    TFExamen& Abre(const std::vector<Item>& items, bool permutar = false)
    {
        // The item file is written before the window exists. The window is then handed LlavePrueba
        // so it can read the file back.
        EscribeCifrado(sesion.CarpetaDatos + "items1.exf", ArchivoDeItems(items));
        examen = std::make_unique<TFExamen>(&sesion, nullptr);
        TFExamen& e = *examen;
        e.PonLlaveDatos(LlavePrueba);
        const int n = static_cast<int>(items.size());
        // Permutation and item bank must agree on n items of five options; otherwise Carga and the
        // grid would address places the permutation lacks.
        e.Permuta1.SetReactivos(n);
        e.Permuta1.SetCantOpciones(5);
        e.Permuta1.SetPermutaOpciones(permutar);
        // A failed permutation only marks the test failed, so the window still opens and later
        // expectations report what went wrong.
        EXPECT_TRUE(e.Permuta1.GeneraPermuta());
        e.Reactivo1.SetCantOpciones(5);
        e.Reactivo1.Prepara(n);
        e.Reactivo1.SetPathDeDatos(sesion.CarpetaDatos);
        // Loads items 1 to n from items1.exf. The list holds one "1" per item.
        e.Reactivo1.Carga("items1.exf", TLineas(static_cast<std::size_t>(n), "1"), "1", 1, 1, n);
        // The grid is sized to n. As the 23-item test shows, it gets buttons in rows of ten, with
        // only n of them enabled.
        e.AjustaMalla(n);
        e.Nmalla1->Redibuja();
        // The window then shows its start text; the first Return brings question 1 and starts the
        // clock.
        e.IniciaExamen();
        return e;
    }
    // Takes an int so callers can pass Qt::Key values and raw codes alike.
    void Tecla(int tecla) { QTest::keyClick(examen.get(), static_cast<Qt::Key>(tecla)); }
    void Letra(char c) { QTest::keyClick(examen.get(), c); }
    // The shown question number is read from lblSel; a non-numeric label reads as 0.
    int Mostrada() const { return examen->lblSel->text().toInt(); }
    // Centre of cell n's rectangle, in the grid's own coordinates, for mouse clicks on the grid.
    QPoint CentroDeCelda(int n) const { return examen->Nmalla1->Geometria().Celda(n).center(); }

    // Members are destroyed in reverse order, so the window in examen goes before the session and
    // the folder it uses.
    CarpetaTemporal tmp;
    // Collects the messages the code reports and supplies the dots per inch the sizing cases set.
    PlataformaFalsa plataforma;
    TSesion sesion;
    std::unique_ptr<TFExamen> examen;
};

TEST_F(Presentacion, AntesDeLaPrimeraPreguntaNadaSeContestaYElRelojEspera)
{
    TFExamen& e = Abre({Item{}, Item{}});
    // Respuesta 0 means unanswered: before the first question neither a letter nor a click on an
    // option records anything.
    EXPECT_NE(e.Visor->Fuente().find("Para iniciar, presiona uno de los botones"), std::string::npos);
    EXPECT_EQ(e.Lreloj->text(), QStringLiteral("00:00:00"));
    EXPECT_FALSE(e.Reloj->isActive());
    Letra('a');
    // (21, 21) lies inside the option button.
    QTest::mouseClick(e.NOpc[1], Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(e.Permuta1.Respuesta(1), 0);
    EXPECT_FALSE(e.NOpc[0]->isEnabled());
    Tecla(Qt::Key_Return);
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_TRUE(e.Reloj->isActive());
    EXPECT_TRUE(e.NOpc[0]->isEnabled());
    EXPECT_EQ(e.Visor->Fuente(), "Pregunta 1");
    // Without permutation the places follow bank order, so place 3 (VOpc[2]) shows "Opcion 1.3".
    EXPECT_EQ(e.VOpc[2]->Fuente(), "Opcion 1.3");
}

TEST_F(Presentacion, ElLugarContestadoSeVuelveAMostrarSeaCualSeaElOrden)
{
    TFExamen& e = Abre({Item{}, Item{}}, true);
    Tecla(Qt::Key_Return);
    QTest::mouseClick(e.NOpc[2], Qt::LeftButton, {}, QPoint(21, 21));
    // Answers are stored by 1-based place: the button at index 2 records 3, in the permutation and
    // in the grid.
    EXPECT_EQ(e.Permuta1.Respuesta(1), 3);
    EXPECT_EQ(e.Nmalla1->Valor(1), 3);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(e.NOpc[k]->Selected(), k == 2);
        EXPECT_EQ(e.NOpc[k]->FontColor(), k == 2 ? QColor(Qt::black) : QColor(Qt::white));
    }
    Tecla(Qt::Key_Right);
    EXPECT_EQ(Mostrada(), 2);
    EXPECT_FALSE(e.NOpc[2]->Selected());
    Tecla(Qt::Key_Left);
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_TRUE(e.NOpc[2]->Selected());
    EXPECT_EQ(e.NOpc[2]->FontColor(), QColor(Qt::black));
    // Place 3 shows the bank option the applicant's order puts there.
    const int banco = e.Permuta1.OpcionReactivo(1, 3) + 1;
    EXPECT_EQ(e.VOpc[2]->Fuente(), "Opcion 1." + std::to_string(banco));
}

TEST_F(Presentacion, UnaLetraContestaLaPreguntaSeleccionadaYNoRedibujaLaCelda)
{
    TFExamen& e = Abre({Item{}, Item{}});
    Tecla(Qt::Key_Return);
    Letra('d');
    // Letters count from 'a' as place 1, so 'd' answers 4; the uppercase 'B' later answers 2 just
    // the same.
    EXPECT_EQ(e.Permuta1.Respuesta(1), 4);
    EXPECT_EQ(e.Nmalla1->Valor(1), 4);
    EXPECT_TRUE(e.NOpc[3]->Selected());
    Letra('B');
    EXPECT_EQ(e.Permuta1.Respuesta(1), 2);
    // Answering another place deselects the old button and gives its font back the white of an
    // unselected option.
    EXPECT_FALSE(e.NOpc[3]->Selected());
    EXPECT_EQ(e.NOpc[3]->FontColor(), QColor(Qt::white));
}

TEST_F(Presentacion, UnaLetraTrasElegirUnaCeldaNoSeleccionadaNoContestaPeroUnClicSi)
{
    std::vector<Item> items(23);
    TFExamen& e = Abre(items);
    // 23 items fill three rows of ten, so 30 buttons are made and 23 enabled.
    EXPECT_EQ(e.Nmalla1->NoBotones(), 30);
    EXPECT_EQ(e.Nmalla1->Habilitados(), 23);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(Mostrada(), 1);
    // Cell 25 is past the enabled cells: the grid selects nothing.
    QTest::mouseClick(e.Nmalla1, Qt::LeftButton, {}, CentroDeCelda(25));
    EXPECT_EQ(e.Nmalla1->Seleccionada(), 0);
    // With no cell selected, a letter answers nothing, although question 1 is still on screen. A
    // click on an option button still answers it.
    Letra('c');
    EXPECT_EQ(e.Permuta1.Respuesta(1), 0);
    QTest::mouseClick(e.NOpc[2], Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_EQ(e.Permuta1.Respuesta(1), 3);
}

struct CasoTamano {
    // Dots per inch given to the platform before the window opens.
    const char* nombre;
    int ppp;
    // Full lengths including the suffixes that ArchivoDeItems appends.
    std::size_t largoPregunta;
    std::size_t largoOpcion;
    const char* envolturaPregunta;  // nullptr: no wrapper
    const char* envolturaOpcion;
};

class Tamanos : public Presentacion, public ::testing::WithParamInterface<CasoTamano> {};

TEST_P(Tamanos, LasEnvolturasDeTamanoSiguenAlPrimerRenglon)
{
    const CasoTamano& c = GetParam();
    plataforma.puntosPorPulgada = c.ppp;
    Item it;
    // The lengths must be at least 2 and 4 for these subtractions; the smallest case uses 10.
    it.pregunta = std::string(c.largoPregunta - 2, 'p');  // " 1" completes the line
    it.opcion = std::string(c.largoOpcion - 4, 'o');      // " 1.k" completes it
    TFExamen& e = Abre({it});
    Tecla(Qt::Key_Return);
    const std::string pregunta = it.pregunta + " 1";
    // A wrapped text has the opening tag, the text and the closing tag on separate lines joined by
    // CR LF.
    if (c.envolturaPregunta)
        EXPECT_EQ(e.Visor->Fuente(), std::string(c.envolturaPregunta) + "\r\n" + pregunta + "\r\n</FONT>");
    else
        EXPECT_EQ(e.Visor->Fuente(), pregunta);
    const std::string opcion = it.opcion + " 1.5";
    if (c.envolturaOpcion)
        EXPECT_EQ(e.VOpc[4]->Fuente(), std::string(c.envolturaOpcion) + "\r\n" + opcion + "\r\n</FONT>");
    else
        EXPECT_EQ(e.VOpc[4]->Fuente(), opcion);
}

// At 96 ppp nothing is wrapped, even at 300 and 100 characters. At 120 ppp short texts get size 3;
// a stem of 200 characters or more gets size 2, and so does an option of 70 or more.
INSTANTIATE_TEST_SUITE_P(
    Umbrales, Tamanos,
    ::testing::Values(CasoTamano{"Normales", 96, 300, 100, nullptr, nullptr},
                      CasoTamano{"Pregunta199", 120, 199, 10, "<FONT SIZE=\"3\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Pregunta200", 120, 200, 10, "<FONT SIZE=\"2\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Opcion69", 120, 10, 69, "<FONT SIZE=\"3\">", "<FONT SIZE=\"3\">"},
                      CasoTamano{"Opcion70", 120, 10, 70, "<FONT SIZE=\"3\">", "<FONT SIZE=\"2\">"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Presentacion, LosBotonesDePreguntaActuanComoLasFlechasYCierranLosPaneles)
{
    // The reading text goes in the same encrypted form as the item file.
    EscribeCifrado(sesion.CarpetaDatos + "texto.txx", {"<P>Lectura</P>"});
    Item conTexto;
    conTexto.medio = "texto.txx";
    TFExamen& e = Abre({conTexto, Item{}, Item{}});
    e.show();
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(e.VisorTexto->isHidden());
    QTest::mouseClick(e.PregSigBtn, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 2);
    // Moving to another question closes the reading panel opened for question 1.
    EXPECT_TRUE(e.VisorTexto->isHidden());
    QTest::mouseClick(e.PregSigBtn, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 3);
    // With three items only cells 1 to 3 are enabled, so Next at 3 stays there; Previous then goes
    // back to 2.
    QTest::mouseClick(e.PregSigBtn, Qt::LeftButton);  // the last enabled cell: nothing new
    EXPECT_EQ(Mostrada(), 3);
    QTest::mouseClick(e.PregAntBtn, Qt::LeftButton);
    EXPECT_EQ(Mostrada(), 2);
}

TEST_F(Presentacion, ConLaImagenAbiertaEnterSoloLaCierraYUnSegundoEnterMuestraLaPregunta)
{
    QImage imagen(180, 100, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    // The file is saved in lowercase while the item names it in uppercase, so it has to be found
    // regardless of case.
    ASSERT_TRUE(imagen.save(QString::fromStdString(sesion.CarpetaDatos + "mapa.bmp")));
    Item conImagen;
    conImagen.medio = "MAPA.BMP";
    TFExamen& e = Abre({conImagen, Item{}});
    QSignalSpy selecciones(e.Nmalla1, &TNmalla::OnSelCelda);
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(e.ImagenR->isHidden());
    EXPECT_TRUE(e.Nmalla1->isHidden());
    EXPECT_TRUE(e.BtnImg->isEnabled());
    // A 180 × 100 picture lands at the same point as the Angosta case of Acomodo.
    EXPECT_EQ(e.ImagenR->pos(), QPoint(404, 160));
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(e.ImagenR->isHidden());
    EXPECT_FALSE(e.Nmalla1->isHidden());
    // A count of 1 after the second Return shows that only the first Return selected a cell; the
    // second one just closed the picture.
    EXPECT_EQ(selecciones.count(), 1);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(selecciones.count(), 2);
    EXPECT_EQ(Mostrada(), 1);
}

TEST_F(Presentacion, UnaImagenNombradaConMayusculasSeMuestra)
{
    QImage esperada;
    // The expected picture is decoded from the same resource whose bytes are copied to the data
    // folder.
    ASSERT_TRUE(CargaImagen(QStringLiteral("IM7_JPG"), esperada));
    QFile recurso(QStringLiteral(":/JPEG/IM7_JPG"));
    ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
    EscribeBytes(sesion.CarpetaDatos + "Mapa.JPG", recurso.readAll().toStdString());
    Item conImagen;
    conImagen.medio = "Mapa.JPG";
    TFExamen& e = Abre({conImagen});
    Tecla(Qt::Key_Return);
    // gtest evaluates the streamed message only when the assertion fails, so mensajes[0] is read
    // only when at least one message exists.
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_FALSE(e.ImagenR->isHidden());
    EXPECT_TRUE(e.BtnImg->isEnabled());
    EXPECT_EQ(e.ImagenR->Picture(), esperada);
}

TEST_F(Presentacion, UnClipSeAbreAunqueSuNombreDifieraEnMayusculas)
{
    EscribeWav(sesion.CarpetaDatos + "Clip.WAV", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    TFExamen& e = Abre({conAudio});
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    // FileName keeps the name as found on disk, not the item's spelling.
    EXPECT_EQ(e.Control->FileName, sesion.CarpetaDatos + "Clip.WAV");
    EXPECT_TRUE(e.Control->Abierto());
}

TEST_F(Presentacion, AbajoDesplazaLaLecturaSoloCuandoTieneSuBarra)
{
    TLineas larga;
    for (int i = 0; i < 200; ++i)
        larga.push_back("<P>Renglon " + std::to_string(i) + "</P>");
    EscribeCifrado(sesion.CarpetaDatos + "larga.txx", larga);
    Item conTexto;
    conTexto.medio = "larga.txx";
    // 20 items make two rows of ten, so Down from cell 1 lands on 11.
    std::vector<Item> items(20);
    items[0] = conTexto;
    TFExamen& e = Abre(items);
    e.show();
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(e.VisorTexto->isHidden());
    // Without its scroll bar, Down closes the text and moves down a row.
    Tecla(Qt::Key_Down);
    EXPECT_TRUE(e.VisorTexto->isHidden());
    EXPECT_EQ(Mostrada(), 11);
    Tecla(Qt::Key_Up);
    ASSERT_EQ(Mostrada(), 1);
    // ColorTexto1Btn turns on the vertical bar, as the Aspectos table shows; after that, Down
    // scrolls the text and the question stays.
    QTest::mouseClick(e.ColorTexto1Btn, Qt::LeftButton);
    ASSERT_EQ(e.VisorTexto->ScrollBars(), ThtmlLite::ssVertical);
    const int antes = e.VisorTexto->verticalScrollBar()->value();
    Tecla(Qt::Key_Down);
    EXPECT_FALSE(e.VisorTexto->isHidden());
    EXPECT_EQ(Mostrada(), 1);
    EXPECT_GT(e.VisorTexto->verticalScrollBar()->value(), antes);
}

struct CasoAspecto {
    const char* boton;
    int ppp;
    QColor fondo;
    QColor letra;
    ThtmlLite::TScrollStyle barras;
    // The size as TamanoTexto stores it, without quotes.
    const char* tamano;
};

class Aspectos : public Presentacion, public ::testing::WithParamInterface<CasoAspecto> {};

TEST_P(Aspectos, CadaBotonDaSuFondoLetraBarraYTamano)
{
    const CasoAspecto& c = GetParam();
    plataforma.puntosPorPulgada = c.ppp;
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    TFExamen& e = Abre({conTexto, conTexto});
    e.show();
    Tecla(Qt::Key_Return);
    // Looked up by object name, so boton has to match the button's object name exactly.
    auto* boton = e.findChild<TLMDButton*>(QString::fromLatin1(c.boton));
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(e.VisorTexto->DefBackground(), c.fondo);
    EXPECT_EQ(e.VisorTexto->DefFontColor(), c.letra);
    EXPECT_EQ(e.VisorTexto->ScrollBars(), c.barras);
    EXPECT_EQ(e.TamanoTexto, c.tamano);
    // Right after the button, the size is applied without quotes and on a single line; the next
    // reading text gets the quoted, multi-line wrapper checked below.
    EXPECT_EQ(e.VisorTexto->Fuente(), std::string("<FONT SIZE=") + c.tamano + ">Texto</FONT>");
    // The look stays for the next reading text; only the size wrapper is rebuilt.
    Tecla(Qt::Key_Right);
    EXPECT_EQ(e.VisorTexto->DefBackground(), c.fondo);
    EXPECT_EQ(e.VisorTexto->Fuente(), std::string("<FONT SIZE=\"") + c.tamano + "\">\r\nTexto\r\n</FONT>");
}

const QColor Pizarra(0x51, 0x60, 0x73);
const QColor Claro(0xEA, 0xEA, 0xEA);

// Buttons 1 and 2 give the slate background with white letters, 3 and 4 the light one with black
// letters. Odd buttons add the vertical bar. Size is 4 or 2 at 96 ppp; the odd buttons give 3 at
// 120 ppp.
INSTANTIATE_TEST_SUITE_P(
    Botones, Aspectos,
    ::testing::Values(CasoAspecto{"ColorTexto1Btn", 96, Pizarra, Qt::white, ThtmlLite::ssVertical, "4"},
                      CasoAspecto{"ColorTexto2Btn", 96, Pizarra, Qt::white, ThtmlLite::ssNone, "2"},
                      CasoAspecto{"ColorTexto3Btn", 96, Claro, Qt::black, ThtmlLite::ssVertical, "4"},
                      CasoAspecto{"ColorTexto4Btn", 96, Claro, Qt::black, ThtmlLite::ssNone, "2"},
                      CasoAspecto{"ColorTexto1Btn", 120, Pizarra, Qt::white, ThtmlLite::ssVertical, "3"},
                      CasoAspecto{"ColorTexto3Btn", 120, Claro, Qt::black, ThtmlLite::ssVertical, "3"}),
    [](const auto& info) {
        // The button name alone repeats across ppp values, so the ppp is added to keep test names
        // unique.
        return std::string(info.param.boton) + "_" + std::to_string(info.param.ppp);
    });

struct CasoImagen {
    const char* nombre;
    int ancho, alto;
    // Expected top-left corner of the picture.
    QPoint lugar;
    // Which backing shape is expected to show.
    bool fondo1, fondo2;
    int anchoVisor, anchoOpciones;
};

class Acomodo : public Presentacion, public ::testing::WithParamInterface<CasoImagen> {};

TEST_P(Acomodo, LaImagenSeColocaSobreSuFondoYAngostaLosVisores)
{
    const CasoImagen& c = GetParam();
    TFExamen& e = Abre({Item{}});
    QImage imagen(c.ancho, c.alto, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    e.ImagenR->SetPicture(imagen);
    e.ImagenR->show();
    // AcomodaImagen is called directly; it works from the picture's size and whether ImagenR is
    // visible.
    e.AcomodaImagen();
    EXPECT_EQ(e.ImagenR->pos(), c.lugar);
    EXPECT_EQ(!e.Shape1->isHidden(), c.fondo1);
    EXPECT_EQ(!e.Shape2->isHidden(), c.fondo2);
    EXPECT_EQ(e.Visor->width(), c.anchoVisor);
    for (ThtmlLite* v : e.VOpc)
        EXPECT_EQ(v->width(), c.anchoOpciones);
    // Hiding the picture gives the classic layout back.
    e.ImagenR->hide();
    e.AcomodaImagen();
    // 310 and 274 are the widths of the layout without a picture.
    EXPECT_EQ(e.Visor->width(), 310);
    EXPECT_EQ(e.VOpc[0]->width(), 274);
    EXPECT_TRUE(e.Shape1->isHidden());
    EXPECT_TRUE(e.Shape2->isHidden());
}

// Vertically, pictures up to 400 tall are centred in a 400-tall box from y 10: 10 + (400 - 100) /
// 2 = 160. The 450-tall one starts at 10. The wide cases are centred on x 475 (345 + 130, 325 +
// 150), show Shape2 and narrow the viewers by 36. The 180 case shows Shape1, and exactly 200 shows
// neither.
INSTANTIATE_TEST_SUITE_P(
    Imagenes, Acomodo,
    ::testing::Values(CasoImagen{"Angosta180x100", 180, 100, QPoint(404, 160), true, false, 310, 274},
                      CasoImagen{"Ancha260", 260, 100, QPoint(345, 160), false, true, 274, 238},
                      CasoImagen{"Exacta200", 200, 100, QPoint(366, 160), false, false, 310, 274},
                      CasoImagen{"Alta400", 300, 450, QPoint(325, 10), false, true, 274, 238}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Presentacion, CadaGloboSeMuestraUnaSolaVezPorCorrida)
{
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    TFExamen& e = Abre({conTexto, conTexto});
    e.show();
    Tecla(Qt::Key_Return);
    // The first reading text of the run marks its balloon as given and starts RelojGlobo at 300
    // ms.
    EXPECT_TRUE(e.GloboTextoDado);
    ASSERT_TRUE(e.RelojGlobo->isActive());
    EXPECT_EQ(e.RelojGlobo->interval(), 300);
    // CambiaGlobo is called directly instead of waiting for the timer. The first call shows the
    // balloon and sets 3000 ms; the second hides it.
    e.CambiaGlobo();
    EXPECT_TRUE(e.GloboVisible);
    EXPECT_TRUE(e.LMDMessageHint1->Showing());
    EXPECT_EQ(e.LMDMessageHint1->Text(), QStringLiteral("Presiona este boton para ocultar o mostrar el texto."));
    EXPECT_EQ(e.RelojGlobo->interval(), 3000);
    e.CambiaGlobo();
    EXPECT_FALSE(e.LMDMessageHint1->Showing());
    // The second reading text of the run brings no balloon.
    Tecla(Qt::Key_Right);
    // GloboTextoDado is already set, so the second reading text starts no timer.
    EXPECT_FALSE(e.RelojGlobo->isActive());
    EXPECT_FALSE(e.GloboVisible);
}

TEST_F(Presentacion, UnaImagenDelProgramaSeMuestraYSuGloboSoloLaPrimeraVez)
{
    Item conImagen;
    // A name with no file behind it; it is loaded as a built-in picture, which comes out 300 ×
    // 353.
    conImagen.medio = "IM3_JPG";
    TFExamen& e = Abre({conImagen, conImagen});
    e.show();
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(e.ImagenR->isHidden());
    EXPECT_EQ(e.ImagenR->Picture().size(), QSize(300, 353));
    EXPECT_TRUE(e.BtnImg->isEnabled());
    // Wider than 200: the wide layout, and taller than 400 it is not, so centred.
    EXPECT_EQ(e.ImagenR->pos(), QPoint(325, 10 + (400 - 353) / 2));
    EXPECT_FALSE(e.Shape2->isHidden());
    EXPECT_TRUE(e.GloboImagenDado);
    EXPECT_TRUE(e.RelojGlobo->isActive());
    e.CambiaGlobo();
    EXPECT_EQ(e.LMDMessageHint1->Text(), QStringLiteral("Presiona este boton para ocultar o mostrar la imagen."));
    // "I" hides the picture and the balloon and brings the grid back.
    Letra('i');
    EXPECT_TRUE(e.ImagenR->isHidden());
    EXPECT_FALSE(e.LMDMessageHint1->Showing());
    EXPECT_FALSE(e.Nmalla1->isHidden());
    EXPECT_EQ(e.Visor->width(), 310);
    Tecla(Qt::Key_Right);
    // The next question's picture shows again, but GloboImagenDado keeps its balloon from coming
    // back.
    EXPECT_FALSE(e.ImagenR->isHidden());
    EXPECT_FALSE(e.RelojGlobo->isActive());
}

TEST_F(Presentacion, UnaImagenQueElProgramaNoLlevaNoDiceNada)
{
    Item conImagen;
    conImagen.medio = "IM99_JPG";
    TFExamen& e = Abre({conImagen});
    Tecla(Qt::Key_Return);
    // An unknown built-in name reports nothing, and ImagenR still becomes visible.
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(e.ImagenR->isHidden());
}

TEST_F(Presentacion, LaTeclaTOcultaElTextoYSuGlobo)
{
    EscribeCifrado(sesion.CarpetaDatos + "t.txx", {"Texto"});
    Item conTexto;
    conTexto.medio = "t.txx";
    TFExamen& e = Abre({conTexto});
    e.show();
    Tecla(Qt::Key_Return);
    e.CambiaGlobo();
    ASSERT_TRUE(e.LMDMessageHint1->Showing());
    Letra('t');
    EXPECT_TRUE(e.VisorTexto->isHidden());
    EXPECT_FALSE(e.LMDMessageHint1->Showing());
    EXPECT_FALSE(e.Nmalla1->isHidden());
    // The uppercase letter toggles the reading text just like the lowercase one.
    Letra('T');
    EXPECT_FALSE(e.VisorTexto->isHidden());
}

TEST_F(Presentacion, UnaLecturaQueFaltaLlegaAlReporteDeErroresSinHabilitarSuBoton)
{
    Item conTexto;
    conTexto.medio = "falta.txx";
    TFExamen& e = Abre({conTexto});
    Tecla(Qt::Key_Return);
    // The missing file gives a single error message. The text button stays disabled while the grid
    // is still hidden.
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_FALSE(e.BtnTexto->isEnabled());
    EXPECT_TRUE(e.Nmalla1->isHidden());
}

TEST_F(Presentacion, ElCuartoSonidoConTresVisitasDeshabilitaElBoton)
{
    EscribeWav(sesion.CarpetaDatos + "clip.wav", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    TFExamen& e = Abre({conAudio, Item{}});
    e.show();
    Tecla(Qt::Key_Return);
    ASSERT_TRUE(e.BtnAudio->isEnabled());
    ASSERT_TRUE(e.Control->Abierto());
    for (int i = 0; i < 3; ++i) {
        Letra('s');
        // A message here would mean a counted press failed; gtest reads mensajes[0] only when the
        // assertion fails.
        ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    }
    EXPECT_EQ(e.Nmalla1->Visitas(1), 3);
    EXPECT_TRUE(e.BtnAudio->isEnabled());
    // The fourth press finds three visits already counted; it adds none and disables the button.
    Letra('s');
    EXPECT_EQ(e.Nmalla1->Visitas(1), 3);
    EXPECT_FALSE(e.BtnAudio->isEnabled());
    // Moving away and back leaves it disabled and opens no clip.
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Left);
    EXPECT_FALSE(e.BtnAudio->isEnabled());
    // Once the limit is reached, coming back to the question does not open the clip.
    EXPECT_FALSE(e.Control->Abierto());
}

TEST_F(Presentacion, UnClipQueNoSeAbreLoDiceAlTocarlo)
{
    Item conAudio;
    conAudio.medio = "falta.wav";
    TFExamen& e = Abre({conAudio});
    Tecla(Qt::Key_Return);
    // The clip that cannot be found is already reported when its question is shown, yet the button
    // stays enabled.
    ASSERT_EQ(plataforma.mensajes.size(), 1u);  // the opening failure
    EXPECT_TRUE(e.BtnAudio->isEnabled());
    Letra('s');
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    // The exact text, trailing space included; the press is not counted.
    EXPECT_EQ(plataforma.mensajes[1].Utf8(), "No se localiza archivo de audio ");
    EXPECT_EQ(e.Nmalla1->Visitas(1), 0);
}



// The exam window playing the demo installation's clip (three tones in
// 1.5 s) while the private null sink is recorded: what the applicant hears.
class PresentacionEscuchada : public Presentacion {
protected:
    void SetUp() override
    {
        Presentacion::SetUp();
        // Without the private sound server this fails here, loudly.
        grabadora = std::make_unique<GrabadoraSonido>();
        // copy_file throws if the target exists; the fresh temporary folder keeps it absent.
        std::filesystem::copy_file(Demo + "sonido1.wav", sesion.CarpetaDatos + "sonido1.wav");
        clip = RafagasDelClip(Demo + "sonido1.wav");
        // The demo clip is analysed into bursts, and the tests compare what is heard against these
        // three.
        ASSERT_EQ(clip.size(), 3u);
    }

    // The clip item first, a plain one after it; the clip's question shown.
    TFExamen& MuestraElClip()
    {
        Item conAudio;
        conAudio.medio = "sonido1.wav";
        TFExamen& e = Abre({conAudio, Item{}});
        e.show();
        Tecla(Qt::Key_Return);
        // Found by object name, the way a user-facing lookup would.
        boton = e.findChild<TBtnCool*>(QStringLiteral("BtnAudio"));
        malla = e.findChild<TNmalla*>(QStringLiteral("Nmalla1"));
        EXPECT_TRUE(boton && boton->isEnabled());
        return e;
    }

    // Waits until the recording covers `t`: the sound server keeps the time.
    void EsperaGrabado(RelojSonido::time_point t)
    {
        // qWaitFor keeps processing events while polling, for at most 20 s. Ultima is the latest
        // time the recording covers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabadora->Ultima() >= t; }, 20000))
            << "the recording stalled: " << grabadora->Error();
    }

    // Presses "S" and answers what was heard until well after the clip's
    // length.
    std::vector<Rafaga> PresionaS()
    {
        // The time is taken before the key press, so bursts are measured from the press. The wait
        // covers the 1500 ms clip plus a 400 ms margin.
        const auto toque = RelojSonido::now();
        Letra('s');
        EsperaGrabado(toque + 1500ms + 400ms);
        return grabadora->RafagasDesde(toque);
    }

    // As soon as the first tone has been heard to its end.
    void EsperaElPrimerTono(RelojSonido::time_point desde)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The condition is exactly one burst, and a recording from desde that runs more
                // than 60 ms past that burst's end. Samples are turned into ms by × 1000 /
                // Frecuencia; were Frecuencia 8000, 8000 samples would be 1000 ms.
                const auto oidas = grabadora->RafagasDesde(desde);
                return oidas.size() == 1 &&
                       1000.0 * static_cast<double>(grabadora->Desde(desde).size()) / GrabadoraSonido::Frecuencia >
                           oidas.front().fin + 60;
            },
            5000));
    }

    std::unique_ptr<GrabadoraSonido> grabadora;
    std::vector<Rafaga> clip;
    TBtnCool* boton = nullptr;
    TNmalla* malla = nullptr;
};

TEST_F(PresentacionEscuchada, CadaToqueContadoSeOyeEnteroYEnSeguidaYElCuartoNoSuena)
{
    MuestraElClip();
    // The question stays on screen a while before the first press.
    EsperaGrabado(RelojSonido::now() + 3s);
    for (int toque = 1; toque <= 3; ++toque) {
        SCOPED_TRACE("press " + std::to_string(toque));
        // 200 is the tolerance passed to SeOyoEntero for the comparison with the clip's bursts.
        EXPECT_TRUE(SeOyoEntero(PresionaS(), clip, 200));
        EXPECT_EQ(malla->Visitas(1), toque);
        EXPECT_TRUE(boton->isEnabled());
    }
    const auto cuarto = PresionaS();
    EXPECT_TRUE(cuarto.empty()) << Describe(cuarto);
    EXPECT_FALSE(boton->isEnabled());
    EXPECT_EQ(malla->Visitas(1), 3);
    // Textos lists what was reported; nothing is expected across the four presses.
    EXPECT_TRUE(plataforma.Textos().empty());
}

TEST_F(PresentacionEscuchada, UnToqueMientrasSuenaLoEmpiezaDeNuevoYCuenta)
{
    MuestraElClip();
    const auto primero = RelojSonido::now();
    Letra('s');
    EsperaElPrimerTono(primero);
    // The second press, made after the first tone, restarts the clip from the start and counts as
    // a second visit.
    EXPECT_TRUE(SeOyoEntero(PresionaS(), clip, 200));
    EXPECT_EQ(malla->Visitas(1), 2);
    // Of the first play only its first tone was heard.
    EXPECT_EQ(grabadora->RafagasDesde(primero).size(), clip.size() + 1);
}

TEST_F(PresentacionEscuchada, DejarLaPreguntaOTerminarElExamenCallaElClip)
{
    sesion.Ajustes.TIENE_LIMITE = true;
    // A one-minute limit, so 60 calls to RelojTimer, one per second, use it up.
    sesion.Ajustes.LIMITE = 1;
    const std::vector<std::pair<const char*, std::function<void(TFExamen&)>>> salidas{
        {"next question", [this](TFExamen&) { Tecla(Qt::Key_Right); }},
        {"time limit",
         [](TFExamen& e) {
             // Drives the timer by hand instead of waiting a real minute.
             for (int segundo = 0; segundo < 60; ++segundo)
                 e.RelojTimer();
         }},
    };
    // The rounds share the fixture; each MuestraElClip replaces examen, which destroys the
    // previous window.
    for (const auto& [nombre, sal] : salidas) {
        SCOPED_TRACE(nombre);
        // Reset so the time-limit round starts from zero minutes, whatever the earlier round did.
        sesion.Minutos = 0;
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
    // The time-limit round runs last, so its window's clock is the one stopped.
    EXPECT_FALSE(examen->Reloj->isActive());
}

TEST_F(Presentacion, SinServidorDeSonidoElToqueDiceQueNoLoLocalizaYNoCuenta)
{
    EscribeWav(sesion.CarpetaDatos + "clip.wav", 100);
    Item conAudio;
    conAudio.medio = "clip.wav";
    TFExamen& e = Abre({conAudio});
    // The connection is made when the clip's question is shown.
    const QByteArray antes = qgetenv("PULSE_SERVER");
    // Points the sound connection at a socket path in the temporary folder where no server
    // listens.
    qputenv("PULSE_SERVER", QByteArray::fromStdString("unix:" + tmp / "no-hay-servidor"));
    Tecla(Qt::Key_Return);
    // Put back right after showing, because the connection is already made; a variable that was
    // absent is removed again rather than left empty.
    if (antes.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", antes);
    ASSERT_TRUE(plataforma.Textos().empty());
    Letra('s');
    // Without a server, the press reports the same text as a missing file and is not counted as a
    // visit.
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se localiza archivo de audio "});
    EXPECT_EQ(e.findChild<TNmalla*>(QStringLiteral("Nmalla1"))->Visitas(1), 0);
}

}
