/*
 * Records what plays into a private PulseAudio null sink and finds sound bursts in it. The
 * constructor connects a context on a threaded main loop, loads a null sink, records its monitor
 * as 16-bit mono and points PULSE_SINK at it. On the loop thread, callbacks append samples and
 * note each block's arrival time under a mutex, then signal the loop so that waits under its lock
 * wake. Readers take that mutex to cut the samples at a moment and to give each burst the arrival
 * time of the block that holds its start.
 */
#include "support/GrabadoraSonido.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include <unistd.h>

// Groups samples louder than umbral into bursts, in milliseconds from the first sample: a loud
// sample within huecoMinimo ms of the previous loud one extends the open burst, and a later one
// opens a new burst. At 8000 Hz each sample is 0.125 ms, so loud samples at indices 0 and 80 (10
// ms apart) share a burst only when huecoMinimo exceeds 10.
std::vector<Rafaga> RafagasDe(const std::vector<std::int16_t>& muestras, int frecuencia, int umbral,
                              double huecoMinimo)
{
    std::vector<Rafaga> rafagas;
    const double msPorMuestra = 1000.0 / frecuencia;
    bool abierta = false;
    std::size_t ultima = 0;
    for (std::size_t i = 0; i < muestras.size(); ++i) {
        if (std::abs(static_cast<int>(muestras[i])) <= umbral)
            continue;
        const double t = static_cast<double>(i) * msPorMuestra;
        if (abierta && t - static_cast<double>(ultima) * msPorMuestra < huecoMinimo) {
            // The burst ends one sample after its last loud sample.
            rafagas.back().fin = t + msPorMuestra;
        } else {
            rafagas.push_back({t, t + msPorMuestra});
            abierta = true;
        }
        ultima = i;
    }
    return rafagas;
}

namespace {

std::string Causa(pa_context* c) { return pa_strerror(pa_context_errno(c)); }

}

void GrabadoraSonido::EstadoContexto(pa_context*, void* yo)
{
    // Context state changes only wake the constructor's waits, which read the state themselves.
    pa_threaded_mainloop_signal(static_cast<GrabadoraSonido*>(yo)->bucle_, 0);
}

void GrabadoraSonido::EstadoFlujo(pa_stream* s, void* yo)
{
    auto* g = static_cast<GrabadoraSonido*>(yo);
    if (pa_stream_get_state(s) == PA_STREAM_FAILED) {
        std::lock_guard<std::mutex> l(g->candado_);
        g->error_ = "the recording stopped: " + Causa(pa_stream_get_context(s));
    }
    pa_threaded_mainloop_signal(g->bucle_, 0);
}

void GrabadoraSonido::Leido(pa_stream* s, std::size_t, void* yo)
{
    auto* g = static_cast<GrabadoraSonido*>(yo);
    const void* datos = nullptr;
    std::size_t bytes = 0;
    // Drains every fragment ready now; each peek must be matched by a drop before the next one.
    while (pa_stream_readable_size(s) > 0 && pa_stream_peek(s, &datos, &bytes) == 0 && bytes > 0) {
        const auto ahora = RelojSonido::now();
        std::lock_guard<std::mutex> l(g->candado_);
        const std::size_t n = bytes / sizeof(std::int16_t);
        if (datos) {
            const auto* m = static_cast<const std::int16_t*>(datos);
            g->muestras_.insert(g->muestras_.end(), m, m + n);
        } else {
            // A hole in the stream: nothing was heard there.
            g->muestras_.insert(g->muestras_.end(), n, 0);
        }
        // Each block records the sample count after it and when it arrived, so llegadas_ is
        // ordered by both.
        g->llegadas_.push_back({g->muestras_.size(), ahora});
        pa_stream_drop(s);
    }
    pa_threaded_mainloop_signal(g->bucle_, 0);
}

