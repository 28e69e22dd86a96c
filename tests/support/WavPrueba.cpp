/*
 * Writes a silent WAV fixture whose sample count follows from the requested length.
 */
#include "support/WavPrueba.h"

#include "support/ArchivoWav.h"
#include "support/Temporal.h"

void EscribeWav(const std::string& ruta, int milisegundos)
{
    // At 8000 samples a second, 250 ms gives 8000 x 250 / 1000 = 2000 one-byte samples.
    const auto muestras = static_cast<std::size_t>(8000 * static_cast<long>(milisegundos) / 1000);
    // 8-bit PCM is unsigned: 128 is silence.
    EscribeBytes(ruta, BytesWav(FormatoWav{}, std::string(muestras, static_cast<char>(128))));
}
