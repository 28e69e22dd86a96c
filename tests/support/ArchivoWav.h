// WAV files made by the tests: a header of any format around raw sample
// bytes, and clips of tones whose bursts a test can count.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

struct FormatoWav {
    std::uint16_t etiqueta = 1;  // 1 integer PCM, 3 float
    std::uint16_t canales = 1;
    std::uint32_t frecuencia = 8000;
    std::uint16_t bits = 8;
    bool extensible = false;  // the same format in the extensible header
    std::uint16_t BytesPorCuadro() const { return static_cast<std::uint16_t>(canales * bits / 8); }
};

inline std::string Le32(std::uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
            static_cast<char>(v >> 24 & 0xFF)};
}

inline std::string Le16(std::uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

inline std::string Trozo(const std::string& id, const std::string& cuerpo)
{
    std::string t = id + Le32(static_cast<std::uint32_t>(cuerpo.size())) + cuerpo;
    if (cuerpo.size() % 2)
        t += '\0';
    return t;
}

inline std::string TrozoFormato(const FormatoWav& f)
{
    std::string cuerpo = Le16(f.extensible ? 0xFFFE : f.etiqueta) + Le16(f.canales) + Le32(f.frecuencia) +
                         Le32(f.frecuencia * f.BytesPorCuadro()) + Le16(f.BytesPorCuadro()) + Le16(f.bits);
    if (f.extensible) {
        // Extension size, valid bits, channel mask, then the subformat GUID
        // whose first two bytes are the real format.
        cuerpo += Le16(22) + Le16(f.bits) + Le32(0) + Le16(f.etiqueta) +
                  std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return Trozo("fmt ", cuerpo);
}

// A whole WAV file: `antes` goes between the format and the data chunks.
inline std::string BytesWav(const FormatoWav& f, const std::string& datos, const std::string& antes = "")
{
    const std::string trozos = TrozoFormato(f) + antes + Trozo("data", datos);
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + trozos.size())) + "WAVE" + trozos;
}

// `tonos` tones of `msTono` at 640 Hz and three-quarter volume, each
// followed by `msSilencio` of silence, 16-bit integer samples, the same on
// every channel.
inline std::string DatosDeTonos(std::uint16_t canales, std::uint32_t frecuencia, int tonos, int msTono,
                                int msSilencio)
{
    std::string datos;
    const auto porTono = static_cast<long>(frecuencia) * msTono / 1000;
    const auto porSilencio = static_cast<long>(frecuencia) * msSilencio / 1000;
    for (int t = 0; t < tonos; ++t) {
        for (long i = 0; i < porTono + porSilencio; ++i) {
            const double v = i < porTono ? 0.75 * std::sin(2 * M_PI * 640.0 * static_cast<double>(i) / frecuencia) : 0;
            const auto m = static_cast<std::int16_t>(std::lround(v * 32767));
            for (int c = 0; c < canales; ++c)
                datos += Le16(static_cast<std::uint16_t>(m));
        }
    }
    return datos;
}
