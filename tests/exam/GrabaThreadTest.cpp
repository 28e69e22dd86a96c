#include "exam/GrabaThread.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"

#include "support/AplicacionQt.h"
#include "support/HojasPrueba.h"
#include "support/LlamadasConFallas.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <sys/resource.h>

namespace {

struct Falla {
    std::string archivo;
    std::string error;
};

class GrabaThread : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        hoja.SetLlave(LlavePrueba);
        hoja.SetReactivos(60);
        hoja.SetPermutaOpciones(true);
        ASSERT_TRUE(hoja.GeneraPermuta());
        grabador.OnErrorGrabacion = [this](const std::string& archivo, const std::string& error) {
            fallas.push_back({archivo, error});
        };
    }

    void TearDown() override
    {
        // Whatever a test left running must be gone before the next one.
        EXPECT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    }

    bool Graba(const std::string& ruta) { return grabador.GrabaHoja(ruta, "4711", "1", "12", "4711,Ana"); }

    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto& e : std::filesystem::directory_iterator(carpeta.Ruta()))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
    std::vector<Falla> fallas;
    TGrabadorHoja grabador{hoja};
};

// Waits for a condition without running the user-interface thread's events.
bool SinEventos(const std::function<bool()>& condicion)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > limite)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A disk whose flush waits until the test lets it go; the test can see that
// a write got there.
class DiscoLento {
public:
    explicit DiscoLento(LlamadasConFallas& disco)
    {
        disco.Antes(LlamadasConFallas::Llamada::SincronizaArchivo, [this] {
            std::unique_lock<std::mutex> l(m_);
            ++esperando_;
            cv_.notify_all();
            cv_.wait(l, [this] { return suelto_; });
        });
    }
    ~DiscoLento() { Suelta(); }
    bool Esperando(int n)
    {
        std::unique_lock<std::mutex> l(m_);
        return cv_.wait_for(l, std::chrono::seconds(10), [&] { return esperando_ >= n; });
    }
    void Suelta()
    {
        std::lock_guard<std::mutex> l(m_);
        suelto_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int esperando_ = 0;
    bool suelto_ = false;
};

TEST_F(GrabaThread, ElHiloDeGrabacionEscribeElArchivoSinElHiloDeLaInterfaz)
{
    LlamadasConFallas disco;
    ASSERT_TRUE(Graba(carpeta / "a.dat"));
    // Nothing runs on this thread's event loop meanwhile.
    ASSERT_TRUE(SinEventos([&] { return disco.Veces(LlamadasConFallas::Llamada::SincronizaCarpeta) == 1; }));
    EXPECT_EQ(LeeCifrado(carpeta / "a.dat"), hoja.LineasHoja());
    for (auto llamada : {LlamadasConFallas::Llamada::Escribe, LlamadasConFallas::Llamada::SincronizaArchivo,
                         LlamadasConFallas::Llamada::Renombra}) {
        const auto hilos = disco.Hilos(llamada);
        ASSERT_EQ(hilos.size(), 1u);
        EXPECT_NE(hilos[0], std::this_thread::get_id());
    }
}

// While the disk takes its time, the applicant goes on answering; what was
// recorded after the call is not in that file, and a later save of the same
// file lands after it.
TEST_F(GrabaThread, UnDiscoLentoNiDetieneAlLlamadorNiMezclaInstantaneas)
{
    LlamadasConFallas disco;
    DiscoLento lento(disco);
    ASSERT_TRUE(Graba(carpeta / "h.dat"));
    ASSERT_TRUE(lento.Esperando(1));
    hoja.AsignaRespuesta(1, 4);
    ASSERT_TRUE(Graba(carpeta / "h.dat"));
    // A save of another file does not wait for the first one: it reaches the
    // flush while the first is still in it.
    ASSERT_TRUE(Graba(carpeta / "respaldo.dat"));
    ASSERT_TRUE(lento.Esperando(2));
    // The second save of h.dat waits for the first: only two flushes started.
    EXPECT_EQ(disco.Veces(LlamadasConFallas::Llamada::SincronizaArchivo), 2);
    EXPECT_FALSE(Existe(carpeta / "h.dat"));
    lento.Suelta();
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    EXPECT_EQ(disco.Veces(LlamadasConFallas::Llamada::SincronizaArchivo), 3);
    EXPECT_EQ(LeeCifrado(carpeta / "h.dat")[11], "4");
    EXPECT_EQ(LeeCifrado(carpeta / "respaldo.dat")[11], "4");
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"h.dat", "respaldo.dat"}));
}

// A sheet that goes away (the exam window closing, the program ending) waits
// for the saves still under way.
TEST_F(GrabaThread, UnaHojaDestruidaConUnaGrabacionEnUnDiscoLentoLaEspera)
{
    LlamadasConFallas disco;
    DiscoLento lento(disco);
    std::atomic<bool> destruyendo{false};
    std::thread soltador([&] {
        lento.Esperando(1);
        while (!destruyendo)
            std::this_thread::yield();
        lento.Suelta();
    });
    {
        TPermuta corta;
        corta.SetLlave(LlavePrueba);
        corta.SetReactivos(3);
        ASSERT_TRUE(corta.GeneraPermuta());
        corta.AsignaRespuesta(2, 3);
        TGrabadorHoja grabaCorta{corta};
        ASSERT_TRUE(grabaCorta.GrabaHoja(carpeta / "a.dat", "1", "1", "0", ""));
        ASSERT_TRUE(lento.Esperando(1));
        destruyendo = true;
    }
    EXPECT_EQ(LeeCifrado(carpeta / "a.dat")[4 + 9 + 7], "3");
    soltador.join();
}

