// Reader of the enciphered configuration file: an INI-like text deciphered
// once and kept in memory. The look-up rules are stricter than those of a
// common INI reader (upper-case entry names, nothing trimmed, empty values
// give the default, a section ends at the next line without "=" holding "]")
// because the installations' configuration files are written for them.
#pragma once

#include "datafiles/Lineas.h"

#include <cstdint>
#include <string>

class TMyIniFile {
public:
    // Deciphers the file when it exists; a missing file leaves the reader
    // empty. A file that exists but cannot be read raises EArchivo.
    TMyIniFile(const std::string& archivo, std::uint16_t llave);
    // A reader over lines already in memory, under the same rules (the
    // installation tool reads a configuration from its plain-text source).
    explicit TMyIniFile(TLineas lineas);

    std::string ReadString(const std::string& seccion, const std::string& entrada,
                           const std::string& defecto) const;
    int ReadInteger(const std::string& seccion, const std::string& entrada, int defecto) const;
    bool ReadBool(const std::string& seccion, const std::string& entrada, bool defecto) const;

    const std::string& Archivo() const { return archivo_; }
    std::uint16_t Llave() const { return llave_; }
    const TLineas& Lineas() const { return lineas_; }

private:
    std::string archivo_;
    std::uint16_t llave_;
    TLineas lineas_;
};

// Plain decimal text with an optional sign to a 32-bit integer; anything else
// (blank, letters, overflow) fails.
bool TextoAEntero(const std::string& texto, int& valor);
