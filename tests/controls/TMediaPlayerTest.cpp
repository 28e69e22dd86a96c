// The media player on the real audio path: a private sound server with a
// null sink, started by scripts/run-tests.sh. Without one the clip never
// plays and the test fails, saying so.
#include "controls/TMediaPlayer.h"

#include "support/AplicacionQt.h"
#include "support/Temporal.h"
#include "support/WavPrueba.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(TMediaPlayer, UnClipSuenaHastaSuFinYDespuesCallaHastaReabrirse)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    EscribeWav(tmp / "clip.wav", 300);
    TMediaPlayer reproductor;
    reproductor.FileName = tmp / "clip.wav";
    reproductor.Open();
    reproductor.Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reproductor.AlFinal(); }, 10000))
        << "the clip did not play to its end; is an audio server running?";
    EXPECT_GE(reproductor.Posicion(), 250);
    // Without rewind, play at the end does nothing: the player would be
    // playing as soon as it was asked to.
    reproductor.Play();
    EXPECT_FALSE(reproductor.Tocando());
    reproductor.Open();
    EXPECT_FALSE(reproductor.AlFinal());
    reproductor.Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reproductor.Tocando() || reproductor.AlFinal(); }, 10000));
}

TEST(TMediaPlayer, UnArchivoQueFaltaNoSeAbreYNoHayNadaQueTocar)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    TMediaPlayer reproductor;
    reproductor.FileName = tmp / "falta.wav";
    EXPECT_THROW(reproductor.Open(), std::runtime_error);
    EXPECT_FALSE(reproductor.Abierto());
    EXPECT_THROW(reproductor.Play(), std::runtime_error);
    // Nothing of the media system was set up for it.
    EXPECT_EQ(reproductor.Reproductor(), nullptr);
}

}
