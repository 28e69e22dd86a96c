/*
 * Resolves a file name inside a folder: the exact path wins if it is a regular file; otherwise the
 * folder is scanned for regular files whose name matches ignoring ASCII case, and the smallest in
 * byte order is kept.
 */
#include "datafiles/BuscaArchivo.h"

#include "datafiles/Texto1252.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string BuscaArchivo(const std::string& carpeta, const std::string& nombre)
{
    const std::string exacto = carpeta + nombre;
    std::error_code ec;
    if (fs::is_regular_file(exacto, ec))
        return exacto;
    // The split uses the last slash of the joined path, so for carpeta "a/" and nombre
    // "fotos/Mapa.JPG" only "a/fotos/" is scanned, for "Mapa.JPG".
    const auto barra = exacto.find_last_of('/');
    const std::string folder = barra == std::string::npos ? std::string() : exacto.substr(0, barra + 1);
    const std::string buscado = exacto.substr(folder.size());
    std::string hallado;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    // An error opening or advancing the folder just ends the scan, leaving the exact path as the
    // answer.
    for (const fs::directory_iterator fin; !ec && it != fin; it.increment(ec)) {
        const std::string candidato = it->path().filename().string();
        std::error_code ec2;
        if (IgualSinMayusculasAscii(candidato, buscado) && it->is_regular_file(ec2) &&
            (hallado.empty() || candidato < hallado))
            hallado = candidato;
    }
    return hallado.empty() ? exacto : folder + hallado;
}

bool EsArchivo(const std::string& ruta)
{
    std::error_code ec;
    const auto estado = std::filesystem::status(ruta, ec);
    return !ruta.empty() && std::filesystem::exists(estado) && !std::filesystem::is_directory(estado);
}
