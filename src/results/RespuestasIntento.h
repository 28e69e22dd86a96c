// The responses of the attempt that just ended, as the results store keeps
// them: the sheet's positions (exam/RespuestasHoja.h) with the flags of the
// exam window when the installation has them, texts in UTF-8.
#pragma once

#include "store/Intento.h"

#include <vector>

class TCalificacion;
class TPermuta;
struct TSesion;

std::vector<TRespuestaIntento> RespuestasIntento(const TSesion& sesion, const TPermuta& hoja,
                                                 const TCalificacion& calificacion);
