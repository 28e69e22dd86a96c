// The clip player against the real sound server: what reaches the private
// null sink is recorded and its bursts compared with the clip's own.
#include "controls/TMediaPlayer.h"
#include "datafiles/EArchivo.h"

#include "ApoyoControles.h"
#include "support/ArchivoWav.h"
#include "support/Escucha.h"
#include "support/Temporal.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/Datos/";

class Reproductor : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionControles();
        // Without the private server this fails here, loudly.
        grabadora = std::make_unique<GrabadoraSonido>();
    }

    // Waits until the recording covers `t` (the sound server keeps time, so
    // this waits on what was heard, not on a clock of ours).
    void EsperaGrabado(RelojSonido::time_point t)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return grabadora->Ultima() >= t; }, 20000))
            << "the recording stalled: " << grabadora->Error();
    }

    // Plays and waits until the clip has ended and what followed its end
    // was recorded too; answers the bursts heard since the press.
    std::vector<Rafaga> TocaEntero(TMediaPlayer& r)
    {
        const auto toque = RelojSonido::now();
        r.Play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return r.AlFinal(); }, 20000)) << "the clip never ended";
        EsperaGrabado(RelojSonido::now() + 300ms);
        return grabadora->RafagasDesde(toque);
    }

    // How much has been recorded since `desde`.
    double GrabadoDesde(RelojSonido::time_point desde) const
    {
        return 1000.0 * static_cast<double>(grabadora->Desde(desde).size()) / GrabadoraSonido::Frecuencia;
    }

    CarpetaTemporal tmp;
    std::unique_ptr<GrabadoraSonido> grabadora;
};

TEST_F(Reproductor, CadaToqueSuenaEnteroYEnSeguidaAunqueElClipLleveRatoAbierto)
{
    const auto clip = RafagasDelClip(Demo + "sonido1.wav");
    ASSERT_EQ(clip.size(), 3u);
    TMediaPlayer r;
    r.FileName = Demo + "sonido1.wav";
    r.Open();
    EXPECT_DOUBLE_EQ(r.Milisegundos(), 1500.0);
    EsperaGrabado(RelojSonido::now() + 3s);
    for (int toque = 1; toque <= 3; ++toque) {
        SCOPED_TRACE("press " + std::to_string(toque));
        EXPECT_TRUE(SeOyoEntero(TocaEntero(r), clip, 100));
        EXPECT_FALSE(r.Tocando());
    }
}

TEST_F(Reproductor, OtroFormatoLlegaIgual)
{
    const FormatoWav f{1, 2, 44100, 16, false};
    EscribeBytes(tmp / "dos.wav", BytesWav(f, DatosDeTonos(2, 44100, 2, 200, 200)));
    TMediaPlayer r;
    r.FileName = tmp / "dos.wav";
    r.Open();
    EXPECT_TRUE(SeOyoEntero(TocaEntero(r), RafagasDelClip(tmp / "dos.wav"), 100));
}

TEST_F(Reproductor, UnToqueMientrasSuenaLoEmpiezaDeNuevo)
{
    const auto clip = RafagasDelClip(Demo + "sonido1.wav");
    TMediaPlayer r;
    r.FileName = Demo + "sonido1.wav";
    r.Open();
    QSignalSpy fines(&r, &TMediaPlayer::OnNotify);
    r.Notify = true;
    const auto primero = RelojSonido::now();
    r.Play();
    // Pressed again in the silence after the first tone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto oidas = grabadora->RafagasDesde(primero);
            return oidas.size() == 1 && GrabadoDesde(primero) > oidas.front().fin + 60;
        },
        5000));
    EXPECT_TRUE(r.Tocando());
    EXPECT_TRUE(SeOyoEntero(TocaEntero(r), clip, 100));
    // Of the first play only its first tone was heard.
    EXPECT_EQ(grabadora->RafagasDesde(primero).size(), clip.size() + 1);
    // One end: that of the play heard to its end.
    EXPECT_EQ(fines.count(), 1);
}

