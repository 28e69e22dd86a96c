// A WAV clip for tests: mono 8-bit PCM at 8000 Hz, all silence.
#pragma once

#include <string>

// Writes `milisegundos` of silence to `ruta`; raises std::runtime_error when
// the file cannot be written whole.
void EscribeWav(const std::string& ruta, int milisegundos);
