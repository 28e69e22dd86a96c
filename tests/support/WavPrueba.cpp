#include "support/WavPrueba.h"

#include "support/Temporal.h"

#include <cstdint>

namespace {

void Pon32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Pon16(std::string& s, std::uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

}

void EscribeWav(const std::string& ruta, int milisegundos)
{
    const std::uint32_t muestras = 8000u * static_cast<std::uint32_t>(milisegundos) / 1000u;
    std::string wav = "RIFF";
    Pon32(wav, 36 + muestras);
    wav += "WAVEfmt ";
    Pon32(wav, 16);
    Pon16(wav, 1);     // PCM
    Pon16(wav, 1);     // mono
    Pon32(wav, 8000);  // samples a second
    Pon32(wav, 8000);  // bytes a second
    Pon16(wav, 1);     // bytes a sample
    Pon16(wav, 8);     // bits a sample
    wav += "data";
    Pon32(wav, muestras);
    wav.append(muestras, static_cast<char>(128));
    EscribeBytes(ruta, wav);
}
