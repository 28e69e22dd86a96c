// Read aloud: from F9 on a question just shown to the first sample of its
// speech handed to the sound server, against synthesising the same text
// alone with the synthesiser's library, called directly. Streaming is what
// the figure shows: a reader that synthesised the whole text before playing
// would take at least the baseline.
//
// It needs a sound server (the private one of scripts/run-tests.sh, or any:
// the sound goes to its default sink); without one the F9 benchmark fails.
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "controls/TMediaPlayer.h"
#include "controls/Voz.h"
#include "datafiles/ArchivoCifrado.h"
#include "exam/InicioExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "exam/UExamen.h"
#include "exam/ULecturaExamen.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <espeak-ng/speak_lib.h>

#include "ExamenDeUnReactivo.h"
#include "Razones.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

constexpr unsigned Llave = 27183;
using Reloj = std::chrono::steady_clock;

const std::string Pregunta =
    "<p>Un tren sale de la estación <b>A</b> a las 8:00 y viaja a 80 km/h; otro sale de <b>B</b> a las 9:00 "
    "a 100 km/h en sentido contrario. Si las estaciones distan 350 km, ¿a qué hora se cruzan?</p>";

std::string Opcion(int k)
{
    return "<p>A las <b>" + std::to_string(9 + k) + ":30</b> horas, cuando el segundo tren lleva " +
           std::to_string(k) + " horas de camino</p>";
}

struct Examen {
    Examen()
    {
        carpeta = (std::filesystem::temp_directory_path() / "quentil-bench-voz/").string();
        const TExamenListo examen = ExamenDeUnReactivo(carpeta, Llave, Pregunta, Opcion, false);
        sesion.CarpetaDatos = carpeta;
        sesion.Adaptaciones.Lectura = TLectura::Si;
        sesion.Ajustes.VELOCIDAD = 160;
        ventana = std::make_unique<TFExamen>(sesion);
        ventana->IniciaExamen(examen);
        malla = ventana->findChild<TNmalla*>(QStringLiteral("Nmalla1"));
        lectura = ventana->findChild<TLecturaExamen*>(QStringLiteral("LecturaExamen"));
    }

    void Tecla(int tecla)
    {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(ventana.get(), &e);
    }

    std::string carpeta;
    TSesion sesion;
    std::unique_ptr<TFExamen> ventana;
    TNmalla* malla = nullptr;
    TLecturaExamen* lectura = nullptr;
};

std::unique_ptr<Examen> unico;

Examen& Unico()
{
    if (!unico)
        unico = std::make_unique<Examen>();
    return *unico;
}

int Descarta(short*, int, espeak_EVENT*) { return 0; }

// What F9 reads of the question, as the voice is given it: the same texts
// in views of their own (the window would start loading the synthesiser).
std::string TextoDeLaPregunta()
{
    ThtmlLite pregunta;
    pregunta.LoadFromString(Pregunta);
    std::array<ThtmlLite, 5> vistas;
    std::array<ThtmlLite*, 5> opciones{};
    for (int k = 0; k < 5; ++k) {
        vistas[static_cast<std::size_t>(k)].LoadFromString(Opcion(k + 1));
        opciones[static_cast<std::size_t>(k)] = &vistas[static_cast<std::size_t>(k)];
    }
    std::vector<int> inicios;
    return TextoALeer(PartesALeer(pregunta, opciones, nullptr), inicios).toStdString();
}

// The baseline: the library on this thread, the whole text synthesised and
// its samples dropped. It runs before the exam window exists: the program's
// reader then loads the same library and sets it up anew, and the two never
// use it at once.
void SintesisSola(benchmark::State& estado)
{
    if (unico) {
        estado.SkipWithError("the baseline runs before the exam window");
        return;
    }
    const std::string texto = TextoDeLaPregunta();
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0 ||
        espeak_SetVoiceByName("es") != EE_OK) {
        estado.SkipWithError("the synthesiser or its Spanish voice is missing");
        return;
    }
    espeak_SetSynthCallback(&Descarta);
    espeak_SetParameter(espeakRATE, 160, 0);
    for (auto _ : estado)
        espeak_Synth(texto.c_str(), texto.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
}
BENCHMARK(SintesisSola)->Unit(benchmark::kMillisecond)->UseRealTime();

// F9 on the question just shown, until the player handed the server its
// first sample; F9 again stops it before the next round.
void PrimerF9(benchmark::State& estado)
{
    // Google Benchmark runs this more than once; the first F9 is the first
    // run's.
    static double primera = 0;
    const bool nueva = !unico;
    Examen& e = Unico();
    for (auto _ : estado) {
        emit e.malla->OnSelCelda(e.malla, 1, 0);
        const auto antes = Reloj::now();
        e.Tecla(Qt::Key_F9);
        const TVoz* voz = e.lectura->Voz();
        if (!voz || !QTest::qWaitFor([&] { return voz->Reproductor().PrimeraMuestra() >= antes; }, 5000)) {
            estado.SkipWithError("no speech reached the sound server (is one running?)");
            break;
        }
        const double segundos = std::chrono::duration<double>(voz->Reproductor().PrimeraMuestra() - antes).count();
        if (nueva && primera == 0)
            primera = 1000 * segundos;
        estado.SetIterationTime(segundos);
        e.Tecla(Qt::Key_F9);
    }
    estado.counters["primera_ms"] = primera;
    e.ventana->findChild<QTimer*>(QStringLiteral("Reloj"))->stop();
}
BENCHMARK(PrimerF9)->Unit(benchmark::kMillisecond)->UseManualTime();

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacion app(argc, argv);
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("F9 to the first sample at the sound server / synthesising the text alone",
                     rep.TiempoReal("PrimerF9/manual_time"), rep.TiempoReal("SintesisSola/real_time"), "ms", 1.2);
        ImprimeCifra("the window's very first F9 (the synthesiser loading since the window showed)",
                     rep.Contador("PrimerF9/manual_time", "primera_ms"), "ms");
    });
    unico.reset();
    return r;
}
