/*
 * Creates the test program's single QApplication on the first call and returns it on every call.
 */
#include "AplicacionPrueba.h"

#include <QApplication>

QApplication* AplicacionDePrueba()
{
    static int argc = 1;
    static char nombre[] = "test_signin";
    static char* argv[] = {nombre, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return qobject_cast<QApplication*>(qApp);
}
