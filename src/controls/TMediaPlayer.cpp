#include "controls/TMediaPlayer.h"

#include "controls/LectorWav.h"
#include "datafiles/EArchivo.h"
#include "platform/Diferida.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace {

// The functions of libpulse the player uses, loaded at the first clip (see
// platform/Diferida.h): the sign-in window never plays one.
#define QUENTIL_FUNCIONES_PULSO(F)                                                                          \
    F(pa_channel_map_init_extend)                                                                          \
    F(pa_context_connect)                                                                                  \
    F(pa_context_disconnect)                                                                               \
    F(pa_context_errno)                                                                                    \
    F(pa_context_get_state)                                                                                \
    F(pa_context_new)                                                                                      \
    F(pa_context_set_state_callback)                                                                       \
    F(pa_context_unref)                                                                                    \
    F(pa_operation_cancel)                                                                                 \
    F(pa_operation_unref)                                                                                  \
    F(pa_sample_spec_valid)                                                                                \
    F(pa_stream_connect_playback)                                                                          \
    F(pa_stream_disconnect)                                                                                \
    F(pa_stream_drain)                                                                                     \
    F(pa_stream_get_buffer_attr)                                                                           \
    F(pa_stream_get_state)                                                                                 \
    F(pa_stream_new)                                                                                       \
    F(pa_stream_set_state_callback)                                                                        \
    F(pa_stream_set_write_callback)                                                                        \
    F(pa_stream_unref)                                                                                     \
    F(pa_stream_writable_size)                                                                             \
    F(pa_stream_write)                                                                                     \
    F(pa_strerror)                                                                                         \
    F(pa_threaded_mainloop_free)                                                                           \
    F(pa_threaded_mainloop_get_api)                                                                        \
    F(pa_threaded_mainloop_lock)                                                                           \
    F(pa_threaded_mainloop_new)                                                                            \
    F(pa_threaded_mainloop_start)                                                                          \
    F(pa_threaded_mainloop_stop)                                                                           \
    F(pa_threaded_mainloop_unlock)                                                                         \
    F(pa_usec_to_bytes)

struct TPulso {
    QUENTIL_FUNCIONES_PULSO(QUENTIL_CAMPO_DIFERIDO)
};

// The table, loaded at the first call. A library that cannot be loaded
// stops the clip that asked for it, like a sound system that cannot be set
// up; the server's callbacks only ever run once it was loaded.
const TPulso& Pa()
{
    static std::once_flag una;
    static TPulso tabla;
    static bool cargada = false;
    static std::string causa;
    std::call_once(una, [] {
        cargada = CargaDiferida("libpulse.so.0", {QUENTIL_FUNCIONES_PULSO(QUENTIL_SIMBOLO_DIFERIDO)}, causa);
    });
    if (!cargada)
        throw std::runtime_error("No se puede preparar el sonido: " + causa);
    return tabla;
}

}

namespace {

pa_sample_spec Formato(const ClipWav& clip)
{
    pa_sample_spec f{};
    switch (clip.formato) {
    case ClipWav::Formato::U8:
        f.format = PA_SAMPLE_U8;
        break;
    case ClipWav::Formato::S16LE:
        f.format = PA_SAMPLE_S16LE;
        break;
    case ClipWav::Formato::S24LE:
        f.format = PA_SAMPLE_S24LE;
        break;
    case ClipWav::Formato::S32LE:
        f.format = PA_SAMPLE_S32LE;
        break;
    case ClipWav::Formato::F32LE:
        f.format = PA_SAMPLE_FLOAT32LE;
        break;
    }
    f.rate = clip.frecuencia;
    f.channels = static_cast<std::uint8_t>(std::min(clip.canales, 255u));
    return f;
}

// The latency asked of the server: playback starts once this much of the
// clip has arrived, which the first write always gives it.
constexpr pa_usec_t Adelanto = 50 * PA_USEC_PER_MSEC;

}

// The connection to the sound server and the stream of the play going on.
// The server's callbacks run on the loop's thread holding its lock; the
// window's thread takes the same lock for the few calls it makes (none of
// which waits for an answer from the server) and learns of ends and
// failures through queued calls.
struct TMediaPlayer::Sonido {
    explicit Sonido(TMediaPlayer* d) : dueno(d) {}

