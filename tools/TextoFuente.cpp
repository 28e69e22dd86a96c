/*
 * Moves text between the UTF-8 sources and the Windows-1252 lines of the installation, and judges
 * whether bytes look like text. LineasDeUtf8 splits a source into lines and converts each one.
 * Where a character has no Windows-1252 byte, it writes '?' and records the first such place of
 * the line, with a reason from QueHayEn. Utf8DeLineas and PlanoConCrLf go back the other way. The
 * remaining checks look for bytes a written text would not hold, and ClaseDe picks a file's
 * handling from its extension.
 */
#include "TextoFuente.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Texto1252.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

// Upper-case hex, padded with zeros to `cifras` digits through the `*` width: Hex(0xE9, 4) gives
// "00E9" and Hex(0x7, 2) gives "07".
std::string Hex(unsigned valor, int cifras)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%0*X", cifras, valor);
    return texto;
}

// Why the character at `pos` of a UTF-8 line has no Windows-1252 byte, and
// how many bytes to step over it.
std::string QueHayEn(std::string_view linea, std::size_t pos, std::size_t& salto)
{
    std::uint32_t cp = 0;
    // A length above 1 is a well-formed multi-byte character, so only the code page lacks it. A
    // length of 0 or 1 is reported as bytes that are not UTF-8.
    const std::size_t largo = DecodificaUtf8(linea, pos, cp);
    if (largo > 1) {
        salto = largo;
        return "character U+" + Hex(cp, 4) + " cannot be written in Windows-1252";
    }
    // Show the lead byte and only the continuation bytes that follow it.
    std::size_t n = 1;
    // At most four bytes, the longest UTF-8 sequence. A lone C3 before an ASCII letter gives "byte
    // C3 is not valid UTF-8" and a step of 1.
    while (pos + n < linea.size() && n < 4 && (static_cast<unsigned char>(linea[pos + n]) & 0xC0) == 0x80)
        ++n;
    salto = n;
    std::string bytes;
    for (std::size_t k = 0; k < n; ++k)
        bytes += (k ? " " : "") + Hex(static_cast<unsigned char>(linea[pos + k]), 2);
    return "byte" + std::string(n > 1 ? "s " : " ") + bytes + (n > 1 ? " are" : " is") + " not valid UTF-8";
}

bool Control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F; }

}

TLineas LineasDeUtf8(std::string_view texto, std::vector<TMalo>& malos)
{
    // Editors on Windows like to start UTF-8 files with a byte order mark;
    // it is not text.
    if (texto.substr(0, 3) == "\xEF\xBB\xBF")
        texto.remove_prefix(3);
    TLineas lineas;
    SplitLines(texto, lineas);
    std::string convertida, parte;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string_view linea = lineas[i];
        std::size_t inicio = 0;
        std::size_t pos = 0;
        // Most lines convert whole. On failure, the loop below takes `parte` as the text converted
        // before the bad place and `pos` as that place's offset within the piece it was given.
        if (Utf8ACp1252(linea, convertida, &pos)) {
            lineas[i] = convertida;
            continue;
        }
        bool primero = true;
        convertida.clear();
        for (;;) {
            // Each pass converts what follows the last bad character and stops once the rest
            // converts. Because salto is at least 1, `inicio` always moves forward.
            if (Utf8ACp1252(linea.substr(inicio), parte, &pos)) {
                convertida += parte;
                break;
            }
            convertida += parte;
            std::size_t salto = 1;
            const std::string porque = QueHayEn(linea, inicio + pos, salto);
            if (primero) {
                const auto fin = linea.begin() + static_cast<std::ptrdiff_t>(inicio + pos);
                // The column counts characters, not bytes, because every byte except a 10xxxxxx
                // continuation byte starts one. For "año Ω", the bytes 61 C3 B1 6F 20 before Ω
                // hold four starts, so the column is 5.
                const auto columna = 1 + std::count_if(linea.begin(), fin, [](char c) {
                                         return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                                     });
                malos.push_back({i + 1, static_cast<std::size_t>(columna), porque});
                primero = false;
            }
            convertida += '?';
            inicio += pos + salto;
        }
        lineas[i] = convertida;
    }
    return lineas;
}

