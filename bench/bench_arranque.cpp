// Start-up, as the applicant waits for it: from the program's exec to the
// first paint of its sign-in window, against a bare Qt window of the same
// size and flags that links Qt Widgets and nothing else, each started as a
// fresh process, alternately, in one run. Also the peak memory of each
// process until that paint. Goals: time at most 1.3 times, peak memory at
// most 1.5 times.
//
// Both run on an X server: the one in DISPLAY, else a private Xvfb.
//
// The program runs from a copy of the demo installation (its folder is
// where its executable is), so every start reads the same configuration,
// applicant file and pictures as `make run`.
#include "Razones.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef QUENTIL_DEMO_INSTALADA
#error "the benchmark needs the built demo installation and its two subjects"
#endif

namespace {

namespace fs = std::filesystem;

long long Ahora()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// A copy of the demo installation with the program's start-up subject as
// its program, and a private folder for what it writes.
const std::string& Instalacion()
{
    static const std::string carpeta = [] {
        std::string plantilla = (fs::temp_directory_path() / "quentil-bench-arranque-XXXXXX").string();
        if (!mkdtemp(plantilla.data()))
            std::abort();
        fs::copy(QUENTIL_DEMO_INSTALADA, plantilla + "/programa", fs::copy_options::recursive);
        fs::remove(plantilla + "/programa/quentil");
        fs::copy_file(QUENTIL_BENCH_PROGRAMA, plantilla + "/programa/quentil");
        fs::create_directories(plantilla + "/datos");
        return plantilla + "/";
    }();
    return carpeta;
}

struct Arranque {
    double milisegundos = 0;
    double memoriaKiB = 0;
};

// Starts `programa` with `argumentos` and waits for its first paint.
Arranque Corre(const std::string& programa, const std::vector<std::string>& argumentos)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        std::abort();
    const long long inicio = Ahora();
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        ::setenv("QUENTIL_BENCH_FD", std::to_string(tubo[1]).c_str(), 1);
        // A user who cannot write the machine's data folder gets the
        // copy's own.
        ::setenv("XDG_DATA_HOME", (Instalacion() + "datos").c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(programa.c_str()));
        for (const std::string& a : argumentos)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(programa.c_str(), argv.data());
        std::_Exit(127);
    }
    ::close(tubo[1]);
    std::string texto;
    char bloque[64];
    ssize_t n;
    while ((n = ::read(tubo[0], bloque, sizeof bloque)) > 0)
        texto.append(bloque, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    rusage uso{};
    if (::wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0 || texto.empty()) {
        std::fprintf(stderr, "bench_arranque: %s did not reach its first paint (status %d)\n", programa.c_str(),
                     estado);
        std::exit(1);
    }
    return {static_cast<double>(std::atoll(texto.c_str()) - inicio) / 1e6, static_cast<double>(uso.ru_maxrss)};
}

enum Sujeto { kPrograma, kDesnuda, kConTexto, kSujetos };
constexpr int Vueltas = 15;

// Every subject's starts, made once, in turns (program, bare window, bare
// window with text, and again): a change in the machine's load falls on all
// of them alike.
const std::vector<Arranque>& Arranques(Sujeto sujeto)
{
    static const std::vector<std::vector<Arranque>> todos = [] {
        std::vector<std::vector<Arranque>> a(kSujetos);
        // The sign-in window is 637 x 490.
        for (int v = 0; v < Vueltas; ++v) {
            a[kPrograma].push_back(Corre(Instalacion() + "programa/quentil", {}));
            a[kDesnuda].push_back(Corre(QUENTIL_BENCH_DESNUDA, {"637", "490"}));
            a[kConTexto].push_back(Corre(QUENTIL_BENCH_DESNUDA, {"637", "490", "texto"}));
        }
        return a;
    }();
    return todos[sujeto];
}

void Mide(benchmark::State& estado, Sujeto sujeto)
{
    const std::vector<Arranque>& arranques = Arranques(sujeto);
    double memoria = 0;
    std::size_t i = 0;
    for (auto _ : estado) {
        const Arranque& a = arranques[i++ % arranques.size()];
        estado.SetIterationTime(a.milisegundos / 1000);
        memoria = std::max(memoria, a.memoriaKiB);
    }
    estado.counters["memoria_KiB"] = memoria;
}

void Programa(benchmark::State& estado) { Mide(estado, kPrograma); }
void Desnuda(benchmark::State& estado) { Mide(estado, kDesnuda); }
void ConTexto(benchmark::State& estado) { Mide(estado, kConTexto); }

BENCHMARK(Programa)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Vueltas);
BENCHMARK(Desnuda)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Vueltas);
BENCHMARK(ConTexto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Vueltas);

}

// An X server of our own, for a run without one: the program starts as an
// applicant starts it, on X, where it reads the screen's size from the
// server itself. (Without a screen to read, on Qt's offscreen platform, it
// would ask a second, whole application for it first.)
pid_t ServidorX()
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        std::abort();
    const pid_t servidor = ::fork();
    if (servidor == 0) {
        ::close(tubo[0]);
        const std::string fd = std::to_string(tubo[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(tubo[1]);
    std::string numero;
    char c;
    while (::read(tubo[0], &c, 1) == 1 && c != '\n')
        numero += c;
    ::close(tubo[0]);
    if (numero.empty()) {
        std::fprintf(stderr, "bench_arranque: no X server (DISPLAY is not set and Xvfb did not start)\n");
        std::exit(1);
    }
    ::setenv("DISPLAY", (":" + numero).c_str(), 1);
    return servidor;
}

int main(int argc, char** argv)
{
    const pid_t servidor = std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") ? 0 : ServidorX();
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("Start-up to the sign-in window's first paint / a bare Qt window's",
                     rep.TiempoReal("Programa/iterations:15/manual_time"),
                     rep.TiempoReal("Desnuda/iterations:15/manual_time"), "ms", 1.3);
        ImprimeRazon("Peak memory until that paint / a bare Qt window's",
                     rep.Contador("Programa/iterations:15/manual_time", "memoria_KiB"),
                     rep.Contador("Desnuda/iterations:15/manual_time", "memoria_KiB"), "KiB", 1.5);
        // No goal: how much of the gap any window with text pays.
        ImprimeRazon("Start-up / a bare Qt window's that draws one line of text",
                     rep.TiempoReal("Programa/iterations:15/manual_time"),
                     rep.TiempoReal("ConTexto/iterations:15/manual_time"), "ms");
        ImprimeRazon("A bare Qt window with one line of text / without",
                     rep.TiempoReal("ConTexto/iterations:15/manual_time"),
                     rep.TiempoReal("Desnuda/iterations:15/manual_time"), "ms");
    });
    fs::remove_all(Instalacion());
    if (servidor > 0) {
        ::kill(servidor, SIGTERM);
        ::waitpid(servidor, nullptr, 0);
    }
    return r;
}
