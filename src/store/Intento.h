// One attempt as the results store keeps it: who took which exam, when, on
// which workstation, and what it scored, overall and per section. Plain
// values; every text is UTF-8 (the program's Windows-1252 texts are
// converted before they get here).
//
// An attempt is known by its Id, a UUID made once when the attempt ends;
// the copy that waits to be sent and every retried delivery carry the same
// Id, and a store that already holds it records nothing again. Its Numero
// (1, 2, ... per installation, applicant and exam) is given by the store
// that records it, not by the workstation.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct TSeccionIntento {
    std::string Nombre;
    // 1 for a section with items, 0 for a heading row (all counts 0).
    int Tipo = 1;
    int Aciertos = 0;
    int Errores = 0;
    int NoSe = 0;
    int Omitidas = 0;
    double Puntaje = 0;

    friend bool operator==(const TSeccionIntento&, const TSeccionIntento&) = default;
};

// What the applicant did at one position of the attempt. An attempt kept
// before responses were recorded has none; it stays valid.
struct TRespuestaIntento {
    // 1, 2, ... in the order the applicant's exam showed the items.
    int Posicion = 0;
    // The item in the bank: its section's name, the version drawn and the
    // item's number in that version's item file.
    std::string Seccion;
    int Version = 0;
    int Reactivo = 0;
    // The item's name within the exam, the same in every attempt and
    // every version: "<section name>/<item id>".
    std::string Elemento;
    // The bank option chosen: "1".."5" (1 is the right one), "N" for
    // "no se", empty when the position was left unanswered.
    std::string Eleccion;
    bool Marcada = false;
    // Seconds the position was on screen; -1 when not known.
    int Segundos = -1;

    friend bool operator==(const TRespuestaIntento&, const TRespuestaIntento&) = default;
};

struct TIntento {
    std::string Id;
    // The installation: the name of its results folder (QUENTIL_DEMO).
    std::string Instalacion;
    std::string Ficha;
    std::string Nombre;
    int Examen = 0;
    // 0 until a store has recorded it.
    int Numero = 0;
    // UTC, ISO 8601 to the second: "2026-12-15T09:30:00Z".
    std::string Inicio;
    std::string Fin;
    int Minutos = 0;
    // The workstation's host name.
    std::string Puesto;
    int PuntuacionExamen = 0;
    double Promedio = 0;
    int PuntuacionPromedio = 0;
    int PuntuacionFinal = 0;
    double Puntaje = 0;
    int Aciertos = 0;
    int Errores = 0;
    int NoSe = 0;
    int Omitidas = 0;
    // The accommodations that applied, "TIEMPO=1.5;LECTURA=SI" (empty for
    // none), and the minutes the applicant spent in breaks. An attempt kept
    // before they were recorded has "" and 0.
    std::string Adaptaciones;
    int MinutosDePausa = 0;
    // The section rows in the exam's display order, headings included.
    std::vector<TSeccionIntento> Secciones;
    // One per position, in position order; empty for an attempt kept
    // without them.
    std::vector<TRespuestaIntento> Respuestas;
    // In a history that includes this workstation's copies not yet sent to
    // the lab's server: true for those (Numero is then 0).
    bool Pendiente = false;

    friend bool operator==(const TIntento&, const TIntento&) = default;
};

// A new attempt Id: a random UUID, lower case, without braces.
std::string NuevoIdIntento();
// A moment as UTC ISO 8601 to the second, "2026-12-15T09:30:00Z".
std::string FechaIso(std::chrono::system_clock::time_point momento);
// This machine's host name.
std::string NombrePuesto();

// The attempt as one JSON object and back: the form of the copy that waits
// on the workstation and of the one parameter a lab's server takes it in.
// Its "respuestas" array (posicion, seccion, version, reactivo, elemento,
// eleccion, marcada, segundos) may be missing: an older copy has none; so
// may "adaptaciones" and "pausas_minutos" (read as "" and 0). IntentoDeJson
// raises EAlmacen for text that is not an attempt.
std::string IntentoAJson(const TIntento& intento);
TIntento IntentoDeJson(const std::string& json);
