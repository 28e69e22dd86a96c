// The responses table: one row per attempt, one column per item, each cell
// the bank option the applicant chose. Its text form (UTF-8 CSV, RFC 4180):
//
//   ficha,<item>,<item>,...
//   1002,1,3,,N,...
//
// A cell is "1".."5" (1 is the right answer), "N" for "no sé", or empty for
// an item left unanswered. An item's name is "<section name>/<item id>";
// the section is the part before the last "/", empty when there is none.
// `resultados --respuestas` writes the table from a results store; a paper
// test or another system's export can be written the same way by hand, and
// `analisis` reads either.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TTablaRespuestas {
    // Cell codes: 0 omitted, 1..5 the bank option, NoSe for "no sé".
    static constexpr std::uint8_t Omitida = 0;
    static constexpr std::uint8_t NoSe = 6;

    std::vector<std::string> Reactivos;
    std::vector<std::string> Fichas;
    // Row-major: attempt a, item j at a * Reactivos.size() + j.
    std::vector<std::uint8_t> Celdas;

    std::size_t Intentos() const { return Fichas.size(); }
    std::uint8_t Celda(std::size_t intento, std::size_t reactivo) const
    {
        return Celdas[intento * Reactivos.size() + reactivo];
    }
};

// A CSV cell (RFC 4180): quoted when it holds a comma, a quote or a line
// break; a text a spreadsheet would take for a formula (starting with =, +,
// -, @, a tab or a CR) written after a "'", so it is shown and never run.
std::string CeldaCsv(const std::string& texto);

// The section of an item's name: the part before its last "/".
std::string SeccionDeReactivo(const std::string& reactivo);

// Reads the text form. A wrong header, a cell outside its codes or a row of
// another length raises Falla with `origen`, the line and the column.
TTablaRespuestas LeeTablaRespuestas(std::string_view texto, const std::string& origen);

// The text form, CR LF after every line; names and applicant numbers are
// quoted as the attempts' export quotes them.
std::string TextoTablaRespuestas(const TTablaRespuestas& tabla);

// The exam number an --examen option gives (1, 2, ...); raises FallaValor
// for any other text.
std::optional<int> NumeroDeExamen(const std::optional<std::string>& texto);

struct TIntento;

// The table of the attempts `recorre` hands over (each to the function it
// is given), for exam `examen`; without it, for the one exam whose attempts
// carry responses (more than one is refused, naming them). Attempts kept
// without responses are left out and counted in `sinRespuestas`; an
// attempt without a response at an item the others have leaves it empty.
// Items come in the bank's order: by the number after their last "/".
TTablaRespuestas TablaDeIntentos(const std::function<void(const std::function<void(const TIntento&)>&)>& recorre,
                                 std::optional<int> examen, std::size_t& sinRespuestas);

// The table of the attempts an installation's store holds (the store is
// found as `resultados` finds it: DIR's configuration, or the SQLite file
// `almacen`), for exam `examen`; without it, for the one exam whose attempts
// carry responses (more than one is refused, naming them). Attempts kept
// without responses are left out and counted in `sinRespuestas`.
TTablaRespuestas TablaRespuestasDeInstalacion(const std::string& carpeta, const std::optional<std::string>& almacen,
                                              std::optional<int> examen, std::size_t& sinRespuestas);
