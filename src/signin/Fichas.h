// Applicant records. TFichas finds a record by its first field in a file of
// comma-separated lines, holds its fields and appends records. The sign-in's
// rules (TAcceso) hold two: one for the applicant file "veldrix2.exf", one
// for the lookup files that turn the codes of a record into names.
#pragma once

#include "datafiles/LectorPiezas.h"
#include "datafiles/MyStringData.h"

#include <string>

class TFichas {
public:
    // Finds the first line whose key (the text before the first delimiter)
    // equals `ficha` byte for byte and makes it the current record. A missing
    // file or no match gives false and keeps the previous record; a file that
    // exists but cannot be read raises EArchivo.
    //
    // The file is read and deciphered piece by piece and looked at as it
    // comes, up to the line that matches; it is read afresh every time
    // (another workstation may append to a shared applicant file).
    bool Busca(const std::string& ficha, const std::string& archivo);
    // Appends the line to the file and makes it the current record. The one
    // new record is added at the end of the file in place (no write access
    // to the folder needed), under an exclusive lock and flushed, with the
    // bytes a rewrite of the whole file would give. An enciphered file must
    // already exist; a plain one is created. Any failure gives false and
    // leaves its text in ErrorDeRegistro; the file is then as it was. A line
    // that could forge a record, a field or a file name (FalloDeRegistro) is
    // such a failure: it is never written and the current record stays.
    bool Agrega(const std::string& linea, const std::string& archivo);
    // Why the last Agrega failed (Windows-1252, naming the file); empty after
    // one that succeeded or failed without a word (an empty line).
    const std::string& ErrorDeRegistro() const { return errorRegistro_; }

    // Field n (from 1) of the current record; empty past its last field.
    std::string Campo(int n) const { return registro_.Campo(n); }
    // The current record as the whole line that was split.
    const std::string& Registro() const { return registro_.Texto(); }
    int Total() const { return registro_.Total(); }

    unsigned Llave = 0;          // cipher key (low 16 bits used)
    bool Encriptado = true;      // false: the file is plain text, CR LF after every line
    std::string Delimitador = ",";

private:
    char Delim() const { return Delimitador.empty() ? ',' : Delimitador.front(); }
    // True, with ErrorDeRegistro set, for a line FalloDeRegistro refuses.
    bool RehusaRegistro(const std::string& linea, const std::string& archivo);
    // Whether the line from p to fin has `ficha` as its key; if so it
    // becomes the current record.
    bool Toma(const char* p, const char* fin, const std::string& ficha);

    TMyStringData registro_;
    // Room for the pieces of the file, kept from one search to the next.
    TMemoria piezas_;
    std::string errorRegistro_;
};
