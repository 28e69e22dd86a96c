/*
 * Paints the history button's two pictures over the speed button's face; PonVolverAlInforme
 * changes flag, name, tool tip and description together and asks for a repaint, and the
 * constructor calls it so the button starts on the chart.
 */
#include "results/BotonHistoria.h"

#include <QPainter>
#include <QPainterPath>

TBotonHistoria::TBotonHistoria(QWidget* parent) : TLMDSpeedButton(QString(), parent)
{
    PonVolverAlInforme(false);
}

void TBotonHistoria::PonVolverAlInforme(bool volver)
{
    volver_ = volver;
    const QString nombre = volver ? QStringLiteral("Informe") : QStringLiteral("Historia");
    setAccessibleName(nombre);
    setToolTip(nombre + QStringLiteral(" (H)"));
    setAccessibleDescription(volver ? QString::fromUtf8("Vuelve al informe de resultados; tecla H")
                                    : QString::fromUtf8("Muestra tus intentos en este examen y su puntuación final; tecla H"));
    update();
}

void TBotonHistoria::paintEvent(QPaintEvent* e)
{
    TLMDSpeedButton::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // An 8-pixel margin on each side, moved one pixel right and down while pressed so the picture
    // follows the face.
    const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8).translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
    const TEsquema& esquema = Esquema();
    const QColor tinta = !esquema.Activo() ? QColor(Qt::white) : (isDown() ? esquema.Fondo : esquema.Texto);
    p.setPen(QPen(tinta, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (volver_) {
        for (int k = 0; k < 4; ++k) {
            // Four rules from 3 pixels below the top to 3 above the bottom, the last only half
            // wide: with r 24 high they fall at top + 3, 9, 15 and 21.
            const double y = r.top() + 3 + k * (r.height() - 6) / 3;
            p.drawLine(QPointF(r.left() + 1, y), QPointF(k == 3 ? r.center().x() : r.right() - 1, y));
        }
        return;
    }
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topLeft());
    QPainterPath linea(QPointF(r.left() + 3, r.bottom() - 5));
    linea.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
    linea.lineTo(r.left() + r.width() * 0.65, r.top() + r.height() * 0.6);
    linea.lineTo(r.right() - 1, r.top() + 2);
    p.drawPath(linea);
}
