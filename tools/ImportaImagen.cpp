/*
 * Turns picture bytes of any format Qt reads into a JPEG that DecodificaJpeg accepts. A JPEG the
 * loader already decodes is returned byte for byte. Anything else has its header size checked
 * against PixelesMaximosJpeg before decoding, is flattened onto white, encoded at quality 90 and
 * decoded once more by the loader. Each failure sets `porque` and leaves `jpeg` untouched.
 */
#include "ImportaImagen.h"

#include "controls/CargaJpeg.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

bool ImagenAJpeg(const QByteArray& datos, QByteArray& jpeg, std::string& porque)
{
    QBuffer entrada;
    entrada.setData(datos);
    entrada.open(QIODevice::ReadOnly);
    QImageReader lector(&entrada);
    const QByteArray formato = lector.format();
    QImage probada;
    // A JPEG that Qt recognises but the loader rejects falls through and is re-encoded.
    if (formato == "jpeg" && DecodificaJpeg(datos, probada)) {
        jpeg = datos;
        return true;
    }
    const QSize tamano = lector.size();
    // The size comes from the header alone, and the product is taken in 64 bits so that 65536 x
    // 65536 cannot overflow int.
    if (qint64(tamano.width()) * tamano.height() > PixelesMaximosJpeg) {
        porque = "is " + std::to_string(tamano.width()) + " x " + std::to_string(tamano.height()) +
                 " pixels, more than the 4096 x 4096 the program shows";
        return false;
    }
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        porque = "does not decode as a picture" +
                 (formato.isEmpty() ? std::string(" (PNG, GIF, JPEG or BMP)")
                                    : " (" + formato.toStdString() + ": " + lector.errorString().toStdString() + ")");
        return false;
    }
    // A JPEG has no transparency: what shows through is the view's white.
    QImage opaca = imagen.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < opaca.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(opaca.scanLine(y));
        for (int x = 0; x < opaca.width(); ++x) {
            const QRgb p = fila[x];
            const int a = qAlpha(p);
            // Blends each channel over white with rounding: a=128, c=0 gives (0 + 255*127 +
            // 127)/255 = 127.
            auto mezcla = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            fila[x] = qRgb(mezcla(qRed(p)), mezcla(qGreen(p)), mezcla(qBlue(p)));
        }
    }
    // The alpha channel is now opaque everywhere and is dropped before writing.
    opaca = opaca.convertToFormat(QImage::Format_RGB32);
    QBuffer salida;
    salida.open(QIODevice::WriteOnly);
    QImageWriter escritor(&salida, "jpeg");
    escritor.setQuality(90);
    if (!escritor.write(opaca)) {
        porque = "cannot be written as a JPEG: " + escritor.errorString().toStdString();
        return false;
    }
    // Only output the program's own loader reads back is returned.
    if (!DecodificaJpeg(salida.data(), probada)) {
        porque = "was converted to a JPEG that the program's loader does not read";
        return false;
    }
    jpeg = salida.data();
    return true;
}
