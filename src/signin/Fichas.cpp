#include "signin/Fichas.h"

#include "datafiles/EncryptIt.h"
#include "datafiles/EntradaSegura.h"
#include "datafiles/Texto1252.h"
#include "platform/Plataforma.h"

#include <sys/stat.h>

namespace {

bool ExisteArchivo(const std::string& archivo)
{
    struct stat st {};
    return ::stat(archivo.c_str(), &st) == 0;
}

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

bool TFichas::RehusaRegistro(const std::string& linea, const std::string& archivo) const
{
    // An empty line is simply not written, as it always was.
    const std::string fallo = linea.empty() ? std::string() : FalloDeRegistro(linea, Delim());
    if (fallo.empty())
        return false;
    std::string ruta;
    if (!Utf8ACp1252(archivo, ruta))
        ruta = archivo;
    ShowMessage(ruta + ": " + fallo, TipoMensaje::Error);
    return true;
}

void TFichas::LeeLineas(const std::string& archivo)
{
    if (Encriptado)
        DecryptFromFile(archivo, Llave, lineas_);
    else
        SplitLines(ReadWholeFile(archivo), lineas_);
}

bool TFichas::Busca(const std::string& ficha, const std::string& archivo)
{
    if (!ExisteArchivo(archivo))
        return false;
    LeeLineas(archivo);
    const char d = Delim();
    for (const auto& linea : lineas_) {
        const auto p = linea.find(d);
        // A line without a delimiter has an empty key and never matches.
        if (p != std::string::npos && p == ficha.size() && linea.compare(0, p, ficha) == 0)
            return registro_.Separa(linea, d);
    }
    return false;
}

bool TFichas::Agrega(const std::string& linea, const std::string& archivo)
{
    if (RehusaRegistro(linea, archivo))
        return false;
    if (!registro_.Separa(linea, Delim()))
        return false;
    try {
        if (Encriptado || ExisteArchivo(archivo))
            LeeLineas(archivo);
        else
            lineas_.clear();
        lineas_.push_back(linea);
        if (Encriptado) {
            EncryptToFile(archivo, Llave, lineas_);
        } else {
            std::string texto;
            for (const auto& l : lineas_) {
                texto += l;
                texto += "\r\n";
            }
            WriteFileAtomically(archivo, texto);
        }
    } catch (const std::exception& e) {
        ShowMessage(TextoDeFallo(e), TipoMensaje::Error);
        return false;
    }
    return true;
}
