// The results store as the program uses it: keep the attempt that just
// ended, send what waits to the lab's server, and read an applicant's
// earlier attempts back.
//
// With SQLite the attempt goes straight into the installation's store file.
// With PostgreSQL it is first kept on this workstation as a waiting copy (in
// the same local file, in one short write that needs no network), and then
// sent: the copies go in the order they were kept, each is removed only
// once the server holds it, and a copy the server already holds (a delivery
// cut short after the server's commit) is not recorded again. An attempt
// that was answered as kept is therefore never lost and never counted
// twice, whether the server is up, down or restarted in between.
//
// Every call opens its own connections, so calls may run on any thread;
// two deliveries at once are safe, though the program never starts two.
#pragma once

#include "store/ConfigAlmacen.h"
#include "store/Intento.h"

#include <string>
#include <vector>

// What a delivery did.
struct TEntrega {
    // Copies the server now holds.
    int Enviados = 0;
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
    // the number). Empty when it is kept, otherwise the reason (UTF-8).
    std::string Registra(const TIntento& intento);

    // Sends this workstation's waiting copies to the lab's server, oldest
    // first, and stops at the first that cannot go. Nothing to do without
    // a lab.
    TEntrega EntregaPendientes();

    // The attempts of applicant `ficha` at exam `examen` of this
    // installation, by attempt number, each with its sections. For a lab:
    // what the server holds, then this workstation's copies not sent yet
    // (Pendiente true, Numero 0), in the order they were kept. Raises
    // EAlmacen when the store cannot be read (a lab's server out of reach
    // included).
    std::vector<TIntento> Historial(const std::string& ficha, int examen) const;

private:
    TConfigAlmacen config_;
};
