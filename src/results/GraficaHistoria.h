// The line chart of the history panel: the final score of each attempt, in
// order, from left to right. Where the points go is worked out by a plain
// function (PuntosHistoria) the painting and the tests share; the widget
// draws into a cached picture that changes only with the scores or the size.
//
// A screen reader finds it as a chart whose description lists the scores.
#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <vector>

// The vertical range of the chart: the standard scale 200 to 800, widened
// to take in any score outside it.
struct TEscalaHistoria {
    int Minimo = 200;
    int Maximo = 800;
};
TEscalaHistoria EscalaHistoria(const std::vector<int>& puntuaciones);

// Where each score goes inside `area`: evenly spaced from its left edge to
// its right edge in order (a single score in the middle), the scale's
// minimum on its bottom edge and its maximum on its top edge.
std::vector<QPointF> PuntosHistoria(const std::vector<int>& puntuaciones, const QRectF& area);

class TGraficaHistoria : public QWidget {
    Q_OBJECT
public:
    explicit TGraficaHistoria(QWidget* parent = nullptr);

    void PonPuntuaciones(const std::vector<int>& puntuaciones);
    const std::vector<int>& Puntuaciones() const { return puntuaciones_; }

    // The plotting area inside the widget (the axes' labels lie outside it).
    QRectF Area() const;
    // The points as they are drawn, in widget coordinates.
    std::vector<QPointF> Puntos() const { return PuntosHistoria(puntuaciones_, Area()); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Dibuja();

    std::vector<int> puntuaciones_;
    QPixmap cache_;
};
