// Shared pieces of the results tests: enciphered sheets and tables written
// with one test key (the application object and the event-loop wait come
// from support/AplicacionQt.h).
#pragma once

#include "datafiles/EncryptIt.h"
#include "support/AplicacionQt.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr std::uint16_t LlavePrueba = 27183;


inline void EscribeCifrado(const std::string& ruta, const TLineas& lineas) { EncryptToFile(ruta, LlavePrueba, lineas); }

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
