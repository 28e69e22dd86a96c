// A picture strip of five frames side by side, as the grid and the round
// button carry them. The frames are cut once for the size the control asks
// for (the control's size decides where a frame starts, not the strip) and
// kept in the pixel format the off-screen pictures use, so drawing a frame
// is a plain copy.
#pragma once

#include <QImage>
#include <QSize>

#include <array>

class TiraCuadros {
public:
    static constexpr int Cuadros = 5;

    TiraCuadros() = default;
    explicit TiraCuadros(const QImage& tira);

    // A strip counts as loaded when it is not empty.
    bool Vacia() const { return tira_.isNull() || tira_.width() < 1 || tira_.height() < 1; }
    const QImage& Imagen() const { return tira_; }
    int Ancho() const { return tira_.width(); }
    int Alto() const { return tira_.height(); }

    // Frame k (0..4) of the given size: the strip's columns k * width to
    // (k + 1) * width - 1 from its top. Parts outside the strip are
    // transparent. An empty strip or a k out of range gives an empty image.
    const QImage& Cuadro(int k, QSize tamano) const;

    // The picture format every frame and off-screen picture is kept in.
    static constexpr QImage::Format Formato = QImage::Format_ARGB32_Premultiplied;

private:
    QImage tira_;
    mutable QSize cortados_;
    mutable std::array<QImage, Cuadros> cuadros_;
};