TEST_F(GrabaThread, TresGrabacionesSeguidasDanTresArchivosIguales)
{
    for (const char* n : {"1.dat", "2.dat", "3.dat"})
        ASSERT_TRUE(Graba(carpeta / n));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(carpeta / "3.dat") && TGrabaThread::Vivos() == 0; }));
    const std::string bytes = LeeBytes(carpeta / "1.dat");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(LeeBytes(carpeta / "2.dat"), bytes);
    EXPECT_EQ(LeeBytes(carpeta / "3.dat"), bytes);
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"1.dat", "2.dat", "3.dat"}));
}

TEST_F(GrabaThread, UnaRespuestaAnotadaTrasLaLlamadaNoEstaEnEseArchivo)
{
    ASSERT_TRUE(Graba(carpeta / "antes.dat"));
    hoja.AsignaRespuesta(1, 4);
    ASSERT_TRUE(Graba(carpeta / "despues.dat"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    // Position 1's answer is line 4 + 7 with five options.
    EXPECT_EQ(LeeCifrado(carpeta / "antes.dat")[11], "0");
    EXPECT_EQ(LeeCifrado(carpeta / "despues.dat")[11], "4");
}

TEST_F(GrabaThread, LasGrabacionesAUnArchivoLleganEnElOrdenEnQueSeHicieron)
{
    for (int r = 1; r <= 5; ++r) {
        hoja.AsignaRespuesta(1, r);
        ASSERT_TRUE(Graba(carpeta / "h.dat"));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    EXPECT_EQ(LeeCifrado(carpeta / "h.dat")[11], "5");
    EXPECT_EQ(Archivos(), std::vector<std::string>{"h.dat"});
}

TEST_F(GrabaThread, UnaGrabacionAUnaCarpetaQueFaltaSeAvisaYNoDejaHilo)
{
    const std::string ruta = carpeta / "no-hay/4711.dat";
    ASSERT_TRUE(Graba(ruta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fallas.empty() && TGrabaThread::Vivos() == 0; }));
    ASSERT_EQ(fallas.size(), 1u);
    EXPECT_EQ(fallas[0].archivo, ruta);
    EXPECT_NE(fallas[0].error.find("No such file"), std::string::npos) << fallas[0].error;
    EXPECT_FALSE(Existe(carpeta / "no-hay"));
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The sheet in memory is untouched, so the next save writes it.
    ASSERT_TRUE(Graba(carpeta / "4711.dat"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(carpeta / "4711.dat"); }));
    EXPECT_EQ(fallas.size(), 1u);
}

// Files may not grow past a few bytes while it lives: every write of a
// bigger file fails with EFBIG, as on a full disk.
class LimiteDeArchivo {
public:
    explicit LimiteDeArchivo(rlim_t bytes)
    {
        senal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &antes_);
        rlimit nuevo = antes_;
        nuevo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &nuevo);
    }
    ~LimiteDeArchivo()
    {
        setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, senal_);
    }

private:
    rlimit antes_{};
    void (*senal_)(int);
};

TEST_F(GrabaThread, UnaGrabacionFallidaDejaLaHojaAnteriorByteAByte)
{
    const std::string ruta = carpeta / "4711.dat";
    ASSERT_TRUE(Graba(ruta));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Existe(ruta); }));
    const std::string antes = LeeBytes(ruta);
    ASSERT_GT(antes.size(), 200u);

    hoja.AsignaRespuesta(1, 2);
    {
        LimiteDeArchivo limite(100);
        ASSERT_TRUE(Graba(ruta));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fallas.empty(); }));
    }
    EXPECT_EQ(fallas[0].archivo, ruta);
    EXPECT_EQ(LeeBytes(ruta), antes);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"4711.dat"});
}

TEST_F(GrabaThread, UnaHojaDestruidaConGrabacionesPendientesLasEscribeAntes)
{
    {
        TPermuta corta;
        corta.SetLlave(LlavePrueba);
        corta.SetReactivos(3);
        ASSERT_TRUE(corta.GeneraPermuta());
        corta.AsignaRespuesta(2, 3);
        TGrabadorHoja grabaCorta{corta};
        ASSERT_TRUE(grabaCorta.GrabaHoja(carpeta / "a.dat", "1", "1", "0", ""));
        ASSERT_TRUE(grabaCorta.GrabaHoja(carpeta / "b.dat", "1", "1", "0", ""));
    }
    EXPECT_EQ(LeeCifrado(carpeta / "a.dat")[4 + 9 + 7], "3");
    EXPECT_TRUE(Existe(carpeta / "b.dat"));
}

}
