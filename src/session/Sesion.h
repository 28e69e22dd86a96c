// The session: what the whole run shares, as one plain value. The program's
// entry owns it and hands it by reference to the sign-in window, the exam
// start, the exam window and the results window.
//
// It holds the four folders, every setting, and the applicant signed in: the
// record line of the applicant file and the state the sign-in window and the
// exam start give them (the exam number, the name of the school or career
// that links them to it, the grade average, the elapsed minutes).
#pragma once

#include "datafiles/MyStringData.h"
#include "session/Adaptaciones.h"
#include "session/Ajustes.h"

#include <chrono>
#include <cstdint>
#include <string>

struct TSesion {
    // Folders, each ending with "/".
    std::string CarpetaPrograma;
    std::string CarpetaDatos;
    std::string CarpetaResultados;
    std::string CarpetaRespaldo;

    TAjustes Ajustes;
    // What the applicant shown may use beyond the exam as configured: the
    // profile of Datos/adaptaciones.exf and the installation's tools.
    TAdaptaciones Adaptaciones;

    // The applicant's record line, split at ","; field 1 is the applicant
    // number. Empty until an applicant is signed in.
    TMyStringData Aspirante;
    // Applicant state: the number, the exam the record links to and the
    // name of what links it, the grade average and the elapsed minutes.
    std::string Ficha;
    std::string NumExamen;
    std::string NombreEnlace;
    double Promedio = 0;
    int Minutos = 0;
    // When the exam start handed this sitting's exam over: the start of the
    // attempt the results store keeps. A resumed sheet's attempt starts at
    // the sitting that ends it; Minutos still counts every sitting.
    std::chrono::system_clock::time_point InicioExamen{};
    // Whole minutes the applicant spent in breaks during this sitting; the
    // results store keeps them with the attempt.
    int MinutosDePausa = 0;

    // Makes `registro` the applicant's record line (an empty one clears it).
    void PonAspirante(const std::string& registro);

    // The program folder from the platform, with exactly one trailing "/";
    // the data folder beside it; the results folder <common>/<name>/Resultados/
    // under the common application data folder, the name being the
    // installation's CONTROL/CARPETA_RESULTADOS (created with its parents when
    // missing, a failure showing later, when a file cannot be written there);
    // and the backup folder, neither tested nor created.
    void ResuelveCarpetas();
    // Notes this installation in the list beside its results folder
    // (CarpetaResultados.h), for a configuration the program accepted. It
    // flushes the list to the disk, so the program calls it off the
    // user-interface thread; it reads only the folders.
    void AnotaInstalacion() const;
    // The scale the installation's configuration asks for (INTERFACE/
    // ESCALA, see EscalaPedida; 0 is AUTO), read before the application's
    // windows exist: nothing is made or removed.
    static double EscalaDeLaInstalacion();

    // The session as the program's entry loads it before any window exists:
    // the folders, the configuration enciphered with `llave`, and the backup
    // folder when backups are on (backups are written from the first save
    // on; one that cannot be made shows when a save fails). Returns
    // LeeConfiguracion's error text; with one, the sign-in window shows it at
    // its first activation and the program ends.
    std::string Carga(std::uint16_t llave);

    // Reads the configuration "veldrix1.exf" of the program folder,
    // enciphered with `llave`, into Ajustes. Returns the error text: empty
    // when it was read (or is missing: nothing is read then), the seal
    // message, or the unreadable-configuration message.
    std::string LeeConfiguracion(std::uint16_t llave);

    // True when the screen runs at more than 96 logical dots per inch:
    // texts then get a smaller HTML size so they still fit.
    bool FuentesGrandes() const;
};

// The results folder of the installation in `carpetaPrograma` (ending with
// "/") on this machine: <common data folder>/<CONTROL/CARPETA_RESULTADOS>/Resultados/.
std::string CarpetaResultadosDe(const std::string& carpetaPrograma);
