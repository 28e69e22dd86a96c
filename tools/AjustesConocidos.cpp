/*
 * This file answers check's questions from the program's settings table: lookups go through
 * DefinicionAjuste. MasParecido suggests the nearest known name by an edit distance that ignores
 * letter case.
 */
#include "AjustesConocidos.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// This is the Levenshtein distance kept in one rolling row, where diagonal holds the previous
// row's value at j-1. Letters compare in upper case, so "dato1" to "DATO1" is 0 and "SELO" to
// "SELLO" is 1.
std::size_t Distancia(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> fila(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        fila[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = fila[0];
        fila[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t arriba = fila[j];
            const bool igual = std::toupper(static_cast<unsigned char>(a[i - 1])) ==
                               std::toupper(static_cast<unsigned char>(b[j - 1]));
            fila[j] = std::min({fila[j] + 1, fila[j - 1] + 1, diagonal + (igual ? 0 : 1)});
            diagonal = arriba;
        }
    }
    return fila[b.size()];
}

}

const TAjusteConocido* AjusteConocido(const std::string& seccion, const std::string& entrada)
{
    return DefinicionAjuste(seccion, entrada);
}

bool SeccionConocida(const std::string& seccion)
{
    const auto tabla = TablaAjustes();
    return std::any_of(tabla.begin(), tabla.end(), [&](const TAjusteConocido& a) { return seccion == a.Seccion; });
}

std::string SeccionDe(const std::string& entrada)
{
    for (const TAjusteConocido& a : TablaAjustes()) {
        // An entry's section is that of the first row whose section lookup returns that very row,
        // so a pattern name like DATO7 finds its section too.
        if (DefinicionAjuste(a.Seccion, entrada) == &a)
            return a.Seccion;
    }
    return {};
}

std::string MasParecido(const std::string& nombre, const std::string& seccion)
{
    std::string mejor;
    std::size_t menor = std::numeric_limits<std::size_t>::max();
    for (const TAjusteConocido& a : TablaAjustes()) {
        if (!seccion.empty() && seccion != a.Seccion)
            continue;
        // With no section given, section names are compared; otherwise only that section's entries
        // are.
        std::string candidato = seccion.empty() ? a.Seccion : a.Entrada;
        // The table names DATO and L stand for numbered patterns, so they are offered as DATO1 and
        // L1.
        if (candidato == "DATO")
            candidato = "DATO1";
        else if (candidato == "L")
            candidato = "L1";
        const std::size_t d = Distancia(nombre, candidato);
        // Strict < keeps the first of equal distances, and no candidate at all gives "".
        if (d < menor) {
            menor = d;
            mejor = candidato;
        }
    }
    return mejor;
}
