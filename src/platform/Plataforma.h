// The one place for every operating-system service the program uses: the
// program folder, the common application data folder, the screen's dots per
// inch, the default printer, today's date, the random seed and the modal
// message box. The program installs the real services at start-up
// (PlataformaQt); tests install a fake that records messages, fixes the date
// and points the folders at a temporary directory.
//
// This header is plain C++ so that the core classes can show a message or
// draw a seed without knowing anything of windows.
#pragma once

#include <cstdint>
#include <string>

enum class TipoMensaje { Simple, Informacion, Advertencia, Error };

struct Fecha {
    int dia = 1;
    int mes = 1;
    int anio = 2000;
};

class Plataforma {
public:
    virtual ~Plataforma() = default;

    // Folder of the running program file, ending with "/".
    virtual std::string CarpetaPrograma() const = 0;
    // The per-machine common application data folder without a trailing
    // separator, or empty when there is none.
    virtual std::string CarpetaDatosComunes() const = 0;
    // The screen's logical dots per inch.
    virtual int PuntosPorPulgada() const = 0;
    // Name of the system's default printer; empty when there is none.
    virtual std::string ImpresoraPredeterminada() const = 0;
    virtual Fecha Hoy() const = 0;
    virtual std::uint32_t Semilla() = 0;
    // A modal box with one OK button. The text is Windows-1252.
    virtual void Mensaje(const std::string& texto, TipoMensaje tipo) = 0;
};

// The services in force. Until one is installed, a plain fallback answers
// (messages to standard error, system clock and random device, no folders).
Plataforma& PlataformaActual();
// Installs `p` (not owned) and returns the one it replaces; nullptr goes back
// to the fallback.
Plataforma* PonPlataforma(Plataforma* p);

// Shorthands for the services the core classes use.
void ShowMessage(const std::string& texto, TipoMensaje tipo = TipoMensaje::Simple);
std::uint32_t SemillaAleatoria();
