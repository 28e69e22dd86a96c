// What the sign-in window holds for the whole run and the other windows
// read: the four folders, every setting, the current applicant record and
// the applicant state of the exam start.
#pragma once

#include "signin/Ajustes.h"
#include "signin/Fichas.h"

#include <string>

struct TSesion {
    // Folders, each ending with "/".
    std::string CarpetaPrograma;
    std::string CarpetaDatos;
    std::string CarpetaResultados;
    std::string CarpetaRespaldo;

    TAjustes Ajustes;
    // The applicant file; its current record is the applicant signed in.
    TFichas Fichas1;

    // Applicant state of the exam start.
    std::string Ficha;
    std::string NumExamen;
    std::string NombreEnlace;
    double Promedio = 0;
    int Minutos = 0;

    // True when the screen runs at more than 96 logical dots per inch:
    // texts then get a smaller HTML size so they still fit.
    bool FuentesGrandes() const;
};
