// One database of attempts, SQLite or PostgreSQL, through Qt SQL: its schema,
// the write of one attempt in one transaction, and the reads.
//
// Tables (the same in both; TEXT times are UTC ISO 8601):
//   esquema    (version)                          the schema version
//   intento    one row per attempt, with the accommodations that applied
//              and its break minutes; uuid UNIQUE, and UNIQUE (instalacion,
//              ficha, examen, intento)
//   seccion    one row per section row of an attempt (headings included,
//              tipo 0), keyed (intento_id, orden)
//   respuesta  one row per position of an attempt, keyed (intento_id,
//              posicion); none for an attempt kept without responses
//   contador   the last attempt number per installation, applicant and exam
//   pendiente  (SQLite only) attempts kept and not yet in the store, in order
//   rechazado  (SQLite only) copies a lab's server refused for good, with why
// A SQLite file without them gets them on first use; an older schema is
// migrated step by step in one transaction; a newer one (written by a later
// program) is refused rather than written into.
//
// A lab's PostgreSQL database is made and upgraded by its administrator
// with the SQL of EsquemaLaboratorio.h: the same tables in a schema only the
// administrator's role reaches, the views readers use (the "quentil" schema,
// which every connection here puts first in its search path) and the
// functions workstations call. The program never changes that database.
//
// Writing an attempt to SQLite: look its Id up (held already: nothing to
// do); take the next number from contador; insert the attempt, its sections
// and its responses; commit. On a lab's server the function
// quentil.entrega does the same, after checking every value. A retried
// delivery is thus a no-op.
//
// Every method raises EAlmacen with the reason and its kind (busy, passing,
// refused for good). An object holds its own connection and must be used
// on the thread that opened it.
#pragma once

#include "store/Intento.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TConexionPostgres;

// A section as a column of the export: where it stands in its exam.
struct TSeccionUsada {
    int Examen = 0;
    int Orden = 0;
    std::string Nombre;
};

// A copy the lab's server refused for good, set aside on the workstation.
struct TRechazado {
    std::string Id;
    std::string Motivo;
    std::string Fecha;
};

class TBaseIntentos {
public:
    static constexpr int VersionEsquema = 3;
    // How long a statement on the lab's server, and a wait for one of its
    // locks, may take before it is given up (milliseconds).
    static constexpr int EsperaSentenciaMs = 10000;
    static constexpr int EsperaCerrojoMs = 3000;

    // The schema's statements, one list per step: step k takes a database
    // at version k to version k + 1.
    static std::vector<std::vector<std::string>> PasosDelEsquema(bool postgres);

    // Opens the SQLite file, creating it (as private as its folder) and its
    // schema when missing (its folder must exist): WAL journal, a flush at
    // every commit, up to `esperaOcupadaMs` of waiting for another writer
    // before a busy failure.
    static std::unique_ptr<TBaseIntentos> AbreSqlite(const std::string& archivo, int esperaOcupadaMs = 5000);
    // Connects to the lab's server (giving up after the connect timeout),
    // bounds every statement, and checks that the database was set up for
    // this program's schema.
    static std::unique_ptr<TBaseIntentos> AbrePostgres(const TConexionPostgres& conexion);

    ~TBaseIntentos();
    TBaseIntentos(const TBaseIntentos&) = delete;
    TBaseIntentos& operator=(const TBaseIntentos&) = delete;

    bool EsPostgres() const;
    // The schema version the database holds.
    int Version();

    // Records `intento` exactly once and answers its attempt number in this
    // store (the number it was given the first time, for an Id already held).
    int Graba(const TIntento& intento);
    // The same for a copy waiting in this SQLite file: recorded and taken
    // off the waiting list in one transaction.
    int GrabaPendiente(const TIntento& intento);

    // The attempts of one applicant at one exam of an installation, by
    // attempt number, each with its sections in order.
    std::vector<TIntento> Intentos(const std::string& instalacion, const std::string& ficha, int examen);
    // Every attempt of an installation at exam `examen` (every exam when
    // 0), in the order they were recorded, each with its sections and its
    // responses (none for an attempt kept without them).
    std::vector<TIntento> IntentosConRespuestas(const std::string& instalacion, int examen);
    // Every attempt, or those of applicant `ficha`, in the order they were
    // recorded, handed over one at a time with its sections.
    void Recorre(const std::optional<std::string>& ficha, const std::function<void(const TIntento&)>& cada);
    // The sections with items of those attempts: each (exam, position,
    // name) once, by exam and position.
    std::vector<TSeccionUsada> SeccionesUsadas(const std::optional<std::string>& ficha);

    // The copies waiting for the lab's server (SQLite only): added at the
    // end (an Id already waiting is not added twice), read in order,
    // removed once the server holds them.
    void AgregaPendiente(const TIntento& intento);
    std::vector<TIntento> Pendientes();
    void QuitaPendiente(const std::string& id);
    // Moves a waiting copy to the refused ones, with the server's reason
    // and the moment (UTC ISO 8601), in one transaction.
    void ApartaPendiente(const std::string& id, const std::string& motivo, const std::string& fecha);
    std::vector<TRechazado> Rechazados();

    // A test's way to stop a write halfway: called inside the transaction
    // of a SQLite write, after the attempt's row and before its sections.
    void PonPausaDePrueba(std::function<void()> pausa);

private:
    struct Datos;
    explicit TBaseIntentos(std::unique_ptr<Datos> d);
    void PreparaEsquema();
    void Comienza();
    void Confirma();
    void Deshace();
    std::optional<int> NumeroDe(const std::string& id);
    int GrabaEnLaTransaccion(const TIntento& intento);
    int GrabaYQuita(const TIntento& intento, bool quitaPendiente);

    std::unique_ptr<Datos> d_;
};
