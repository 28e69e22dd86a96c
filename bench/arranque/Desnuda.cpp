// The floor of start-up: a bare Qt window of the sign-in window's size and
// flags (given on the command line), ended at its first paint. It links Qt
// Widgets and nothing of ours.
#include "PrimerPintado.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    const int ancho = argc > 2 ? std::atoi(argv[1]) : 640;
    const int alto = argc > 2 ? std::atoi(argv[2]) : 480;
    QWidget ventana(nullptr, Qt::Window | Qt::FramelessWindowHint);
    ventana.resize(ancho, alto);
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.move(pantalla->availableGeometry().center() - QPoint(ancho / 2, alto / 2));
    new TPrimerPintado(ventana);
    ventana.show();
    return aplicacion.exec();
}
