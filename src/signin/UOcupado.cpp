#include "signin/UOcupado.h"

#include "controls/Pantalla.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QtMath>

#include <algorithm>

TAnimacionBusqueda::TAnimacionBusqueda(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(60);
    connect(timer_, &QTimer::timeout, this, [this] {
        cuadro_ = (cuadro_ + 1) % Cuadros;
        update();
    });
}

void TAnimacionBusqueda::Activa(bool activa)
{
    if (activa) {
        cuadro_ = 0;
        timer_->start();
    } else {
        timer_->stop();
    }
}

bool TAnimacionBusqueda::Activa() const { return timer_->isActive(); }

void TAnimacionBusqueda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The control reaches below the busy window's edge; the drawing is
    // fitted into the part that shows, so nothing of it is cut off.
    QRectF visible = rect();
    if (QWidget* padre = parentWidget())
        visible &= QRectF(rect().translated(pos()) & padre->rect()).translated(-pos());
    const QRectF dibujo(4, 5, 74, 46);  // everything below, the glass's whole circuit included
    const double escala = std::min(1.0, std::min(visible.width() / dibujo.width(), visible.height() / dibujo.height()));
    p.translate(visible.center());
    p.scale(escala, escala);
    p.translate(-dibujo.center());
    // A folder ...
    QRectF carpeta(8, 18, 44, 28);
    p.setPen(QPen(QColor(120, 90, 10), 1));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath pestana;
    pestana.addRoundedRect(QRectF(8, 13, 18, 8), 2, 2);
    p.drawPath(pestana);
    p.drawRoundedRect(carpeta, 2, 2);
    // ... with a sheet of paper peeking out ...
    p.setBrush(Qt::white);
    p.setPen(QColor(150, 150, 150));
    p.drawRect(QRectF(14, 9, 30, 14));
    // ... and a magnifying glass that circles over it.
    const double angulo = 2 * M_PI * cuadro_ / Cuadros;
    QPointF centro(48 + 10 * std::cos(angulo), 24 + 8 * std::sin(angulo));
    p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centro + QPointF(7, 7), centro + QPointF(16, 16));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(180, 220, 255, 160));
    p.drawEllipse(centro, 9, 9);
}

TFOcupado::TFOcupado(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(QStringLiteral("Espera un momento por favor ..."), this)),
      Animate1(new TAnimacionBusqueda(this))
{
    setObjectName(QStringLiteral("FOcupado"));
    setWindowTitle(QStringLiteral("   "));
    setFixedSize(159, 64);
    QFont fuente(QStringLiteral("MS Sans Serif"));
    fuente.setPixelSize(11);
    setFont(fuente);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(4, 5, 151, 13);
    // The caption's box was measured in a narrower face than the one that
    // stands in for it here: squeeze the letters just enough for the whole
    // caption to fit rather than cut its dots off.
    const int ancho = Label1->fontMetrics().horizontalAdvance(Label1->text());
    if (ancho > Label1->width()) {
        QFont estrecha = Label1->font();
        estrecha.setStretch(std::max(50, 100 * Label1->width() / ancho));
        Label1->setFont(estrecha);
    }
    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setGeometry(40, 24, 80, 50);
    Animate1->Activa(true);
}

void TFOcupado::showEvent(QShowEvent* e)
{
    CentraEnPantalla(this);
    QDialog::showEvent(e);
}
