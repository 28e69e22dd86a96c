#include "results/IntentoTerminado.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"
#include "exam/Califica.h"
#include "exam/Permuta.h"
#include "results/RespuestasIntento.h"
#include "session/Sesion.h"
#include "store/ConfigAlmacen.h"

TIntento IntentoTerminado(const TSesion& sesion, const TPermuta& hoja, const TCalificacion& c,
                          std::chrono::system_clock::time_point fin)
{
    TIntento i;
    i.Id = NuevoIdIntento();
    i.Instalacion = NombreInstalacion(sesion.CarpetaResultados);
    i.Ficha = Cp1252AUtf8(sesion.Aspirante.Campo(1));
    i.Nombre = Cp1252AUtf8(sesion.Aspirante.Campo(2));
    // Scoring has read the sheet's exam number as a whole number already.
    TextoAEntero(hoja.NumExamen(), i.Examen);
    // A sheet taken up without the exam start (none in the program) has no
    // sitting start: the attempt then starts where it ends.
    i.Inicio = FechaIso(sesion.InicioExamen == std::chrono::system_clock::time_point{} ? fin : sesion.InicioExamen);
    i.Fin = FechaIso(fin);
    i.Minutos = sesion.Minutos;
    i.Puesto = NombrePuesto();
    i.PuntuacionExamen = c.PuntajeExamen();
    i.Promedio = c.Promedio();
    i.PuntuacionPromedio = c.PuntajePromedio();
    i.PuntuacionFinal = c.PuntajeFinal();
    i.Puntaje = c.PuntajeBruto();
    i.Aciertos = c.TotalAciertos();
    i.Errores = c.TotalErrores();
    i.NoSe = c.TotalNoSe();
    i.Omitidas = c.TotalOmitidas();
    i.Adaptaciones = TextoDeAdaptaciones(sesion.Adaptaciones);
    i.MinutosDePausa = sesion.MinutosDePausa;
    for (const TRegSeccion& r : c.Secciones())
        i.Secciones.push_back({Cp1252AUtf8(r.Nombre), r.Tipo, r.Aciertos, r.Errores, r.NoSe, r.Omitidas, r.Puntaje});
    i.Respuestas = RespuestasIntento(sesion, hoja, c);
    return i;
}
