// The busy window shown while the main windows are created at start-up.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// A short looping animation: a magnifying glass searching over a folder,
// 30 frames, drawn in code.
class TAnimacionBusqueda : public QWidget {
    Q_OBJECT
public:
    explicit TAnimacionBusqueda(QWidget* parent = nullptr);
    void Activa(bool activa);
    bool Activa() const;
    int Cuadro() const { return cuadro_; }
    static constexpr int Cuadros = 30;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* const timer_;
    int cuadro_ = 0;
};

class TFOcupado : public QDialog {
    Q_OBJECT
public:
    explicit TFOcupado(QWidget* parent = nullptr);

    QLabel* const Label1;
    TAnimacionBusqueda* const Animate1;

protected:
    // Centres itself on its screen each time it shows.
    void showEvent(QShowEvent* e) override;
};
