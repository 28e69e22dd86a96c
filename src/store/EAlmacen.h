// What the results store raises when a database cannot be opened, read or
// written: the reason in UTF-8, as the driver or the store words it, and
// what kind of failure it is. The store's program-facing classes
// (TAlmacen, TServicioAlmacen) catch it and answer an error text instead.
#pragma once

#include <stdexcept>
#include <string>

class EAlmacen : public std::runtime_error {
public:
    enum class TClase {
        // The database could not do it now (out of reach, a timeout, not set
        // up yet): the same write may succeed later.
        Pasajera,
        // Another writer holds the SQLite file: retried at once.
        Ocupada,
        // The lab's server looked at the attempt and will never take it
        // (its checks, not an outage): retrying cannot help.
        Rechazo,
    };

    explicit EAlmacen(const std::string& texto, TClase clase = TClase::Pasajera)
        : std::runtime_error(texto), clase_(clase)
    {
    }

    TClase Clase() const { return clase_; }
    bool Rechazada() const { return clase_ == TClase::Rechazo; }
    bool Ocupada() const { return clase_ == TClase::Ocupada; }

private:
    TClase clase_;
};
