// The exam start: everything between "continue" on the sign-in window and
// the exam window's first screen, without any window. Given the session
// (folders, settings, the applicant signed in) and the data-file key, it
// reads the applicant's exam from the definition file "veldrix5.exf", takes
// up the applicant's sheet or draws and saves a new one, loads the items of
// every version the sheet uses and answers what the exam window must show;
// or the one message that stopped the start, with its step number "(5)"
// where the installation's staff know it by that.
//
// The steps, the saves and the messages come in the order the program has
// always kept:
//   1. the applicant number and grade average into the session; the exam's
//      permutation file and item count from its definition line;
//   2. without a sheet file, a new sheet; with one, the re-entry marker
//      "CONTROL.dat" of the program folder refuses the applicant, or the
//      sheet is read back (one that cannot be read is moved aside as
//      <sheet>.ilegible and replaced by a new one);
//   3. a new sheet is saved to the results folder (after a failed first
//      attempt a warning, then a second attempt) and to the backup folder
//      when the installation keeps backups; nothing is written with
//      CONTROL/NOGRABANADA;
//   4. the items of every version in use, and the elapsed minutes of a sheet
//      read back;
//   5. the positions that the applicant's record (fields 9 to 11) takes
//      over from an earlier applicant's sheet in the backup folder.
// Two kinds of message come on the way, before the outcome: the warning
// between the two attempts at saving, and what the draw says when it cannot
// draw (an unreadable permutation file). They are returned with the outcome
// and the caller shows them first. A save of the start that fails once
// written is known only later, on the user-interface thread: until the exam
// window takes the sheet's saves over, it is reported to the caller through
// OnErrorGrabacion, with the message the caller shows.
#pragma once

#include "datafiles/Lineas.h"
#include "platform/Plataforma.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TGrabadorHoja;
class TPermuta;
class TReactivo;
struct TSesion;

// What the exam window takes over when an exam starts. Copies share the same
// sheet and item bank: the value can travel through a signal, and the exam
// window ends up their only owner.
struct TExamenListo {
    // The applicant's sheet: drawn and saved, or read back.
    std::shared_ptr<TPermuta> Hoja;
    // Its saves: whoever holds the sheet saves through this.
    std::shared_ptr<TGrabadorHoja> Grabador;
    // The items of every version the sheet uses.
    std::shared_ptr<TReactivo> Banco;
    // For every bank item, the version its text was loaded from.
    TLineas Versiones;
    // True when an existing sheet was taken up: its answers go into the grid.
    bool Retomada = false;
    // The applicant number the exam window shows (field 1 of the record).
    std::string Ficha;
    // Where the clock starts: the elapsed minutes as hours and minutes.
    int RelojHoras = 0;
    int RelojMinutos = 0;
    // Positions PrimeroTomado..UltimoTomado were taken over from an earlier
    // sheet: they are locked on the grid and the one after them is current.
    bool Tomado = false;
    int PrimeroTomado = 0;
    int UltimoTomado = 0;
};

// The outcome of a start: the exam ready, or the message that stopped it.
struct TInicio {
    TExamenListo Examen;
    // Empty when the exam is ready; otherwise the message (Windows-1252) to
    // show in a box of kind Tipo, and nothing has started.
    std::string Mensaje;
    TipoMensaje Tipo = TipoMensaje::Simple;
    // What to show before Mensaje (or before the exam), in order.
    std::vector<std::pair<std::string, TipoMensaje>> Avisos;
    bool Listo() const { return Mensaje.empty(); }
};

class TInicioExamen {
public:
    // `sesion` receives the applicant state of the start (Ficha, Promedio,
    // Minutos); `llave` enciphers the data files, the sheets included.
    TInicioExamen(TSesion& sesion, std::uint16_t llave);
    ~TInicioExamen();
    TInicioExamen(const TInicioExamen&) = delete;
    TInicioExamen& operator=(const TInicioExamen&) = delete;

    // Runs the start for the applicant of the session's record.
    TInicio Comienza();

    // Set before Comienza. Called on the user-interface thread when the new
    // sheet's save to the results folder fails once written, with the
    // message (Windows-1252) to show in a box of kind `tipo`; the backup
    // copy is not reported. It keeps being called after the start has
    // returned, until the exam window takes the sheet's saves over, so it
    // must not refer to the start itself.
    std::function<void(const std::string& mensaje, TipoMensaje tipo)> OnErrorGrabacion;

private:
    TInicio Ejecuta();
    // The new-sheet branch: draw, save, load.
    TInicio CreaHoja();
    TInicio Listo();
    // The permutation file and the number of items of exam `examen`;
    // returns the error text.
    std::string CuentaReactivos(const std::string& examen, std::string& permutacion, int& reactivos) const;
    // Loads every item of exam `examen` into the bank; returns the error text.
    std::string CargaReactivos(const std::string& examen);
    // The version each bank item is loaded from, by the sheet.
    void ListaVersiones(TLineas& lista) const;

    TSesion& sesion_;
    std::uint16_t llave_;
    std::shared_ptr<TPermuta> hoja_;
    std::shared_ptr<TGrabadorHoja> grabador_;
    std::shared_ptr<TReactivo> banco_;
    TLineas versiones_;
    bool retomada_ = false;
    std::vector<std::pair<std::string, TipoMensaje>> avisos_;
};
