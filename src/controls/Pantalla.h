// Where a window of the program goes on its screen. Every window centres
// itself through these, so the margins left and right (above and below) are
// equal to the pixel; a box's centre taken from QRect::center() lies half a
// pixel up and left of the true one and put windows one pixel too high.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that centres a box of `tamano` in `area`. An odd pixel
// left over goes to the right (below); a box larger than the area starts at
// the area's corner, so its top-left part, where the layouts begin, shows.
QPoint Centrado(QSize tamano, const QRect& area);

// `deseado` moved the least that puts a box of `tamano` wholly inside
// `area`; a box larger than the area starts at its corner.
QPoint DentroDe(QPoint deseado, QSize tamano, const QRect& area);

// The screen a top-level window is on (the primary one before it shows).
// `disponible` leaves out the desktop's panels.
QRect AreaDePantalla(const QWidget* ventana, bool disponible);

// Moves a top-level window to the centre of its screen's area.
void CentraEnPantalla(QWidget* ventana, bool disponible = true);
