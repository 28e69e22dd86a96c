/*
 * Builds the stored responses of the finished attempt from the sheet's positions. The flags are
 * read only when MARCAS is on, and section and element texts are converted to UTF-8.
 */
#include "results/RespuestasIntento.h"

#include "datafiles/Texto1252.h"
#include "exam/Califica.h"
#include "exam/RespuestasHoja.h"
#include "session/Sesion.h"

std::vector<TRespuestaIntento> RespuestasIntento(const TSesion& sesion, const TPermuta& hoja,
                                                 const TCalificacion& calificacion)
{
    // Without flags on, a flags file there belongs to no sheet of this run.
    const std::set<int> marcadas = sesion.Ajustes.MARCAS
                                       ? MarcasDeHoja(sesion.CarpetaResultados + sesion.Ficha + ".dat", hoja)
                                       : std::set<int>{};
    std::vector<TRespuestaIntento> respuestas;
    // Keeps the order RespuestasHoja gives, passing the scoring's sections and the flag set.
    for (const TRespuestaHoja& r : RespuestasHoja(hoja, calificacion.Secciones(), marcadas))
        respuestas.push_back({r.Posicion, Cp1252AUtf8(r.Seccion), r.Version, r.Reactivo, Cp1252AUtf8(r.Elemento),
                              r.Eleccion, r.Marcada, r.Segundos});
    return respuestas;
}
