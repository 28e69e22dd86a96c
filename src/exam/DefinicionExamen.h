// One exam of the exam definition file "veldrix5.exf", where line n defines
// exam n: the permutation file, then groups of an item count and an item
// file pattern. The groups number the bank items on from 1: the first holds
// items 1 to c1, the next c1 + 1 to c1 + c2, and so on.
#pragma once

#include <string>
#include <vector>

struct TGrupoReactivos {
    int Cantidad = 0;
    // The item file name with one "?" where the version number goes; empty
    // when the line ends after the count.
    std::string Patron;
};

struct TDefinicionExamen {
    std::string ArchivoPermutacion;
    std::vector<TGrupoReactivos> Grupos;
    // The exam's item count: the sum of the groups' counts.
    long long Reactivos() const;
};

// Splits a definition line at its commas as the exam start does (a field
// beginning with "#" is dropped). False when a count is not a whole number;
// `campoMalo`, when given, then gets that field's number (from 1).
bool LeeDefinicion(const std::string& linea, TDefinicionExamen& definicion, int* campoMalo = nullptr);

// The item file of a version: the text before the pattern's "?", the version
// in decimal and the text after it; a pattern without "?" gets the version in
// front of the whole pattern.
std::string ArchivoDeVersion(const std::string& patron, int version);
