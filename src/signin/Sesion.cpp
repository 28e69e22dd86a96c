/*
 * Large fonts mean the platform reports more than 96 dots per inch.
 */
#include "signin/Sesion.h"

#include "platform/Plataforma.h"

bool TSesion::FuentesGrandes() const { return PlataformaActual().PuntosPorPulgada() > 96; }
