#include "signin/Fichas.h"

#include "datafiles/EncryptIt.h"
#include "datafiles/Texto1252.h"
#include "platform/Plataforma.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Failure texts of the file layer name the path in the system's encoding
// (UTF-8); the message box shows program text.
std::string TextoDeFallo(const std::exception& e)
{
    std::string texto;
    if (!Utf8ACp1252(e.what(), texto))
        texto = e.what();
    return texto;
}

}

bool TFichas::Toma(const char* p, const char* fin, const std::string& ficha)
{
    const char d = Delim();
    // The key runs to the first delimiter; CRs are no part of a line.
    const char* q = p;
    bool conCr = false;
    while (q < fin && *q != d) {
        conCr |= *q == '\r';
        ++q;
    }
    // A line without a delimiter has an empty key and never matches.
    if (q == fin)
        return false;
    if (!conCr) {
        if (static_cast<std::size_t>(q - p) != ficha.size() || std::memcmp(p, ficha.data(), ficha.size()) != 0)
            return false;
    } else {
        std::string clave;
        for (const char* c = p; c < q; ++c)
            if (*c != '\r')
                clave.push_back(*c);
        if (clave != ficha)
            return false;
    }
    std::string linea;
    linea.reserve(static_cast<std::size_t>(fin - p));
    for (const char* c = p; c < fin; ++c)
        if (*c != '\r')
            linea.push_back(*c);
    return registro_.Separa(linea, d);
}

bool TFichas::Busca(const std::string& ficha, const std::string& archivo)
{
    struct stat st {};
    if (::stat(archivo.c_str(), &st) != 0)
        return false;
    TLectorPiezas lector(archivo, Encriptado ? &Llave : nullptr, piezas_);
    // The start of a line that goes on in the next piece.
    std::string partida;
    for (std::string_view pieza = lector.Siguiente(); !pieza.empty(); pieza = lector.Siguiente()) {
        const char* p = pieza.data();
        const char* const fin = p + pieza.size();
        while (p < fin) {
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
            if (!lf) {
                partida.append(p, fin);
                break;
            }
            if (partida.empty()) {
                if (Toma(p, lf, ficha))
                    return true;
            } else {
                partida.append(p, lf);
                if (Toma(partida.data(), partida.data() + partida.size(), ficha))
                    return true;
                partida.clear();
            }
            p = lf + 1;
        }
    }
    return !partida.empty() && Toma(partida.data(), partida.data() + partida.size(), ficha);
}

bool TFichas::Agrega(const std::string& linea, const std::string& archivo)
{
    if (!registro_.Separa(linea, Delim()))
        return false;
    try {
        if (Encriptado)
            AppendLineToFile(archivo, Llave, linea);
        else
            AppendPlainLineToFile(archivo, linea);
    } catch (const std::exception& e) {
        ShowMessage(TextoDeFallo(e), TipoMensaje::Error);
        return false;
    }
    return true;
}
