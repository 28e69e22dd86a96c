/*
 * Plots each attempt's final score as a line chart with a grid every 100 points, painted into a
 * cached pixmap that is redrawn when the scores, the size or the pixel ratio change.
 * EscalaHistoria and PuntosHistoria work on plain vectors, without a widget. A factory installed
 * once per process reports the widget to screen readers as a chart.
 */
#include "results/GraficaHistoria.h"

#include "controls/Esquema.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);
const QColor Rejilla(0xD8, 0xDC, 0xE2);

// Qt would describe the widget as a plain client area; a screen reader
// should know it is a chart.
class GraficaAccesible : public QAccessibleWidget {
public:
    explicit GraficaAccesible(QWidget* w) : QAccessibleWidget(w, QAccessible::Chart) {}
};

// Qt passes the class name from the meta-object, so this string must match the class; nullptr lets
// other factories answer.
QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
    if (clase == QLatin1String("TGraficaHistoria") && objeto && objeto->isWidgetType())
        return new GraficaAccesible(static_cast<QWidget*>(objeto));
    return nullptr;
}

QString Descripcion(const std::vector<int>& puntuaciones)
{
    if (puntuaciones.empty())
        return QString::fromUtf8("Sin intentos");
    QStringList partes;
    for (std::size_t k = 0; k < puntuaciones.size(); ++k)
        partes << QString::fromUtf8("intento %1: %2").arg(k + 1).arg(puntuaciones[k]);
    QString texto = partes.join(QStringLiteral("; "));
    // Only the first letter of the joined text is raised: "Intento 1: 850; intento 2: 910".
    texto[0] = texto[0].toUpper();
    return texto;
}

}

TEscalaHistoria EscalaHistoria(const std::vector<int>& puntuaciones)
{
    // The scale starts from TEscalaHistoria's defaults and only widens to take in each score; with
    // no scores it keeps them.
    TEscalaHistoria e;
    for (int p : puntuaciones) {
        e.Minimo = std::min(e.Minimo, p);
        e.Maximo = std::max(e.Maximo, p);
    }
    return e;
}

std::vector<QPointF> PuntosHistoria(const std::vector<int>& puntuaciones, const QRectF& area)
{
    std::vector<QPointF> puntos;
    if (puntuaciones.empty())
        return puntos;
    const TEscalaHistoria e = EscalaHistoria(puntuaciones);
    const double alto = e.Maximo - e.Minimo;
    const std::size_t n = puntuaciones.size();
    puntos.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Attempts spread evenly across the width, first at the left edge, last at the right:
        // three over left 40, width 200 fall at 40, 140 and 240; a single one is centred.
        const double x = n == 1 ? area.center().x()
                                : area.left() + area.width() * static_cast<double>(k) / static_cast<double>(n - 1);
        // A score at the scale's minimum lands on the bottom edge, one at its maximum on the top.
        const double y = area.bottom() - area.height() * (puntuaciones[k] - e.Minimo) / alto;
        puntos.emplace_back(x, y);
    }
    return puntos;
}

TGraficaHistoria::TGraficaHistoria(QWidget* parent) : QWidget(parent)
{
    static const bool instalada = [] {
        QAccessible::installFactory(Fabrica);
        return true;
    }();
    (void)instalada;
    setAccessibleName(QString::fromUtf8("Puntuación final por intento"));
    setAccessibleDescription(Descripcion(puntuaciones_));
}

void TGraficaHistoria::PonPuntuaciones(const std::vector<int>& puntuaciones)
{
    if (puntuaciones == puntuaciones_)
        return;
    puntuaciones_ = puntuaciones;
    setAccessibleDescription(Descripcion(puntuaciones_));
    cache_ = QPixmap();
    update();
}

