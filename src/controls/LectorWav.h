// The WAV clips of the exam, read whole into memory by a checked RIFF
// reader: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, in the plain
// or the extensible format header, any channel count and rate the sound
// server takes. Nothing is converted: the samples go to the server as the
// file holds them. Plain C++.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ClipWav {
    enum class Formato { U8, S16LE, S24LE, S32LE, F32LE };

    Formato formato = Formato::S16LE;
    unsigned canales = 0;
    unsigned frecuencia = 0;  // frames per second
    // Whole frames only; a last frame cut short by the end of the file is
    // left out.
    std::vector<std::uint8_t> muestras;

    unsigned BytesPorMuestra() const;
    unsigned BytesPorCuadro() const { return BytesPorMuestra() * canales; }
    std::size_t Cuadros() const { return BytesPorCuadro() ? muestras.size() / BytesPorCuadro() : 0; }
    double Milisegundos() const { return frecuencia ? 1000.0 * static_cast<double>(Cuadros()) / frecuencia : 0; }
};

// Interprets the bytes of a WAV file. A data chunk that claims more than
// the file holds (a recorder that never went back to write its size) is
// read up to the end of the file. Anything else that is not a WAV file this
// reader plays throws std::runtime_error saying why.
ClipWav InterpretaWav(std::string_view bytes);

// Reads the WAV file at `ruta` (a file system path). A file that cannot be
// read or is not a playable WAV file throws EArchivo (path and cause).
ClipWav LeeWav(const std::string& ruta);
