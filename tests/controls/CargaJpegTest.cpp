/*
 * Checks the pictures the program carries and the functions that load them. Each JPEG resource
 * must decode to the same image through `CargaImagen` and through `DecodificaJpeg`, at its listed
 * size, as a baseline JPEG. Window art must be the same pixels that Qt's PNG reader makes of the
 * drawing, served from a buffer the program links in, without a copy. Damaged or oversized JPEGs
 * must fail with an error text and leave the destination image as it was. Grayscale JPEGs must
 * come out with equal colour channels, and `CargaArchivoImagen` must choose its decoder from the
 * file extension.
 */
#include "controls/CargaJpeg.h"
#include "controls/PixelesArte.h"

#include "support/AplicacionQt.h"
#include "support/Temporal.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// A resource name together with the width and height the tests expect of its picture.
struct Recurso {
    const char* nombre;
    int ancho, alto;
};

// Every picture the program carries, with the size its window or item
// was laid out for.
const Recurso jpegs[] = {
    {"INTERFAZ_CLASICA_JPG", 640, 480}, {"INTERFAZ_ANCHA_JPG", 640, 480},
    {"IM1_JPG", 152, 152}, {"IM2_JPG", 176, 239}, {"IM3_JPG", 300, 353}, {"IM4_JPG", 300, 209},
    {"IM5_JPG", 101, 119}, {"IM6_JPG", 118, 198}, {"IM7_JPG", 84, 60}, {"IM8_JPG", 126, 98},
    {"IM9_JPG", 134, 83}, {"IM10_JPG", 188, 171}, {"IM11_JPG", 186, 73}, {"IM12_JPG", 159, 64},
    {"IM13_JPG", 267, 129}, {"IM14_JPG", 187, 203}, {"IM15_JPG", 156, 202}, {"IM16_JPG", 89, 54},
    {"IM17_JPG", 101, 119}, {"IM18_JPG", 62, 54}, {"IM19_JPG", 286, 251}, {"IM20_JPG", 70, 51},
    {"IM21_JPG", 300, 231}, {"IM22_JPG", 186, 73}, {"IM23_JPG", 199, 130}, {"IM24_JPG", 171, 152},
    {"IM25_JPG", 134, 136}, {"IM26_JPG", 116, 117}, {"IM27_JPG", 249, 395}, {"IM28_JPG", 130, 155},
    {"IM29_JPG", 288, 198},
};
// Names taken from the `arte` constants; each must also load through `CargaImagen` and have a PNG
// of the same name in `QUENTIL_ARTE_DIR`.
const Recurso ventanas[] = {
    {arte::PielEntrada, 640, 480}, {arte::PielSalir, 279, 92}, {arte::MarcoResultados, 540, 460},
    {arte::TiraBoton, 210, 42},    {arte::TiraMalla, 125, 20}, {arte::Icono, 32, 32},
};

class ArteJpeg : public ::testing::TestWithParam<Recurso> {};

TEST_P(ArteJpeg, EsJpegBaseYSeDecodificaConLibjpeg)
{
    AplicacionDePrueba();
    const Recurso r = GetParam();
    QImage imagen;
    // The name is looked up exactly as written; the later test shows that a wrong case or an
    // unknown name fails.
    ASSERT_TRUE(CargaImagen(QString::fromLatin1(r.nombre), imagen));
    EXPECT_EQ(imagen.size(), QSize(r.ancho, r.alto));

    // The same bytes through our decoder directly, and a look at the frame
    // marker: baseline (SOF0), never progressive (SOF2).
    QFile recurso(QStringLiteral(":/JPEG/") + QString::fromLatin1(r.nombre));
    ASSERT_TRUE(recurso.open(QIODevice::ReadOnly));
    const QByteArray datos = recurso.readAll();
    ASSERT_TRUE(datos.startsWith("\xFF\xD8"));
    EXPECT_TRUE(datos.contains(QByteArray("\xFF\xC0", 2)));
    EXPECT_FALSE(datos.contains(QByteArray("\xFF\xC2", 2)));
    QImage directa;
    QString error;
    ASSERT_TRUE(DecodificaJpeg(datos, directa, &error)) << error.toStdString();
    // Loading by name and decoding the raw bytes directly must give identical pixels.
    EXPECT_EQ(directa, imagen);

    // An item picture is a real drawing, not a flat fill: a dark ground
    // with light strokes and letters.
    if (!QByteArray(r.nombre).startsWith("IM"))
        return;
    // Counts pixels with a gray level above 160. The test needs more than one in 400 of them: for
    // IM7, 84 × 60 = 5040 pixels, so at least 13 light pixels.
    int claros = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            claros += qGray(imagen.pixel(x, y)) > 160;
    EXPECT_GT(claros, imagen.width() * imagen.height() / 400) << r.nombre;
}

