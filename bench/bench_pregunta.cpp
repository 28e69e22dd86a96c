// Showing one question (stem and five options) against the bare cost of
// loading the same six texts into six HTML views: the question view should
// add little to what the views themselves cost.
#include "controls/ThtmlLite.h"
#include "controls/TNmalla.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "exam/InicioExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QApplication>
#include <QTimer>

#include "ExamenDeUnReactivo.h"
#include "Razones.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>

namespace {

constexpr unsigned Llave = 27183;

// The stem text is shared by both benchmarks, so the bare views and the exam window load the same
// question.
const std::string Pregunta =
    "<p>Un tren sale de la estación <b>A</b> a las 8:00 y viaja a 80 km/h; otro sale de <b>B</b> a las 9:00 "
    "a 100 km/h en sentido contrario. Si las estaciones distan 350 km, ¿a qué hora se cruzan?</p>";

std::string Opcion(int k)
{
    // For example, k = 1 gives "<p>Opción 1: a las <b>10:30</b> horas</p>"; each k gives a
    // distinct option text.
    return "<p>Opción " + std::to_string(k) + ": a las <b>" + std::to_string(9 + k) + ":30</b> horas</p>";
}

struct Examen {
    // Builds a one-item exam from these texts in a temporary folder, then points the session's
    // data folder at it before the window is made, starts the exam and keeps the grid named
    // Nmalla1 whose selection shows the question.
    Examen()
    {
        carpeta = (std::filesystem::temp_directory_path() / "quentil-bench-pregunta/").string();
        const TExamenListo examen = ExamenDeUnReactivo(carpeta, Llave, Pregunta, Opcion, true);
        sesion.CarpetaDatos = carpeta;
        ventana = std::make_unique<TFExamen>(sesion);
        ventana->IniciaExamen(examen);
        malla = ventana->findChild<TNmalla*>(QStringLiteral("Nmalla1"));
    }
    std::string carpeta;
    TSesion sesion;
    std::unique_ptr<TFExamen> ventana;
    TNmalla* malla = nullptr;
};

// Made on first use, and gone before the application object is.
std::unique_ptr<Examen> unico;

Examen& Unico()
{
    if (!unico)
        unico = std::make_unique<Examen>();
    return *unico;
}

void SeisVistas(benchmark::State& estado)
{
    // The six views are made, sized and shown outside the timed loop, so each iteration measures
    // only the loads.
    std::array<std::unique_ptr<ThtmlLite>, 6> vistas;
    for (auto& v : vistas) {
        v = std::make_unique<ThtmlLite>();
        v->resize(274, 70);
        v->show();
    }
    for (auto _ : estado) {
        // View 0 takes the stem and views 1 to 5 take options 1 to 5: the same six texts the
        // question shows.
        vistas[0]->LoadFromLines({Pregunta});
        for (int k = 1; k <= 5; ++k)
            vistas[static_cast<std::size_t>(k)]->LoadFromLines({Opcion(k)});
    }
}
BENCHMARK(SeisVistas)->Unit(benchmark::kMicrosecond);

void MuestraPregunta(benchmark::State& estado)
{
    Examen& e = Unico();
    // The grid's selection runs the question view (Nmalla1SelCelda).
    for (auto _ : estado)
        emit e.malla->OnSelCelda(e.malla, 1, 0);
    // Once timing ends, the exam window's timer named Reloj is stopped, so it no longer fires
    // while the run goes on.
    e.ventana->findChild<QTimer*>(QStringLiteral("Reloj"))->stop();
}
BENCHMARK(MuestraPregunta)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    // The offscreen platform is set only when none is chosen, so a real display can still be
    // requested.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacion app(argc, argv);
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        // Shows the question view's cost over the six bare loads, with 1.3 as the ratio it should
        // stay within.
        ImprimeRazon("Nmalla1SelCelda / six bare views", rep.Tiempo("MuestraPregunta"), rep.Tiempo("SeisVistas"), "us",
                     1.3);
    });
    unico.reset();
    return r;
}
