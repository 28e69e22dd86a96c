// Enciphered files for the exam tests, written and read with one test key.
#pragma once

#include "datafiles/EncryptIt.h"

#include <cstdint>
#include <string>

constexpr std::uint16_t LlavePrueba = 27183;

inline void EscribeCifrado(const std::string& ruta, const TLineas& lineas) { EncryptToFile(ruta, LlavePrueba, lineas); }

inline TLineas LeeCifrado(const std::string& ruta)
{
    TLineas lineas;
    DecryptFromFile(ruta, LlavePrueba, lineas);
    return lineas;
}
