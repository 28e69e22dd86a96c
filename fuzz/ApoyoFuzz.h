// What the fuzz targets share: a platform that keeps quiet (a message box
// per input would flood standard error), a private folder for the files a
// parser must read from disk, and the input taken apart as the data files
// are.
#pragma once

#include "datafiles/Lineas.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The key the targets encipher their files with.
inline constexpr std::uint16_t LlaveFuzz = 27183;

// Installs the quiet platform and makes the private folder; once per run.
void IniciaFuzz();

// `nombre` in the private folder (ending with "/" when `nombre` is empty).
std::string RutaFuzz(const std::string& nombre = {});

std::string_view Texto(const std::uint8_t* datos, std::size_t largo);

// The input's lines as a data file holds them (CR dropped, LF ends a line).
TLineas Lineas(std::string_view texto);

// The input cut at lines holding only "%%": part i (from 0), empty when
// there are fewer parts.
std::string_view Parte(std::string_view texto, int i);

// Aborts with the message when `condicion` does not hold: libFuzzer keeps
// the input that broke a property of the parser.
void Exige(bool condicion, const char* que);
