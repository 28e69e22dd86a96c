// What the commands of quentil-exf share: how a command fails (one line on
// standard error and an exit status), and whole-file reads and writes whose
// failure names the file.
#pragma once

#include "datafiles/EArchivo.h"

#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int SalidaFallo = 1;
constexpr int SalidaUso = 2;

// A failure that ends the command.
struct Fallo {
    std::string texto;
    int estado = SalidaFallo;
    bool conUso = false;
};

// The work failed.
[[noreturn]] void Falla(const std::string& texto);
// A command line that cannot be understood; the usage follows the line.
[[noreturn]] void FallaUso(const std::string& texto);
// A command line that is understood but holds a wrong value.
[[noreturn]] void FallaValor(const std::string& texto);

// Reads the arguments after the command: each "--name value" of `opciones`
// into its slot (once, with a value that is not empty), anything else that
// starts with "-" refused; returns the others in order.
std::vector<std::string> LeeOpciones(const std::vector<std::string>& args,
                                     std::initializer_list<std::pair<const char*, std::optional<std::string>*>> opciones);

// The cause of a file failure without the file name it starts with.
std::string DescripcionDe(const EArchivo& e);
std::string LeeArchivo(const std::string& nombre);
// Through WriteFileAtomically: the old file or the new one, never a torn one.
void EscribeArchivo(const std::string& nombre, std::string_view bytes);

// The commands besides encrypt and decrypt; `args` starts with the command.
int OrdenComprueba(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
int OrdenConstruye(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
int OrdenInicia(const std::vector<std::string>& args, std::ostream& salida);
int OrdenImporta(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
int OrdenResultados(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
