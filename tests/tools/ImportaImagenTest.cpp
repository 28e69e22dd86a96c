// importa's pictures: what becomes a JPEG the program's loader reads, and
// what is refused before it is decoded.
#include "tools/ImportaImagen.h"

#include "controls/CargaJpeg.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace {

// Encodes the picture into an in-memory buffer through Qt's image writer for the named format; the
// writer's result is not checked, so a format Qt cannot write gives back an empty array.
QByteArray Escribe(const QImage& imagen, const char* formato)
{
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    QImageWriter(&b, formato).write(imagen);
    return datos;
}

// A flat grey RGB32 picture of the given size; every encoded case below starts from one.
QImage Gris(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::gray);
    return imagen;
}

// A small JPEG whose frame header declares `ancho` x `alto`.
QByteArray JpegQueDeclara(int ancho, int alto)
{
    // Finds the first FF C0 frame marker. In the JPEG layout it is followed by a two-byte length
    // and a one-byte precision, so offsets 5-6 hold the height and 7-8 the width, big-endian. For
    // 8192 these are 0x20 then 0x00. The pixel data still describe 8 x 8; only the declared size
    // changes.
    QByteArray datos = Escribe(Gris(8, 8), "jpeg");
    const qsizetype sof = datos.indexOf(QByteArray("\xFF\xC0", 2));
    datos[sof + 5] = char(alto >> 8);
    datos[sof + 6] = char(alto & 0xFF);
    datos[sof + 7] = char(ancho >> 8);
    datos[sof + 8] = char(ancho & 0xFF);
    return datos;
}

// Each case goes through ImagenAJpeg. Accepted input must come back as a JPEG that the program's
// DecodificaJpeg reads. Refused input must leave the output empty and give a reason that contains
// the expected words.
TEST(ImportaImagen, CadaImagenSeVuelveUnJpegQueElProgramaLeeOSeRechazaConSuRazon)
{
    struct Caso {
        const char* nombre;
        QByteArray datos;
        bool aceptada;
        std::string razon;
    };
    // The 4096 x 1 JPEG sits on the width limit that the next case crosses. That case is refused
    // on its declared size alone, since its real pixels are only 8 x 8.
    const std::vector<Caso> casos = {
        {"png", Escribe(Gris(48, 32), "png"), true, ""},
        {"jpeg-en-el-limite", Escribe(Gris(4096, 1), "jpeg"), true, ""},
        {"jpeg-que-declara-8192", JpegQueDeclara(8192, 8192), false,
         "is 8192 x 8192 pixels, more than the 4096 x 4096 the program shows"},
        {"no-es-imagen", QByteArray("no soy una imagen"), false, "does not decode as a picture"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QByteArray jpeg;
        std::string porque;
        EXPECT_EQ(ImagenAJpeg(c.datos, jpeg, porque), c.aceptada) << porque;
        if (c.aceptada) {
            QImage leida;
            EXPECT_TRUE(DecodificaJpeg(jpeg, leida));
        } else {
            EXPECT_NE(porque.find(c.razon), std::string::npos) << porque;
            EXPECT_TRUE(jpeg.isEmpty());
        }
    }
}

}  // namespace
