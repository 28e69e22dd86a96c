// The program as it starts, which at the end of its sign-in window's first
// paint writes the files it has mapped (/proc/self/maps) to standard output
// and ends.
#include "app/Programa.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

class MapasAlPintar : public QObject {
public:
    explicit MapasAlPintar(QWidget& ventana) : QObject(&ventana), ventana_(&ventana)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* widget = qobject_cast<QWidget*>(objeto);
        if (evento->type() == QEvent::Paint && !visto_ && widget && widget->window() == ventana_) {
            visto_ = true;
            QTimer::singleShot(0, [] {
                std::ifstream mapas("/proc/self/maps");
                std::cout << mapas.rdbuf() << std::flush;
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget* ventana_;
    bool visto_ = false;
};

}

int main(int argc, char** argv)
{
    return CorrePrograma(argc, argv, [](QWidget& entrada) { new MapasAlPintar(entrada); });
}
