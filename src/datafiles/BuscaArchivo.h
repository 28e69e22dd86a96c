// Finding a picture or clip that an item names. Installations are often
// prepared on systems whose file names ignore letter case, so an item may
// say "Mapa.JPG" for a file saved as "mapa.jpg"; here names are exact.
#pragma once

#include <string>

// The path of the file `nombre` in `carpeta` (which ends with "/"): the exact
// name when such a file exists, otherwise the first, in byte order, of the
// files in that same folder whose name differs only in the letter case of
// a to z. When neither exists, carpeta + nombre, so that a failure names the
// file the item asked for. Only the last part of a name that holds folders
// is matched ignoring case.
std::string BuscaArchivo(const std::string& carpeta, const std::string& nombre);

// Whether something that is not a folder exists at `ruta`; false for an empty path.
bool EsArchivo(const std::string& ruta);
