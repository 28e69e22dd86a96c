/*
 * Swaps itself in as the platform and restores the previous one when destroyed. Mensaje only
 * appends, and Textos converts each recorded Windows-1252 text to UTF-8, in order.
 */
#include "support/PlataformaFalsa.h"

#include "datafiles/Texto1252.h"

std::string MensajeGrabado::Utf8() const { return Cp1252AUtf8(texto); }

PlataformaFalsa::PlataformaFalsa() : anterior_(PonPlataforma(this)) {}

PlataformaFalsa::~PlataformaFalsa() { PonPlataforma(anterior_); }

void PlataformaFalsa::Mensaje(const std::string& texto, TipoMensaje tipo)
{
    mensajes.push_back({texto, tipo});
}

std::vector<std::string> PlataformaFalsa::Textos() const
{
    std::vector<std::string> textos;
    for (const auto& m : mensajes)
        textos.push_back(m.Utf8());
    return textos;
}
