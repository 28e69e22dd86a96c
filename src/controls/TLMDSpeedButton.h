// The flat navigation and close buttons of the exam and results windows: a
// coloured face with bold text that looks sunken, as the layouts give them.
//
// They take no focus unless their window gives them one (the exam's keys all
// go to the exam window); one that has it shows a dotted frame inside its
// face in its text colour, and Space or Enter clicks it on release.
#pragma once

#include "controls/Esquema.h"

#include <QColor>
#include <QPushButton>

class TLMDSpeedButton : public QPushButton {
    Q_OBJECT
public:
    TLMDSpeedButton(const QString& texto, QWidget* parent = nullptr);
    void SetFace(const QColor& cara, const QColor& texto, const QColor& luz);
    // Under an active scheme: flat, its two colours, no sunken text.
    void SetEsquema(const TEsquema& e);
    const TEsquema& Esquema() const { return esquema_; }

signals:
    void OnClick(QObject* Sender);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    QColor cara_ = Qt::lightGray;
    QColor texto_ = Qt::black;
    QColor luz_ = Qt::white;
    TEsquema esquema_;
};
