// Test strips for the image-strip controls: each frame is one flat colour,
// so a test can tell the frames apart by a single pixel. The program itself
// always wears the real artwork.
#pragma once

#include <QColor>
#include <QImage>

// The round button's strip: 210 x 42, five 42 x 42 frames.
QImage TiraBotonPrueba();
// The grid's strip: 125 x 20, five 25 x 20 frames.
QImage TiraMallaPrueba();

// The flat colour of frame k (0..4) of each strip.
QColor ColorBotonPrueba(int cuadro);
QColor ColorMallaPrueba(int cuadro);
