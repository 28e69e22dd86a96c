/*
 * Builds the one SQL script an administrator pipes into psql to create or upgrade a lab's
 * PostgreSQL database. The script joins three parts in order: the fixed preamble with its markers
 * filled from the store's timeouts and the workstation connection limit, a generated DO block that
 * runs the schema steps of TBaseIntentos::PasosDelEsquema(true) the database does not have yet,
 * and the fixed ending. The preamble's BEGIN and the ending's COMMIT make the whole script a
 * single transaction. The constants of TBaseIntentos thus shape both the program's own connections
 * and the limits the roles carry.
 */
#include "store/EsquemaLaboratorio.h"

#include "store/BaseIntentos.h"

#include <string_view>

namespace {

// Before the schema's steps: the roles, the database's rights, the two
// schemas, and the tables an earlier program made in "public" moved in.
constexpr std::string_view Principio = R"SQL(-- The lab's results database of QUENTIL. Run it as a superuser in that
-- database, for instance:
--   quentil-exf almacen-sql | sudo -u postgres psql -d quentil
-- It sets up a new database and upgrades one an earlier program made,
-- with every attempt kept; run again, it changes nothing. It sets no
-- password: give each role one with \password (docs/lab.md).
\set ON_ERROR_STOP on
BEGIN;
SET LOCAL client_min_messages = warning;
DO $cerrojo$ BEGIN PERFORM pg_advisory_xact_lock(7301583); END $cerrojo$;

DO $roles$
DECLARE
    r text;
BEGIN
    FOREACH r IN ARRAY ARRAY['quentil_admin', 'quentil_puesto', 'quentil_lee'] LOOP
        IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = r) THEN
            EXECUTE format('CREATE ROLE %I LOGIN', r);
        END IF;
    END LOOP;
END
$roles$;
ALTER ROLE quentil_admin NOSUPERUSER NOCREATEROLE NOBYPASSRLS;
ALTER ROLE quentil_lee NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS;
ALTER ROLE quentil_puesto NOSUPERUSER NOCREATEDB NOCREATEROLE NOBYPASSRLS NOINHERIT CONNECTION LIMIT @LIMITE@;
-- The program sets these on every connection; the roles carry them too,
-- for whatever else logs in under them.
ALTER ROLE quentil_puesto SET statement_timeout = '@SENTENCIA@ms';
ALTER ROLE quentil_puesto SET lock_timeout = '@CERROJO@ms';
ALTER ROLE quentil_puesto SET idle_in_transaction_session_timeout = '@SENTENCIA@ms';
ALTER ROLE quentil_puesto SET idle_session_timeout = '60s';
ALTER ROLE quentil_puesto SET search_path = quentil, pg_catalog;
ALTER ROLE quentil_lee SET statement_timeout = '@SENTENCIA@ms';
ALTER ROLE quentil_lee SET lock_timeout = '@CERROJO@ms';
ALTER ROLE quentil_lee SET idle_in_transaction_session_timeout = '@SENTENCIA@ms';
ALTER ROLE quentil_lee SET search_path = quentil, pg_catalog;

DO $base$
BEGIN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO quentil_admin, quentil_puesto, quentil_lee', current_database());
END
$base$;
REVOKE CREATE ON SCHEMA public FROM PUBLIC;
-- An earlier set-up gave the workstations and the teachers every new
-- table of "public".
ALTER DEFAULT PRIVILEGES FOR ROLE quentil_admin IN SCHEMA public REVOKE ALL ON TABLES FROM quentil_puesto, quentil_lee;

CREATE SCHEMA IF NOT EXISTS quentil_datos AUTHORIZATION quentil_admin;
CREATE SCHEMA IF NOT EXISTS quentil AUTHORIZATION quentil_admin;
ALTER SCHEMA quentil_datos OWNER TO quentil_admin;
ALTER SCHEMA quentil OWNER TO quentil_admin;
REVOKE ALL ON SCHEMA quentil_datos FROM PUBLIC;
REVOKE ALL ON SCHEMA quentil FROM PUBLIC;
GRANT USAGE ON SCHEMA quentil TO quentil_puesto, quentil_lee;

