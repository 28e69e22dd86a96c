// Saving the exam sheet (999 positions) as the exam window does it, in one
// run:
//   - the longest gap between two ticks of a 1 ms timer on the
//     user-interface thread while the save of the results-folder copy and
//     the backup is under way on a disk whose flush takes 200 ms (the
//     system-call seam waits before each file flush). Goal: at most 5 ms
//     (the median of seven runs). Beside it, the same ticks with no save at
//     all, and with the write made on the user-interface thread, as it used
//     to be;
//   - a save's own time, GrabaHoja to the file on the disk (the folder
//     flushed), against the plain write + fsync + rename of the same
//     enciphered bytes (goal: at most 1.1), and against the same plus the
//     flush of the folder, which a durable replace needs;
//   - the exam's save of two copies (results folder and backup), written
//     side by side, against the plain write + fsync + rename of both, one
//     after the other.
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/LlamadasSistema.h"
#include "exam/GrabaThread.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"

#include "Razones.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::uint16_t Llave = 27183;

const std::string& Carpeta()
{
    static const std::string carpeta = [] {
        std::string plantilla = (std::filesystem::temp_directory_path() / "quentil-bench-XXXXXX").string();
        if (!mkdtemp(plantilla.data()))
            std::abort();
        std::filesystem::create_directory(plantilla + "/Resultados");
        std::filesystem::create_directory(plantilla + "/Respaldo");
        return plantilla + "/";
    }();
    return carpeta;
}
std::string Principal() { return Carpeta() + "Resultados/20264711.dat"; }
std::string Respaldo() { return Carpeta() + "Respaldo/20264711.dat"; }

// A drawn 999-position sheet with answers, as the exam would save it.
TPermuta& Hoja()
{
    static TPermuta* hoja = [] {
        auto* h = new TPermuta;
        h->SetLlave(Llave);
        h->SetReactivos(999);
        h->SetPermutaOpciones(true);
        if (!h->GeneraPermuta())
            std::abort();
        for (int n = 1; n <= 999; n += 2)
            h->AsignaRespuesta(n, 1 + n % 5);
        return h;
    }();
    return *hoja;
}

bool Graba(const std::string& archivo)
{
    static TGrabadorHoja grabador(Hoja());
    return grabador.GrabaHoja(archivo, "20264711", "1", "87", "20264711,Ana Luisa Perez Gomez,3,12,,,,,");
}

// The system's own calls, telling when a folder flush (the last step of a
// save) is done, and making each file flush wait as long as asked.
class Disco : public TLlamadasSistema {
public:
    explicit Disco(int demoraMs = 0) : demora_(demoraMs), antes_(PonLlamadasSistema(this)) {}
    ~Disco() override { PonLlamadasSistema(antes_); }
    int SincronizaArchivo(int fd) override
    {
        if (demora_ > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(demora_));
        return TLlamadasSistema::SincronizaArchivo(fd);
    }
    int SincronizaCarpeta(int fd) override
    {
        const int r = TLlamadasSistema::SincronizaCarpeta(fd);
        std::lock_guard<std::mutex> l(m_);
        ++carpetas_;
        cv_.notify_all();
        return r;
    }
    void EsperaCarpetas(int n)
    {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [&] { return carpetas_ >= n; });
        carpetas_ = 0;
    }

private:
    int demora_;
    TLlamadasSistema* antes_;
    std::mutex m_;
    std::condition_variable cv_;
    int carpetas_ = 0;
};

// Lets the finished saving threads go.
void Recoge()
{
    for (int i = 0; i < 1000 && TGrabaThread::Vivos() > 0; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::yield();
    }
}

// Ticks a 1 ms timer for a while; at the 20th tick `accion` runs on this
// thread, as the exam clock's periodic save does. Answers the longest gap
// between two ticks in milliseconds, once the saves are done and 20 more
// ticks have come.
double HuecoMasLargo(const std::function<void()>& accion)
{
    QEventLoop bucle;
    QTimer reloj;
    reloj.setTimerType(Qt::PreciseTimer);
    reloj.setInterval(1);
    QElapsedTimer t;
    qint64 ultimo = -1;
    qint64 hueco = 0;
    int tics = 0;
    int despues = -1;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        const qint64 ahora = t.nsecsElapsed();
        if (ultimo >= 0)
            hueco = std::max(hueco, ahora - ultimo);
        ultimo = ahora;
        ++tics;
        if (tics == 20)
            accion();
        if (tics > 20 && despues < 0 && TGrabaThread::Vivos() == 0)
            despues = tics;
        if (despues >= 0 && tics >= despues + 20)
            bucle.quit();
    });
    t.start();
    reloj.start();
    bucle.exec();
    return static_cast<double>(hueco) / 1e6;
}

