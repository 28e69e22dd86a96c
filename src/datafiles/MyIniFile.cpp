/*
 * Holds a configuration's deciphered lines and answers look-ups by scanning them each time:
 * ReadString finds a section and entry, and ReadInteger and ReadBool turn its text into a number
 * or a flag, falling back to the default given.
 */
#include "datafiles/MyIniFile.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Texto1252.h"

#include <charconv>
#include <utility>
#include <sys/stat.h>

namespace {

bool ExisteArchivo(const std::string& archivo)
{
    struct stat st {};
    return ::stat(archivo.c_str(), &st) == 0;
}

}

TMyIniFile::TMyIniFile(const std::string& archivo, std::uint16_t llave) : archivo_(archivo), llave_(llave)
{
    if (ExisteArchivo(archivo))
        DecryptFromFile(archivo, llave, lineas_);
}

TMyIniFile::TMyIniFile(TLineas lineas) : llave_(0), lineas_(std::move(lineas)) {}

std::string TMyIniFile::ReadString(const std::string& seccion, const std::string& entrada,
                                   const std::string& defecto) const
{
    if (lineas_.empty())
        return defecto;
    const std::string encabezado = "[" + MayusculasAscii(seccion) + "]";
    // Only the asked name is upper-cased; the file's name is compared byte for byte, so "puerto"
    // finds "PUERTO=8080" but never "Puerto=8080".
    const std::string nombre = MayusculasAscii(entrada);

    std::size_t i = 0;
    // The header must be the whole line, in any letter case; only the first such section is
    // searched.
    while (i < lineas_.size() && !IgualSinMayusculasAscii(lineas_[i], encabezado))
        ++i;
    if (i == lineas_.size())
        return defecto;

    std::string valor;
    for (++i; i < lineas_.size(); ++i) {
        const std::string& linea = lineas_[i];
        auto p = linea.find('=');
        std::string_view parteNombre =
            p == std::string::npos ? std::string_view() : std::string_view(linea).substr(0, p);
        if (parteNombre == nombre) {
            // Only an empty entry name can match a line without "=": its
            // value is then the whole line.
            valor = p == std::string::npos ? linea : linea.substr(p + 1);
            break;
        }
        // A line without a name that holds "]" is the next section's header.
        if (parteNombre.empty() && linea.find(']') != std::string::npos)
            break;
    }
    return valor.empty() ? defecto : valor;
}

bool TextoAEntero(const std::string& texto, int& valor)
{
    const char* inicio = texto.data();
    const char* fin = texto.data() + texto.size();
    // One leading "+" is skipped; from_chars rejects trailing text and values past 32 bits, so
    // "42x" and "2147483648" fail.
    if (inicio != fin && *inicio == '+')
        ++inicio;
    if (inicio == fin)
        return false;
    int v = 0;
    auto [ptr, ec] = std::from_chars(inicio, fin, v, 10);
    if (ec != std::errc() || ptr != fin)
        return false;
    // from_chars takes a "-" but a "+-5" would slip through the line above.
    if (inicio != texto.data() && *inicio == '-')
        return false;
    valor = v;
    return true;
}

int TMyIniFile::ReadInteger(const std::string& seccion, const std::string& entrada, int defecto) const
{
    int valor = 0;
    // The default goes in as text, so a missing entry parses back to it; unparsable text also
    // gives the default.
    return TextoAEntero(ReadString(seccion, entrada, std::to_string(defecto)), valor) ? valor : defecto;
}

bool TMyIniFile::ReadBool(const std::string& seccion, const std::string& entrada, bool defecto) const
{
    // Only exactly "TRUE" is true: "true" or "1" gives false, not the default.
    return ReadString(seccion, entrada, defecto ? "TRUE" : "FALSE") == "TRUE";
}
