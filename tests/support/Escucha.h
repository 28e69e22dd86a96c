// What the listening tests compare: the bursts a clip holds, read from its
// own samples, against the bursts the recorder heard after a press.
#pragma once

#include "controls/LectorWav.h"
#include "support/GrabadoraSonido.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The bursts of a WAV clip of 8-bit or 16-bit samples (its first channel).
inline std::vector<Rafaga> RafagasDelClip(const std::string& ruta)
{
    const ClipWav clip = LeeWav(ruta);
    std::vector<std::int16_t> mono;
    const std::size_t cuadro = clip.BytesPorCuadro();
    for (std::size_t i = 0; i + cuadro <= clip.muestras.size(); i += cuadro) {
        if (clip.formato == ClipWav::Formato::U8)
            mono.push_back(static_cast<std::int16_t>((clip.muestras[i] - 128) * 256));
        else
            mono.push_back(static_cast<std::int16_t>(clip.muestras[i] | clip.muestras[i + 1] << 8));
    }
    return RafagasDe(mono, static_cast<int>(clip.frecuencia));
}

inline std::string Describe(const std::vector<Rafaga>& rafagas)
{
    std::string texto = "heard:";
    for (const Rafaga& r : rafagas)
        texto += " [" + std::to_string(std::lround(r.inicio)) + "-" + std::to_string(std::lround(r.fin)) +
                 " ms, arrived " + std::to_string(std::lround(r.llegada)) + " ms after]";
    return texto;
}

// The whole clip was heard: as many bursts as it has, in the same places
// (within 20 ms) and each as long (within 10 %), the first one arriving no
// later than `tardanza` ms after the press.
inline ::testing::AssertionResult SeOyoEntero(const std::vector<Rafaga>& oidas, const std::vector<Rafaga>& clip,
                                              double tardanza)
{
    if (clip.empty() || oidas.size() != clip.size())
        return ::testing::AssertionFailure()
               << clip.size() << " bursts in the clip, " << oidas.size() << " " << Describe(oidas);
    if (oidas.front().llegada > tardanza)
        return ::testing::AssertionFailure() << "the first sound came late; " << Describe(oidas);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        const double lugar = (oidas[i].inicio - oidas[0].inicio) - (clip[i].inicio - clip[0].inicio);
        const double largo = oidas[i].Duracion() - clip[i].Duracion();
        if (std::abs(lugar) > 20 || std::abs(largo) > 0.1 * clip[i].Duracion())
            return ::testing::AssertionFailure() << "burst " << i << " differs from the clip's; " << Describe(oidas);
    }
    return ::testing::AssertionSuccess();
}
