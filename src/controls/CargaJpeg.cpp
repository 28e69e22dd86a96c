#include "controls/CargaJpeg.h"

#include "controls/PixelesArte.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

#include <jpeglib.h>

// Outside any namespace, as the resource initialiser wants it. Calling it
// is also what makes the linker keep the embedded pictures of the static
// controls library in every program that loads one.
static void RegistraRecursosArte()
{
    Q_INIT_RESOURCE(arte);
}

namespace {

void AseguraRecursos()
{
    static std::once_flag hecho;
    std::call_once(hecho, RegistraRecursosArte);
}

// libjpeg reports a fatal error by calling error_exit, which by default
// ends the process; ours jumps back to the decoder instead. Warnings
// (damaged or truncated data that libjpeg would paint grey) are counted
// so that such a picture counts as not decoded.
struct GestorErrores {
    jpeg_error_mgr base;
    std::jmp_buf salto;
    char mensaje[JMSG_LENGTH_MAX];
};

void SalidaError(j_common_ptr info)
{
    auto* gestor = reinterpret_cast<GestorErrores*>(info->err);
    (*info->err->format_message)(info, gestor->mensaje);
    std::longjmp(gestor->salto, 1);
}

void Aviso(j_common_ptr info, int nivel)
{
    if (nivel < 0) {
        auto* gestor = reinterpret_cast<GestorErrores*>(info->err);
        if (gestor->base.num_warnings++ == 0)
            (*info->err->format_message)(info, gestor->mensaje);
    }
}


// Everything that lives across setjmp is kept here, outside the function
// that calls it, so no local is left indeterminate by the jump.
struct Decodificacion {
    jpeg_decompress_struct info{};
    GestorErrores errores{};
    QImage imagen;
    QString error;
};

bool Decodifica(Decodificacion& d, const QByteArray& datos)
{
    d.info.err = jpeg_std_error(&d.errores.base);
    d.errores.base.error_exit = SalidaError;
    d.errores.base.emit_message = Aviso;
    d.errores.mensaje[0] = '\0';
    if (setjmp(d.errores.salto)) {
        d.error = QString::fromLocal8Bit(d.errores.mensaje);
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    jpeg_create_decompress(&d.info);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(datos.constData()),
                 static_cast<unsigned long>(datos.size()));
    jpeg_read_header(&d.info, TRUE);
    // No window shows more (the largest picture the program carries fills a
    // 640 x 480 window), and a header of a few bytes must not make us
    // allocate the hundreds of megabytes it can declare.
    if (std::uint64_t(d.info.image_width) * d.info.image_height > std::uint64_t(PixelesMaximosJpeg)) {
        d.error = QStringLiteral("imagen demasiado grande");
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    // libjpeg-turbo writes straight into the picture's 32-bit rows (blue,
    // green, red, pad in memory: QImage's RGB32 on a little-endian machine).
    constexpr bool directo = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    d.info.out_color_space = cmyk ? JCS_CMYK : directo ? JCS_EXT_BGRX : JCS_RGB;
    jpeg_start_decompress(&d.info);
    d.imagen = QImage(int(d.info.output_width), int(d.info.output_height), QImage::Format_RGB32);
    if (d.imagen.isNull()) {
        d.error = QStringLiteral("sin memoria para la imagen");
        jpeg_destroy_decompress(&d.info);
        return false;
    }
    if (!cmyk && directo) {
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW renglon = d.imagen.scanLine(int(d.info.output_scanline));
            jpeg_read_scanlines(&d.info, &renglon, 1);
        }
    } else {
        QByteArray fila(int(d.info.output_width * d.info.output_components), '\0');
        while (d.info.output_scanline < d.info.output_height) {
            const int y = int(d.info.output_scanline);
            JSAMPROW renglon = reinterpret_cast<JSAMPROW>(fila.data());
            jpeg_read_scanlines(&d.info, &renglon, 1);
            auto* destino = reinterpret_cast<QRgb*>(d.imagen.scanLine(y));
            const auto* p = reinterpret_cast<const unsigned char*>(fila.constData());
            for (JDIMENSION x = 0; x < d.info.output_width; ++x) {
                if (cmyk) {
                    // Adobe writes CMYK inverted; the usual reading of such files.
                    const int k = p[3];
                    destino[x] = qRgb(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
                    p += 4;
                } else {
                    destino[x] = qRgb(p[0], p[1], p[2]);
                    p += 3;
                }
            }
        }
    }
    jpeg_finish_decompress(&d.info);
    jpeg_destroy_decompress(&d.info);
    if (d.errores.base.num_warnings > 0) {
        d.error = QString::fromLocal8Bit(d.errores.mensaje);
        return false;
    }
    return true;
}

}  // namespace

bool DecodificaJpeg(const QByteArray& datos, QImage& destino, QString* error)
{
    Decodificacion d;
    if (!Decodifica(d, datos)) {
        if (error)
            *error = d.error;
        return false;
    }
    destino = std::move(d.imagen);
    return true;
}

bool CargaImagen(const QString& nombreRecurso, QImage& destino)
{
    // A window picture is wrapped where the program carries its pixels:
    // read-only, it is copied only when something paints on it.
    for (const arte::PixelesVentana& p : arte::PixelesVentanas()) {
        if (nombreRecurso == QLatin1String(p.nombre)) {
            destino = QImage(p.pixeles, p.ancho, p.alto, p.ancho * 4, static_cast<QImage::Format>(p.formato));
            return true;
        }
    }
    AseguraRecursos();
    if (!nombreRecurso.contains(QLatin1String("_JPG")))
        return false;
    QFile recurso(QStringLiteral(":/JPEG/") + nombreRecurso);
    if (!recurso.open(QIODevice::ReadOnly))
        return false;
    return DecodificaJpeg(recurso.readAll(), destino);
}

bool CargaArchivoImagen(const QString& ruta, QImage& destino)
{
    const QString extension = QFileInfo(ruta).suffix().toUpper();
    if (extension == QLatin1String("JPG") || extension == QLatin1String("JPEG")) {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return false;
        return DecodificaJpeg(archivo.readAll(), destino);
    }
    if (extension == QLatin1String("BMP")) {
        QImage imagen;
        if (!imagen.load(ruta, "BMP"))
            return false;
        destino = std::move(imagen);
        return true;
    }
    return false;
}

QImage Arte(const char* nombre)
{
    // Each picture is made once per run; the windows share it (a QImage
    // copies its pixels only when one of them paints on it).
    static std::mutex candado;
    static std::map<std::string, QImage> hechas;
    std::lock_guard<std::mutex> c(candado);
    auto [it, nueva] = hechas.try_emplace(nombre);
    if (nueva)
        CargaImagen(QString::fromLatin1(nombre), it->second);
    return it->second;
}

QIcon IconoPrograma()
{
    // Made from the carried pixels (32 x 32): given a path, Qt would load
    // every picture plugin it has to ask which one reads the file.
    return QIcon(QPixmap::fromImage(Arte(arte::Icono)));
}
