#include "support/GrabadoraSonido.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <stdexcept>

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
        g->llegadas_.push_back({g->muestras_.size(), ahora});
        pa_stream_drop(s);
    }
    pa_threaded_mainloop_signal(g->bucle_, 0);
}

GrabadoraSonido::GrabadoraSonido(const std::string& fuente)
{
    bucle_ = pa_threaded_mainloop_new();
    contexto_ = pa_context_new(pa_threaded_mainloop_get_api(bucle_), "quentil-test-grabadora");
    pa_context_set_state_callback(contexto_, &EstadoContexto, this);
    pa_threaded_mainloop_lock(bucle_);
    std::string falla;
    if (pa_context_connect(contexto_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(bucle_) < 0) {
        falla = Causa(contexto_);
    } else {
        // A server that accepts the connection but never answers would
        // leave the wait below waiting forever.
        pa_time_event* plazo = pa_context_rttime_new(
            contexto_, pa_rtclock_now() + 10 * PA_USEC_PER_SEC,
            [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* b) {
                pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(b), 0);
            },
            bucle_);
        const pa_usec_t limite = pa_rtclock_now() + 10 * PA_USEC_PER_SEC;
        pa_context_state_t estado;
        while ((estado = pa_context_get_state(contexto_)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(estado) &&
               pa_rtclock_now() < limite)
            pa_threaded_mainloop_wait(bucle_);
        if (estado != PA_CONTEXT_READY)
            falla = PA_CONTEXT_IS_GOOD(estado) ? std::string("no answer within 10 s") : Causa(contexto_);
        if (falla.empty()) {
            const pa_sample_spec formato{PA_SAMPLE_S16LE, Frecuencia, 1};
            flujo_ = pa_stream_new(contexto_, "grabacion", &formato, nullptr);
            pa_stream_set_state_callback(flujo_, &EstadoFlujo, this);
            pa_stream_set_read_callback(flujo_, &Leido, this);
            // Small fragments: each block's arrival time is then within
            // 10 ms of when it was heard.
            pa_buffer_attr atributos;
            atributos.maxlength = static_cast<std::uint32_t>(-1);
            atributos.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(10 * PA_USEC_PER_MSEC, &formato));
            atributos.tlength = atributos.prebuf = atributos.minreq = static_cast<std::uint32_t>(-1);
            if (pa_stream_connect_record(flujo_, fuente.c_str(), &atributos, PA_STREAM_ADJUST_LATENCY) < 0) {
                falla = Causa(contexto_);
            } else {
                pa_stream_state_t e;
                while ((e = pa_stream_get_state(flujo_)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(e) &&
                       pa_rtclock_now() < limite)
                    pa_threaded_mainloop_wait(bucle_);
                if (e != PA_STREAM_READY)
                    falla = "no source \"" + fuente + "\": " +
                            (PA_STREAM_IS_GOOD(e) ? std::string("no answer within 10 s") : Causa(contexto_));
                // An idle null sink finishes the long block it is rendering
                // (up to 2 s) before it follows the small fragments asked
                // for; until then nothing heard could be timed.
                while (falla.empty() && Ultima() == RelojSonido::time_point{} &&
                       PA_STREAM_IS_GOOD(pa_stream_get_state(flujo_)) && pa_rtclock_now() < limite)
                    pa_threaded_mainloop_wait(bucle_);
                if (falla.empty() && Ultima() == RelojSonido::time_point{})
                    falla = "nothing recorded from \"" + fuente + "\" within 10 s";
            }
        }
        pa_threaded_mainloop_get_api(bucle_)->time_free(plazo);
    }
    pa_threaded_mainloop_unlock(bucle_);
    if (!falla.empty()) {
        Cierra();
        throw std::runtime_error("no sound server to record from (" + falla +
                                 "); scripts/run-tests.sh starts a private one with the null sink \"nul\"");
    }
}

GrabadoraSonido::~GrabadoraSonido() { Cierra(); }

void GrabadoraSonido::Cierra()
{
    if (!bucle_)
        return;
    pa_threaded_mainloop_lock(bucle_);
    if (flujo_) {
        pa_stream_set_read_callback(flujo_, nullptr, nullptr);
        pa_stream_set_state_callback(flujo_, nullptr, nullptr);
        pa_stream_disconnect(flujo_);
        pa_stream_unref(flujo_);
        flujo_ = nullptr;
    }
    pa_context_set_state_callback(contexto_, nullptr, nullptr);
    pa_context_disconnect(contexto_);
    pa_threaded_mainloop_unlock(bucle_);
    pa_threaded_mainloop_stop(bucle_);
    pa_context_unref(contexto_);
    pa_threaded_mainloop_free(bucle_);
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
    const std::size_t base = b ? llegadas_[b - 1].hasta : 0;
    for (Rafaga& r : rafagas) {
        const auto muestra = base + static_cast<std::size_t>(r.inicio * Frecuencia / 1000.0);
        while (b + 1 < llegadas_.size() && llegadas_[b].hasta <= muestra)
            ++b;
        r.llegada = std::chrono::duration<double, std::milli>(llegadas_[b].cuando - desde).count();
    }
    return rafagas;
}

std::string GrabadoraSonido::Error() const
{
    std::lock_guard<std::mutex> l(candado_);
    return error_;
}
