// Draws every picture the program carries and writes them into one folder
// with what embeds them, and the program's icon for the desktop in the
// sizes of its icon theme (iconos/<size>.png and iconos/escalable.svg,
// which the package installs):
//   quentil-artwork <folder>
// JPEG pictures are written as baseline JPEG (the program decodes them with
// libjpeg, which every baseline file suits) and listed in arte.qrc. The
// skins, strips and icon are written as lossless PNG (to look at, and so
// the skin's magenta and the strips' transparent corners stay exact), and
// the pixels Qt's PNG reader makes of each are written raw (<name>.pixeles)
// with pixeles_arte.cpp, which embeds them: the program paints them in
// place instead of decoding them at start-up.
#include "Dibujo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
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

bool Escribe(const QString& ruta, const QByteArray& bytes)
{
    QSaveFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The window pictures' pixels, raw, and the source that embeds them (with
// the assembler's .incbin, aligned, so that the program wraps them without a
// copy). Each picture's digest is in that source's text: a compiler cache
// that sees the same text has the same pixels.
class Incrustador {
public:
    explicit Incrustador(const QDir& carpeta) : carpeta_(carpeta) {}

    bool Agrega(const QString& nombre, const QString& png)
    {
        QImageReader lector(png, "PNG");
        QImage imagen;
        if (!lector.read(&imagen) || imagen.depth() != 32 || imagen.bytesPerLine() != imagen.width() * 4)
            return false;
        const QByteArray pixeles(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
        const QString ruta = carpeta_.absoluteFilePath(nombre + QStringLiteral(".pixeles"));
        if (!Escribe(ruta, pixeles))
            return false;
        const QString simbolo = QStringLiteral("quentil_arte_") + nombre;
        const QByteArray huella = QCryptographicHash::hash(pixeles, QCryptographicHash::Sha256).toHex();
        ensamblador_ += QStringLiteral("    \"# %1 sha256 %2\\n\"\n"
                                       "    \".balign 64\\n%3:\\n\"\n"
                                       "    \".incbin \\\"%4\\\"\\n\"\n")
                            .arg(nombre, QString::fromLatin1(huella), simbolo, Escapado(ruta));
        declaraciones_ += QStringLiteral("extern \"C\" const unsigned char %1[];\n").arg(simbolo);
        tabla_ += QStringLiteral("    {\"%1\", %2, %3, %4, %5},\n")
                      .arg(nombre)
                      .arg(imagen.width())
                      .arg(imagen.height())
                      .arg(int(imagen.format()))
                      .arg(simbolo);
        return true;
    }

    bool EscribeFuente() const
    {
        const QString fuente =
            QStringLiteral("// Made by quentil-artwork at build time: the window pictures' pixels.\n"
                           "#include \"controls/PixelesArte.h\"\n\n"
                           "__asm__(\n"
                           "    \".pushsection .rodata.quentil_arte,\\\"a\\\",@progbits\\n\"\n") +
            ensamblador_ + QStringLiteral("    \".popsection\\n\");\n\n") + declaraciones_ +
            QStringLiteral("\nnamespace arte {\n\n"
                           "namespace {\n"
                           "const PixelesVentana pixeles[] = {\n") +
            tabla_ +
            QStringLiteral("};\n"
                           "}  // namespace\n\n"
                           "std::span<const PixelesVentana> PixelesVentanas() { return pixeles; }\n\n"
                           "}  // namespace arte\n");
        return Escribe(carpeta_.filePath(QStringLiteral("pixeles_arte.cpp")), fuente.toUtf8());
    }

private:
    // A path inside the assembler's quoted string, inside a C++ string.
    static QString Escapado(QString ruta)
    {
        ruta.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
        ruta.replace(QLatin1Char('"'), QStringLiteral("\\\\\\\""));
        return ruta;
    }

    QDir carpeta_;
    QString ensamblador_, declaraciones_, tabla_;
};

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

    QString qrc = QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/JPEG\">\n");
    Incrustador incrustador(carpeta);
    for (const arte::Imagen& i : imagenes) {
        const QString nombre = QString::fromStdString(i.nombre);
        const QString ruta = carpeta.filePath(nombre + (i.jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png")));
        const bool bien = i.jpeg ? EscribeJpeg(i.imagen, ruta)
                                 : i.imagen.save(ruta, "PNG") && incrustador.Agrega(nombre, ruta);
        if (!bien) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(ruta));
            return 1;
        }
        if (i.jpeg)
            qrc += QStringLiteral("  <file alias=\"%1\">%1.jpg</file>\n").arg(nombre);
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    if (!incrustador.EscribeFuente()) {
        std::fprintf(stderr, "no se puede escribir pixeles_arte.cpp\n");
        return 1;
    }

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
