#include "signin/UEntrada.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TFEntrada entrada;
    entrada.show();
    return app.exec();
}
