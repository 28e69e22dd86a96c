// PostgreSQL for the tests of the results store. scripts/run-tests.sh starts
// one private cluster for the whole run and says where its Unix socket is in
// QUENTIL_TEST_PG_HOST (QUENTIL_TEST_PG_USER the role); every test makes a
// database of its own there, so tests running at the same time never see
// each other's rows. A test that needs the server and finds none fails
// with the reason: it never passes by skipping.
//
// A test that must stop and start its server (a lab whose server goes down)
// runs a cluster of its own (ClusterPrivado), with the binaries the run's
// script names in QUENTIL_TEST_PG_BIN.
#pragma once

#include "store/ConexionPostgres.h"

#include <string>
#include <vector>

// A database of its own on the run's server, set up as a lab's
// administrator sets it up (the SQL of quentil-exf almacen-sql run with
// psql), dropped (with whatever still connects to it) when the object goes.
// The constructor raises std::runtime_error when there is no server or the
// SQL fails.
class BasePostgresDePrueba {
public:
    enum class TInicio { ConEsquema, Vacia };

    explicit BasePostgresDePrueba(TInicio inicio = TInicio::ConEsquema);
    // On the server of a private cluster (its socket folder and role).
    BasePostgresDePrueba(const std::string& host, const std::string& usuario,
                         TInicio inicio = TInicio::ConEsquema);
    ~BasePostgresDePrueba();
    BasePostgresDePrueba(const BasePostgresDePrueba&) = delete;
    BasePostgresDePrueba& operator=(const BasePostgresDePrueba&) = delete;

    const std::string& Nombre() const { return nombre_; }
    // The connection as the store takes it, and as ALMACEN/CONEXION would
    // write it.
    TConexionPostgres Conexion() const;
    std::string TextoConexion() const;
    // The same database as one of the lab's roles (quentil_puesto,
    // quentil_lee, quentil_admin); the test server trusts local users.
    TConexionPostgres ConexionComo(const std::string& rol) const;

    // Runs a script with psql as the server's superuser, as an
    // administrator would; raises std::runtime_error with psql's words when
    // it fails. Scripts of several tests never run at once: roles belong to
    // the whole server.
    void Psql(const std::string& sql) const;
    // Runs one statement of the test's own (no values of outside origin)
    // and answers the first column of every row as text; as the superuser,
    // or as `rol`.
    std::vector<std::string> Consulta(const std::string& sql) const;
    std::vector<std::string> ConsultaComo(const std::string& rol, const std::string& sql) const;

private:
    std::string host_;
    std::string usuario_;
    std::string nombre_;
};

// A cluster that a test starts, stops and starts again. Raises
// std::runtime_error when the server's programs are not there or it does
// not come up.
class ClusterPrivado {
public:
    ClusterPrivado();
    ~ClusterPrivado();
    ClusterPrivado(const ClusterPrivado&) = delete;
    ClusterPrivado& operator=(const ClusterPrivado&) = delete;

    // The socket folder and the role.
    const std::string& Host() const { return carpeta_; }
    std::string Usuario() const { return "quentil"; }

    void Inicia();
    void Detiene();

private:
    void Corre(const std::vector<std::string>& argumentos) const;

    std::string binarios_;
    std::string carpeta_;
    bool corriendo_ = false;
};
