// The results store as the program uses it: keep the attempt that just
// ended, put what waits into the store (the SQLite file or the lab's
// server), and read attempts back.
//
// Every attempt is first kept as a waiting copy in the installation's
// SQLite file, in one short write that needs no network, before anything
// else happens to it (the result file is written after it); then it is
// delivered: into the same file's store with SQLite, to the server for a
// lab. The copies go in the order they were kept, each leaves the waiting
// list only in the transaction (SQLite) or after the commit (server) that
// records it, and a copy the store already holds is not recorded again. An
// attempt that was answered as kept is therefore never lost and never
// counted twice, whether the program is killed, another process holds the
// file, or the server is up, down or restarted in between. A copy the
// lab's server refuses for good (its checks, not an outage) is moved aside
// with the reason instead of holding every later one behind it.
//
// Every call opens its own connections, so calls may run on any thread;
// two deliveries at once are safe.
#pragma once

#include "store/BaseIntentos.h"
#include "store/ConfigAlmacen.h"
#include "store/Intento.h"

#include <functional>
#include <string>
#include <vector>

// What a delivery did.
struct TEntrega {
    // Copies the store now holds.
    int Enviados = 0;
    // Copies the server refused for good, moved aside.
    int Apartados = 0;
    // Copies still waiting on this workstation.
    int Quedan = 0;
    // Why they still wait; empty when none waits.
    std::string Error;
};

class TAlmacen {
public:
    explicit TAlmacen(TConfigAlmacen config);

    const TConfigAlmacen& Config() const { return config_; }
    bool EsLaboratorio() const { return config_.Tipo == TTipoAlmacen::Postgres; }

    // Keeps `intento` (its Id, times and scores filled in; the store gives
    // the number) as a waiting copy and, with SQLite, delivers it at once.
    // Empty when it is kept, otherwise the reason (UTF-8). Another process
    // writing the same file is waited for, up to EsperaTotalMs.
    std::string Registra(const TIntento& intento);

    // Delivers this workstation's waiting copies, oldest first, and stops
    // at the first that cannot go now; one the server refuses for good is
    // moved aside and the next follows.
    TEntrega EntregaPendientes();

    // The attempts of applicant `ficha` at exam `examen` of this
    // installation, by attempt number, each with its sections: what the
    // store holds, then this workstation's copies not delivered yet
    // (Pendiente true, Numero 0), in the order they were kept. Raises
    // EAlmacen when the store cannot be read (a lab's server out of reach
    // included).
    std::vector<TIntento> Historial(const std::string& ficha, int examen) const;

    // Every attempt of this installation the store holds at exam `examen`
    // (every exam when 0), in the order recorded, each with its sections
    // and its responses (an empty list for an attempt kept without them).
    // A lab's server is read through its views (quentil.intento,
    // quentil.seccion, quentil.respuesta), which the teachers' role may
    // read. Raises EAlmacen when the store cannot be read.
    std::vector<TIntento> IntentosConRespuestas(int examen) const;

    // How long keeping or delivering an attempt goes on trying while
    // another process holds the SQLite file, in total (milliseconds).
    static constexpr int EsperaTotalMs = 30000;
    // A test's way to see that a busy file was waited for: called, with
    // the driver's words, before each retry.
    void PonAvisoDeEspera(std::function<void(const std::string&)> aviso) { avisoEspera_ = std::move(aviso); }

private:
    template <class F> auto Reintenta(F&& f) const;

    TConfigAlmacen config_;
    std::function<void(const std::string&)> avisoEspera_;
};
