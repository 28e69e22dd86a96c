// The bank fixtures of tests/data/importa/, zip files made on the spot
// (the QTI package is kept there as its folder), and item files read back
// with the program's own walk.
#pragma once

#include "ApoyoExf.h"
#include "datafiles/ArchivoCifrado.h"

#include "exam/Reactivo.h"

#include <zip.h>

#include <utility>

inline const std::string DatosImporta = std::string(QUENTIL_TEST_DATA) + "/importa/";

struct ItemLeido {
    std::string cabecera;
    std::string pregunta;  // the stem's lines joined by "\n"
    std::vector<std::string> opciones;  // each option's lines joined by "\n"
};

inline std::string Junta(const TLineas& l, const TBloqueReactivo& b)
{
    std::string t;
    for (std::size_t i = b.Inicio; i < b.Fin; ++i)
        t += (i > b.Inicio ? "\n" : "") + l[i];
    return t;
}

// The items of a source item file (UTF-8) as the program walks them.
inline std::vector<ItemLeido> ItemsDe(const std::string& archivo, int opciones = 5)
{
    TLineas l;
    SplitLines(LeeBytes(archivo), l);
    std::vector<ItemLeido> items;
    for (const TEntradaReactivo& e : EntradasDeReactivos(l, DelimitadorReactivos, opciones, 999)) {
        ItemLeido it{l[e.Cabecera], Junta(l, e.Pregunta), {}};
        for (int k = 0; k < e.CantOpciones; ++k)
            it.opciones.push_back(Junta(l, e.Opciones[static_cast<std::size_t>(k)]));
        items.push_back(it);
    }
    return items;
}

using EntradasZip = std::vector<std::pair<std::string, std::string>>;

inline void EscribeZip(const std::string& ruta, const EntradasZip& entradas)
{
    int error = 0;
    zip_t* z = zip_open(ruta.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr) << "zip_open " << error;
    for (const auto& [nombre, bytes] : entradas) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(z, nombre.c_str(), s, ZIP_FL_ENC_UTF_8), 0) << nombre << ": " << zip_strerror(z);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// The QTI package of the fixtures, with entries added or replaced.
inline EntradasZip Paquete(const EntradasZip& cambios = {})
{
    EntradasZip entradas;
    for (const char* n : {"imsmanifest.xml", "prueba.xml", "items/mapa.xml", "items/ensayo.xml", "items/multiple.xml",
                          "imagenes/mapa.gif"})
        entradas.emplace_back(n, LeeBytes(DatosImporta + "paquete/" + n));
    for (const auto& [nombre, bytes] : cambios) {
        auto it = std::find_if(entradas.begin(), entradas.end(), [&](const auto& e) { return e.first == nombre; });
        if (it != entradas.end())
            it->second = bytes;
        else
            entradas.emplace_back(nombre, bytes);
    }
    return entradas;
}

// The lines of a source file as the program reads them.
inline TLineas LineasDe(const std::string& bytes)
{
    TLineas lineas;
    SplitLines(bytes, lineas);
    return lineas;
}

// The output lines that start with `prefijo`.
inline std::vector<std::string> LineasQueEmpiezan(const std::string& texto, const std::string& prefijo)
{
    std::vector<std::string> v;
    for (const std::string& l : Lineas(texto)) {
        if (l.rfind(prefijo, 0) == 0)
            v.push_back(l.substr(prefijo.size()));
    }
    return v;
}