    struct Candado {
        explicit Candado(pa_threaded_mainloop* b) : bucle(b) { Pa().pa_threaded_mainloop_lock(bucle); }
        ~Candado() { Pa().pa_threaded_mainloop_unlock(bucle); }
        pa_threaded_mainloop* bucle;
    };

    TMediaPlayer* const dueno;
    pa_threaded_mainloop* bucle = nullptr;
    pa_context* contexto = nullptr;
    // Under the loop's lock:
    bool fallida = false;  // the connection failed or was lost
    std::string causa;
    std::shared_ptr<ClipWav> clip;
    // False while a stream opened with AbreFlujo still expects samples; the
    // number of that stream, so that a producer's late samples for a stream
    // already replaced are dropped.
    bool completo = true;
    unsigned numeroFlujo = 0;
    pa_stream* flujo = nullptr;
    pa_operation* drenado = nullptr;
    std::size_t enviado = 0;
    std::chrono::steady_clock::time_point primeraEscritura{};
    unsigned generacion = 0;
    bool pendiente = false;  // a play waits for the connection

    void Avisa(bool bien, const std::string& texto)
    {
        QMetaObject::invokeMethod(
            dueno,
            [d = dueno, g = generacion, bien, c = QString::fromStdString(texto)] { d->Termino(g, bien, c); },
            Qt::QueuedConnection);
    }

    std::string Error() const { return Pa().pa_strerror(Pa().pa_context_errno(contexto)); }

    void QuitaFlujo()
    {
        if (drenado) {
            Pa().pa_operation_cancel(drenado);
            Pa().pa_operation_unref(drenado);
            drenado = nullptr;
        }
        if (flujo) {
            Pa().pa_stream_set_state_callback(flujo, nullptr, nullptr);
            Pa().pa_stream_set_write_callback(flujo, nullptr, nullptr);
            Pa().pa_stream_disconnect(flujo);
            Pa().pa_stream_unref(flujo);
            flujo = nullptr;
        }
    }

