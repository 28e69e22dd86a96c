// Accommodations: what an applicant's profile in Datos/adaptaciones.exf
// gives (extra time, read aloud, a colour scheme, magnification, the option
// eliminator, breaks), and the tools an installation gives everyone
// ([ADAPTACIONES] HERRAMIENTAS). With neither, nothing changes.
//
// A profile is one line: "<applicant number>,<ENTRY>=<value>,...", e.g.
// "1001,TIEMPO=1.5,LECTURA=SI,CONTRASTE=AMARILLO_AZUL". Empty lines and lines
// starting with ";" are skipped.
#pragma once

#include "datafiles/Lineas.h"

#include <string>
#include <vector>

// The profiles file, in Datos/, enciphered with the data-file key.
inline constexpr const char* ArchivoAdaptaciones = "adaptaciones.exf";

enum class TLectura { No, Si, Auto };
enum class TContraste { Ninguno, AmarilloAzul, NegroRosa, Gris, Inverso };

struct TTiempoAdaptado {
    enum class Tipo { Igual, Factor, Minutos, SinLimite };
    Tipo Forma = Tipo::Igual;
    double Factor = 1;
    int Minutos = 0;

    friend bool operator==(const TTiempoAdaptado&, const TTiempoAdaptado&) = default;
};

struct TAdaptaciones {
    TTiempoAdaptado Tiempo;
    TLectura Lectura = TLectura::No;
    TContraste Contraste = TContraste::Ninguno;
    // Percent, 100 to 400, of the question, the options and the reading text.
    int Aumento = 100;
    bool Eliminador = false;
    bool Pausas = false;

    bool Alguna() const { return !(*this == TAdaptaciones{}); }
    // The time limit in minutes for an exam whose limit is `limite`; the
    // caller checks SinLimite first.
    int Limite(int limite) const;
    bool SinLimite() const { return Tiempo.Forma == TTiempoAdaptado::Tipo::SinLimite; }

    friend bool operator==(const TAdaptaciones&, const TAdaptaciones&) = default;
};

// The text and background colours of a scheme as 0xRRGGBB; both 0 (the same
// colour) for none.
struct TColoresContraste {
    unsigned Texto = 0;
    unsigned Fondo = 0;
};
TColoresContraste ColoresDe(TContraste c);

// One profile line as read: the applicant number, what it gives, and one
// text per entry that could not be taken (that entry is then left out; the
// others apply).
struct TPerfil {
    std::string Ficha;
    TAdaptaciones Adaptaciones;
    std::vector<std::string> Errores;
};

// False for an empty line or a comment.
bool EsLineaDePerfil(const std::string& linea);
TPerfil LeePerfil(const std::string& linea);

// The profile of applicant `ficha` in the lines of the profiles file: the
// first line with that number; none gives no accommodations.
TAdaptaciones PerfilDe(const TLineas& lineas, const std::string& ficha);

// Adds the tools of a HERRAMIENTAS list ("ELIMINADOR,LECTURA,PAUSAS") to
// `a`. Returns the names in the list that are no tool.
std::vector<std::string> AgregaHerramientas(const std::string& lista, TAdaptaciones& a);

// What applied, as the results store keeps it: "TIEMPO=1.5;LECTURA=SI";
// empty for none.
std::string TextoDeAdaptaciones(const TAdaptaciones& a);

// The accommodations in words for the sign-in window (Windows-1252):
// "tiempo x1.5, lectura en voz alta, colores amarillo sobre azul".
std::string DescripcionDeAdaptaciones(const TAdaptaciones& a);