// Each instance is named after its resource, and gtest accepts only letters, digits and
// underscores in such names.
INSTANTIATE_TEST_SUITE_P(Recursos, ArteJpeg, ::testing::ValuesIn(jpegs),
                         [](const auto& info) { return std::string(info.param.nombre); });

class ArteVentana : public ::testing::TestWithParam<Recurso> {};

// Reading a picture with `Arte` and loading it by name with `CargaImagen` must agree on its size.
TEST_P(ArteVentana, ExisteConSuTamano)
{
    AplicacionDePrueba();
    const Recurso r = GetParam();
    EXPECT_EQ(Arte(r.nombre).size(), QSize(r.ancho, r.alto));
    QImage porNombre;
    ASSERT_TRUE(CargaImagen(QString::fromLatin1(r.nombre), porNombre));
    EXPECT_EQ(porNombre.size(), QSize(r.ancho, r.alto));
}

// The llevada pixels are the picture Qt's PNG reader makes of the drawing
// (same format, same pixels), wrapped where the program holds them: the
// windows paint them with nothing decoded or copied at start-up.
TEST_P(ArteVentana, SonLosPixelesDeSuPngSinCopia)
{
    AplicacionDePrueba();
    const Recurso r = GetParam();
    QImage png;
    ASSERT_TRUE(png.load(QStringLiteral(QUENTIL_ARTE_DIR "/") + QString::fromLatin1(r.nombre) + QStringLiteral(".png"),
                         "PNG"));
    QImage llevada;
    ASSERT_TRUE(CargaImagen(QString::fromLatin1(r.nombre), llevada));
    EXPECT_EQ(llevada.format(), png.format());
    EXPECT_EQ(llevada, png);
    // Finds this picture's entry among the linked window pixels by its name.
    const auto todos = arte::PixelesVentanas();
    const auto propio = std::find_if(todos.begin(), todos.end(),
                                     [&](const arte::PixelesVentana& p) { return QByteArray(p.nombre) == r.nombre; });
    ASSERT_NE(propio, todos.end());
    // Equal addresses show that the image wraps the linked buffer itself rather than a copy of it.
    EXPECT_EQ(llevada.constBits(), propio->pixeles);
    // The linked pixels must start on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(propio->pixeles) % 64, 0u);
}

INSTANTIATE_TEST_SUITE_P(Recursos, ArteVentana, ::testing::ValuesIn(ventanas),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Arte, CadaTiraTieneCincoCuadrosDistintos)
{
    AplicacionDePrueba();
    for (const char* nombre : {arte::TiraBoton, arte::TiraMalla}) {
        const QImage tira = Arte(nombre);
        ASSERT_FALSE(tira.isNull()) << nombre;
        // Each strip holds five frames of equal width side by side: 210 / 5 = 42 for the button
        // strip, 125 / 5 = 25 for the grid strip.
        const int ancho = tira.width() / 5;
        QImage cuadros[5];
        for (int k = 0; k < 5; ++k)
            cuadros[k] = tira.copy(k * ancho, 0, ancho, tira.height());
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                EXPECT_NE(cuadros[a], cuadros[b]) << nombre << " frames " << a << " and " << b;
    }
}

TEST(Arte, LosBotonesRedondosDejanVerLoDeAtrasEnSusEsquinas)
{
    AplicacionDePrueba();
    const QImage tira = Arte(arte::TiraBoton);
    for (int k = 0; k < 5; ++k) {
        // Frame k starts at x = 42·k. Its top-left pixel is fully transparent, while its centre at
        // (42·k + 21, 21) is opaque.
        EXPECT_EQ(qAlpha(tira.pixel(k * 42, 0)), 0) << k;
        EXPECT_EQ(qAlpha(tira.pixel(k * 42 + 21, 21)), 255) << k;
    }
}

