// The folder `check` reads: a source folder (plain UTF-8 text, as `build`
// takes it) or an installation (enciphered Windows-1252 files, as the
// program reads them). Either way the check sees the lines the program will
// get, read once and kept.
#pragma once

#include "datafiles/Lineas.h"
#include "Informe.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

enum class Forma { Fuentes, Instalacion };

class TArbol {
public:
    // `raiz` ends with "/". Problems of whole files go to `informe`.
    TArbol(std::string raiz, Forma forma, TInforme& informe);

    Forma Tipo() const { return forma_; }
    const std::string& Raiz() const { return raiz_; }
    std::string Ruta(const std::string& rel) const { return raiz_ + rel; }
    // A regular file of exactly that name.
    bool Existe(const std::string& rel) const;
    // The other names in the same folder that differ from rel's only in the
    // letter case of a to z, for messages: " (Datos/ holds x)", or "".
    std::string OtrasMayusculas(const std::string& rel) const;

    // The lines of a text file as the program gets them. A source's UTF-8
    // text in Windows-1252, a character without a Windows-1252 form shown as
    // "?" and reported; an installation's file deciphered with `llave` when
    // `cifrado`, else read as it is, and reported when it is not text
    // (`llaveDicha` names the key in that message) or is UTF-8. Null when
    // the file cannot be read or is not text. Problems are reported once.
    const TLineas* Lineas(const std::string& rel, bool cifrado, unsigned llave, const std::string& llaveDicha);

private:
    std::string raiz_;
    Forma forma_;
    TInforme& informe_;
    std::map<std::string, std::optional<TLineas>> leidos_;
};

// The folder part of a relative name, "" or ending with "/".
std::string CarpetaDe(const std::string& rel);

// Every file under `raiz` that is part of a source folder, relative with "/"
// and sorted: hidden names (".git", ".keep") and CMakeLists.txt are not, nor
// is anything under `excluida` (a destination inside the sources). Raises
// EArchivo when the folder cannot be read.
std::vector<std::string> ArchivosFuente(const std::string& raiz, const std::string& excluida = {});
