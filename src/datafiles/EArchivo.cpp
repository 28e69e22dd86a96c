/*
 * Builds the message as the path, a colon and the cause, keeping the path apart for Archivo().
 */
#include "datafiles/EArchivo.h"

EArchivo::EArchivo(const std::string& archivo, const std::string& detalle)
    : std::runtime_error(archivo + ": " + detalle), archivo_(archivo)
{
}
