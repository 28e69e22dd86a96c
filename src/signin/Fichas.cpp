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

void TFichas::Carga(const std::string& archivo)
{
    cargado_ = false;
    version_ = Encriptado ? ReadDecryptedInto(archivo, Llave, contenido_) : ReadPlainInto(archivo, contenido_);
    archivoCargado_ = archivo;
    llaveCargada_ = Llave;
    cifradoCargado_ = Encriptado;
    cargado_ = true;
}

bool TFichas::BuscaEnContenido(const std::string& ficha)
{
    const char d = Delim();
    const char* p = contenido_.data();
    const char* const fin = p + contenido_.size();
    while (p < fin) {
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
        const char* const finLinea = lf ? lf : fin;
        // The key runs to the first delimiter; CRs are no part of a line.
        const char* q = p;
        bool conCr = false;
        while (q < finLinea && *q != d) {
            conCr |= *q == '\r';
            ++q;
        }
        bool coincide = false;
        if (q < finLinea) {
            if (!conCr) {
                coincide = static_cast<std::size_t>(q - p) == ficha.size() &&
                           std::memcmp(p, ficha.data(), ficha.size()) == 0;
            } else {
                std::string clave;
                for (const char* c = p; c < q; ++c)
                    if (*c != '\r')
                        clave.push_back(*c);
                coincide = clave == ficha;
            }
        }
        if (coincide) {
            std::string linea;
            linea.reserve(static_cast<std::size_t>(finLinea - p));
            for (const char* c = p; c < finLinea; ++c)
                if (*c != '\r')
                    linea.push_back(*c);
            return registro_.Separa(linea, d);
        }
        p = finLinea + 1;
    }
    return false;
}

bool TFichas::Busca(const std::string& ficha, const std::string& archivo)
{
    struct stat st {};
    if (::stat(archivo.c_str(), &st) != 0)
        return false;
    const bool vigente = cargado_ && archivoCargado_ == archivo && llaveCargada_ == Llave &&
                         cifradoCargado_ == Encriptado && version_ == VersionDe(st);
    if (!vigente)
        Carga(archivo);
    return BuscaEnContenido(ficha);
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