// Each line, the last one too, gets an LF, so reading the text back under the data files' rules
// gives the same number of lines.
std::string Utf8DeLineas(const TLineas& lineas)
{
    std::string texto;
    for (const auto& l : lineas) {
        texto += Cp1252AUtf8(l);
        texto += '\n';
    }
    return texto;
}

std::string PlanoConCrLf(const TLineas& lineas)
{
    std::string bytes;
    for (const auto& l : lineas) {
        bytes += l;
        bytes += "\r\n";
    }
    return bytes;
}

bool EsTexto1252(std::string_view bytes)
{
    for (unsigned char b : bytes) {
        if (Control(b) || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return false;
    }
    return true;
}

bool EsTexto1252(const TLineas& lineas)
{
    return std::all_of(lineas.begin(), lineas.end(), [](const std::string& l) { return EsTexto1252(l); });
}

// This is only the control test, because in UTF-8 the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are
// ordinary continuation bytes.
bool TieneControles(std::string_view bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return Control(static_cast<unsigned char>(c)); });
}

bool PareceUtf8(const TLineas& lineas, std::size_t& indice, std::string& muestra)
{
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& l = lineas[i];
        std::size_t primero = std::string::npos;
        bool valido = true;
        // A line qualifies only if every byte decodes and at least one multi-byte character
        // appears. Pure ASCII lines and lines with invalid bytes are passed over.
        for (std::size_t k = 0; k < l.size() && valido;) {
            std::uint32_t cp = 0;
            const std::size_t largo = DecodificaUtf8(l, k, cp);
            if (largo == 0)
                valido = false;
            else if (largo > 1 && primero == std::string::npos)
                primero = k;
            k += largo ? largo : 1;
        }
        if (!valido || primero == std::string::npos)
            continue;
        // The word around the first such character, both ways.
        auto deLaPalabra = [&l](std::size_t k) {
            const auto b = static_cast<unsigned char>(l[k]);
            return b >= 0x80 || std::isalnum(b);
        };
        // The word grows over letters, digits and any byte above 127, up to 16 bytes each way from
        // the first multi-byte character.
        std::size_t desde = primero;
        while (desde > 0 && deLaPalabra(desde - 1) && primero - desde < 16)
            --desde;
        std::size_t hasta = primero;
        while (hasta < l.size() && deLaPalabra(hasta) && hasta - primero < 16)
            ++hasta;
        // Never cut a character in two.
        auto continuacion = [&l](std::size_t k) { return (static_cast<unsigned char>(l[k]) & 0xC0) == 0x80; };
        while (desde > 0 && continuacion(desde))
            --desde;
        while (hasta < l.size() && continuacion(hasta))
            ++hasta;
        const std::string palabra = l.substr(desde, hasta - desde);
        indice = i;
        // The sample pairs the UTF-8 word with how its bytes read as Windows-1252: "año" (61 C3 B1
        // 6F) shows as "aÃ±o".
        muestra = "\"" + palabra + "\" shows as \"" + Cp1252AUtf8(palabra) + "\"";
        return true;
    }
    return false;
}

// Windows-1252 has one byte per character, so cutting at `largo` bytes never splits a character. A
// 50-byte text with the default 40 gives its first 40 characters followed by "...".
std::string Cita(const std::string& texto1252, std::size_t largo)
{
    if (texto1252.size() <= largo)
        return "\"" + Cp1252AUtf8(texto1252) + "\"";
    return "\"" + Cp1252AUtf8(texto1252.substr(0, largo)) + "...\"";
}

ClaseFuente ClaseDe(const std::string& nombre)
{
    // Upper-casing makes the test ignore letter case: "Ayuda.Html" ends in ".HTML" and is Plana,
    // while "logo.png" matches none and is Copia.
    const std::string n = MayusculasAscii(nombre);
    auto termina = [&n](std::string_view fin) {
        return n.size() >= fin.size() && n.compare(n.size() - fin.size(), fin.size(), fin) == 0;
    };
    if (termina(".EXF") || termina(".TXX"))
        return ClaseFuente::Cifrada;
    if (termina(".TXT") || termina(".HTM") || termina(".HTML"))
        return ClaseFuente::Plana;
    return ClaseFuente::Copia;
}