TEST_F(Reproductor, DetenerYCerrarCallanEnSeguida)
{
    for (bool cerrar : {false, true}) {
        SCOPED_TRACE(cerrar ? "Close" : "Stop");
        TMediaPlayer r;
        r.FileName = Demo + "sonido1.wav";
        r.Open();
        const auto toque = RelojSonido::now();
        r.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grabadora->RafagasDesde(toque).empty(); }, 5000));
        const auto alto = RelojSonido::now();
        if (cerrar)
            r.Close();
        else
            r.Stop();
        EXPECT_FALSE(r.Tocando());
        EXPECT_EQ(r.Abierto(), !cerrar);
        EsperaGrabado(alto + 1500ms);
        const auto despues = grabadora->RafagasDesde(alto);
        // What the server already held may still sound, never a next tone.
        EXPECT_TRUE(despues.empty() || (despues.size() == 1 && despues.front().fin < 100))
            << despues.size() << " bursts after stopping";
        EXPECT_FALSE(r.AlFinal());
    }
}

TEST_F(Reproductor, DestruirloMientrasSuenaNoEsperaYLoCalla)
{
    auto r = std::make_unique<TMediaPlayer>();
    r->FileName = Demo + "sonido1.wav";
    r->Open();
    const auto toque = RelojSonido::now();
    r->Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grabadora->RafagasDesde(toque).empty(); }, 5000));
    const auto fin = RelojSonido::now();
    r.reset();
    EsperaGrabado(fin + 1500ms);
    const auto despues = grabadora->RafagasDesde(fin);
    EXPECT_TRUE(despues.empty() || (despues.size() == 1 && despues.front().fin < 100));
}

// The server named for the players made inside `f`.
template <class F> void ConServidor(const std::string& direccion, F f)
{
    const QByteArray antes = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArray::fromStdString(direccion));
    f();
    if (antes.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", antes);
}

TEST(ReproductorSinSonido, SinClipAbiertoOConUnArchivoMaloNoToca)
{
    AplicacionControles();
    CarpetaTemporal tmp;
    TMediaPlayer r;
    EXPECT_THROW(r.Play(), std::runtime_error);
    EscribeBytes(tmp / "malo.wav", "RIFF");
    for (const std::string& ruta : {tmp / "falta.wav", tmp / "malo.wav"}) {
        r.FileName = ruta;
        try {
            r.Open();
            ADD_FAILURE() << ruta << " opened";
        } catch (const EArchivo& e) {
            EXPECT_EQ(e.Archivo(), ruta);
        }
        EXPECT_FALSE(r.Abierto());
        EXPECT_THROW(r.Play(), std::runtime_error);
    }
}

TEST(ReproductorSinSonido, SinServidorElToqueFallaEnSeguida)
{
    AplicacionControles();
    CarpetaTemporal tmp;
    EscribeBytes(tmp / "tono.wav", BytesWav({1, 1, 8000, 16, false}, DatosDeTonos(1, 8000, 1, 100, 0)));
    TMediaPlayer r;
    r.FileName = tmp / "tono.wav";
    // Opening does not need the server: the clip is only read.
    ConServidor("unix:" + tmp / "no-hay-servidor", [&] { r.Open(); });
    EXPECT_TRUE(r.Abierto());
    QSignalSpy errores(&r, &TMediaPlayer::OnError);
    EXPECT_THROW(r.Play(), std::runtime_error);
    EXPECT_FALSE(r.Tocando());
    EXPECT_EQ(errores.count(), 0);
}

TEST(ReproductorSinSonido, UnToqueQueEsperaAlServidorYEsteFallaLoDice)
{
    AplicacionControles();
    CarpetaTemporal tmp;
    EscribeBytes(tmp / "tono.wav", BytesWav({1, 1, 8000, 16, false}, DatosDeTonos(1, 8000, 1, 100, 0)));
    // A socket that takes the connection and never answers it.
    const std::string ruta = tmp / "mudo";
    const int mudo = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(mudo, 0);
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    ASSERT_LT(ruta.size(), sizeof(direccion.sun_path));
    ruta.copy(direccion.sun_path, ruta.size());
    ASSERT_EQ(bind(mudo, reinterpret_cast<sockaddr*>(&direccion), sizeof(direccion)), 0);
    ASSERT_EQ(listen(mudo, 4), 0);

    TMediaPlayer r;
    r.FileName = tmp / "tono.wav";
    ConServidor("unix:" + ruta, [&] { r.Open(); });
    QSignalSpy errores(&r, &TMediaPlayer::OnError);
    r.Play();  // waits for the connection, without holding this thread
    EXPECT_TRUE(r.Tocando());
    close(mudo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errores.count() == 1; }, 5000));
    EXPECT_FALSE(r.Tocando());
    EXPECT_FALSE(r.AlFinal());
    EXPECT_THROW(r.Play(), std::runtime_error);
}

}
