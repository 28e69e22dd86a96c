// Windows-1252 <-> UTF-8. The program keeps text as the data files hold it
// (Windows-1252 bytes); these two functions are the only way across.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string Cp1252AUtf8(std::string_view texto);

// UTF-8 to Windows-1252. Returns false when the text is not valid UTF-8 or
// holds a character that Windows-1252 cannot represent; `posicion` then gets
// the byte offset of the offending character.
bool Utf8ACp1252(std::string_view texto, std::string& salida, std::size_t* posicion = nullptr);

// Decodes the UTF-8 character at s[i] into its code point `cp`; returns its
// length in bytes, or 0 when the bytes there are not one (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t DecodificaUtf8(std::string_view s, std::size_t i, std::uint32_t& cp);

// The Windows-1252 byte of one character (a Unicode code point); false when
// Windows-1252 cannot represent it.
bool CaracterACp1252(char32_t punto, unsigned char& byte);

// For literals of our own sources (always representable): UTF-8 in, 1252 out.
std::string W(std::string_view utf8);

// Upper case of the letters a to z only, as the data files' rules expect.
std::string MayusculasAscii(std::string_view texto);
bool IgualSinMayusculasAscii(std::string_view a, std::string_view b);
