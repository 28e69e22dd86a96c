/*
 * Returns the test program's one QApplication: one already made is reused, otherwise a TAplicacion
 * is created once and never freed, and a global gtest environment calls this before the first
 * test.
 */
#include "support/AplicacionQt.h"

#include "platform/PlataformaQt.h"

#include <gtest/gtest.h>

QApplication* AplicacionDePrueba()
{
    static QApplication* app = [] {
        if (auto* existente = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existente;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // These are static because QApplication keeps references to argc and argv for its whole
        // life.
        static int argc = 1;
        static char nombre[] = "quentil-test";
        static char* argv[] = {nombre, nullptr};
        return static_cast<QApplication*>(new TAplicacion(argc, argv));
    }();
    return app;
}

namespace {

// Objects made at file scope by a test may need the application already.
class EntornoAplicacion : public ::testing::Environment {
public:
    void SetUp() override { AplicacionDePrueba(); }
};

const auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoAplicacion);

}
