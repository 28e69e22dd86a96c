// The platform services for tests: messages are recorded instead of shown
// (no test ever blocks on a modal box), the date and the seed are fixed, and
// the folders point wherever the test says.
#pragma once

#include "platform/Plataforma.h"

#include <string>
#include <vector>

struct MensajeGrabado {
    std::string texto;  // Windows-1252, as shown
    TipoMensaje tipo;
    std::string Utf8() const;
};

class PlataformaFalsa : public Plataforma {
public:
    // Installs itself; the previous services come back on destruction.
    PlataformaFalsa();
    ~PlataformaFalsa() override;
    PlataformaFalsa(const PlataformaFalsa&) = delete;
    PlataformaFalsa& operator=(const PlataformaFalsa&) = delete;

    std::string CarpetaPrograma() const override { return carpetaPrograma; }
    std::string CarpetaDatosComunes() const override { return carpetaDatosComunes; }
    int PuntosPorPulgada() const override { return puntosPorPulgada; }
    std::string ImpresoraPredeterminada() const override { return impresora; }
    Fecha Hoy() const override { return hoy; }
    std::uint32_t Semilla() override { return semilla; }
    void Mensaje(const std::string& texto, TipoMensaje tipo) override;

    // The texts recorded so far, as UTF-8, in order.
    std::vector<std::string> Textos() const;

    std::string carpetaPrograma;
    std::string carpetaDatosComunes;
    int puntosPorPulgada = 96;
    std::string impresora;
    Fecha hoy{15, 12, 2026};
    std::uint32_t semilla = 12345;
    std::vector<MensajeGrabado> mensajes;

private:
    Plataforma* anterior_;
};