// Margins of 40 left, 10 top, 16 right and 24 bottom, never less than 1 pixel: a 300 × 200 widget
// gets a 244 × 166 area at (40, 10).
QRectF TGraficaHistoria::Area() const
{
    // Room on the left for the scale's numbers, below for the attempts'.
    return QRectF(40, 10, std::max(1, width() - 40 - 16), std::max(1, height() - 10 - 24));
}

void TGraficaHistoria::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    cache_ = QPixmap();
}

void TGraficaHistoria::paintEvent(QPaintEvent*)
{
    // Sizes compare in device pixels: at ratio 2 a 300 × 200 widget needs a 600 × 400 pixmap, so
    // moving to a screen with another ratio also redraws.
    if (cache_.isNull() || cache_.size() != size() * devicePixelRatioF())
        Dibuja();
    QPainter p(this);
    p.drawPixmap(0, 0, cache_);
}

void TGraficaHistoria::Dibuja()
{
    cache_ = QPixmap(size() * devicePixelRatioF());
    cache_.setDevicePixelRatio(devicePixelRatioF());
    // An applicant's colour scheme draws the chart in its two colours: the
    // grid dotted, the last attempt's mark filled.
    const TEsquema esquema = EsquemaDe(this);
    const QColor fondo = esquema.Activo() ? esquema.Fondo : QColor(Qt::white);
    const QColor tinta = esquema.Activo() ? esquema.Texto : Pizarra;
    const QPen rejilla = esquema.Activo() ? QPen(tinta, 1, Qt::DotLine) : QPen(Rejilla, 1);
    const QColor ultimo = esquema.Activo() ? tinta : QColor(0xFF, 0x00, 0x00);
    cache_.fill(fondo);
    QPainter p(&cache_);
    p.setRenderHint(QPainter::Antialiasing);
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(11);
    p.setFont(letra);

    const QRectF area = Area();
    const TEscalaHistoria e = EscalaHistoria(puntuaciones_);
    // Grid lines every 100 points of the scale, labelled on the left.
    const int primera = (e.Minimo + 99) / 100 * 100;
    // The first grid value rounds the minimum up to a multiple of 100: 250 gives 300, and 300
    // stays 300.
    for (int valor = primera; valor <= e.Maximo; valor += 100) {
        const double y = area.bottom() - area.height() * (valor - e.Minimo) / (e.Maximo - e.Minimo);
        p.setPen(rejilla);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(tinta);
        p.drawText(QRectF(0, y - 7, area.left() - 6, 14), Qt::AlignRight | Qt::AlignVCenter, QString::number(valor));
    }
    p.setPen(QPen(tinta, 1));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());

    const std::vector<QPointF> puntos = Puntos();
    if (puntos.size() > 1) {
        QPainterPath linea(puntos.front());
        for (std::size_t k = 1; k < puntos.size(); ++k)
            linea.lineTo(puntos[k]);
        p.setPen(QPen(tinta, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(linea);
    }
    // A numbered mark under each point; with many attempts only some numbers
    // fit, so they are thinned out to about one every 30 pixels.
    const std::size_t paso = std::max<std::size_t>(1, static_cast<std::size_t>(30.0 * puntos.size() / area.width()) + 1);
    // The step between numbers is worked out from the count and the width: with 20 attempts across
    // 200 pixels, 30 × 20 / 200 = 3, plus 1 gives 4, so the numbers shown are 1, 5, 9, 13, 17 and,
    // always, the last, 20.
    for (std::size_t k = 0; k < puntos.size(); ++k) {
        p.setPen(QPen(tinta, 1.5));
        // The last attempt's mark is filled (red without a scheme); the others take the background
        // and look hollow.
        p.setBrush(k + 1 == puntos.size() ? ultimo : fondo);
        p.drawEllipse(puntos[k], 4, 4);
        if (k % paso == 0 || k + 1 == puntos.size()) {
            p.setPen(tinta);
            p.drawText(QRectF(puntos[k].x() - 15, area.bottom() + 4, 30, 16), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(k + 1));
        }
    }
}
