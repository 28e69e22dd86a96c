/*
 * Converts text between Windows-1252 bytes and UTF-8. In one direction, PuntoDe turns each byte
 * into a code point and AgregaUtf8 encodes it. In the other, DecodificaUtf8 reads one character,
 * ByteDe finds its byte, and Utf8ACp1252 stops at the first character that fails. Tabla80 serves
 * both directions, so a byte converted out and back is unchanged. The case helpers touch only a to
 * z.
 */
#include "datafiles/Texto1252.h"

#include <array>
#include <cstdint>

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the five bytes 1252 leaves
// undefined, which are carried through as the C1 control of the same value.
constexpr std::array<std::uint16_t, 32> Tabla80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::uint32_t PuntoDe(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0) {
        auto cp = Tabla80[b - 0x80];
        // Undefined slots hold 0 and give back the byte's own value, e.g. 0x81 gives U+0081.
        return cp ? cp : b;
    }
    return b;
}

void AgregaUtf8(std::string& s, std::uint32_t cp)
{
    if (cp < 0x80) {
        s.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // E.g. 0xE9 gives 0xC3 then 0xA9.
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Three bytes suffice because PuntoDe never yields more than 0xFFFF.
        s.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        s.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int ByteDe(std::uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < Tabla80.size(); ++i) {
        // The second test maps a C1 control back to an undefined slot's byte, matching PuntoDe's
        // fallback.
        if (Tabla80[i] == cp || (Tabla80[i] == 0 && cp == 0x80 + i))
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

}

std::size_t DecodificaUtf8(std::string_view s, std::size_t i, std::uint32_t& cp)
{
    // i must be below s.size(); the caller's loop ensures it.
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t largo;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        largo = 2;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        largo = 3;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        largo = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text fails rather than reading past it.
    if (i + largo > s.size())
        return 0;
    for (std::size_t k = 1; k < largo; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Indexed by length, it rejects overlong forms: C0 80 decodes to 0 with length 2, which is
    // below 0x80.
    static constexpr std::uint32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimo[largo] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return largo;
}

std::string Cp1252AUtf8(std::string_view texto)
{
    std::string s;
    s.reserve(texto.size());
    for (unsigned char b : texto)
        AgregaUtf8(s, PuntoDe(b));
    return s;
}

bool Utf8ACp1252(std::string_view texto, std::string& salida, std::size_t* posicion)
{
    salida.clear();
    salida.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        std::uint32_t cp = 0;
        std::size_t largo = DecodificaUtf8(texto, i, cp);
        // Bad UTF-8 and unmappable characters both end here; salida keeps the bytes converted
        // before them.
        int b = largo ? ByteDe(cp) : -1;
        if (b < 0) {
            if (posicion)
                *posicion = i;
            return false;
        }
        salida.push_back(static_cast<char>(b));
        i += largo;
    }
    return true;
}

bool CaracterACp1252(char32_t punto, unsigned char& byte)
{
    const int b = ByteDe(punto);
    if (b < 0)
        return false;
    byte = static_cast<unsigned char>(b);
    return true;
}

std::string W(std::string_view utf8)
{
    std::string s;
    // The result is not checked: after a failure, s holds the text up to the failing character.
    Utf8ACp1252(utf8, s);
    return s;
}

std::string MayusculasAscii(std::string_view texto)
{
    std::string s(texto);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

bool IgualSinMayusculasAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Bytes 0x80 and above compare unchanged, so accented letters must match exactly.
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}
