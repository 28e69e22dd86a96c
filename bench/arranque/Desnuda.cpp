// The floor of start-up: a bare Qt window of the sign-in window's size and
// flags (given on the command line), ended at its first paint. It links Qt
// Widgets and nothing of ours. With a third argument "texto" it also draws
// one line of text, as every window of the program does: Qt then reads the
// machine's font configuration, which a window without text never does.
#include "FinAlPintar.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <cstring>

#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    const int ancho = argc > 2 ? std::atoi(argv[1]) : 640;
    const int alto = argc > 2 ? std::atoi(argv[2]) : 480;
    QWidget ventana(nullptr, Qt::Window | Qt::FramelessWindowHint);
    ventana.resize(ancho, alto);
    if (argc > 3 && std::strcmp(argv[3], "texto") == 0)
        (new QLabel(QStringLiteral("Número de aspirante"), &ventana))->move(20, 20);
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        ventana.move(pantalla->availableGeometry().center() - QPoint(ancho / 2, alto / 2));
    FinAlPrimerPintado(ventana);
    ventana.show();
    return aplicacion.exec();
}