DO $mueve$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['esquema', 'intento', 'seccion', 'contador'] LOOP
        IF to_regclass(format('public.%I', t)) IS NOT NULL AND to_regclass(format('quentil_datos.%I', t)) IS NULL THEN
            EXECUTE format('ALTER TABLE public.%I SET SCHEMA quentil_datos', t);
        END IF;
    END LOOP;
END
$mueve$;

SET LOCAL search_path = quentil_datos, pg_catalog;
CREATE TABLE IF NOT EXISTS esquema (version INTEGER NOT NULL);
)SQL";

// After the steps: the tables walled in, the views, the functions, the
// rights on them.
constexpr std::string_view Final = R"SQL(
DO $muro$
DECLARE
    t text;
BEGIN
    FOR t IN SELECT tablename FROM pg_tables WHERE schemaname = 'quentil_datos' LOOP
        EXECUTE format('ALTER TABLE quentil_datos.%I OWNER TO quentil_admin', t);
        EXECUTE format('REVOKE ALL ON quentil_datos.%I FROM PUBLIC, quentil_puesto, quentil_lee', t);
        EXECUTE format('ALTER TABLE quentil_datos.%I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('ALTER TABLE quentil_datos.%I FORCE ROW LEVEL SECURITY', t);
        EXECUTE format('DROP POLICY IF EXISTS administrador ON quentil_datos.%I', t);
        EXECUTE format('CREATE POLICY administrador ON quentil_datos.%I TO quentil_admin USING (true) WITH CHECK (true)', t);
    END LOOP;
END
$muro$;
REVOKE ALL ON ALL SEQUENCES IN SCHEMA quentil_datos FROM PUBLIC, quentil_puesto, quentil_lee;

DROP VIEW IF EXISTS quentil.esquema, quentil.intento, quentil.seccion, quentil.respuesta;
CREATE VIEW quentil.esquema AS SELECT version FROM quentil_datos.esquema;
CREATE VIEW quentil.intento AS
    SELECT id, uuid, instalacion, ficha, nombre, examen, intento, inicio, fin, minutos, puesto, puntuacion_examen,
           promedio, puntuacion_promedio, puntuacion_final, puntaje, aciertos, errores, nose, omitidas,
           adaptaciones, pausas_minutos
    FROM quentil_datos.intento;
CREATE VIEW quentil.seccion AS
    SELECT intento_id, orden, nombre, tipo, aciertos, errores, nose, omitidas, puntaje FROM quentil_datos.seccion;
CREATE VIEW quentil.respuesta AS
    SELECT intento_id, posicion, seccion, version, reactivo, elemento, eleccion, marcada, segundos
    FROM quentil_datos.respuesta;

-- The checks of one value of a copy. A refusal says which value and why,
-- never the value itself, and is always SQLSTATE 22023.
CREATE OR REPLACE FUNCTION quentil_datos.lee_texto(o jsonb, clave text, largo integer, forma text DEFAULT NULL)
RETURNS text LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    t text;
BEGIN
    IF jsonb_typeof(o -> clave) IS DISTINCT FROM 'string' THEN
        RAISE EXCEPTION 'the attempt has no text "%"', clave USING ERRCODE = '22023';
    END IF;
    t := o ->> clave;
    IF length(t) > largo THEN
        RAISE EXCEPTION '"%" is longer than % characters', clave, largo USING ERRCODE = '22023';
    END IF;
    IF t ~ '[[:cntrl:]]' THEN
        RAISE EXCEPTION '"%" holds a control character', clave USING ERRCODE = '22023';
    END IF;
    IF forma IS NOT NULL AND t !~ forma THEN
        RAISE EXCEPTION '"%" is not of the form %', clave, forma USING ERRCODE = '22023';
    END IF;
    RETURN t;
END
$f$;

CREATE OR REPLACE FUNCTION quentil_datos.lee_numero(o jsonb, clave text, menor numeric, mayor numeric, entero boolean)
RETURNS numeric LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    n numeric;
BEGIN
    IF jsonb_typeof(o -> clave) IS DISTINCT FROM 'number' THEN
        RAISE EXCEPTION 'the attempt has no number "%"', clave USING ERRCODE = '22023';
    END IF;
    n := (o ->> clave)::numeric;
    IF n < menor OR n > mayor OR (entero AND n <> trunc(n)) THEN
        RAISE EXCEPTION '"%" is not a % from % to %', clave, CASE WHEN entero THEN 'whole number' ELSE 'number' END,
            menor, mayor USING ERRCODE = '22023';
    END IF;
    RETURN n;
END
$f$;

CREATE OR REPLACE FUNCTION quentil_datos.lee_entero(o jsonb, clave text, menor integer, mayor integer)
RETURNS integer LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
    SELECT quentil_datos.lee_numero(o, clave, menor, mayor, true)::integer
$f$;

CREATE OR REPLACE FUNCTION quentil_datos.lee_real(o jsonb, clave text, menor numeric, mayor numeric)
RETURNS double precision LANGUAGE sql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $f$
    SELECT quentil_datos.lee_numero(o, clave, menor, mayor, false)::double precision
$f$;

-- A moment as the program writes it, "2026-12-15T09:30:00Z", that is a
-- real one.
CREATE OR REPLACE FUNCTION quentil_datos.lee_fecha(o jsonb, clave text)
RETURNS timestamptz LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
    t text;
    m timestamptz;
BEGIN
    t := quentil_datos.lee_texto(o, clave, 20, '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$');
    BEGIN
        m := t::timestamptz;
    EXCEPTION WHEN OTHERS THEN
        RAISE EXCEPTION '"%" is not a date', clave USING ERRCODE = '22023';
    END;
    IF m < '2000-01-01T00:00:00Z' OR m > '2200-01-01T00:00:00Z' THEN
        RAISE EXCEPTION '"%" is not a date from 2000 to 2199', clave USING ERRCODE = '22023';
    END IF;
    RETURN m;
END
$f$;

-- One attempt handed in by a workstation: checked, numbered on the
-- server, written with its sections and responses in one transaction.
CREATE OR REPLACE FUNCTION quentil.entrega(copia jsonb)
RETURNS TABLE (numero integer, repetido boolean)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, quentil_datos, pg_temp
AS $f$
DECLARE
    v_uuid text;
    v_instalacion text;
    v_ficha text;
    v_examen integer;
    v_inicio timestamptz;
    v_fin timestamptz;
    v_fila bigint;
    v_numero integer;
    v_adaptaciones text := '';
    v_pausas integer := 0;
    s jsonb;
    r jsonb;
    k integer := 0;
BEGIN
    IF copia IS NULL OR jsonb_typeof(copia) <> 'object' THEN
        RAISE EXCEPTION 'the attempt is not a JSON object' USING ERRCODE = '22023';
    END IF;
    IF octet_length(copia::text) > 2000000 THEN
        RAISE EXCEPTION 'the attempt is larger than 2 MB' USING ERRCODE = '22023';
    END IF;
    v_uuid := lee_texto(copia, 'id', 64, '^[A-Za-z0-9-]+$');
    SELECT i.intento INTO v_numero FROM intento i WHERE i.uuid = v_uuid;
    IF FOUND THEN
        numero := v_numero;
        repetido := true;
        RETURN NEXT;
        RETURN;
    END IF;
    v_instalacion := lee_texto(copia, 'instalacion', 64, '^[A-Za-z0-9_-][A-Za-z0-9._-]*$');
    v_ficha := lee_texto(copia, 'ficha', 64, '.');
    v_examen := lee_entero(copia, 'examen', 0, 1000000);
    v_inicio := lee_fecha(copia, 'inicio');
    v_fin := lee_fecha(copia, 'fin');
    IF v_fin < v_inicio THEN
        RAISE EXCEPTION 'the attempt ends before it starts' USING ERRCODE = '22023';
    END IF;
    IF jsonb_typeof(copia -> 'secciones') IS DISTINCT FROM 'array' OR jsonb_array_length(copia -> 'secciones') > 500 THEN
        RAISE EXCEPTION '"secciones" is not a list of at most 500' USING ERRCODE = '22023';
    END IF;
    IF copia ? 'respuestas' AND (jsonb_typeof(copia -> 'respuestas') IS DISTINCT FROM 'array'
                                 OR jsonb_array_length(copia -> 'respuestas') > 10000) THEN
        RAISE EXCEPTION '"respuestas" is not a list of at most 10000' USING ERRCODE = '22023';
    END IF;
    -- A copy an earlier program kept has neither.
    IF copia ? 'adaptaciones' THEN
        v_adaptaciones := lee_texto(copia, 'adaptaciones', 200, '^[A-Z0-9_.=;+]*$');
    END IF;
    IF copia ? 'pausas_minutos' THEN
        v_pausas := lee_entero(copia, 'pausas_minutos', 0, 100000);
    END IF;
    BEGIN
        INSERT INTO contador AS c (instalacion, ficha, examen, ultimo)
            VALUES (v_instalacion, v_ficha, v_examen, 1)
            ON CONFLICT (instalacion, ficha, examen) DO UPDATE SET ultimo = c.ultimo + 1
            RETURNING c.ultimo INTO v_numero;
        INSERT INTO intento (uuid, instalacion, ficha, nombre, examen, intento, inicio, fin, minutos, puesto,
                             puntuacion_examen, promedio, puntuacion_promedio, puntuacion_final, puntaje,
                             aciertos, errores, nose, omitidas, adaptaciones, pausas_minutos)
            VALUES (v_uuid, v_instalacion, v_ficha, lee_texto(copia, 'nombre', 200), v_examen, v_numero,
                    to_char(v_inicio AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'),
                    to_char(v_fin AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS"Z"'),
                    lee_entero(copia, 'minutos', 0, 100000), lee_texto(copia, 'puesto', 255),
                    lee_entero(copia, 'puntuacion_examen', 0, 800), lee_real(copia, 'promedio', 0, 100),
                    lee_entero(copia, 'puntuacion_promedio', 0, 800), lee_entero(copia, 'puntuacion_final', 0, 800),
                    lee_real(copia, 'puntaje', -100000, 100000), lee_entero(copia, 'aciertos', 0, 100000),
                    lee_entero(copia, 'errores', 0, 100000), lee_entero(copia, 'nose', 0, 100000),
                    lee_entero(copia, 'omitidas', 0, 100000), v_adaptaciones, v_pausas)
            RETURNING id INTO v_fila;
    EXCEPTION WHEN unique_violation THEN
        -- Another delivery of the same copy got there first.
        SELECT i.intento INTO v_numero FROM intento i WHERE i.uuid = v_uuid;
        IF FOUND THEN
            numero := v_numero;
            repetido := true;
            RETURN NEXT;
            RETURN;
        END IF;
        RAISE;
    END;
    FOR s IN SELECT value FROM jsonb_array_elements(copia -> 'secciones') LOOP
        k := k + 1;
        INSERT INTO seccion (intento_id, orden, nombre, tipo, aciertos, errores, nose, omitidas, puntaje)
            VALUES (v_fila, k, lee_texto(s, 'nombre', 200), lee_entero(s, 'tipo', 0, 1),
                    lee_entero(s, 'aciertos', 0, 100000), lee_entero(s, 'errores', 0, 100000),
                    lee_entero(s, 'nose', 0, 100000), lee_entero(s, 'omitidas', 0, 100000),
                    lee_real(s, 'puntaje', -100000, 100000));
    END LOOP;
    FOR r IN SELECT value FROM jsonb_array_elements(COALESCE(copia -> 'respuestas', '[]'::jsonb)) LOOP
        IF jsonb_typeof(r -> 'marcada') IS DISTINCT FROM 'boolean' THEN
            RAISE EXCEPTION 'a response has no "marcada"' USING ERRCODE = '22023';
        END IF;
        INSERT INTO respuesta (intento_id, posicion, seccion, version, reactivo, elemento, eleccion, marcada, segundos)
            VALUES (v_fila, lee_entero(r, 'posicion', 1, 10000), lee_texto(r, 'seccion', 200),
                    lee_entero(r, 'version', 0, 1000000), lee_entero(r, 'reactivo', 0, 1000000),
                    lee_texto(r, 'elemento', 400), lee_texto(r, 'eleccion', 1, '^[1-5N]?$'),
                    (r ->> 'marcada')::boolean, lee_entero(r, 'segundos', -1, 1000000));
    END LOOP;
    numero := v_numero;
    repetido := false;
    RETURN NEXT;
END
$f$;

-- One applicant's attempts at one exam, for the history a workstation
-- shows: numbers, times and scores with their sections; no names.
CREATE OR REPLACE FUNCTION quentil.historial(p_instalacion text, p_ficha text, p_examen integer)
RETURNS TABLE (numero integer, datos jsonb)
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, quentil_datos, pg_temp
AS $f$
    SELECT i.intento,
           jsonb_build_object(
               'id', i.uuid, 'instalacion', i.instalacion, 'ficha', i.ficha, 'nombre', '', 'examen', i.examen,
               'inicio', i.inicio, 'fin', i.fin, 'minutos', i.minutos, 'puesto', i.puesto,
               'puntuacion_examen', i.puntuacion_examen, 'promedio', i.promedio,
               'puntuacion_promedio', i.puntuacion_promedio, 'puntuacion_final', i.puntuacion_final,
               'puntaje', i.puntaje, 'aciertos', i.aciertos, 'errores', i.errores, 'nose', i.nose,
               'omitidas', i.omitidas, 'adaptaciones', i.adaptaciones, 'pausas_minutos', i.pausas_minutos,
               'secciones', COALESCE((SELECT jsonb_agg(jsonb_build_object(
                                          'nombre', s.nombre, 'tipo', s.tipo, 'aciertos', s.aciertos,
                                          'errores', s.errores, 'nose', s.nose, 'omitidas', s.omitidas,
                                          'puntaje', s.puntaje) ORDER BY s.orden)
                                      FROM seccion s WHERE s.intento_id = i.id), '[]'::jsonb))
    FROM intento i
    WHERE i.instalacion = p_instalacion AND i.ficha = p_ficha AND i.examen = p_examen
    ORDER BY i.intento
$f$;

CREATE OR REPLACE FUNCTION quentil.version_esquema()
RETURNS integer LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, quentil_datos, pg_temp
AS $f$
    SELECT MAX(version) FROM esquema
$f$;

DO $funciones$
DECLARE
    f regprocedure;
BEGIN
    FOR f IN SELECT p.oid::regprocedure FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
             WHERE n.nspname IN ('quentil', 'quentil_datos') LOOP
        EXECUTE format('ALTER FUNCTION %s OWNER TO quentil_admin', f);
    END LOOP;
END
$funciones$;
ALTER VIEW quentil.esquema OWNER TO quentil_admin;
ALTER VIEW quentil.intento OWNER TO quentil_admin;
ALTER VIEW quentil.seccion OWNER TO quentil_admin;
ALTER VIEW quentil.respuesta OWNER TO quentil_admin;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA quentil_datos FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA quentil FROM PUBLIC;
REVOKE ALL ON ALL TABLES IN SCHEMA quentil FROM PUBLIC, quentil_puesto, quentil_lee;
GRANT EXECUTE ON FUNCTION quentil.entrega(jsonb) TO quentil_puesto;
GRANT EXECUTE ON FUNCTION quentil.historial(text, text, integer) TO quentil_puesto;
GRANT EXECUTE ON FUNCTION quentil.version_esquema() TO quentil_puesto, quentil_lee;
GRANT SELECT ON quentil.esquema, quentil.intento, quentil.seccion, quentil.respuesta TO quentil_lee;
COMMIT;
)SQL";

// "$p$" quoting holds any statement of the steps, which never hold "$".
std::string Citado(const std::string& sql) { return "$p$" + sql + "$p$"; }

// Replaces every occurrence of `marca` in `texto` with `valor`. Principio holds @LIMITE@ once,
// @SENTENCIA@ four times (the statement and idle-in-transaction timeouts of quentil_puesto and
// quentil_lee) and @CERROJO@ twice, so one call rewrites all of a marker's occurrences in a single
// pass.
void Reemplaza(std::string& texto, std::string_view marca, const std::string& valor)
{
    // Each search starts again just past the text that was put in, not past the marker, so a value
    // that itself held the marker is not replaced again; replacing "@SENTENCIA@" with "10000" at k
    // resumes the search at k + 5.
    for (std::size_t k = texto.find(marca); k != std::string::npos; k = texto.find(marca, k + valor.size()))
        texto.replace(k, marca.size(), valor);
}

}

// Nothing here reaches a database. The text depends only on constants, so every call returns the
// same script, and the administrator can run it again on a database that is already up to date.
std::string SqlDelLaboratorio()
{
    // The preamble opens the transaction. It takes a transaction-scoped advisory lock so two runs
    // at once go one after the other, and creates the three login roles when they are missing,
    // taking superuser-like rights away from them. It sets the timeouts and search path each role
    // gets at login and limits CONNECT on the database to those roles. It takes CREATE on public
    // away from everyone, creates quentil_datos and quentil owned by quentil_admin, moves old
    // tables out of public, and sets search_path to quentil_datos for everything after it.
    std::string sql(Principio);
    // quentil_puesto's CONNECTION LIMIT takes LimiteConexionesPuesto as a bare integer.
    Reemplaza(sql, "@LIMITE@", std::to_string(LimiteConexionesPuesto));
    // With the current constant this is '10000ms'. The roles' statement_timeout and
    // idle_in_transaction_session_timeout match the bound the program sets on each of its own
    // connections, so sessions opened by other tools under these roles get the same limits.
    Reemplaza(sql, "@SENTENCIA@", std::to_string(TBaseIntentos::EsperaSentenciaMs));
    // lock_timeout for both roles, '3000ms' with the current constant, so a wait for another
    // session's lock gives up well before the statement bound of 10000 ms.
    Reemplaza(sql, "@CERROJO@", std::to_string(TBaseIntentos::EsperaCerrojoMs));
    const int version = TBaseIntentos::VersionEsquema;
    // The version appears twice in the generated SQL: in the guard against newer databases and in
    // the row written after the steps.
    const std::string v = std::to_string(version);
    // Opens the DO block that applies the steps. COALESCE turns an empty esquema table, which a
    // new database has right after the preamble creates it, into version 0. A database whose
    // highest version exceeds VersionEsquema (4 against 3, say) makes the block raise, and with
    // ON_ERROR_STOP and the open transaction none of the script's earlier changes are kept.
    sql += "DO $pasos$\nDECLARE\n    v integer;\nBEGIN\n    SELECT COALESCE(MAX(version), 0) INTO v FROM esquema;\n"
           "    IF v > " + v + " THEN\n"
           "        RAISE EXCEPTION 'this database has schema version %, written by a newer program; this one knows up to "
           + v + "', v;\n    END IF;\n";
    // The PostgreSQL form of the steps. Each step becomes one guarded branch, so a database at
    // version v runs only the steps from index v onward.
    const auto pasos = TBaseIntentos::PasosDelEsquema(true);
    for (std::size_t k = 0; k < pasos.size(); ++k) {
        // The guard for step k is v < k + 1. With three steps and a database at version 1, the
        // branches for k = 1 and k = 2 run and k = 0 is skipped. v is not updated between
        // branches; the guards compare against the starting version, in increasing order, and that
        // is enough.
        sql += "    IF v < " + std::to_string(k + 1) + " THEN\n";
        // Each statement runs through EXECUTE as dynamic SQL under the preamble's search_path, so
        // a table a step creates without a schema name lands in quentil_datos. The statements run
        // in the order PasosDelEsquema lists them.
        for (const std::string& paso : pasos[k])
            sql += "        EXECUTE " + Citado(paso) + ";\n";
        sql += "    END IF;\n";
    }
    // After the steps, esquema is emptied and given one row holding VersionEsquema, so the table
    // ends with exactly that single row. quentil.version_esquema reads it back through
    // MAX(version).
    sql += "    DELETE FROM esquema;\n    INSERT INTO esquema (version) VALUES (" + v + ");\nEND\n$pasos$;\n";
    // The ending hands every table of quentil_datos to quentil_admin, revokes it from the other
    // roles, and forces row-level security with one policy for quentil_admin. It recreates the
    // four read views and defines the lee_* checks, which raise SQLSTATE 22023 naming the value.
    // It defines entrega, which answers a uuid it already holds with repetido true, numbers
    // through contador, and answers the first delivery's number on a unique_violation. It defines
    // historial, which returns names empty, then sets owners, grants execute and select, and
    // commits.
    sql += Final;
    // The script commits only at its end, inside Final, so a failure at any statement of the
    // preamble, the steps or the ending leaves the database as it was.
    return sql;
}
