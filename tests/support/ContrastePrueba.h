// Contrast measured on what a person sees: the pixels of a grabbed window.
// A region's background is its most frequent colour; its text is the colour
// of the glyphs' cores: of the colours that cover a few pixels at least (an
// anti-aliased edge is many colours, each rare), the one farthest from the
// background.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace contraste {

// The relative luminance of sRGB colours (WCAG 2).
inline double Luminancia(const QColor& c)
{
    auto canal = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.red()) + 0.7152 * canal(c.green()) + 0.0722 * canal(c.blue());
}

inline double Razon(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Par {
    QColor fondo;
    std::optional<QColor> texto;  // none: nothing stands out in the region
    double razon = 0;
    std::string Describe() const
    {
        return fondo.name().toStdString() + " / " + (texto ? texto->name().toStdString() : std::string("-")) +
               " = " + std::to_string(razon);
    }
};

// Fewer pixels of one colour than this are an edge, not a glyph's core.
constexpr int PixelesDeTexto = 4;

inline Par Mide(const QImage& imagen, QRect region = {})
{
    const QImage img = imagen.convertToFormat(QImage::Format_RGB32);
    if (region.isNull())
        region = img.rect();
    region = region.intersected(img.rect());
    std::map<QRgb, int> cuenta;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++cuenta[img.pixel(x, y) | 0xFF000000u];
    Par par;
    int mas = -1;
    for (const auto& [c, n] : cuenta)
        if (n > mas)
            mas = n, par.fondo = QColor::fromRgb(c);
    double mejor = 1.5;
    for (const auto& [c, n] : cuenta) {
        const QColor color = QColor::fromRgb(c);
        if (n >= PixelesDeTexto && Razon(color, par.fondo) >= mejor)
            mejor = Razon(color, par.fondo), par.texto = color;
    }
    if (par.texto)
        par.razon = Razon(*par.texto, par.fondo);
    return par;
}

// With QUENTIL_FOTOS set to a folder, a grabbed window is kept there as
// <nombre>.png, to be looked at.
inline void Guarda(const QImage& foto, const std::string& nombre)
{
    if (const char* carpeta = std::getenv("QUENTIL_FOTOS"))
        foto.save(QString::fromStdString(std::string(carpeta) + "/" + nombre + ".png"));
}

}  // namespace contraste
