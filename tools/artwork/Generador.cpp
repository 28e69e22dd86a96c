// Draws every picture the program carries and writes them into one folder
// with the resource list that embeds them, and the program's icon for the
// desktop in the sizes of its icon theme (iconos/<size>.png and
// iconos/escalable.svg, which the package installs):
//   quentil-artwork <folder>
// JPEG pictures are written as baseline JPEG (the program decodes them with
// libjpeg, which every baseline file suits); the skins, strips and icon as
// lossless PNG, so the skin's magenta and the strips' transparent corners
// stay exact.
#include "Dibujo.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool EscribeJpeg(const QImage& imagen, const QString& ruta)
{
    const QImage rgb = imagen.convertToFormat(QImage::Format_RGB888);
    FILE* f = std::fopen(QFile::encodeName(ruta).constData(), "wb");
    if (!f)
        return false;
    jpeg_compress_struct c{};
    jpeg_error_mgr e{};
    c.err = jpeg_std_error(&e);  // errors end this tool, which is what a build step wants
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(rgb.width());
    c.image_height = JDIMENSION(rgb.height());
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    // Full colour resolution: thin coloured lines and small letters would
    // blur with halved chroma.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW fila = const_cast<JSAMPROW>(rgb.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &fila, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: quentil-artwork <carpeta>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir carpeta(QString::fromLocal8Bit(argv[1]));
    if (!carpeta.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "no se puede crear %s\n", argv[1]);
        return 1;
    }

    std::vector<arte::Imagen> imagenes = arte::ImagenesVentanas();
    for (arte::Imagen& i : arte::ImagenesFiguras())
        imagenes.push_back(std::move(i));

    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n");
    for (const char* prefijo : {"JPEG", "BMP"}) {
        const bool jpeg = QLatin1String(prefijo) == QLatin1String("JPEG");
        qrc += QStringLiteral("<qresource prefix=\"/%1\">\n").arg(QLatin1String(prefijo));
        for (const arte::Imagen& i : imagenes) {
            if (i.jpeg != jpeg)
                continue;
            const QString nombre = QString::fromStdString(i.nombre);
            const QString archivo = nombre + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
            const QString ruta = carpeta.filePath(archivo);
            const bool bien = jpeg ? EscribeJpeg(i.imagen, ruta) : i.imagen.save(ruta, "PNG");
            if (!bien) {
                std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(ruta));
                return 1;
            }
            qrc += QStringLiteral("  <file alias=\"%1\">%2</file>\n").arg(nombre, archivo);
        }
        qrc += QStringLiteral("</qresource>\n");
    }
    qrc += QStringLiteral("</RCC>\n");

    if (!carpeta.mkpath(QStringLiteral("iconos"))) {
        std::fprintf(stderr, "no se puede crear %s/iconos\n", argv[1]);
        return 1;
    }
    for (int lado : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString ruta = carpeta.filePath(QStringLiteral("iconos/%1.png").arg(lado));
        if (!arte::DibujaIcono(lado).save(ruta, "PNG")) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(ruta));
            return 1;
        }
    }
    QSaveFile svg(carpeta.filePath(QStringLiteral("iconos/escalable.svg")));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(arte::IconoSvg().toUtf8()) < 0 || !svg.commit()) {
        std::fprintf(stderr, "no se puede escribir iconos/escalable.svg\n");
        return 1;
    }

    QSaveFile lista(carpeta.filePath(QStringLiteral("arte.qrc")));
    if (!lista.open(QIODevice::WriteOnly) || lista.write(qrc.toUtf8()) < 0 || !lista.commit()) {
        std::fprintf(stderr, "no se puede escribir arte.qrc\n");
        return 1;
    }
    return 0;
}
