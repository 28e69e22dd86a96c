// Start-up, as the applicant waits for it: from the program's exec to the
// first paint of its sign-in window, against a bare Qt window of the same
// size and flags that links Qt Widgets and nothing else, each started as a
// fresh process, alternately, in one run. Also the peak memory of each
// process until that paint. Goals: time at most 1.3 times, peak memory at
// most 1.5 times.
//
// The program runs from a copy of the demo installation (its folder is
// where its executable is), so every start reads the same configuration,
// applicant file and pictures as `make run`.
#include "Razones.h"

#include <benchmark/benchmark.h>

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

void Mide(benchmark::State& estado, const std::string& programa, const std::vector<std::string>& argumentos)
{
    double memoria = 0;
    for (auto _ : estado) {
        const Arranque a = Corre(programa, argumentos);
        estado.SetIterationTime(a.milisegundos / 1000);
        memoria = std::max(memoria, a.memoriaKiB);
    }
    estado.counters["memoria_KiB"] = memoria;
}

void Programa(benchmark::State& estado) { Mide(estado, Instalacion() + "programa/quentil", {}); }
// The sign-in window is 637 x 490.
void Desnuda(benchmark::State& estado) { Mide(estado, QUENTIL_BENCH_DESNUDA, {"637", "490"}); }

void ConTexto(benchmark::State& estado) { Mide(estado, QUENTIL_BENCH_DESNUDA, {"637", "490", "texto"}); }

BENCHMARK(Programa)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(Desnuda)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(ConTexto)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    return r;
}
