/*
 * Checks text bound for the line files and returns an empty string when it passes, or else a
 * phrase that the caller completes with what was checked. FalloDeRegistro builds on the others: it
 * reuses the control-byte scan, then holds the record's first field to the rules of
 * FalloDeNombreDeArchivo.
 */
#include "datafiles/EntradaSegura.h"

#include "datafiles/Texto1252.h"

namespace {

std::string FalloDeControl(std::string_view texto)
{
    for (unsigned char b : texto) {
        if (EsControl1252(b))
            return W("lleva un carácter de control (código ") + std::to_string(b) + ")";
    }
    return {};
}

}

bool EsControl1252(unsigned char byte)
{
    // These are the bytes below space, DEL, and the five bytes that Windows-1252 leaves undefined;
    // CR and LF fall under the first group.
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 ||
           byte == 0x9D;
}

std::string FalloDeLinea(std::string_view linea)
{
    if (linea.find_first_of("\r\n") != std::string_view::npos)
        return W("lleva un salto de línea");
    return {};
}

std::string FalloDeRegistro(std::string_view linea, char delimitador)
{
    if (linea.empty())
        return W("el registro está vacío");
    if (std::string fallo = FalloDeControl(linea); !fallo.empty())
        return "el registro " + fallo;
    int campo = 1;
    for (std::size_t inicio = 0;; ++campo) {
        // Only the first character of each field counts, so with ';' the record "12;#x" fails on
        // field 2; an empty field after a final delimiter is never looked at.
        if (inicio < linea.size() && linea[inicio] == '#')
            return "el campo " + std::to_string(campo) + W(" del registro empieza con \"#\"");
        const std::size_t fin = linea.find(delimitador, inicio);
        if (fin == std::string_view::npos)
            break;
        inicio = fin + 1;
    }
    // Without a delimiter the whole line is the key.
    const std::string_view clave = linea.substr(0, linea.find(delimitador));
    if (std::string fallo = FalloDeNombreDeArchivo(clave); !fallo.empty())
        return W("el número de ficha ") + fallo;
    return {};
}

std::string FalloDeNombreDeArchivo(std::string_view raiz)
{
    if (raiz.empty())
        return W("está vacío");
    if (std::string fallo = FalloDeControl(raiz); !fallo.empty())
        return fallo;
    if (raiz.find_first_of("/\\") != std::string_view::npos)
        return W("lleva un separador de carpetas");
    if (raiz.find("..") != std::string_view::npos)
        return W("lleva \"..\"");
    // "." alone names the folder itself wherever the name is used bare.
    if (raiz == ".")
        return W("es \".\"");
    return {};
}
