// The positions an applicant has flagged to come back to, the options the
// applicant has struck through, and their file.
//
// The sheet file's format is fixed (peers and stored sheets rely on it), so
// the flags live beside it, one file per sheet copy: "<ficha>.mrc" next to
// "<ficha>.dat", enciphered with the sheet's key. Its lines:
//   "Ver 1.0 Marcas", the sheet's position count, then one flagged position
//   per line in increasing order.
// With options struck through the file is written as "Ver 1.1 Marcas": the
// same lines, then the line "Eliminadas" and one "<position>,<place>" per
// struck option (place 1 to 5, a to e), in increasing order. Without any, it
// is written as 1.0, so a file of an applicant without the eliminator is what
// it always was; both versions are read.
// A flags file is written like the sheet: on a saving thread, through the
// atomic replace, in the order its saves were made.
#pragma once

#include "datafiles/Lineas.h"

#include <cstdint>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QObject;

class TMarcas {
public:
    static constexpr const char* Cabecera = "Ver 1.0 Marcas";
    static constexpr const char* CabeceraConEliminadas = "Ver 1.1 Marcas";
    static constexpr const char* InicioEliminadas = "Eliminadas";

    // The flags file that goes with a sheet file: its name with ".mrc" in
    // place of the extension.
    static std::string ArchivoDe(const std::string& hoja);

    bool Marcada(int posicion) const { return marcadas_.count(posicion) != 0; }
    // Flags or unflags a position; true when it is flagged afterwards.
    bool Alterna(int posicion);
    int Cuantas() const { return static_cast<int>(marcadas_.size()); }
    const std::set<int>& Posiciones() const { return marcadas_; }
    void Limpia()
    {
        marcadas_.clear();
        eliminadas_.clear();
    }

    // Options struck through, by position and screen place (1..5).
    bool Eliminada(int posicion, int lugar) const { return eliminadas_.count({posicion, lugar}) != 0; }
    // Strikes or restores an option; true when it is struck afterwards.
    bool AlternaEliminada(int posicion, int lugar);
    const std::set<std::pair<int, int>>& Eliminadas() const { return eliminadas_; }

    enum class Lectura { NoHay, Leida, Ilegible };
    // Reads the flags (and struck options) of a sheet of `total` positions. A missing file leaves
    // no flags (NoHay). A file that cannot be read, belongs to another
    // sheet or holds a position that is not one of the sheet's is moved
    // aside as "<file>.ilegible" (".ilegible.2", ... when that exists), never
    // overwritten, and leaves no flags (Ilegible); a file that cannot even
    // be moved aside raises EArchivo, so that it is never written over.
    Lectura Lee(const std::string& archivo, std::uint16_t llave, int total);

    // The lines of the file for these flags.
    TLineas Lineas(int total) const;

    // Starts the background write of the flags to `archivo`; a failed write
    // reaches `informe` on the thread of `receptor`. Answers the save's end.
    std::shared_future<void> Graba(const std::string& archivo, std::uint16_t llave, int total, QObject* receptor,
                                   std::function<void(const std::string&, const std::string&)> informe) const;

    // Moves a file aside as "<file>.ilegible" (or the first free
    // ".ilegible.N"); raises EArchivo when it cannot.
    static void Aparta(const std::string& archivo);

private:
    std::set<int> marcadas_;
    std::set<std::pair<int, int>> eliminadas_;
};
