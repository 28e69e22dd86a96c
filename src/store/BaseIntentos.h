// One database of attempts, SQLite or PostgreSQL, through Qt SQL: its schema,
// the write of one attempt in one transaction, and the reads.
//
// Tables (the same in both; TEXT times are UTC ISO 8601):
//   esquema    (version)                          the schema version
//   intento    one row per attempt; uuid UNIQUE, and UNIQUE (instalacion,
//              ficha, examen, intento)
//   seccion    one row per section row of an attempt (headings included,
//              tipo 0), keyed (intento_id, orden)
//   contador   the last attempt number per installation, applicant and exam
//   pendiente  (SQLite only) attempts waiting for the lab's server, in order
// A database without them gets them on first use; an older schema is
// migrated step by step in one transaction; a newer one (written by a later
// program) is refused rather than written into.
//
// Writing an attempt: look its Id up (held already: nothing to do); take the
// next number from contador (an upsert that locks the applicant's counter row
// until commit, so two workstations never get the same number); insert the
// attempt and its sections; commit. A retried delivery is thus a no-op, and
// one that races another delivery of the same Id loses on the unique Id,
// which the write then reads back as done.
//
// Every method raises EAlmacen with the reason. An object holds its own
// connection and must be used on the thread that opened it.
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

class TBaseIntentos {
public:
    static constexpr int VersionEsquema = 1;

    // Opens the SQLite file, creating it and its schema when missing (its
    // folder must exist): WAL journal, a flush at every commit, up to 5 s of
    // waiting for another writer.
    static std::unique_ptr<TBaseIntentos> AbreSqlite(const std::string& archivo);
    // Connects to the server (giving up after the connect timeout) and
    // creates or migrates the schema when it has to.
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

    // The attempts of one applicant at one exam of an installation, by
    // attempt number, each with its sections in order.
    std::vector<TIntento> Intentos(const std::string& instalacion, const std::string& ficha, int examen);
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

    // A test's way to stop a write halfway: called inside the transaction
    // of Graba, after the attempt's row and before its sections.
    void PonPausaDePrueba(std::function<void()> pausa);

private:
    struct Datos;
    explicit TBaseIntentos(std::unique_ptr<Datos> d);
    void PreparaEsquema();
    void Comienza();
    void Confirma();
    void Deshace();
    std::optional<int> NumeroDe(const std::string& id);

    std::unique_ptr<Datos> d_;
};
