#include "AplicacionPrueba.h"

QApplication* AplicacionDePrueba()
{
    if (auto* existente = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return existente;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nombre[] = "test_controls";
    static char* argv[] = {nombre, nullptr};
    // Never destroyed: widgets of a failed test may still be alive at exit,
    // and Qt's own statics go away in an order we do not control.
    static QApplication* app = new QApplication(argc, argv);
    return app;
}