    // Starts the stream of the clip; the server asks for the samples as it
    // needs them. Answers what went wrong, empty when it started.
    std::string IniciaFlujo()
    {
        const pa_sample_spec formato = Formato(*clip);
        pa_channel_map mapa;
        Pa().pa_channel_map_init_extend(&mapa, formato.channels, PA_CHANNEL_MAP_WAVEEX);
        enviado = 0;
        flujo = Pa().pa_stream_new(contexto, "clip", &formato, &mapa);
        if (!flujo)
            return Error();
        Pa().pa_stream_set_state_callback(flujo, &EstadoFlujo, this);
        Pa().pa_stream_set_write_callback(flujo, &Escribe, this);
        pa_buffer_attr atributos;
        atributos.maxlength = static_cast<std::uint32_t>(-1);
        atributos.tlength = static_cast<std::uint32_t>(Pa().pa_usec_to_bytes(Adelanto, &formato));
        atributos.prebuf = static_cast<std::uint32_t>(-1);
        atributos.minreq = static_cast<std::uint32_t>(-1);
        atributos.fragsize = static_cast<std::uint32_t>(-1);
        if (Pa().pa_stream_connect_playback(flujo, nullptr, &atributos, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            const std::string error = Error();
            QuitaFlujo();
            return error;
        }
        return {};
    }

    static void EstadoContexto(pa_context* c, void* yo)
    {
        auto* s = static_cast<Sonido*>(yo);
        const pa_context_state_t estado = Pa().pa_context_get_state(c);
        if (estado == PA_CONTEXT_READY && s->pendiente) {
            s->pendiente = false;
            const std::string error = s->IniciaFlujo();
            if (!error.empty())
                s->Avisa(false, error);
        } else if (!PA_CONTEXT_IS_GOOD(estado)) {
            s->fallida = true;
            s->causa = s->Error();
            if (s->pendiente || s->flujo) {
                s->pendiente = false;
                s->QuitaFlujo();
                s->Avisa(false, s->causa);
            }
        }
    }

    static void EstadoFlujo(pa_stream* f, void* yo)
    {
        auto* s = static_cast<Sonido*>(yo);
        if (f != s->flujo || Pa().pa_stream_get_state(f) != PA_STREAM_FAILED)
            return;
        const std::string error = s->Error();
        s->QuitaFlujo();
        s->Avisa(false, error);
    }

    static void Escribe(pa_stream* f, std::size_t pedidos, void* yo)
    {
        auto* s = static_cast<Sonido*>(yo);
        if (f == s->flujo)
            s->Envia(pedidos);
    }

    // Hands the server up to `pedidos` bytes of what it has not had yet.
    void Envia(std::size_t pedidos)
    {
        const std::size_t cuadro = clip->BytesPorCuadro();
        const std::size_t quedan = clip->muestras.size() - enviado;
        // The first write hands the server as much of the clip as it can
        // hold, so that a thread of ours that is slow to wake on a busy
        // machine cannot leave a gap in the sound; a long clip's rest goes
        // as the server asks for it.
        if (enviado == 0)
            if (const pa_buffer_attr* a = Pa().pa_stream_get_buffer_attr(flujo))
                pedidos = std::max<std::size_t>(pedidos, a->maxlength);
        std::size_t n = std::min(pedidos - pedidos % cuadro, quedan);
        if (n == 0 && quedan > 0)
            n = cuadro;
        if (n > 0) {
            if (Pa().pa_stream_write(flujo, clip->muestras.data() + enviado, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
                const std::string error = Error();
                QuitaFlujo();
                Avisa(false, error);
                return;
            }
            if (enviado == 0)
                primeraEscritura = std::chrono::steady_clock::now();
            enviado += n;
        }
        // The drain also starts a clip shorter than what the server waits
        // for before it plays, and ends when its last sample was heard. A
        // stream still being fed waits for its end first.
        if (completo && enviado == clip->muestras.size() && !drenado)
            drenado = Pa().pa_stream_drain(flujo, &Drenado, this);
    }

    // More of the stream arrived (or its end): what the server asked for
    // while there was nothing to give goes now.
    void Alimenta()
    {
        if (!flujo || Pa().pa_stream_get_state(flujo) != PA_STREAM_READY)
            return;
        const std::size_t libre = Pa().pa_stream_writable_size(flujo);
        if (libre != static_cast<std::size_t>(-1))
            Envia(libre);
    }

    static void Drenado(pa_stream* f, int bien, void* yo)
    {
        auto* s = static_cast<Sonido*>(yo);
        if (f != s->flujo)
            return;
        Pa().pa_operation_unref(s->drenado);
        s->drenado = nullptr;
        const std::string error = bien ? std::string() : s->Error();
        s->QuitaFlujo();
        s->Avisa(bien != 0, error);
    }
};

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {}

TMediaPlayer::~TMediaPlayer()
{
    if (!sonido_)
        return;
    // Nothing here waits for the server: the stream and the connection are
    // dropped, and the loop's thread ends at once.
    {
        Sonido::Candado c(sonido_->bucle);
        sonido_->QuitaFlujo();
        if (sonido_->contexto) {
            Pa().pa_context_set_state_callback(sonido_->contexto, nullptr, nullptr);
            Pa().pa_context_disconnect(sonido_->contexto);
        }
    }
    Pa().pa_threaded_mainloop_stop(sonido_->bucle);
    if (sonido_->contexto)
        Pa().pa_context_unref(sonido_->contexto);
    Pa().pa_threaded_mainloop_free(sonido_->bucle);
}

void TMediaPlayer::Conecta()
{
    if (!sonido_) {
        auto s = std::make_unique<Sonido>(this);
        s->bucle = Pa().pa_threaded_mainloop_new();
        if (!s->bucle || Pa().pa_threaded_mainloop_start(s->bucle) < 0) {
            if (s->bucle)
                Pa().pa_threaded_mainloop_free(s->bucle);
            throw std::runtime_error("No se puede preparar el sonido");
        }
        sonido_ = std::move(s);
    }
    Sonido& s = *sonido_;
    Sonido::Candado c(s.bucle);
    if (s.contexto && !s.fallida)
        return;
    // First use, or the server went away: a new connection, made in the
    // background.
    if (s.contexto) {
        Pa().pa_context_set_state_callback(s.contexto, nullptr, nullptr);
        Pa().pa_context_disconnect(s.contexto);
        Pa().pa_context_unref(s.contexto);
    }
    QByteArray nombre = QCoreApplication::applicationName().toUtf8();
    if (nombre.isEmpty())
        nombre = "QUENTIL";
    s.contexto = Pa().pa_context_new(Pa().pa_threaded_mainloop_get_api(s.bucle), nombre.constData());
    s.fallida = false;
    s.causa.clear();
    if (!s.contexto)
        throw std::runtime_error("No se puede preparar el sonido");
    Pa().pa_context_set_state_callback(s.contexto, &Sonido::EstadoContexto, &s);
    if (Pa().pa_context_connect(s.contexto, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        s.fallida = true;
        s.causa = s.Error();
    }
}

void TMediaPlayer::Open()
{
    Close();
    auto clip = std::make_shared<ClipWav>(LeeWav(FileName));
    const pa_sample_spec formato = Formato(*clip);
    if (!Pa().pa_sample_spec_valid(&formato))
        throw EArchivo(FileName, "formato de audio no admitido");
    Conecta();
    {
        Sonido::Candado c(sonido_->bucle);
        sonido_->clip = clip;
        sonido_->completo = true;
    }
    milisegundos_ = clip->Milisegundos();
    abierto_ = true;
}

unsigned TMediaPlayer::AbreFlujo(unsigned frecuencia)
{
    Close();
    auto clip = std::make_shared<ClipWav>();
    clip->formato = ClipWav::Formato::S16LE;
    clip->canales = 1;
    clip->frecuencia = frecuencia;
    Conecta();
    unsigned numero = 0;
    {
        Sonido::Candado c(sonido_->bucle);
        sonido_->clip = clip;
        sonido_->completo = false;
        numero = ++sonido_->numeroFlujo;
    }
    abierto_ = true;
    return numero;
}

void TMediaPlayer::Agrega(unsigned flujo, const std::int16_t* muestras, std::size_t cuantas)
{
    Recibe(flujo, muestras, cuantas, false);
}

void TMediaPlayer::TerminaFlujo(unsigned flujo) { Recibe(flujo, nullptr, 0, true); }

void TMediaPlayer::Recibe(unsigned flujo, const std::int16_t* muestras, std::size_t cuantas, bool fin)
{
    if (!sonido_)
        return;
    Sonido& s = *sonido_;
    Sonido::Candado c(s.bucle);
    if (flujo != s.numeroFlujo || !s.clip || s.completo)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(muestras);
    s.clip->muestras.insert(s.clip->muestras.end(), bytes, bytes + cuantas * sizeof(std::int16_t));
    s.completo = fin;
    s.Alimenta();
}

std::chrono::steady_clock::time_point TMediaPlayer::PrimeraMuestra() const
{
    if (!sonido_)
        return {};
    Sonido::Candado c(sonido_->bucle);
    return sonido_->primeraEscritura;
}

void TMediaPlayer::Close()
{
    Stop();
    if (sonido_) {
        Sonido::Candado c(sonido_->bucle);
        sonido_->clip.reset();
        ++sonido_->numeroFlujo;
    }
    abierto_ = false;
    alFinal_ = false;
    milisegundos_ = 0;
}

void TMediaPlayer::Play()
{
    if (!abierto_)
        throw std::runtime_error("No hay un archivo de audio abierto");
    Sonido& s = *sonido_;
    std::string error;
    {
        Sonido::Candado c(s.bucle);
        s.QuitaFlujo();
        s.pendiente = false;
        s.generacion = ++generacion_;
        s.primeraEscritura = {};
        if (s.fallida)
            error = s.causa.empty() ? std::string("sin servidor de sonido") : s.causa;
        else if (Pa().pa_context_get_state(s.contexto) == PA_CONTEXT_READY)
            error = s.IniciaFlujo();
        else
            s.pendiente = true;
    }
    tocando_ = false;
    if (!error.empty())
        throw std::runtime_error("No se puede tocar el audio: " + error);
    tocando_ = true;
    alFinal_ = false;
}

void TMediaPlayer::Stop()
{
    ++generacion_;
    tocando_ = false;
    if (!sonido_)
        return;
    Sonido::Candado c(sonido_->bucle);
    sonido_->QuitaFlujo();
    sonido_->pendiente = false;
    sonido_->generacion = generacion_;
}

void TMediaPlayer::Termino(unsigned generacion, bool bien, const QString& causa)
{
    if (generacion != generacion_)
        return;
    tocando_ = false;
    if (!bien) {
        emit OnError(this, causa);
        return;
    }
    alFinal_ = true;
    if (Notify) {
        Notify = false;
        emit OnNotify(this);
    }
}
