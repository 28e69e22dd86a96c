// Calls a function once, after the first paint of a window (or of a widget
// inside it) is done: what the start can leave until the applicant sees the
// window waits for it. The start-up benchmark and the start-up test watch
// the same moment with it. Header only, Qt alone: the benchmark's bare
// window, which links nothing of ours, uses it too.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

class TrasPrimerPintado : public QObject {
public:
    TrasPrimerPintado(QWidget& ventana, std::function<void()> hecho)
        : QObject(&ventana), ventana_(&ventana), hecho_(std::move(hecho))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && hecho_) {
            auto* widget = qobject_cast<QWidget*>(objeto);
            if (widget && widget->window() == ventana_) {
                QCoreApplication::instance()->removeEventFilter(this);
                QTimer::singleShot(0, this, std::exchange(hecho_, {}));
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget* ventana_;
    std::function<void()> hecho_;
};
