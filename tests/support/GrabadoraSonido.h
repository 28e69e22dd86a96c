// What really reaches the sound server: a recorder that makes a null sink
// of its own on the server of the environment (the private one that
// scripts/run-tests.sh starts), records its monitor, and points the players
// this process makes afterwards at it, so that tests running at the same
// time never hear one another. Every block of samples carries the time it
// arrived (on the steady clock, the one the tests read before a press), so
// a test can say how soon after a press the first sound came, how long it
// lasted and how many bursts it had. Plain C++ on libpulse: it records with
// no Qt event loop running.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

using RelojSonido = std::chrono::steady_clock;

// A stretch of sound: from its first sample above the threshold to its last.
struct Rafaga {
    double inicio = 0;  // milliseconds
    double fin = 0;
    // For a recording: when the block holding its first sample reached the
    // recorder, in milliseconds after the moment asked about. It was heard
    // no later than that.
    double llegada = 0;
    double Duracion() const { return fin - inicio; }
};

// The bursts of a mono signal, times in milliseconds from its first sample.
// Silences shorter than `huecoMinimo` ms do not split a burst (a tone's own
// zero crossings never do).
std::vector<Rafaga> RafagasDe(const std::vector<std::int16_t>& muestras, int frecuencia, int umbral = 1000,
                              double huecoMinimo = 40);

class GrabadoraSonido {
public:
    static constexpr int Frecuencia = 8000;  // mono, 16 bits

    // Connects to the sound server of the environment, makes the sink and
    // starts recording. Throws std::runtime_error, saying what is missing,
    // when there is no server: a test that needs real audio fails loudly
    // without it.
    GrabadoraSonido();
    ~GrabadoraSonido();
    GrabadoraSonido(const GrabadoraSonido&) = delete;
    GrabadoraSonido& operator=(const GrabadoraSonido&) = delete;

    // When the latest block of samples arrived (the epoch before the first).
    RelojSonido::time_point Ultima() const;
    // The samples of the blocks that arrived after `desde`. The first of them
    // may have been heard up to a block's length before it.
    std::vector<std::int16_t> Desde(RelojSonido::time_point desde) const;
    // The bursts in those samples, `inicio` and `fin` in milliseconds from
    // the first of them, `llegada` from `desde`.
    std::vector<Rafaga> RafagasDesde(RelojSonido::time_point desde) const;
    // Empty while recording goes on; what went wrong when the server dropped it.
    std::string Error() const;

private:
    static void Leido(pa_stream* s, std::size_t bytes, void* yo);
    static void EstadoFlujo(pa_stream* s, void* yo);
    static void EstadoContexto(pa_context* c, void* yo);
    void Cierra();
    // The constructor's steps, the loop's lock held; each answers why it
    // failed, or nothing. `espera` waits for a condition until the
    // constructor's time is up.
    using Espera = std::function<bool(const std::function<bool()>&)>;
    std::string CreaSumidero(const Espera& espera);
    std::string GrabaSuMonitor(const Espera& espera);

    pa_threaded_mainloop* bucle_ = nullptr;
    pa_context* contexto_ = nullptr;
    pa_stream* flujo_ = nullptr;
    std::string sumidero_;
    std::uint32_t modulo_ = static_cast<std::uint32_t>(-1);
    std::optional<std::string> sumideroAnterior_;

    mutable std::mutex candado_;
    std::vector<std::int16_t> muestras_;
    // For each block as it arrived: the sample count after it, and when.
    struct Llegada {
        std::size_t hasta;
        RelojSonido::time_point cuando;
    };
    std::vector<Llegada> llegadas_;
    std::string error_;
};
