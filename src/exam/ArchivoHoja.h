// The sheet file: the one place that knows its lines. The file is a line
// file enciphered under the sheet's key, one value per line:
//   "Ver 1.0 Permutaciones", Total, PermutaReactivos and PermutaOpciones as
//   "true"/"false"; per position: its number, the bank item, the bank option
//   (from 1) at each of the CantOpciones places, the answer, the version;
//   then Ficha, NumExamen, Minutos and, optionally, DatosFicha.
// The option count is not stored: a sheet is read with the count it was
// written with. Peers and stored sheets rely on these bytes: they never change.
#pragma once

#include "exam/Permuta.h"

#include <cstdint>
#include <string>
#include <vector>

// What a sheet file holds, as far as it could be read.
struct THojaLeida {
    int Total = 0;
    bool PermutaReactivos = false;
    bool PermutaOpciones = false;
    // The positions in file order, up to the first one that could not be read.
    std::vector<TRegReactivo> Posiciones;
    // The version texts of those positions as written, each once, in the
    // order they first appear.
    TLineas Versiones;
    std::string Ficha;
    std::string NumExamen;
    std::string Minutos;
    // Empty when the file ends after the minutes.
    std::string DatosFicha;
    // Every one of Total positions was read, and the three lines after them.
    bool Completa = false;
};

// Reads the sheet file `archivo` enciphered under `llave`, with `cantOpciones`
// option lines per position. False for a file that cannot be read or whose
// header (the first two lines) is not a sheet's; otherwise true, with
// `hoja.Completa` telling whether the rest of the file was whole.
bool LeeArchivoHoja(const std::string& archivo, std::uint16_t llave, int cantOpciones, THojaLeida& hoja);

// The lines of the sheet file for `hoja` as it stands. Positions it does not
// hold (not Listo, or fewer than Total) are written as its accessors answer
// for them.
TLineas LineasDeHoja(const TPermuta& hoja);

// A whole line as a decimal int32: optional leading blanks and sign, digits,
// nothing after them. The sheet and permutation files' one number rule.
bool EnteroDeRenglon(const std::string& texto, int& valor);
