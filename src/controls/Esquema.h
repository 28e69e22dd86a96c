// A colour scheme for an applicant with low vision: one text colour on one
// background colour, for every text and background the applicant reads.
// Windows apply it with AplicaEsquema once their controls exist; what a
// window creates or recolours afterwards still follows it.
//
// Under a scheme the controls this program paints itself drop their
// pictures and paint flat in the two colours (a selected or current control
// in the colours swapped), so every text keeps the scheme's contrast.
#pragma once

#include <QColor>

class QPainter;
class QRect;
class QString;
class QWidget;

struct TEsquema {
    QColor Texto;
    QColor Fondo;

    // No scheme: every control looks as its window made it.
    bool Activo() const { return Texto.isValid() && Fondo.isValid(); }
    friend bool operator==(const TEsquema&, const TEsquema&) = default;
};

// The colours given as 0xRRGGBB; texto == fondo gives no scheme.
TEsquema EsquemaDeColores(unsigned texto, unsigned fondo);

// Applies `esquema` to `ventana` and every control inside it, now and for the
// controls added later. An inactive scheme leaves the window as it is.
void AplicaEsquema(QWidget* ventana, const TEsquema& esquema);

// The scheme last applied to `w` or to the nearest window above it.
TEsquema EsquemaDe(const QWidget* w);

// A flat button of a scheme: the face in the background colour framed in the
// text colour, the caption in the text colour (down: swapped), and a dotted
// frame inside while it has the focus.
void PintaBotonLiso(QPainter& p, const QRect& r, const QString& texto, bool abajo, bool foco, const TEsquema& e);
