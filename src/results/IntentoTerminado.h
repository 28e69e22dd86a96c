// The attempt that just ended, as the results store keeps it: the
// applicant and exam of the session, the scores of the sheet's scoring, the
// sitting's start and end, this workstation, and a new Id. Texts go from
// the program's Windows-1252 to UTF-8 here.
#pragma once

#include "store/Intento.h"

#include <chrono>

class TCalificacion;
class TPermuta;
struct TSesion;

// `calificacion` must be the successful scoring of `hoja`.
TIntento IntentoTerminado(const TSesion& sesion, const TPermuta& hoja, const TCalificacion& calificacion,
                          std::chrono::system_clock::time_point fin);
