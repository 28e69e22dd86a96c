// The sign-in's rules, without a window: the applicant-number rule, the
// search of an applicant and the data shown for one, and the registration
// of a new applicant. The sign-in window asks this class and shows what it
// answers; `check` applies the same applicant-number rule to the applicant
// file, so a number the field could never take is reported.
#pragma once

#include "datafiles/Lineas.h"
#include "datafiles/Lista.h"
#include "session/Adaptaciones.h"
#include "signin/Fichas.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct TSesion;

// The characters the applicant-number field refuses (an applicant number
// names files of the results folder and is a record's first field), and
// the longest number it takes.
inline constexpr char CaracteresVedados[] = ".,!@#$%^&*()\" ?><:;~`/\\[]+=-_";
inline constexpr std::size_t LargoFicha = 10;

// True for a character (as a Unicode code point) that the applicant-number
// field refuses.
bool CaracterVedadoEnFicha(char32_t c);

class TAcceso {
public:
    explicit TAcceso(TSesion& sesion);

    // The data-file key of the configuration, for the applicant file and
    // the lookup files; the applicant file is plain when the configuration
    // says so.
    void PonLlave(std::uint16_t llave, bool fichasEncriptadas);

    // Looks applicant `ficha` up in the applicant file; true when found,
    // and the applicant is then the current one, its accommodations in the
    // session. A file that exists but
    // cannot be read raises EArchivo.
    bool Busca(const std::string& ficha);

    // The lines (HTML) that show the current applicant's data items, one per
    // visible item: its title, then the field or the name its lookup list
    // gives the code; then the accommodations that apply, when any. The item that links the applicant to an exam sets the
    // session's exam number and linking name.
    TLineas DatosDelAspirante();

    // The accommodations of applicant `ficha`: its profile in
    // Datos/adaptaciones.exf (none when the file is missing) and the tools
    // the installation gives everyone. Kept in the session for the applicant
    // shown. A profiles file that exists but cannot be read raises EArchivo.
    TAdaptaciones AdaptacionesDe(const std::string& ficha) const;

    // Sets the time limit of the exam about to start from the configured one
    // and the session's accommodations (extra time, or none).
    void AplicaTiempo();

    // Readies a registration: reads the lookup lists of the linking data
    // item and the one after it. Empty when ready, otherwise the message
    // (Windows-1252) that says why no one can register.
    std::string PreparaRegistro();
    // The choices a registration offers (after PreparaRegistro): their
    // names in order; empty when the configuration links no list.
    const TLineas& Opciones() const { return Lista1.Nombres(); }

    // Registers applicant `ficha` named `nombre` with choice `elegida` (an
    // index of Opciones, -1 for none) and today's date; the new record is
    // then the current applicant. False when the applicant file refused it;
    // ErrorDeRegistro then tells why, when there is a why.
    bool Registra(const std::string& ficha, const std::string& nombre, int elegida);
    const std::string& ErrorDeRegistro() const { return Fichas1.ErrorDeRegistro(); }

    // The current applicant: field n (from 1) and the whole record line.
    std::string Campo(int n) const { return Fichas1.Campo(n); }
    const std::string& Registro() const { return Fichas1.Registro(); }

    // The tutor text, Datos/tutor.txt, as lines.
    TLineas TextoTutor() const;

private:
    TSesion& sesion_;
    // The time limit as configured, before any accommodation.
    int limite_ = 0;
    bool tieneLimite_ = false;
    // The applicant file, the lookup file of a record's codes (it keeps the
    // last name it found: a code missing from its list shows that name, as
    // it always did) and the two lookup lists of a registration.
    TFichas Fichas1;
    TFichas Contenedor;
    TLista Lista1;
    TLista Lista2;
};
