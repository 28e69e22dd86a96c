#include "signin/Fichas.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EntradaSegura.h"
#include "datafiles/LectorPiezas.h"
#include "datafiles/Texto1252.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Failure texts of the file layer name the path in the system's encoding
// (UTF-8); the message box that shows them takes program text.
std::string TextoDeFallo(const std::exception& e)
{
    std::string texto;
    if (!Utf8ACp1252(e.what(), texto))
        texto = e.what();
    return texto;
}

}

bool TFichas::RehusaRegistro(const std::string& linea, const std::string& archivo)
{
    // An empty line is simply not written, as it always was.
    const std::string fallo = linea.empty() ? std::string() : FalloDeRegistro(linea, Delim());
    if (fallo.empty())
        return false;
    std::string ruta;
    if (!Utf8ACp1252(archivo, ruta))
        ruta = archivo;
    errorRegistro_ = ruta + ": " + fallo;
    return true;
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
    const char d = Delim();
    // A key never holds the delimiter, a CR or an LF.
    const bool posible = ficha.find_first_of(std::string{d, '\r', '\n'}) == std::string::npos;
    TLectorPiezas lector(archivo, Encriptado ? &Llave : nullptr, piezas_);
    // A line starts right after an LF: the LF, the number and the delimiter
    // are looked for together.
    const std::string buscado = '\n' + ficha + d;
    // The start of a line that goes on in the next piece.
    std::string partida;
    for (std::string_view pieza = lector.Siguiente(); !pieza.empty(); pieza = lector.Siguiente()) {
        const char* p = pieza.data();
        const char* const fin = p + pieza.size();
        // The line the previous piece left open ends in this one.
        const auto* lf = static_cast<const char*>(std::memchr(p, '\n', pieza.size()));
        if (!lf) {
            partida.append(p, fin);
            continue;
        }
        partida.append(p, lf);
        if (posible && Toma(partida.data(), partida.data() + partida.size(), ficha))
            return true;
        partida.clear();
        if (!posible)
            continue;
        p = lf;
        if (!lector.RetornosSueltos()) {
            // Every CR ends its line, so a line's key is its first bytes.
            const auto* hallado = static_cast<const char*>(
                memmem(p, static_cast<std::size_t>(fin - p), buscado.data(), buscado.size()));
            if (hallado) {
                const char* inicio = hallado + 1;
                const auto* finLinea =
                    static_cast<const char*>(std::memchr(inicio, '\n', static_cast<std::size_t>(fin - inicio)));
                if (finLinea)
                    return Toma(inicio, finLinea, ficha);
                // The matching line goes on in the next piece.
                partida.assign(inicio, fin);
                continue;
            }
            // No match in this piece; its last line may still be one.
            const auto* ultimo = static_cast<const char*>(memrchr(p, '\n', static_cast<std::size_t>(fin - p)));
            partida.assign(ultimo + 1, fin);
            continue;
        }
        // A CR inside a line: each line is taken on its own.
        p = lf + 1;
        while (p < fin) {
            lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fin - p)));
            if (!lf) {
                partida.assign(p, fin);
                break;
            }
            if (Toma(p, lf, ficha))
                return true;
            p = lf + 1;
        }
    }
    return posible && !partida.empty() && Toma(partida.data(), partida.data() + partida.size(), ficha);
}

bool TFichas::Agrega(const std::string& linea, const std::string& archivo)
{
    errorRegistro_.clear();
    if (RehusaRegistro(linea, archivo))
        return false;
    if (!registro_.Separa(linea, Delim()))
        return false;
    try {
        if (Encriptado)
            AppendLineToFile(archivo, Llave, linea);
        else
            AppendPlainLineToFile(archivo, linea);
    } catch (const std::exception& e) {
        errorRegistro_ = TextoDeFallo(e);
        return false;
    }
    return true;
}
