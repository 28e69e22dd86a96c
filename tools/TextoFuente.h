// Text on both sides of the installation tool: the sources are UTF-8, the
// installation's files hold Windows-1252 lines. The line rules are those of
// the data files (DecryptFromFile): CR dropped, LF ends a line, an empty last
// line lost; so line N of a source is line N of the file the program reads.
#pragma once

#include "datafiles/Lineas.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A place in a UTF-8 text that has no Windows-1252 form.
struct TMalo {
    std::size_t linea = 0;    // from 1
    std::size_t columna = 0;  // characters from 1
    std::string porque;
};

// UTF-8 text (a leading byte order mark dropped) to Windows-1252 lines. A
// character outside the code page, or bytes that are not UTF-8, become "?";
// the first such place of every line goes to `malos`.
TLineas LineasDeUtf8(std::string_view texto, std::vector<TMalo>& malos);

// Windows-1252 lines to UTF-8 text, LF after every line.
std::string Utf8DeLineas(const TLineas& lineas);

// Windows-1252 lines as a plain Windows text file: CR LF after every line.
std::string PlanoConCrLf(const TLineas& lineas);

// True when no byte is one a text never holds: a control character other
// than tab, CR and LF, or one of the five bytes Windows-1252 leaves undefined.
// Lines deciphered with a wrong key are full of them.
bool EsTexto1252(std::string_view bytes);
bool EsTexto1252(const TLineas& lineas);

// True when UTF-8 bytes hold a control character other than tab, CR and LF:
// not a text someone wrote (an enciphered file among the sources, say).
bool TieneControles(std::string_view bytes);

// Windows-1252 lines that are really UTF-8 text copied without conversion:
// the first line whose bytes above 127 all form UTF-8 characters. Gives its
// index and, in `muestra`, what a word of it meant and how it shows.
bool PareceUtf8(const TLineas& lineas, std::size_t& indice, std::string& muestra);

// A short quotation of Windows-1252 text for a message, in UTF-8.
std::string Cita(const std::string& texto1252, std::size_t largo = 40);

// How `build` takes a source file, by its name: the configuration and the
// data files (.exf, .txx in any letter case) are enciphered, plain HTML texts
// (.txt, .htm, .html) are converted to Windows-1252 and written plain,
// everything else (pictures, clips) is copied byte for byte.
enum class ClaseFuente { Cifrada, Plana, Copia };
ClaseFuente ClaseDe(const std::string& nombre);
