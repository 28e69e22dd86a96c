// The results store inside the running program: built from the
// installation's settings at start-up, it keeps each scored attempt at the
// end of the exam and delivers the waiting copies (to the lab's server, or
// into the SQLite store when a write found it busy) on a thread of its
// own, so the applicant never waits for the network.
//
// The program's entry makes one, configures it once the settings are read,
// starts a delivery (copies left by an earlier run go first) and hands it
// to the results window, which calls Registra when an attempt ends;
// Registra starts the next delivery itself. The object's destructor waits
// for a delivery under way, which the connect timeout bounds; leaving
// earlier would lose nothing, since a copy leaves the workstation only once
// the server holds it.
#pragma once

#include "store/Almacen.h"

#include <QObject>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct TAjustes;

class TServicioAlmacen : public QObject {
    Q_OBJECT
public:
    explicit TServicioAlmacen(QObject* parent = nullptr);
    ~TServicioAlmacen() override;

    // Takes the installation's [ALMACEN] settings; `carpetaResultados` is
    // its results folder. Settings that cannot be used (an unknown TIPO, a
    // CONEXION with a password) leave the store off, and every Registra
    // then answers why.
    void Configura(const TAjustes& ajustes, const std::string& carpetaResultados);
    // The store in force; nullptr when the settings could not be used.
    const TAlmacen* Almacen() const { return almacen_ ? &*almacen_ : nullptr; }

    // Keeps the attempt that just ended and starts delivering what waits.
    // Empty when it is kept, otherwise the reason (UTF-8). It writes the
    // local file (waiting for another process that holds it) and never
    // waits for the network.
    std::string Registra(const TIntento& intento);

    // Starts delivering the waiting copies in the background. A call while
    // a delivery runs makes it run once more afterwards.
    void Entrega();
    // Waits until no delivery is under way.
    void EsperaEntregas();

signals:
    // A delivery has finished; emitted on this object's thread.
    void EntregaTerminada(const TEntrega& resultado);

private:
    void Hilo();

    std::optional<TAlmacen> almacen_;
    std::string errorConfiguracion_;

    std::mutex mutex_;
    std::condition_variable terminado_;
    std::thread hilo_;
    bool corriendo_ = false;
    bool otraVez_ = false;
};
