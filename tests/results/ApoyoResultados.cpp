/*
 * Builds the fixtures the results tests share: one Qt application made once for the whole test
 * program, a wait that keeps events flowing until a condition holds, and sheet files described
 * position by position. Respuestas turns counts into answer places, EnOrden turns those places
 * into positions, and LineasHoja writes positions as the lines of a sheet file, which the header's
 * EscribeCifrado then enciphers. EsperaHasta and the global environment both go through
 * Aplicacion, so the application exists before any test or wait needs it.
 */
#include "ApoyoResultados.h"

#include "platform/PlataformaQt.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QApplication& Aplicacion()
{
    // One application for the whole program; never destroyed, because
    // windows of a failed test may still live on it.
    static QApplication* app = [] {
        // Reuses an application made elsewhere in the program, since Qt allows only one.
        if (auto* existente = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existente;
        static int argc = 1;
        static char nombre[] = "test_results";
        static char* argv[] = {nombre, nullptr};
        return static_cast<QApplication*>(new TAplicacion(argc, argv));
    }();
    return *app;
}

class EntornoAplicacion : public ::testing::Environment {
public:
    void SetUp() override { Aplicacion(); }
};

// Registering the environment makes gtest build the application before the first test; the pointer
// is kept only so the call runs during static initialisation.
const auto* const entorno = ::testing::AddGlobalTestEnvironment(new EntornoAplicacion);

}

bool EsperaHasta(const std::function<bool()>& condicion, int milisegundos)
{
    Aplicacion();
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents leaves deferred deletions pending, so they are sent here and objects
        // removed with deleteLater are gone before the condition is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The condition is tested before the clock, so it is checked at least once even with 0
        // milliseconds, and a condition that holds on the last pass still wins.
        if (condicion())
            return true;
        if (reloj.elapsed() > milisegundos)
            return false;
        // The loop spins without sleeping; yielding lets other threads, such as a print
        // scheduler's, advance between passes.
        QThread::yieldCurrentThread();
    }
}

std::vector<Posicion> EnOrden(const std::vector<int>& respuestas)
{
    std::vector<Posicion> p;
    for (std::size_t i = 0; i < respuestas.size(); ++i) {
        Posicion pos;
        // Positions and bank items both count from 1: respuestas {3, 0} gives item 1 answered at
        // place 3 and item 2 unanswered.
        pos.item = static_cast<int>(i) + 1;
        pos.respuesta = respuestas[i];
        p.push_back(pos);
    }
    return p;
}

std::vector<int> Respuestas(int aciertos, int errores, int noSe, int omitidas)
{
    std::vector<int> r;
    r.insert(r.end(), static_cast<std::size_t>(aciertos), 1);
    for (int e = 0; e < errores; ++e)
        r.push_back(2 + e % 3);
    r.insert(r.end(), static_cast<std::size_t>(noSe), 5);
    r.insert(r.end(), static_cast<std::size_t>(omitidas), 0);
    return r;
}

TLineas LineasHoja(const std::vector<Posicion>& posiciones, const std::string& numExamen, const std::string& ficha)
{
    // The header: a version line, the number of positions and two flags.
    TLineas l{"Ver 1.0 Permutaciones", std::to_string(posiciones.size()), "false", "false"};
    int n = 0;
    for (const Posicion& p : posiciones) {
        // Each position writes its number, its bank item, the five options, the answer place and a
        // final 1.
        l.push_back(std::to_string(++n));
        l.push_back(std::to_string(p.item));
        for (int o : p.opciones)
            l.push_back(std::to_string(o));
        l.push_back(std::to_string(p.respuesta));
        l.push_back("1");
    }
    // The trailer after the positions: the applicant number, the exam number, 12, and the
    // applicant number joined to a name field.
    for (const std::string& s : {ficha, numExamen, std::string("12"), ficha + ",Nombre"})
        l.push_back(s);
    return l;
}