GrabadoraSonido::GrabadoraSonido()
{
    bucle_ = pa_threaded_mainloop_new();
    contexto_ = pa_context_new(pa_threaded_mainloop_get_api(bucle_), "quentil-test-grabadora");
    pa_context_set_state_callback(contexto_, &EstadoContexto, this);
    // The waits below need the loop's lock held, and it stays held until every step of the set-up
    // is done.
    pa_threaded_mainloop_lock(bucle_);
    std::string falla;
    if (pa_context_connect(contexto_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(bucle_) < 0) {
        falla = Causa(contexto_);
    } else {
        // A server that takes the connection but never answers would leave
        // the waits below waiting forever: a timer wakes them.
        const pa_usec_t limite = pa_rtclock_now() + 10 * PA_USEC_PER_SEC;
        pa_time_event* plazo = pa_context_rttime_new(
            contexto_, limite,
            [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* b) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(b), 0);
            },
            bucle_);
        // Waits (the loop's lock held) until `listo`, or the time is up.
        const Espera espera = [&](const std::function<bool()>& listo) {
            while (!listo() && pa_rtclock_now() < limite)
                pa_threaded_mainloop_wait(bucle_);
            return listo();
        };
        // The wait ends when the context is ready or has failed; a state that is still good
        // afterwards means the time ran out.
        if (!espera([&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(contexto_)) ||
                                 pa_context_get_state(contexto_) == PA_CONTEXT_READY; }) ||
            pa_context_get_state(contexto_) != PA_CONTEXT_READY)
            falla = PA_CONTEXT_IS_GOOD(pa_context_get_state(contexto_)) ? "no answer within 10 s" : Causa(contexto_);
        if (falla.empty())
            falla = CreaSumidero(espera);
        if (falla.empty())
            falla = GrabaSuMonitor(espera);
        // The timer is freed before unlocking, whether or not it fired.
        pa_threaded_mainloop_get_api(bucle_)->time_free(plazo);
    }
    pa_threaded_mainloop_unlock(bucle_);
    if (!falla.empty()) {
        // Cierra undoes whatever part of the set-up succeeded, since the destructor does not run
        // when the constructor throws.
        Cierra();
        throw std::runtime_error("no sound server to record from (" + falla +
                                 "); scripts/run-tests.sh starts a private one");
    }
    // Players made from now on in this process play into this sink alone,
    // so tests that run at the same time never hear each other.
    const char* antes = std::getenv("PULSE_SINK");
    sumideroAnterior_ = antes ? std::optional<std::string>(antes) : std::nullopt;
    setenv("PULSE_SINK", sumidero_.c_str(), 1);
}

std::string GrabadoraSonido::CreaSumidero(const Espera& espera)
{
    static std::atomic<int> cuenta{0};
    // The process id and a counter keep sink names distinct across recorders and across test
    // processes that share a server.
    sumidero_ = "quentil_prueba_" + std::to_string(getpid()) + "_" + std::to_string(++cuenta);
    const std::string argumentos = "sink_name=" + sumidero_;
    pa_operation* carga = pa_context_load_module(
        contexto_, "module-null-sink", argumentos.c_str(),
        [](pa_context*, std::uint32_t indice, void* yo) {
            auto* g = static_cast<GrabadoraSonido*>(yo);
            g->modulo_ = indice;
            pa_threaded_mainloop_signal(g->bucle_, 0);
        },
        this);
    std::string falla;
    // A finished operation is not enough: the module index that the callback stored must be valid
    // too.
    if (!carga || !espera([&] { return pa_operation_get_state(carga) != PA_OPERATION_RUNNING; }) ||
        modulo_ == PA_INVALID_INDEX)
        falla = "cannot make the null sink " + sumidero_ + ": " + Causa(contexto_);
    if (carga)
        pa_operation_unref(carga);
    return falla;
}

std::string GrabadoraSonido::GrabaSuMonitor(const Espera& espera)
{
    const pa_sample_spec formato{PA_SAMPLE_S16LE, Frecuencia, 1};
    flujo_ = pa_stream_new(contexto_, "grabacion", &formato, nullptr);
    pa_stream_set_state_callback(flujo_, &EstadoFlujo, this);
    pa_stream_set_read_callback(flujo_, &Leido, this);
    // Small fragments: each block's arrival time is then within
    // 10 ms of when it was heard.
    pa_buffer_attr atributos;
    atributos.maxlength = static_cast<std::uint32_t>(-1);
    // Fragments hold 10 ms of audio; at 8000 Hz that is 80 samples, or 160 bytes.
    atributos.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(10 * PA_USEC_PER_MSEC, &formato));
    atributos.tlength = atributos.prebuf = atributos.minreq = static_cast<std::uint32_t>(-1);
    const std::string monitor = sumidero_ + ".monitor";
    if (pa_stream_connect_record(flujo_, monitor.c_str(), &atributos, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !espera([&] { return pa_stream_get_state(flujo_) != PA_STREAM_CREATING; }) ||
        pa_stream_get_state(flujo_) != PA_STREAM_READY)
        return "cannot record " + monitor + ": " + Causa(contexto_);
    // A new null sink finishes the long block it renders while idle
    // (up to 2 s) before it follows the small fragments asked for;
    // until then nothing heard could be timed.
    if (!espera([&] { return Ultima() != RelojSonido::time_point{}; }))
        return "nothing recorded from " + monitor + " within 10 s";
    return {};
}

