// Attempts as the results window hands them to the store, for the store's
// tests and the child process that is killed while it writes: applicant
// 4711 of QUENTIL_DEMO with extra time, read aloud and 10 minutes of
// breaks, a heading and two sections (one with an accent in its name), and
// a way to vary who, which exam and where.
#pragma once

#include "store/Intento.h"

#include <string>

inline TIntento IntentoDePrueba(const std::string& id, const std::string& ficha = "4711", int examen = 1,
                                const std::string& instalacion = "QUENTIL_DEMO")
{
    TIntento i;
    i.Id = id;
    i.Instalacion = instalacion;
    i.Ficha = ficha;
    i.Nombre = "ANA PÉREZ, \"LA GÜERA\"";
    i.Examen = examen;
    i.Inicio = "2026-12-15T09:30:00Z";
    i.Fin = "2026-12-15T10:45:10Z";
    i.Minutos = 75;
    i.Puesto = "aula-3";
    i.PuntuacionExamen = 540;
    i.Promedio = 8.5;
    i.PuntuacionPromedio = 550;
    i.PuntuacionFinal = 545;
    i.Puntaje = 17;
    i.Aciertos = 19;
    i.Errores = 8;
    i.NoSe = 2;
    i.Omitidas = 1;
    i.Adaptaciones = "TIEMPO=1.5;LECTURA=SI";
    i.MinutosDePausa = 10;
    i.Secciones = {{"PARTE UNO", 0, 0, 0, 0, 0, 0},
                   {"Lectura", 1, 7, 2, 1, 0, 6.5},
                   {"Matemáticas", 1, 12, 6, 1, 1, 10.5}};
    return i;
}
