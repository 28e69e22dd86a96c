/*
 * Lists, per position of a scored sheet, the section, the version, the bank item and the bank
 * option chosen, and reads the sheet's flagged positions from its flags file. RespuestasHoja maps
 * each position's bank item to the first type 1 section whose range holds it. It skips positions
 * outside every such section. It turns the displayed answer back into a bank option through the
 * sheet's option order.
 */
#include "exam/RespuestasHoja.h"

#include "exam/Califica.h"
#include "exam/Marcas.h"
#include "exam/Permuta.h"

#include <algorithm>
#include <exception>

std::vector<TRespuestaHoja> RespuestasHoja(const TPermuta& hoja, const std::vector<TRegSeccion>& secciones,
                                           const std::set<int>& marcadas)
{
    std::vector<TRespuestaHoja> respuestas;
    const int total = hoja.Total_Reactivos();
    respuestas.reserve(static_cast<std::size_t>(std::max(total, 0)));
    for (int n = 1; n <= total; ++n) {
        const int b = hoja.NumReactivo(n);
        const TRegSeccion* seccion = nullptr;
        for (const TRegSeccion& s : secciones) {
            // Sections are searched in order, and the first one holding the bank item wins.
            if (s.Tipo == 1 && b >= s.Primero && b <= s.Ultimo) {
                seccion = &s;
                break;
            }
        }
        if (!seccion)
            continue;
        const int r = hoja.Respuesta(n);
        // Respuesta gives the option as displayed, with 0 for no answer. OpcionReactivo maps it to
        // the bank's index from 0, so v is the bank option from 1.
        const int v = r == 0 ? 0 : hoja.OpcionReactivo(n, r) + 1;
        TRespuestaHoja e;
        e.Posicion = n;
        e.Seccion = seccion->Nombre;
        e.Version = hoja.VersionReactivo(n);
        // The item's place within its section's range: with Primero 11, bank item 13 is item 3.
        e.Reactivo = b - seccion->Primero + 1;
        e.Elemento = seccion->Nombre + "/" + std::to_string(b);
        // Bank options 1 to 4 give their digit, bank option 5 gives "N", and any other value, no
        // answer included, is empty.
        e.Eleccion = v >= 1 && v <= 4 ? std::to_string(v) : v == 5 ? "N" : "";
        e.Marcada = marcadas.count(n) != 0;
        respuestas.push_back(std::move(e));
    }
    return respuestas;
}

std::set<int> MarcasDeHoja(const std::string& hoja, const TPermuta& permuta)
{
    TMarcas marcas;
    try {
        // The flags are read for as many positions as the sheet has, with the sheet's own key.
        marcas.Lee(TMarcas::ArchivoDe(hoja), permuta.Llave(), permuta.Total_Reactivos());
    } catch (const std::exception&) {
        // A flags file that cannot even be moved aside: the attempt is
        // kept without its flags rather than not at all.
    }
    // Whatever Lee collected before any failure is returned, possibly no positions at all.
    return marcas.Posiciones();
}