GrabadoraSonido::~GrabadoraSonido()
{
    // Restores the PULSE_SINK the constructor found, or removes it when there was none.
    if (sumideroAnterior_)
        setenv("PULSE_SINK", sumideroAnterior_->c_str(), 1);
    else
        unsetenv("PULSE_SINK");
    Cierra();
}

void GrabadoraSonido::Cierra()
{
    if (!bucle_)
        return;
    pa_threaded_mainloop_lock(bucle_);
    if (flujo_) {
        // Callbacks are cleared first so that none reaches this object after its stream is
        // released.
        pa_stream_set_read_callback(flujo_, nullptr, nullptr);
        pa_stream_set_state_callback(flujo_, nullptr, nullptr);
        pa_stream_disconnect(flujo_);
        pa_stream_unref(flujo_);
        flujo_ = nullptr;
    }
    // The sink goes with the recorder; streams still playing into it move
    // to the server's default sink.
    if (modulo_ != PA_INVALID_INDEX && pa_context_get_state(contexto_) == PA_CONTEXT_READY) {
        pa_operation* o = pa_context_unload_module(
            contexto_, modulo_,
            [](pa_context*, int, void* b) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(b), 0); },
            bucle_);
        if (o) {
            // Waits for the unload unless the context fails meanwhile, which would leave the
            // operation running for good.
            while (pa_operation_get_state(o) == PA_OPERATION_RUNNING &&
                   PA_CONTEXT_IS_GOOD(pa_context_get_state(contexto_)))
                pa_threaded_mainloop_wait(bucle_);
            pa_operation_unref(o);
        }
    }
    pa_context_set_state_callback(contexto_, nullptr, nullptr);
    pa_context_disconnect(contexto_);
    // The loop is unlocked before stop, which joins its thread; stopping with the lock held would
    // wait on itself.
    pa_threaded_mainloop_unlock(bucle_);
    pa_threaded_mainloop_stop(bucle_);
    pa_context_unref(contexto_);
    pa_threaded_mainloop_free(bucle_);
    // A null loop makes any later Cierra return at once.
    bucle_ = nullptr;
}

RelojSonido::time_point GrabadoraSonido::Ultima() const
{
    std::lock_guard<std::mutex> l(candado_);
    return llegadas_.empty() ? RelojSonido::time_point{} : llegadas_.back().cuando;
}

std::vector<std::int16_t> GrabadoraSonido::Desde(RelojSonido::time_point desde) const
{
    std::lock_guard<std::mutex> l(candado_);
    std::size_t comienzo = muestras_.size();
    for (std::size_t b = 0; b < llegadas_.size(); ++b)
        if (llegadas_[b].cuando > desde) {
            // Starts at the end of the last block that arrived at or before desde, so the first
            // block to arrive after it is included whole; when no block came later, the result is
            // empty.
            comienzo = b ? llegadas_[b - 1].hasta : 0;
            break;
        }
    return {muestras_.begin() + static_cast<std::ptrdiff_t>(comienzo), muestras_.end()};
}

std::vector<Rafaga> GrabadoraSonido::RafagasDesde(RelojSonido::time_point desde) const
{
    std::vector<Rafaga> rafagas = RafagasDe(Desde(desde), Frecuencia);
    std::lock_guard<std::mutex> l(candado_);
    std::size_t b = 0;
    while (b < llegadas_.size() && llegadas_[b].cuando <= desde)
        ++b;
    // base is the sample index where Desde's result starts, so a burst's start in ms maps back to
    // an index into muestras_.
    const std::size_t base = b ? llegadas_[b - 1].hasta : 0;
    for (Rafaga& r : rafagas) {
        const auto muestra = base + static_cast<std::size_t>(r.inicio * Frecuencia / 1000.0);
        // Advances to the block holding the burst's first sample; bursts come in order, so b only
        // moves forward.
        while (b + 1 < llegadas_.size() && llegadas_[b].hasta <= muestra)
            ++b;
        // llegada is how long after desde that block arrived, in milliseconds.
        r.llegada = std::chrono::duration<double, std::milli>(llegadas_[b].cuando - desde).count();
    }
    return rafagas;
}

std::string GrabadoraSonido::Error() const
{
    std::lock_guard<std::mutex> l(candado_);
    return error_;
}