// The machine is shared: other programs take the processor now and then and
// stall any thread for a few milliseconds. So each figure is the median
// over the runs of each run's longest gap, and the same ticks with no save
// are measured beside it.
double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void TicsDuranteGrabacion(benchmark::State& estado)
{
    Hoja();
    Disco disco(200);
    std::vector<double> huecos;
    double llamada = 0;
    for (auto _ : estado) {
        const double h = HuecoMasLargo([&] {
            const auto antes = std::chrono::steady_clock::now();
            Graba(Principal());
            Graba(Respaldo());
            llamada = std::max(
                llamada, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - antes).count());
        });
        huecos.push_back(h);
        estado.SetIterationTime(h / 1e3);
    }
    estado.counters["mediana_ms"] = Mediana(huecos);
    estado.counters["peor_ms"] = *std::max_element(huecos.begin(), huecos.end());
    // What the save itself keeps the user-interface thread busy with.
    estado.counters["llamadas_ms"] = llamada;
}
BENCHMARK(TicsDuranteGrabacion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void TicsSinGrabar(benchmark::State& estado)
{
    std::vector<double> huecos;
    for (auto _ : estado) {
        huecos.push_back(HuecoMasLargo([] {}));
        estado.SetIterationTime(huecos.back() / 1e3);
    }
    estado.counters["mediana_ms"] = Mediana(huecos);
    estado.counters["peor_ms"] = *std::max_element(huecos.begin(), huecos.end());
}
BENCHMARK(TicsSinGrabar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The write as it used to run: on the user-interface thread, between two
// events.
void TicsEscribiendoEnLaInterfaz(benchmark::State& estado)
{
    Disco disco(200);
    const TLineas lineas = Hoja().LineasHoja();
    for (auto _ : estado) {
        const double h = HuecoMasLargo([&] {
            EncryptToFile(Principal(), Llave, lineas);
            EncryptToFile(Respaldo(), Llave, lineas);
        });
        estado.SetIterationTime(h / 1e3);
    }
}
BENCHMARK(TicsEscribiendoEnLaInterfaz)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The plain durable-enough replace the goal is measured against: write a
// temporary file, flush it, rename it over the target.
void Plano(const std::string& archivo, const std::string& bytes, bool carpeta)
{
    const std::string temporal = archivo + ".plano";
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temporal.c_str(), archivo.c_str()) != 0)
        std::abort();
    if (carpeta) {
        const int d = ::open(std::filesystem::path(archivo).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ::fsync(d);
        ::close(d);
    }
}

const std::string& Bytes()
{
    static const std::string bytes = EncryptLines(Llave, Hoja().LineasHoja());
    return bytes;
}

// The disk is shared and its flushes vary from one moment to the next, so
// ours and the plain ways take turns within each iteration, and each keeps
// its own total: the ratios compare times taken side by side.
double Ms(const std::function<void()>& paso)
{
    const auto antes = std::chrono::steady_clock::now();
    paso();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - antes).count();
}

void Grabaciones(benchmark::State& estado)
{
    Disco disco;
    double una = 0, llamada = 0, plano = 0, planoCarpeta = 0, dos = 0, planoDos = 0;
    for (auto _ : estado) {
        una += Ms([&] {
            llamada += Ms([] { Graba(Principal()); });
            disco.EsperaCarpetas(1);
        });
        plano += Ms([] { Plano(Principal(), Bytes(), false); });
        planoCarpeta += Ms([] { Plano(Principal(), Bytes(), true); });
        dos += Ms([&] {
            Graba(Principal());
            Graba(Respaldo());
            disco.EsperaCarpetas(2);
        });
        planoDos += Ms([] {
            Plano(Principal(), Bytes(), false);
            Plano(Respaldo(), Bytes(), false);
        });
        Recoge();
    }
    const double n = static_cast<double>(estado.iterations());
    estado.counters["una_ms"] = una / n;
    // The part the caller waits for: building the lines, starting the thread.
    estado.counters["llamada_ms"] = llamada / n;
    estado.counters["plano_ms"] = plano / n;
    estado.counters["plano_carpeta_ms"] = planoCarpeta / n;
    estado.counters["dos_ms"] = dos / n;
    estado.counters["plano_dos_ms"] = planoDos / n;
}
BENCHMARK(Grabaciones)->Unit(benchmark::kMillisecond)->Iterations(400);

}

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        auto t = [&](const char* c) { return rep.Contador("Grabaciones/iterations:400", c); };
        const std::string durante = "TicsDuranteGrabacion/iterations:7/manual_time";
        const std::string sin = "TicsSinGrabar/iterations:7/manual_time";
        ImprimeCifra("longest tick gap while saving (200 ms flush), median of 7", rep.Contador(durante, "mediana_ms"),
                     "ms", 5);
        ImprimeCifra("  worst of the 7", rep.Contador(durante, "peor_ms"), "ms");
        ImprimeCifra("  the two GrabaHoja calls on the user-interface thread", rep.Contador(durante, "llamadas_ms"),
                     "ms");
        ImprimeCifra("longest tick gap with no save, median of 7", rep.Contador(sin, "mediana_ms"), "ms");
        ImprimeCifra("  worst of the 7", rep.Contador(sin, "peor_ms"), "ms");
        ImprimeCifra("longest tick gap, write on the user-interface thread (before)",
                     rep.TiempoReal("TicsEscribiendoEnLaInterfaz/iterations:2/manual_time"), "ms");
        ImprimeCifra("GrabaHoja call on the user-interface thread", t("llamada_ms"), "ms");
        ImprimeRazon("save / plain write+fsync+rename", t("una_ms"), t("plano_ms"), "ms", 1.1);
        ImprimeRazon("save / plain write+fsync+rename+folder fsync", t("una_ms"), t("plano_carpeta_ms"), "ms", 1.1);
        ImprimeRazon("two copies side by side / plain two one after the other", t("dos_ms"), t("plano_dos_ms"), "ms",
                     1.1);
    });
    std::filesystem::remove_all(Carpeta());
    return r;
}
