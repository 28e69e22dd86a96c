// Running quentil-exf in-process against folders in a temporary directory,
// and editing the demo sources `init` writes, one change at a time.
#pragma once

// The tool library exports no include folder; reach its header from here.
#include "tools/ExfTool.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct Resultado {
    int estado;
    std::string salida;
    std::string errores;
};

inline Resultado Ejecuta(const std::vector<std::string>& args, const std::string& entrada = "")
{
    std::istringstream in(entrada);
    std::ostringstream out, err;
    const int estado = EjecutaExf(args, in, out, err);
    return {estado, out.str(), err.str()};
}

// Every file under a folder with its bytes, to show what was (not) written.
inline std::map<std::string, std::string> Contenido(const std::string& carpeta)
{
    std::map<std::string, std::string> m;
    if (!std::filesystem::exists(carpeta))
        return m;
    for (const auto& e : std::filesystem::recursive_directory_iterator(carpeta)) {
        const std::string rel = std::filesystem::relative(e.path(), carpeta).string();
        m[rel] = e.is_regular_file() ? LeeBytes(e.path().string()) : std::string("<folder>");
    }
    return m;
}

inline std::size_t Renglones(const std::string& texto) { return std::count(texto.begin(), texto.end(), '\n'); }

inline std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> lineas;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        lineas.push_back(l);
    return lineas;
}

// The demo installation's sources, written by `init` into `carpeta`.
inline void FuentesDeDemo(const std::string& carpeta)
{
    const Resultado r = Ejecuta({"init", carpeta});
    ASSERT_EQ(r.estado, 0) << r.errores;
}

// Replaces the first `antes` of a UTF-8 source file with `despues`.
inline void Cambia(const std::string& archivo, const std::string& antes, const std::string& despues)
{
    std::string texto = LeeBytes(archivo);
    const auto p = texto.find(antes);
    ASSERT_NE(p, std::string::npos) << antes << " is not in " << archivo;
    texto.replace(p, antes.size(), despues);
    EscribeBytes(archivo, texto);
}
