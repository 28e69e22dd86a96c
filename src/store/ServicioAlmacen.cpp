/*
 * Gives the program one store to record attempts in, and after each successful record delivers the
 * waiting copies on a background thread, one round at a time. Each round's result reaches the
 * object's own thread through EntregaTerminada. Entrega and Hilo share corriendo_ and otraVez_
 * under mutex_: a request that arrives during a round makes the running thread loop once more
 * instead of starting a second one.
 */
#include "store/ServicioAlmacen.h"

#include "store/EAlmacen.h"

#include <QtDebug>

TServicioAlmacen::TServicioAlmacen(QObject* parent) : QObject(parent) {}

TServicioAlmacen::~TServicioAlmacen()
{
    // Waits for the running round first, so that Hilo never touches almacen_ or this object after
    // destruction.
    EsperaEntregas();
    if (hilo_.joinable())
        hilo_.join();
}

void TServicioAlmacen::Configura(const TAjustes& ajustes, const std::string& carpetaResultados)
{
    // Cleared first, so that failed settings leave no store from earlier settings behind; Registra
    // then returns errorConfiguracion_.
    almacen_.reset();
    errorConfiguracion_.clear();
    try {
        almacen_.emplace(ConfigDeAjustes(ajustes, carpetaResultados));
    } catch (const EAlmacen& e) {
        errorConfiguracion_ = e.what();
        qWarning("results store off: %s", e.what());
    }
}

std::string TServicioAlmacen::Registra(const TIntento& intento)
{
    if (!almacen_)
        return errorConfiguracion_.empty() ? std::string("no results store configured") : errorConfiguracion_;
    std::string error = almacen_->Registra(intento);
    // A delivery starts only when the attempt was recorded.
    if (error.empty())
        Entrega();
    return error;
}

void TServicioAlmacen::Entrega()
{
    // A store of type Ninguno has nothing to deliver.
    if (!almacen_ || almacen_->Config().Tipo == TTipoAlmacen::Ninguno)
        return;
    std::unique_lock<std::mutex> cerrojo(mutex_);
    if (corriendo_) {
        otraVez_ = true;
        return;
    }
    // The thread of the last delivery has said it is done; it may still be
    // on its way out.
    if (hilo_.joinable())
        hilo_.join();
    corriendo_ = true;
    hilo_ = std::thread(&TServicioAlmacen::Hilo, this);
}

void TServicioAlmacen::EsperaEntregas()
{
    std::unique_lock<std::mutex> cerrojo(mutex_);
    terminado_.wait(cerrojo, [this] { return !corriendo_; });
}

void TServicioAlmacen::Hilo()
{
    while (true) {
        const TEntrega r = almacen_->EntregaPendientes();
        if (!r.Error.empty())
            qWarning("results store: %d attempt(s) wait on this workstation: %s", r.Quedan, r.Error.c_str());
        if (r.Apartados > 0)
            qWarning("results store: the server refused %d attempt(s) for good; they are kept aside on this "
                     "workstation (quentil-exf resultados lists them)",
                     r.Apartados);
        // Queued, so the signal is emitted on the object's thread with its own copy of r.
        QMetaObject::invokeMethod(this, [this, r] { emit EntregaTerminada(r); }, Qt::QueuedConnection);
        std::lock_guard<std::mutex> cerrojo(mutex_);
        // This check is made under the lock that Entrega also takes, so a request made during the
        // round is never lost: it triggers one more round, which picks up copies recorded in the
        // meantime.
        if (!otraVez_) {
            corriendo_ = false;
            terminado_.notify_all();
            return;
        }
        otraVez_ = false;
    }
}
