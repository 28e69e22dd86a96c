#include "controls/Voz.h"

#include "controls/TMediaPlayer.h"
#include "platform/Diferida.h"

#include <QMetaObject>
#include <QTimer>

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

#define QUENTIL_FUNCIONES_ESPEAK(F)                                                                         \
    F(espeak_Initialize)                                                                                   \
    F(espeak_SetSynthCallback)                                                                             \
    F(espeak_SetVoiceByName)                                                                               \
    F(espeak_SetParameter)                                                                                 \
    F(espeak_Synth)

struct TEspeak {
    QUENTIL_FUNCIONES_ESPEAK(QUENTIL_CAMPO_DIFERIDO)
};

// One reading asked of the synthesiser: the text, its speed, and where its
// samples and sentences go.
struct TTrabajo {
    std::string texto;  // UTF-8
    int velocidad = 160;
    TMediaPlayer* reproductor = nullptr;
    unsigned flujo = 0;
    TVoz* dueno = nullptr;
    unsigned lectura = 0;
};

// The synthesiser keeps its state in the library itself, one per process:
// one thread of the process makes every call to it, whichever window reads.
class TSintetizador {
public:
    static TSintetizador& Uno()
    {
        static TSintetizador s;
        return s;
    }

    // Asks the thread to load the library and the voice; returns at once.
    void Carga()
    {
        std::lock_guard<std::mutex> l(m_);
        if (!cargaPedida_) {
            cargaPedida_ = true;
            cv_.notify_all();
        }
    }

    // Waits for the library and the voice; answers the sample rate, or
    // raises what went wrong.
    int Espera()
    {
        Carga();
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return cargaHecha_; });
        if (!causa_.empty())
            throw std::runtime_error("No se puede leer en voz alta: " + causa_);
        return frecuencia_;
    }

    // Replaces whatever is being read or waits to be read.
    void Pide(TTrabajo t)
    {
        std::lock_guard<std::mutex> l(m_);
        pendiente_ = std::move(t);
        cv_.notify_all();
    }

    // Once this returns, nothing of `dueno`'s readings touches its player or
    // reaches it any more.
    void Cancela(const TVoz* dueno)
    {
        std::lock_guard<std::mutex> l(m_);
        if (pendiente_ && pendiente_->dueno == dueno)
            pendiente_.reset();
        if (actual_.dueno == dueno)
            actual_.dueno = nullptr;
    }

