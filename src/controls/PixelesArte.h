// The window pictures' pixels as the build embeds them: the artwork
// generator writes them beside a table (pixeles_arte.cpp, made at build
// time) and the program wraps them in place, with no decoding and no copy,
// so the sign-in window's skin costs nothing at start-up. Plain types, no
// Qt, so both sides include them.
#pragma once

#include <span>

namespace arte {

struct PixelesVentana {
    const char* nombre;
    int ancho, alto;
    // The QImage::Format the pixels are in: the one Qt's PNG reader gives
    // the same picture, so it paints exactly as a decoded one.
    int formato;
    // ancho * alto pixels of 32 bits, rows packed, 64-byte aligned.
    const unsigned char* pixeles;
};

// Every window picture the program carries, in no particular order.
std::span<const PixelesVentana> PixelesVentanas();

}  // namespace arte
