/*
 * Supplies the one Qt application that the exam tests run on, and a helper that pumps its event
 * loop until a condition holds or a time limit passes. A global test environment creates the
 * application before the first test runs.
 */
#include "AplicacionExamen.h"

#include "platform/PlataformaQt.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <gtest/gtest.h>

QCoreApplication& AplicacionExamen()
{
    // One application for the whole program, whoever asks first; it is never
    // destroyed, because tests may still hold objects that live on it.
    static QCoreApplication* app = [] {
        // If another part of the program already made an application, that one is used.
        if (QCoreApplication* existente = QCoreApplication::instance())
            return existente;
        // These are static because Qt keeps referring to argc and argv for the application's whole
        // life.
        static int argc = 1;
        static char nombre[] = "test_exam";
        static char* argv[] = {nombre, nullptr};
        return static_cast<QCoreApplication*>(new TAplicacion(argc, argv));
    }();
    return *app;
}

// Returns true as soon as condicion holds after a round of events, and false once more than
// milisegundos have passed. The condition is tested at least once, even with zero.
bool EsperaHasta(const std::function<bool()>& condicion, int milisegundos)
{
    AplicacionExamen();
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Deferred deletions are sent explicitly, so that objects released with deleteLater are
        // really destroyed while waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condicion())
            return true;
        if (reloj.elapsed() > milisegundos)
            return false;
        QThread::yieldCurrentThread();
    }
}

namespace {

class EntornoAplicacion : public ::testing::Environment {
public:
    void SetUp() override { AplicacionExamen(); }
};

const auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoAplicacion);

}
