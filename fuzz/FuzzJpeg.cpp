// JPEG pictures: an item picture file or a carried picture decoded through
// libjpeg. A picture that decodes is never larger than the loader allows.
#include "ApoyoFuzz.h"

#include "controls/CargaJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    QImage imagen;
    QString error;
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    if (DecodificaJpeg(bytes, imagen, &error))
        Exige(!imagen.isNull() && qint64(imagen.width()) * imagen.height() <= 4096 * 4096,
              "a decoded picture is within the size allowed");
    else
        Exige(!error.isEmpty(), "a refused picture says why");
    return 0;
}