private:
    TSintetizador() : hilo_([this] { Corre(); }) {}
    ~TSintetizador()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            salir_ = true;
            actual_.dueno = nullptr;
            cv_.notify_all();
        }
        hilo_.join();
    }

    const TEspeak& E() const { return tabla_; }

    void CargaMotor()
    {
        std::string causa;
        int frecuencia = 0;
        auto& tabla = tabla_;
        if (CargaDiferida("libespeak-ng.so.1", {QUENTIL_FUNCIONES_ESPEAK(QUENTIL_SIMBOLO_DIFERIDO)}, causa)) {
            // Without the data files the library would end the program.
            frecuencia = E().espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            if (frecuencia <= 0)
                causa = "no se pueden preparar los datos del sintetizador";
            else if (E().espeak_SetVoiceByName("es") != EE_OK)
                causa = "falta la voz en español del sintetizador";
            else
                E().espeak_SetSynthCallback(&Muestras);
        }
        std::lock_guard<std::mutex> l(m_);
        causa_ = causa;
        frecuencia_ = frecuencia;
        cargaHecha_ = true;
        cv_.notify_all();
    }

    void Corre()
    {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            cv_.wait(l, [this] { return salir_ || (cargaPedida_ && !cargaHecha_) || (cargaHecha_ && pendiente_); });
            if (salir_)
                return;
            if (!cargaHecha_) {
                l.unlock();
                CargaMotor();
                l.lock();
                continue;
            }
            actual_ = std::move(*pendiente_);
            pendiente_.reset();
            if (!causa_.empty())
                continue;
            const TTrabajo t = actual_;
            l.unlock();
            E().espeak_SetParameter(espeakRATE, std::clamp(t.velocidad, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
            E().espeak_Synth(t.texto.c_str(), t.texto.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                             nullptr);
            l.lock();
            if (actual_.dueno)
                actual_.reproductor->TerminaFlujo(actual_.flujo);
            actual_ = {};
        }
    }

    // The library's synth callback, on this thread: a chunk of samples and
    // the events within it. Answers 1 to stop the synthesis.
    static int Muestras(short* muestras, int cuantas, espeak_EVENT* eventos)
    {
        TSintetizador& s = Uno();
        std::lock_guard<std::mutex> l(s.m_);
        const TTrabajo& t = s.actual_;
        // A reading stopped, replaced or left by its window ends here.
        if (!t.dueno || s.pendiente_ || s.salir_)
            return 1;
        if (muestras && cuantas > 0)
            t.reproductor->Agrega(t.flujo, muestras, static_cast<std::size_t>(cuantas));
        for (const espeak_EVENT* e = eventos; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
            if (e->type != espeakEVENT_SENTENCE)
                continue;
            // Positions count characters from 1.
            QMetaObject::invokeMethod(
                t.dueno,
                [d = t.dueno, n = t.lectura, p = std::max(0, e->text_position - 1), ms = e->audio_position] {
                    d->Evento(n, p, ms);
                },
                Qt::QueuedConnection);
        }
        return 0;
    }

    TEspeak tabla_;
    std::mutex m_;
    std::condition_variable cv_;
    bool salir_ = false;
    bool cargaPedida_ = false;
    bool cargaHecha_ = false;
    std::string causa_;
    int frecuencia_ = 0;
    std::optional<TTrabajo> pendiente_;
    TTrabajo actual_;
    std::thread hilo_;
};

}

TVoz::TVoz(QObject* parent) : QObject(parent), reproductor_(new TMediaPlayer(this))
{
    reproductor_->setObjectName(QStringLiteral("Voz"));
    connect(reproductor_, &TMediaPlayer::OnNotify, this, [this] { Fin(QString()); });
    connect(reproductor_, &TMediaPlayer::OnError, this, [this](QObject*, const QString& causa) { Fin(causa); });
}

TVoz::~TVoz() { TSintetizador::Uno().Cancela(this); }

void TVoz::Prepara() { TSintetizador::Uno().Carga(); }

void TVoz::Lee(const QString& texto, int palabrasPorMinuto)
{
    Calla();
    const int frecuencia = TSintetizador::Uno().Espera();
    const unsigned flujo = reproductor_->AbreFlujo(static_cast<unsigned>(frecuencia));
    reproductor_->Notify = true;
    try {
        reproductor_->Play();
    } catch (const std::exception&) {
        reproductor_->Close();
        throw std::runtime_error("No se puede leer en voz alta: no se puede tocar el sonido");
    }
    leyendo_ = true;
    desde_.start();
    TSintetizador::Uno().Pide({texto.toStdString(), palabrasPorMinuto, reproductor_, flujo, this, ++lectura_});
}

void TVoz::Calla()
{
    TSintetizador::Uno().Cancela(this);
    ++lectura_;
    leyendo_ = false;
    reproductor_->Notify = false;
    reproductor_->Stop();
}

void TVoz::Evento(unsigned lectura, int posicion, int milisegundos)
{
    if (lectura != lectura_ || !leyendo_)
        return;
    // The synthesiser runs far ahead of the sound: the sentence is told
    // when its first sample is due to be heard.
    const qint64 falta = milisegundos - desde_.elapsed();
    if (falta <= 0) {
        emit Oracion(posicion);
        return;
    }
    QTimer::singleShot(static_cast<int>(falta), this, [this, lectura, posicion] {
        if (lectura == lectura_ && leyendo_)
            emit Oracion(posicion);
    });
}

void TVoz::Fin(const QString& causa)
{
    if (!leyendo_)
        return;
    leyendo_ = false;
    emit Termino(causa);
}
