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

// The scale of the windows. Every layout is drawn for 96 dpi at 1x; the
// program scales all its windows as a whole by one factor, chosen before the
// application exists (Qt's own scaling, QT_SCALE_FACTOR: pictures, text and
// every geometry follow it, and a window added later scales with the rest).
//
// The largest window the layouts hold (the exam's panel).
inline constexpr QSize DisenoMayor{640, 540};
// The factor, in quarters, for a screen of `pantalla` device pixels:
// `pedido` when a layout of `diseno` scaled by it fits wholly on the screen,
// else the largest quarter below it that fits, never below 1 (a screen
// smaller than the layouts shows them at 1x, as it always did). A `pedido` of
// 0 or less asks for the largest that fits (AUTO).
double EscalaQueCabe(QSize pantalla, QSize diseno, double pedido);
