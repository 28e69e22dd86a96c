// The draw of a new sheet: items shuffled within the blocks of the
// permutation file, options shuffled except the trailing rigid places, a
// version per sheet or per position. A plain function of the sheet's settings
// and one seed, so the same seed draws the same sheet.
#pragma once

#include "exam/Permuta.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The blocks of a permutation file's lines: one whole number of at least 0
// per non-empty line (empty lines are skipped), together 1 to 999 positions.
// Returns that total and fills `bloques` in file order; 0 when the lines
// break the rule, and `malo`, when given, then gets the index of the first
// line that breaks it, or the number of lines when only the total does.
int BloquesDePermutacion(const TLineas& lineas, std::vector<int>& bloques, std::size_t* malo = nullptr);

// A drawn sheet, or why there is none.
struct TSorteo {
    bool Listo = false;
    std::vector<TRegReactivo> Posiciones;
    std::vector<int> Bloques;
    // The positions drawn; a failed draw still tells the count that the
    // permutation file gave, when it gave one.
    int Total = 0;
    int CantVersiones = 1;
    // For a failed draw: what the applicant must be told, or empty when the
    // draw fails without a word.
    std::string Aviso;
    // The permutation file could not be read as blocks: the sheet forgets it.
    bool OlvidaArchPerm = false;
};

// Draws a sheet with the settings of `hoja` (Total_Reactivos, ArchPerm, the
// permutation flags, the versions, the option places) from `semilla`.
TSorteo SorteaHoja(const TPermuta& hoja, std::uint32_t semilla);
