/*
 * Tests the WAV reader. InterpretaWav is fed bytes built in memory with the support helpers
 * BytesWav, Trozo, TrozoFormato and Le32, and LeeWav reads files from the demo data and from a
 * temporary folder. The tests check that every sample format is kept as stored, that foreign
 * chunks and their pad bytes are skipped, that a data size never written back runs to the end of
 * the file, and that a trailing partial frame is dropped. Malformed input must throw a
 * runtime_error that names its cause, and a file that cannot be read must throw an EArchivo that
 * carries its path.
 */
#include "controls/LectorWav.h"
#include "datafiles/EArchivo.h"

#include "support/ArchivoWav.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The demo data is found relative to QUENTIL_TEST_DATA.
const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/Datos/";

struct FilaFormato {
    const char* nombre;
    FormatoWav formato;
    ClipWav::Formato esperado;
};

class FormatosWav : public ::testing::TestWithParam<FilaFormato> {};

TEST_P(FormatosWav, SeLeenSinConvertir)
{
    const FilaFormato& fila = GetParam();
    const FormatoWav& f = fila.formato;
    // Three whole frames and the start of a fourth that the file cut short.
    std::string datos(3u * f.BytesPorCuadro(), '\0');
    // Each byte holds its own position plus one, wrapping as a char, so any conversion or
    // reordering of the samples would change the comparison.
    for (std::size_t i = 0; i < datos.size(); ++i)
        datos[i] = static_cast<char>(i + 1);
    // The BytesPorCuadro()-1 trailing 'x' bytes never make a whole frame. For S16Estereo (4 bytes
    // a frame) that is 12 sample bytes plus 3 'x', and only 3 frames are read.
    const ClipWav clip = InterpretaWav(BytesWav(f, datos + std::string(f.BytesPorCuadro() - 1u, 'x')));
    EXPECT_EQ(clip.formato, fila.esperado);
    EXPECT_EQ(clip.canales, f.canales);
    EXPECT_EQ(clip.frecuencia, f.frecuencia);
    EXPECT_EQ(clip.Cuadros(), 3u);
    EXPECT_EQ(std::string(clip.muestras.begin(), clip.muestras.end()), datos);
}

INSTANTIATE_TEST_SUITE_P(
    LectorWav, FormatosWav,
    ::testing::Values(FilaFormato{"U8Mono", {1, 1, 8000, 8, false}, ClipWav::Formato::U8},
                      FilaFormato{"S16Estereo", {1, 2, 44100, 16, false}, ClipWav::Formato::S16LE},
                      FilaFormato{"S24", {1, 2, 48000, 24, false}, ClipWav::Formato::S24LE},
                      FilaFormato{"S32SeisCanales", {1, 6, 48000, 32, false}, ClipWav::Formato::S32LE},
                      FilaFormato{"Flotante", {3, 1, 22050, 32, false}, ClipWav::Formato::F32LE},
                      FilaFormato{"ExtensibleS16", {1, 2, 44100, 16, true}, ClipWav::Formato::S16LE},
                      FilaFormato{"ExtensibleFlotante", {3, 2, 48000, 32, true}, ClipWav::Formato::F32LE}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(LectorWav, ElClipDeLaDemostracionDuraSuSegundoYMedio)
{
    const ClipWav clip = LeeWav(Demo + "sonido1.wav");
    EXPECT_EQ(clip.formato, ClipWav::Formato::U8);
    EXPECT_EQ(clip.canales, 1u);
    EXPECT_EQ(clip.frecuencia, 8000u);
    EXPECT_DOUBLE_EQ(clip.Milisegundos(), 1500.0);
}

TEST(LectorWav, SaltaLosTrozosAjenosConSuRellenoYLeeHastaElFinDelArchivo)
{
    const FormatoWav f{1, 1, 8000, 8, false};
    // An odd-sized chunk carries a pad byte before the next one.
    const std::string lista = Trozo("LIST", "INFOx");
    // "INFOx" is 5 bytes long, so a pad byte follows it. Without skipping that byte, the reader
    // would misread the header of the data chunk.
    EXPECT_EQ(InterpretaWav(BytesWav(f, "abcd", lista)).Cuadros(), 4u);

    // A recorder that never wrote its sizes back: the data runs to the end.
    std::string sinTamano = BytesWav(f, "abcdef");
    // The 4-byte data size sits just before the 6 sample bytes at the end. Overwriting it with
    // 0xFFFFFFFF makes the reader take every byte up to the end of the file.
    sinTamano.replace(sinTamano.size() - 6 - 4, 4, Le32(0xFFFFFFFF));
    EXPECT_EQ(InterpretaWav(sinTamano).Cuadros(), 6u);
}

struct FilaError {
    const char* nombre;
    std::string bytes;
    const char* causa;
};

class ErroresWav : public ::testing::TestWithParam<FilaError> {};

TEST_P(ErroresWav, DicenPorQueNoSeToca)
{
    // Every row must throw, and FAIL stops the test when one is accepted. The check only looks for
    // the cause text inside the message, so the rest of the message may differ.
    try {
        InterpretaWav(GetParam().bytes);
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().causa), std::string::npos) << e.what();
    }
}

const FormatoWav Mono8{1, 1, 8000, 8, false};

INSTANTIATE_TEST_SUITE_P(
    LectorWav, ErroresWav,
    ::testing::Values(
        FilaError{"Vacio", "", "no es un archivo WAV"},
        FilaError{"OtroRiff", "RIFF" + Le32(4) + "AVI ", "no es un archivo WAV"},
        FilaError{"SinDatos", "RIFF" + Le32(28) + "WAVE" + TrozoFormato(Mono8), "no tiene datos de audio"},
        FilaError{"SinFormato", "RIFF" + Le32(14) + "WAVE" + Trozo("data", "ab"), "antes del formato"},
        FilaError{"FormatoCorto", "RIFF" + Le32(14) + "WAVE" + Trozo("fmt ", "abc"), "formato incompleto"},
        FilaError{"Comprimido", BytesWav({2, 1, 8000, 4, false}, "ab"), "no admitido"},
        FilaError{"Flotante64", BytesWav({3, 1, 8000, 64, false}, std::string(8, '\0')), "no admitido"},
        FilaError{"SinCanales", BytesWav({1, 0, 8000, 16, false}, "ab"), "incoherente"},
        FilaError{"SinFrecuencia", BytesWav({1, 1, 0, 16, false}, "ab"), "incoherente"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A missing file, a folder and a text file all fail. Even the failure to parse the text file must
// reach the caller as an EArchivo whose Archivo() is the path that was asked for.
TEST(LectorWav, UnArchivoQueNoSeLeeDiceSuRuta)
{
    CarpetaTemporal tmp;
    EscribeBytes(tmp / "texto.wav", "no es audio");
    std::filesystem::create_directory(tmp / "carpeta.wav");
    for (const std::string& ruta : {tmp / "falta.wav", tmp / "carpeta.wav", tmp / "texto.wav"}) {
        try {
            LeeWav(ruta);
            ADD_FAILURE() << ruta << " accepted";
        } catch (const EArchivo& e) {
            EXPECT_EQ(e.Archivo(), ruta);
        }
    }
}

}
