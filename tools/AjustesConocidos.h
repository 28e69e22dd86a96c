// Every configuration entry the program reads, with the type it reads it as
// and its default. `check` compares a configuration's sections and entries
// with this table; a setting the program learns to read belongs here too.
#pragma once

#include <string>
#include <vector>

enum class TipoAjuste { Entero, Logico, Real, Texto };

struct TAjusteConocido {
    std::string seccion;
    std::string entrada;
    TipoAjuste tipo;
    std::string defecto;
};

// The known entry of that section (names exact), or null. DATO1, DATO2, ...
// and L1 to L30 are known by their pattern.
const TAjusteConocido* AjusteConocido(const std::string& seccion, const std::string& entrada);
// True for a section the program reads.
bool SeccionConocida(const std::string& seccion);
// The known section in which that entry is, or "".
std::string SeccionDe(const std::string& entrada);
// The known name nearest to `nombre`: of the sections when `seccion` is
// empty, else of that section's entries.
std::string MasParecido(const std::string& nombre, const std::string& seccion = {});
