// What the applicant did at each position of a scored sheet, item by item:
// the bank item and version shown, the bank option chosen (read back
// through the position's option order, as scoring reads it) and whether
// the position was flagged. The results store keeps these beside the
// attempt, and the item analysis of the installation tool works on them.
#pragma once

#include <set>
#include <string>
#include <vector>

class TPermuta;
struct TRegSeccion;

struct TRespuestaHoja {
    int Posicion = 0;
    // Windows-1252, as the section file writes it.
    std::string Seccion;
    int Version = 0;
    // The item's number in its section's item file (entry k of the file of
    // every version).
    int Reactivo = 0;
    // The item's name within the exam, the same in every attempt and
    // version: "<section name>/<bank item number>". The bank number, not
    // the number in the file, because two sections may share a name.
    std::string Elemento;
    // "1".."4" the bank option chosen, "N" for bank option 5 ("no sé"),
    // empty for no answer: the categories scoring counts.
    std::string Eleccion;
    bool Marcada = false;
    // Seconds the position was on screen; the sheet does not know them.
    int Segundos = -1;
};

// One entry per position of `hoja` whose bank item falls in a section with
// items of `secciones` (the rows of the sheet's scoring); a position that
// scoring counts nowhere has none. `marcadas` holds the flagged positions.
std::vector<TRespuestaHoja> RespuestasHoja(const TPermuta& hoja, const std::vector<TRegSeccion>& secciones,
                                           const std::set<int>& marcadas);

// The flagged positions of the sheet file `hoja` (its flags file beside
// it), or none when there is no readable flags file: an unreadable one is
// moved aside as the exam window would, and never stops the results.
std::set<int> MarcasDeHoja(const std::string& hoja, const TPermuta& permuta);
