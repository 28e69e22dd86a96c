/*
 * Reads a WAV file whole and parses its RIFF chunks into a ClipWav that keeps the sample bytes as
 * they are. LeeWav checks the path, loads every byte and hands them to InterpretaWav. It turns
 * each parse failure, a runtime_error from Falla, into an EArchivo carrying the path.
 * InterpretaWav walks the chunks from offset 12, keeps the fields of the last fmt chunk seen, and
 * stops at the first data chunk, which must come after one.
 */
#include "controls/LectorWav.h"

#include "datafiles/EArchivo.h"


#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

constexpr std::uint16_t FormatoPcm = 1;
constexpr std::uint16_t FormatoFlotante = 3;
constexpr std::uint16_t FormatoExtensible = 0xFFFE;

// Reads four bytes at `en` as little-endian; for example 44 AC 00 00 gives 44100. There is no
// bounds check here, so callers check the length first.
std::uint32_t Lee32(std::string_view b, std::size_t en)
{
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[en])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[en + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[en + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[en + 3])) << 24;
}

std::uint16_t Lee16(std::string_view b, std::size_t en)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[en]) |
                                      static_cast<std::uint8_t>(b[en + 1]) << 8);
}

[[noreturn]] void Falla(const std::string& causa) { throw std::runtime_error(causa); }

}

// Gives the bytes of one sample of one channel. The final 0 is reached only for a value outside
// the enum.
unsigned ClipWav::BytesPorMuestra() const
{
    switch (formato) {
    case Formato::U8:
        return 1;
    case Formato::S16LE:
        return 2;
    case Formato::S24LE:
        return 3;
    case Formato::S32LE:
    case Formato::F32LE:
        return 4;
    }
    return 0;
}

ClipWav InterpretaWav(std::string_view b)
{
    // The first twelve bytes are the RIFF tag, a size this reader ignores and the WAVE tag.
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE")
        Falla("no es un archivo WAV");

    bool conFormato = false;
    std::uint16_t etiqueta = 0, canales = 0, alineacion = 0, bits = 0;
    std::uint32_t frecuencia = 0;
    // Chunks follow one another, each padded to an even length; the RIFF
    // size is not trusted (many writers get it wrong), the file's is.
    std::size_t en = 12;
    while (en + 8 <= b.size()) {
        const std::string_view id = b.substr(en, 4);
        const std::uint32_t largo = Lee32(b, en + 4);
        const std::size_t cuerpo = en + 8;
        if (id == "fmt ") {
            if (largo < 16 || cuerpo + largo > b.size())
                Falla("encabezado de formato incompleto");
            etiqueta = Lee16(b, cuerpo);
            canales = Lee16(b, cuerpo + 2);
            frecuencia = Lee32(b, cuerpo + 4);
            // Offset 12 holds the block align and offset 14 the bits per sample; the byte rate at
            // offset 8 is not read.
            alineacion = Lee16(b, cuerpo + 12);
            bits = Lee16(b, cuerpo + 14);
            if (etiqueta == FormatoExtensible) {
                // The real format is the first two bytes of the subformat
                // GUID, after the extension size, valid bits and channel mask.
                if (largo < 40)
                    Falla("encabezado de formato extensible incompleto");
                etiqueta = Lee16(b, cuerpo + 24);
            }
            conFormato = true;
        } else if (id == "data") {
            if (!conFormato)
                Falla("los datos llegan antes del formato");
            ClipWav clip;
            if (etiqueta == FormatoPcm && bits == 8)
                clip.formato = ClipWav::Formato::U8;
            else if (etiqueta == FormatoPcm && bits == 16)
                clip.formato = ClipWav::Formato::S16LE;
            else if (etiqueta == FormatoPcm && bits == 24)
                clip.formato = ClipWav::Formato::S24LE;
            else if (etiqueta == FormatoPcm && bits == 32)
                clip.formato = ClipWav::Formato::S32LE;
            else if (etiqueta == FormatoFlotante && bits == 32)
                clip.formato = ClipWav::Formato::F32LE;
            else
                Falla("formato de audio no admitido (" + std::to_string(etiqueta) + ", " + std::to_string(bits) +
                      " bits)");
            clip.canales = canales;
            clip.frecuencia = frecuencia;
            // The block align must equal channels times sample size; for example, two channels of
            // S16LE give 4.
            if (canales == 0 || frecuencia == 0 || alineacion != clip.BytesPorCuadro())
                Falla("encabezado de formato incoherente");
            // A size that claims more than remains is cut at the end of the file, then rounded
            // down to whole frames: 1001 bytes of 4-byte frames keep 1000.
            std::size_t bytes = std::min<std::size_t>(largo, b.size() - cuerpo);
            bytes -= bytes % clip.BytesPorCuadro();
            const auto* inicio = reinterpret_cast<const std::uint8_t*>(b.data() + cuerpo);
            clip.muestras.assign(inicio, inicio + bytes);
            return clip;
        }
        // An odd length adds one pad byte, so a 7-byte chunk at 12 puts the next one at 12 + 8 + 7
        // + 1 = 28.
        en = cuerpo + largo + (largo & 1u);
    }
    Falla(conFormato ? "no tiene datos de audio" : "no tiene encabezado de formato");
}

ClipWav LeeWav(const std::string& ruta)
{
    std::error_code error;
    // With the error_code overload, a missing or unreachable path gives false instead of throwing.
    if (!std::filesystem::is_regular_file(ruta, error))
        throw EArchivo(ruta, "no se encuentra el archivo de audio");
    std::ifstream archivo(ruta, std::ios::binary | std::ios::ate);
    // The file is opened at its end, so tellg gives the size; a failed open gives -1.
    const std::streamoff largo = archivo ? static_cast<std::streamoff>(archivo.tellg()) : -1;
    if (largo < 0)
        throw EArchivo(ruta, "no se puede abrir el archivo de audio");
    std::string bytes(static_cast<std::size_t>(largo), '\0');
    archivo.seekg(0);
    archivo.read(bytes.data(), largo);
    if (archivo.gcount() != largo)
        throw EArchivo(ruta, "no se puede leer el archivo de audio");
    try {
        return InterpretaWav(bytes);
    } catch (const std::runtime_error& e) {
        throw EArchivo(ruta, e.what());
    }
}
