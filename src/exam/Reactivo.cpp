#include "exam/Reactivo.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace {

const std::string Nada = "nada";

bool ExisteArchivo(const std::string& ruta)
{
    std::error_code ec;
    return std::filesystem::exists(ruta, ec) && !std::filesystem::is_directory(ruta, ec);
}

// One text block starting at line i: the lines up to and including the first
// one equal to the delimiter, or up to the end of the file, without the last
// collected line. A block cut off by the end of the file thus loses its last
// line, as the files written for the program expect. False when no line is
// left to start a block.
bool LeeBloque(const TLineas& lineas, const std::string& delimitador, std::size_t& i, TBloqueReactivo& bloque)
{
    if (i >= lineas.size())
        return false;
    bloque.Inicio = i;
    for (;;) {
        const std::string& linea = lineas[i];
        ++i;
        if (linea == delimitador) {
            bloque.Cerrado = true;
            break;
        }
        if (i >= lineas.size())
            break;
    }
    bloque.Fin = i - 1;
    return true;
}

void Mueve(TLineas& lineas, std::size_t inicio, std::size_t fin, TLineas& destino)
{
    destino.assign(std::make_move_iterator(lineas.begin() + static_cast<std::ptrdiff_t>(inicio)),
                   std::make_move_iterator(lineas.begin() + static_cast<std::ptrdiff_t>(fin)));
}

}

std::vector<TEntradaReactivo> EntradasDeReactivos(const TLineas& lineas, const std::string& delimitador,
                                                  int cantOpciones, int cantidad, std::size_t* siguiente)
{
    std::vector<TEntradaReactivo> entradas;
    const int opciones = std::clamp(cantOpciones, 0, TReactivo::MaxOpciones);
    std::size_t i = 0;
    while (i + 1 < lineas.size() && static_cast<long long>(entradas.size()) < cantidad) {
        TEntradaReactivo e;
        e.Cabecera = i++;
        LeeBloque(lineas, delimitador, i, e.Pregunta);
        // An option whose block lies past the end of a short file is not
        // there; the record keeps what it had, like the entries the file
        // does not reach.
        while (e.CantOpciones < opciones &&
               LeeBloque(lineas, delimitador, i, e.Opciones[static_cast<std::size_t>(e.CantOpciones)]))
            ++e.CantOpciones;
        entradas.push_back(e);
    }
    if (siguiente)
        *siguiente = i;
    return entradas;
}

void TReactivo::SetCantOpciones(int n)
{
    if (n >= 0 && n <= MaxOpciones)
        cantOpciones_ = n;
}

void TReactivo::Prepara(int n)
{
    Libera();
    n = std::max(n, 0);
    registros_.resize(static_cast<std::size_t>(n));
    for (auto& r : registros_) {
        r.Pregunta.assign(1, Nada);
        for (int k = 0; k < cantOpciones_; ++k)
            r.Opciones[static_cast<std::size_t>(k)].assign(1, Nada);
    }
    contador_ = n;
    preparado_ = true;
}

bool TReactivo::EsArchivoTexto(const std::string& nombre)
{
    // The part from the first "." decides: a name whose first extension is
    // TXX names a reading text, anything else (also no extension at all, as
    // for the pictures built into the program) names a media file.
    const auto punto = nombre.find('.');
    return punto != std::string::npos && MayusculasAscii(nombre.substr(punto)) == ".TXX";
}

void TReactivo::GuardaNombre(TReactivoRec& rec, const std::string& nombre) const
{
    std::string corto = nombre.substr(0, LargoNombre);
    if (EsArchivoTexto(nombre))
        rec.ArchivoTexto = std::move(corto);
    else
        rec.ArchivoMedio = std::move(corto);
}

void TReactivo::Carga(const std::string& archivo, const TLineas& versiones, const std::string& versionArchivo,
                      int inicio, int desde, int cantidad)
{
    if (!preparado_)
        return;
    const std::string ruta = pathDeDatos_ + archivo;
    if (!ExisteArchivo(ruta))
        return;
    // The lines of the stored entries are moved from the working list into
    // their records; the list itself keeps its room for the next file.
    TLineas& lineas = trabajo_;
    DecryptFromFile(ruta, llave_, lineas);

    int k = 0;
    for (const TEntradaReactivo& e : EntradasDeReactivos(lineas, delimitador_, cantOpciones_, cantidad)) {
        ++k;
        const long long n = static_cast<long long>(inicio) + k - 1;
        if (k < desde)
            continue;
        if (n < 1 || n > static_cast<long long>(versiones.size()))
            throw std::out_of_range("item " + std::to_string(n) + " has no version line");
        if (versiones[static_cast<std::size_t>(n - 1)] != versionArchivo)
            continue;
        if (n > contador_)
            throw std::out_of_range("item " + std::to_string(n) + " beyond the prepared bank");
        TReactivoRec& rec = registros_[static_cast<std::size_t>(n - 1)];
        // An empty header has no fields at all; it must not inherit the
        // file name of the header before it.
        campos_.clear();
        SeparaCampos(lineas[e.Cabecera], ',', campos_);
        if (campos_.size() >= 5 && !campos_[4].empty())
            GuardaNombre(rec, campos_[4]);
        Mueve(lineas, e.Pregunta.Inicio, e.Pregunta.Fin, rec.Pregunta);
        for (int op = 0; op < e.CantOpciones; ++op) {
            const TBloqueReactivo& b = e.Opciones[static_cast<std::size_t>(op)];
            Mueve(lineas, b.Inicio, b.Fin, rec.Opciones[static_cast<std::size_t>(op)]);
        }
    }
}

const TReactivoRec* TReactivo::Registro(int n) const
{
    if (!preparado_ || n < 1 || n > static_cast<int>(registros_.size()))
        return nullptr;
    return &registros_[static_cast<std::size_t>(n - 1)];
}

void TReactivo::Pregunta(int n, TLineas& destino) const
{
    if (const TReactivoRec* r = Registro(n))
        destino = r->Pregunta;
}

void TReactivo::Opcion(int n, int k, TLineas& destino) const
{
    if (k < 1 || k > cantOpciones_)
        return;
    if (const TReactivoRec* r = Registro(n))
        destino = r->Opciones[static_cast<std::size_t>(k - 1)];
}

std::string TReactivo::ArchivoTexto(int n) const
{
    const TReactivoRec* r = Registro(n);
    return r ? r->ArchivoTexto : std::string();
}

std::string TReactivo::ArchivoMedio(int n) const
{
    const TReactivoRec* r = Registro(n);
    return r ? r->ArchivoMedio : std::string();
}

void TReactivo::Libera()
{
    registros_.clear();
    registros_.shrink_to_fit();
    preparado_ = false;
}
