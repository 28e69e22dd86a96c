// What both start-up subjects of bench_arranque do at their first paint:
// write the monotonic clock (nanoseconds) to the descriptor the benchmark
// gave them in QUENTIL_BENCH_FD, and end at once, so that the peak memory
// the benchmark reads is the peak until that paint.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Watches every paint of the application for the first one of `ventana` or
// of a widget inside it.
class TPrimerPintado : public QObject {
public:
    explicit TPrimerPintado(QWidget& ventana) : QObject(&ventana), ventana_(&ventana)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* widget = qobject_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::Paint && !visto_ && widget && widget->window() == ventana_) {
            visto_ = true;
            // Reported once the paint under way is done.
            QTimer::singleShot(0, [] {
                timespec t{};
                clock_gettime(CLOCK_MONOTONIC, &t);
                const std::string texto =
                    std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec) + "\n";
                const char* fd = std::getenv("QUENTIL_BENCH_FD");
                const int descriptor = fd ? std::atoi(fd) : 1;
                if (::write(descriptor, texto.data(), texto.size()) != static_cast<ssize_t>(texto.size()))
                    std::_Exit(3);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget* ventana_;
    bool visto_ = false;
};
