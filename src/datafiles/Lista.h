// A lookup list file: enciphered lines of a code, a comma and a name, read
// into parallel lists of codes and names (the schools and careers offered at
// registration).
#pragma once

#include "datafiles/Lineas.h"

#include <string>

class TLista {
public:
    // Replaces the content with the file's entries. A file that cannot be read
    // raises EArchivo and the lists stay as they were.
    void Lee(const std::string& archivo);
    // Code and name of entry i, counted from 0; out of range raises std::out_of_range.
    const std::string& ClaveDe(int i) const;
    const std::string& NombreDe(int i) const;
    // Keeps only the entry whose code equals `clave` in any letter case; the
    // kept code is the one given. False, with nothing changed, when not found.
    bool DejaSolo(const std::string& clave);

    const TLineas& Renglones() const { return renglones_; }
    const TLineas& Claves() const { return claves_; }
    const TLineas& Nombres() const { return nombres_; }
    unsigned Llave = 0;

private:
    TLineas renglones_;
    TLineas claves_;
    TLineas nombres_;
};
