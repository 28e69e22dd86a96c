// importa's files read, each with the reader of its format (ImportaLectores.h):
// a zip file is a QTI package; XML is a Moodle <quiz> or a QTI
// <assessmentItem>, told by its root element; anything else is GIFT text.
#pragma once

#include "ImportaLectores.h"

#include <string>
#include <vector>

struct TEntradaImporta {
    std::string nombre;  // as given on the command line
    TLectura lectura;
};

// Every file, in the order given, read before anything is decided. A file
// that cannot be read, or XML of another kind, raises FallaValor (Orden.h);
// a file larger than a bank may be is not read, and its entry holds the
// error that says so.
std::vector<TEntradaImporta> LeeArchivosImporta(const std::vector<std::string>& nombres);
