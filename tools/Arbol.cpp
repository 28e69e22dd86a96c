/*
 * Reads the files under one root folder the way the program would get them, and keeps each file's
 * lines, or the fact that it failed, in a map keyed by relative name. A second request therefore
 * returns the same lines, and no problem is reported twice. Lineas picks a path by the tree's
 * form. A source file is refused when it holds control bytes and is otherwise converted from
 * UTF-8, with each bad character reported. An installation file is deciphered or split, refused
 * when it is not Windows-1252 text, and reported when it looks like UTF-8.
 */
#include "Arbol.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/LectorPiezas.h"
#include "TextoFuente.h"

#include "datafiles/Texto1252.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

std::string CarpetaDe(const std::string& rel)
{
    // For "Datos/x.exf" the last "/" is at 5, giving "Datos/". A name without "/" gives "", so the
    // folder plus the rest always rebuilds rel.
    const auto barra = rel.find_last_of('/');
    return barra == std::string::npos ? std::string() : rel.substr(0, barra + 1);
}

TArbol::TArbol(std::string raiz, Forma forma, TInforme& informe)
    : raiz_(std::move(raiz)), forma_(forma), informe_(informe)
{
}

bool TArbol::Existe(const std::string& rel) const
{
    std::error_code ec;
    return fs::is_regular_file(Ruta(rel), ec);
}

std::string TArbol::OtrasMayusculas(const std::string& rel) const
{
    const std::string carpeta = CarpetaDe(rel);
    const std::string nombre = rel.substr(carpeta.size());
    std::vector<std::string> otras;
    std::error_code ec;
    // For a name at the root with an empty root, Ruta gives "", so "." is listed instead. A folder
    // that cannot be opened sets ec, the loop never runs, and no hint is given.
    fs::directory_iterator it(Ruta(carpeta).empty() ? fs::path(".") : fs::path(Ruta(carpeta)), ec);
    for (const fs::directory_iterator fin; !ec && it != fin; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        // The exact name is left out, so only names that differ from it in letter case alone are
        // listed.
        if (n != nombre && IgualSinMayusculasAscii(n, nombre))
            otras.push_back(n);
    }
    if (otras.empty())
        return {};
    std::string texto = " (" + (carpeta.empty() ? std::string("the folder") : carpeta) + " holds ";
    for (std::size_t i = 0; i < otras.size(); ++i)
        texto += (i ? ", " : "") + Cp1252AUtf8(otras[i]);
    return texto + "; names are exact)";
}

const TLineas* TArbol::Lineas(const std::string& rel, bool cifrado, unsigned llave, const std::string& llaveDicha)
{
    // An entry holding no lines marks a file that failed before, so it gives null again without a
    // second report.
    if (auto it = leidos_.find(rel); it != leidos_.end())
        return it->second ? &*it->second : nullptr;
    // The entry is made before reading, so each early return below leaves it empty and marks the
    // failure. A std::map reference stays valid while other names are added.
    std::optional<TLineas>& lineas = leidos_[rel];
    std::string bytes;
    try {
        bytes = ReadWholeFile(Ruta(rel));
    } catch (const EArchivo& e) {
        informe_.Error(rel, 0, std::string("cannot be read: ") + e.what());
        return nullptr;
    }
    if (forma_ == Forma::Fuentes) {
        if (TieneControles(bytes)) {
            informe_.Error(rel, 0, "is not plain text (an enciphered or binary file?): sources are UTF-8 text");
            return nullptr;
        }
        std::vector<TMalo> malos;
        lineas = LineasDeUtf8(bytes, malos);
        for (const TMalo& m : malos)
            informe_.Error(rel, m.linea, "column " + std::to_string(m.columna) + ": " + m.porque);
        return &*lineas;
    }
    TLineas leidas;
    if (cifrado)
        DecryptBytes(bytes, llave, leidas);
    else
        SplitLines(bytes, leidas);
    if (!EsTexto1252(leidas)) {
        informe_.Error(rel, 0,
                       cifrado ? "does not decipher to text with " + llaveDicha +
                                     ": the key is wrong, or the file was enciphered for another installation"
                               : "is not text");
        return nullptr;
    }
    std::size_t indice = 0;
    std::string muestra;
    // The lines are still kept and returned; UTF-8 is only reported. indice counts from 0, hence
    // the + 1.
    if (PareceUtf8(leidas, indice, muestra))
        informe_.Error(rel, indice + 1, "is UTF-8 text, but the program reads Windows-1252: " + muestra);
    lineas = std::move(leidas);
    return &*lineas;
}

namespace {

bool SeSalta(const fs::path& nombre)
{
    const std::string n = nombre.filename().string();
    return n.empty() || n[0] == '.' || n == "CMakeLists.txt";
}

}

std::vector<std::string> ArchivosFuente(const std::string& raiz, const std::string& excluida)
{
    std::error_code ec;
    // "out/" normalises to a path without a filename, so its parent "out" is used.
    // weakly_canonical puts it in the same form as the entries it is compared with.
    fs::path fuera = fs::path(excluida).lexically_normal();
    if (!fuera.empty() && !fuera.has_filename())
        fuera = fuera.parent_path();
    if (!fuera.empty())
        fuera = fs::weakly_canonical(fuera, ec);
    std::vector<std::string> archivos;
    auto falla = [&raiz](const std::error_code& e) { throw EArchivo(raiz, e.message()); };
    fs::recursive_directory_iterator it(raiz, ec), fin;
    if (ec)
        falla(ec);
    for (; it != fin; it.increment(ec)) {
        if (ec)
            falla(ec);
        const fs::directory_entry& e = *it;
        std::error_code ec2;
        // A directory is never listed itself; a hidden one or the excluded one is also not
        // entered.
        if (e.is_directory(ec2)) {
            if (SeSalta(e.path()) || (!fuera.empty() && fs::weakly_canonical(e.path(), ec2) == fuera))
                it.disable_recursion_pending();
            continue;
        }
        if (SeSalta(e.path()) || !e.is_regular_file(ec2))
            continue;
        // A path made relative to raiz and written with generic_string is "/"-separated on every
        // platform. The sort below makes the order independent of the directory listing.
        archivos.push_back(fs::relative(e.path(), raiz).generic_string());
    }
    if (ec)
        falla(ec);
    std::sort(archivos.begin(), archivos.end());
    return archivos;
}
