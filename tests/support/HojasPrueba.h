// Enciphered files for tests, written and read with one test key, and the
// lines of exam sheet files made position by position.
#pragma once

#include "datafiles/Lineas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t LlavePrueba = 27183;

// Writes `lineas` enciphered with the test key; a write that fails fails the test.
void EscribeCifrado(const std::string& ruta, const TLineas& lineas);
TLineas LeeCifrado(const std::string& ruta);

// One position of a test sheet: the bank item, the bank option (from 1) at
// each of the five places and the place answered (0: none).
struct Posicion {
    int item = 1;
    std::array<int, 5> opciones{1, 2, 3, 4, 5};
    int respuesta = 0;
};

// Positions 1..n showing bank items 1..n with the options in bank order,
// answered at the places `respuestas` gives (place k shows bank option k).
std::vector<Posicion> EnOrden(const std::vector<int>& respuestas);

// Answers by what they count as: `aciertos` correct, `errores` wrong (bank
// options 2, 3 and 4 in turn), `noSe` "I do not know" and `omitidas` blank.
std::vector<int> Respuestas(int aciertos, int errores, int noSe, int omitidas);

// The lines of a sheet file of these positions for exam `numExamen`.
TLineas LineasHoja(const std::vector<Posicion>& posiciones, const std::string& numExamen = "1",
                   const std::string& ficha = "4711");