TEST(Arte, ElIconoEsUnTableroNegroYAmarillo)
{
    AplicacionDePrueba();
    const QImage icono = Arte(arte::Icono);
    // A corner of each cell, away from its number.
    EXPECT_EQ(QColor(icono.pixel(1, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(icono.pixel(30, 1)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(icono.pixel(1, 30)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(icono.pixel(30, 30)), QColor(Qt::black));
    // Decoded when first asked for: the picture is there at its size.
    EXPECT_EQ(IconoPrograma().pixmap(32, 32).size(), QSize(32, 32));
}

// Every failed name leaves the destination untouched, and `Arte` returns a null image for a name
// it lacks.
TEST(Arte, UnNombreSinRecursoDejaLaImagenComoEstaba)
{
    AplicacionDePrueba();
    QImage imagen(3, 4, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QImage antes = imagen;
    EXPECT_FALSE(CargaImagen(QStringLiteral("IM30_JPG"), imagen));
    EXPECT_FALSE(CargaImagen(QStringLiteral("im3_jpg"), imagen));  // names are exact
    EXPECT_FALSE(CargaImagen(QStringLiteral("NO_EXISTE"), imagen));
    EXPECT_FALSE(CargaImagen(QString(), imagen));
    EXPECT_EQ(imagen, antes);
    EXPECT_TRUE(Arte("NO_EXISTE").isNull());
}

// The bytes of IM7_JPG, an 84 by 60 picture, which serve as the base for the damaged and resized
// cases.
QByteArray JpegDePrueba()
{
    QFile recurso(QStringLiteral(":/JPEG/IM7_JPG"));
    recurso.open(QIODevice::ReadOnly);
    return recurso.readAll();
}

struct Danado {
    const char* caso;
    QByteArray datos;
};

TEST(JpegDanado, FallaSinTerminarElProgramaYSinTocarElDestino)
{
    AplicacionDePrueba();
    const QByteArray bueno = JpegDePrueba();
    // Makes sure the 120-byte cut and the overwrites that start at byte 700 both fall inside the
    // file.
    ASSERT_GT(bueno.size(), 1000);
    QByteArray revuelto = bueno;
    // Sets every seventh byte from offset 700 onward, stopping short of the last two bytes, which
    // stay as they were.
    for (int i = 700; i < revuelto.size() - 2; i += 7)
        revuelto[i] = char(0xFF);
    const Danado casos[] = {
        {"vacio", QByteArray()},
        {"no es jpeg", QByteArray("GIF89a esto no es una imagen")},
        {"solo el inicio", bueno.left(2)},
        {"cabecera cortada", bueno.left(120)},
        {"datos cortados", bueno.left(bueno.size() / 2)},
        {"datos revueltos", revuelto},
        {"tamano imposible", [&] {
             // The frame header's height and width set to 65535.
             QByteArray d = bueno;
             const int sof = d.indexOf(QByteArray("\xFF\xC0", 2));
             d[sof + 5] = d[sof + 6] = d[sof + 7] = d[sof + 8] = char(0xFF);
             return d;
         }()},
    };
    for (const Danado& c : casos) {
        // A fresh 2 by 2 green target for each case; comparing it with `antes` shows that a failed
        // decode wrote nothing into it.
        QImage imagen(2, 2, QImage::Format_RGB32);
        imagen.fill(Qt::green);
        const QImage antes = imagen;
        QString error;
        EXPECT_FALSE(DecodificaJpeg(c.datos, imagen, &error)) << c.caso;
        EXPECT_FALSE(error.isEmpty()) << c.caso;
        EXPECT_EQ(imagen, antes) << c.caso;
    }
    // The decoder is still good after all that.
    QImage imagen;
    // A good decode right after all the failures shows that none of them left state behind in the
    // decoder.
    EXPECT_TRUE(DecodificaJpeg(bueno, imagen));
    EXPECT_EQ(imagen.size(), QSize(84, 60));
}

// The frame header's height and width set to `alto` and `ancho`.
QByteArray ConTamano(QByteArray d, int ancho, int alto)
{
    // Each dimension is written as two bytes, high byte first: 4097 becomes 0x10 0x01, and 8192
    // becomes 0x20 0x00.
    const int sof = d.indexOf(QByteArray("\xFF\xC0", 2));
    d[sof + 5] = char(alto >> 8);
    d[sof + 6] = char(alto & 0xFF);
    d[sof + 7] = char(ancho >> 8);
    d[sof + 8] = char(ancho & 0xFF);
    return d;
}

// A picture larger than any window can show is refused from its header,
// before a byte is allocated for it: a JPEG of a few kilobytes once declared
// 8192 x 8192 and made the loader take 256 MiB.
TEST(JpegEnorme, SeRechazaPorSuCabeceraAntesDeReservarMemoria)
{
    AplicacionDePrueba();
    // A 4096 by 4096 picture, encoded at low quality to keep it small, is the largest accepted;
    // the case with one extra pixel of width shows where the limit lies.
    QImage grande(4096, 4096, QImage::Format_Grayscale8);
    grande.fill(128);
    QByteArray limite;
    QBuffer b(&limite);
    b.open(QIODevice::WriteOnly);
    QImageWriter escritor(&b, "jpeg");
    escritor.setQuality(10);
    ASSERT_TRUE(escritor.write(grande)) << escritor.errorString().toStdString();
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(limite, imagen));
    EXPECT_EQ(imagen.size(), QSize(4096, 4096));

    const Danado casos[] = {
        {"pequeno que dice 8192 x 8192", ConTamano(JpegDePrueba(), 8192, 8192)},
        {"un pixel de ancho de mas", ConTamano(limite, 4097, 4096)},
        {"una tira larguisima", ConTamano(JpegDePrueba(), 65000, 300)},
    };
    for (const Danado& c : casos) {
        QImage destino(2, 2, QImage::Format_RGB32);
        destino.fill(Qt::green);
        const QImage antes = destino;
        QString error;
        EXPECT_FALSE(DecodificaJpeg(c.datos, destino, &error)) << c.caso;
        // Every oversize case must give this exact error text, not some other decoding failure.
        EXPECT_EQ(error, QStringLiteral("imagen demasiado grande")) << c.caso;
        EXPECT_EQ(destino, antes) << c.caso;
    }
}

TEST(JpegGris, UnJpegEnGrisesSaleEnColorDirecto)
{
    AplicacionDePrueba();
    QImage gris(16, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            gris.scanLine(y)[x] = x < 8 ? 40 : 210;
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    QImageWriter escritor(&b, "jpeg");
    escritor.setQuality(100);
    ASSERT_TRUE(escritor.write(gris)) << escritor.errorString().toStdString();
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(datos, imagen));
    ASSERT_EQ(imagen.size(), QSize(16, 8));
    // The samples at x = 2 and x = 13 on row 4 sit away from the edge, where JPEG blurring is
    // small enough for a tolerance of 3; equal red, green and blue show that gray is spread into
    // colour.
    for (const auto& [x, nivel] : {std::pair{2, 40}, std::pair{13, 210}}) {
        const QRgb p = imagen.pixel(x, 4);
        EXPECT_NEAR(qRed(p), nivel, 3);
        EXPECT_EQ(qRed(p), qGreen(p));
        EXPECT_EQ(qGreen(p), qBlue(p));
    }
}

// A 40 by 30 blue image with a yellow square, from which each test writes its files into its own
// temporary folder.
class ArchivoImagen : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        muestra = QImage(40, 30, QImage::Format_RGB32);
        muestra.fill(QColor(0x20, 0x40, 0x60));
        QPainter p(&muestra);
        p.fillRect(10, 5, 20, 20, QColor(0xF0, 0xD0, 0x20));
    }
    QString Ruta(const char* nombre) const { return QString::fromStdString(carpeta / nombre); }

    CarpetaTemporal carpeta;
    QImage muestra;
};

TEST_F(ArchivoImagen, BmpSeLeeTalCual)
{
    ASSERT_TRUE(muestra.save(Ruta("mapa.bmp"), "BMP"));
    QImage imagen;
    ASSERT_TRUE(CargaArchivoImagen(Ruta("mapa.bmp"), imagen));
    // The BMP reader may return a different format, so the result is converted to RGB32 before the
    // pixels are compared.
    EXPECT_EQ(imagen.convertToFormat(QImage::Format_RGB32), muestra);
}

TEST_F(ArchivoImagen, JpegPasaPorLibjpegYLaExtensionNoDistingueMayusculas)
{
    // The IM7 bytes saved under an upper-case `.JPG` name must load and match the embedded
    // resource's decode.
    EscribeBytes(carpeta / "figura.JPG", JpegDePrueba().toStdString());
    QImage imagen;
    ASSERT_TRUE(CargaArchivoImagen(Ruta("figura.JPG"), imagen));
    EXPECT_EQ(imagen.size(), QSize(84, 60));
    QImage recurso;
    ASSERT_TRUE(CargaImagen(QStringLiteral("IM7_JPG"), recurso));
    EXPECT_EQ(imagen, recurso);
}

TEST_F(ArchivoImagen, LaExtensionDecideElFormato)
{
    // A BMP named .jpg goes to the JPEG decoder and fails; an unknown
    // extension is not loaded at all; a missing file fails.
    ASSERT_TRUE(muestra.save(Ruta("mal.jpg"), "BMP"));
    ASSERT_TRUE(muestra.save(Ruta("dibujo.png"), "PNG"));
    QImage imagen(1, 1, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    const QImage antes = imagen;
    EXPECT_FALSE(CargaArchivoImagen(Ruta("mal.jpg"), imagen));
    EXPECT_FALSE(CargaArchivoImagen(Ruta("dibujo.png"), imagen));
    EXPECT_FALSE(CargaArchivoImagen(Ruta("falta.bmp"), imagen));
    EXPECT_FALSE(CargaArchivoImagen(Ruta("falta.jpg"), imagen));
    // None of the four failures may have changed the red destination.
    EXPECT_EQ(imagen, antes);
}

}  // namespace
