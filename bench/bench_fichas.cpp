// Searching the last applicant of a 100,000-record enciphered applicant file
// (TFichas::Busca) against the serial floor: a plain loop that reads the
// same file, deciphers it byte by byte and finds the line, in the same run.
// Goal: at most 0.5 of the floor.
//   - a search by a TFichas that searched before (the sign-in window keeps
//     its TFichas for the whole run), its room for the pieces reused;
//   - a search by a new TFichas each time;
//   - cold: a fresh process for every search, ours and the floor alike; the
//     time is the search inside the process. This is the applicant's case:
//     the program ends with each applicant's results.
// The ratios are printed after the table.
#include "AjustesCompilados.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "signin/Fichas.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr unsigned Llave = 27183;
constexpr int Registros = 100000;

const std::string& Archivo()
{
    static const std::string archivo = [] {
        const std::string ruta =
            (std::filesystem::temp_directory_path() / "quentil-bench-veldrix2.exf").string();
        TLineas lineas;
        lineas.reserve(Registros);
        for (int i = 1; i <= Registros; ++i) {
            char linea[96];
            std::snprintf(linea, sizeof linea, "%07d,ASPIRANTE NUMERO %d DE PRUEBA,%02d,A,12/05/2004,0", i, i,
                          i % 40);
            lineas.emplace_back(linea);
        }
        EncryptToFile(ruta, Llave, lineas);
        return ruta;
    }();
    return archivo;
}

std::string Ultima()
{
    char ultima[16];
    std::snprintf(ultima, sizeof ultima, "%07d", Registros);
    return ultima;
}

// The floor: read the whole file into a buffer, decipher it byte by byte,
// take the lines in order until one's key is the number; the found record is
// copied out without its CR. `buffer` may be kept between searches.
std::string BuscaPlano(const std::string& archivo, const std::string& ficha, std::string& buffer)
{
    constexpr std::uint32_t M = quentil::compilado::MultiplicadorCifra;
    constexpr std::uint32_t A = quentil::compilado::SumandoCifra;
    const int fd = ::open(archivo.c_str(), O_RDONLY);
    buffer.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
    const ssize_t leidos = ::pread(fd, buffer.data(), buffer.size(), 0);
    ::close(fd);
    if (leidos != static_cast<ssize_t>(buffer.size()))
        return {};
    std::uint16_t s = Llave;
    for (char& b : buffer) {
        const auto c = static_cast<unsigned char>(b);
        b = static_cast<char>(c ^ (s >> 8));
        s = static_cast<std::uint16_t>((std::uint32_t{s} + c) * M + A);
    }
    std::size_t inicio = 0;
    while (inicio < buffer.size()) {
        std::size_t fin = buffer.find('\n', inicio);
        if (fin == std::string::npos)
            fin = buffer.size();
        if (fin - inicio > ficha.size() && buffer[inicio + ficha.size()] == ',' &&
            buffer.compare(inicio, ficha.size(), ficha) == 0) {
            std::string linea = buffer.substr(inicio, fin - inicio);
            if (!linea.empty() && linea.back() == '\r')
                linea.pop_back();
            return linea;
        }
        inicio = fin + 1;
    }
    return {};
}

void BusquedaPlana(benchmark::State& estado)
{
    const std::string ficha = Ultima();
    std::string buffer;
    std::string hallada;
    for (auto _ : estado) {
        hallada = BuscaPlano(Archivo(), ficha, buffer);
        benchmark::DoNotOptimize(hallada.data());
    }
    if (hallada.rfind(ficha + ",", 0) != 0)
        estado.SkipWithError("the plain loop did not find the record");
}
BENCHMARK(BusquedaPlana)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuscaRepetida(benchmark::State& estado)
{
    TFichas fichas;
    fichas.Llave = Llave;
    const std::string ficha = Ultima();
    bool encontrada = false;
    for (auto _ : estado) {
        encontrada = fichas.Busca(ficha, Archivo());
        benchmark::DoNotOptimize(encontrada);
    }
    if (!encontrada || fichas.Campo(1) != ficha)
        estado.SkipWithError("not found");
}
BENCHMARK(BuscaRepetida)->Unit(benchmark::kMillisecond)->UseRealTime();

void BuscaNueva(benchmark::State& estado)
{
    const std::string ficha = Ultima();
    bool encontrada = false;
    for (auto _ : estado) {
        TFichas fichas;
        fichas.Llave = Llave;
        encontrada = fichas.Busca(ficha, Archivo());
        benchmark::DoNotOptimize(encontrada);
    }
    if (!encontrada)
        estado.SkipWithError("not found");
}
BENCHMARK(BuscaNueva)->Unit(benchmark::kMillisecond)->UseRealTime();

// One search in a fresh process: runs this program again with --frio and
// reads back the microseconds the search took inside it.
double SegundosEnProcesoNuevo(const char* quien)
{
    int tubo[2];
    if (::pipe(tubo) != 0)
        return -1;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    const std::string archivo = Archivo();
    const std::string ficha = Ultima();
    char programa[] = "/proc/self/exe";
    char frio[] = "--frio";
    std::string q = quien;
    char* args[] = {programa, frio, q.data(), const_cast<char*>(archivo.c_str()), const_cast<char*>(ficha.c_str()),
                    nullptr};
    pid_t hijo = 0;
    const int r = posix_spawn(&hijo, "/proc/self/exe", &acciones, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&acciones);
    ::close(tubo[1]);
    if (r != 0) {
        ::close(tubo[0]);
        return -1;
    }
    char texto[64] = {};
    const ssize_t n = ::read(tubo[0], texto, sizeof texto - 1);
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (n <= 0 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    return std::atof(texto) / 1e6;
}

void Frio(benchmark::State& estado, const char* quien)
{
    for (auto _ : estado) {
        const double s = SegundosEnProcesoNuevo(quien);
        if (s < 0) {
            estado.SkipWithError("the search process failed");
            return;
        }
        estado.SetIterationTime(s);
    }
}
void BusquedaPlanaEnFrio(benchmark::State& estado) { Frio(estado, "base"); }
void BuscaEnFrio(benchmark::State& estado) { Frio(estado, "nuestro"); }
BENCHMARK(BusquedaPlanaEnFrio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BuscaEnFrio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

// The child's side of a cold search: one search, its microseconds on
// standard output, exit status 0 when the record was found.
int BuscaUnaVez(const std::string& quien, const std::string& archivo, const std::string& ficha)
{
    const auto antes = std::chrono::steady_clock::now();
    bool encontrada = false;
    if (quien == "base") {
        std::string buffer;
        encontrada = BuscaPlano(archivo, ficha, buffer).rfind(ficha + ",", 0) == 0;
    } else {
        TFichas fichas;
        fichas.Llave = Llave;
        encontrada = fichas.Busca(ficha, archivo);
    }
    const auto despues = std::chrono::steady_clock::now();
    std::printf("%.1f\n", std::chrono::duration<double, std::micro>(despues - antes).count());
    return encontrada ? 0 : 1;
}

}

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--frio") == 0)
        return BuscaUnaVez(argv[2], argv[3], argv[4]);
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        const double piso = rep.TiempoReal("BusquedaPlana/real_time");
        ImprimeRazon("Busca, same TFichas again / serial floor", rep.TiempoReal("BuscaRepetida/real_time"), piso,
                     "ms", 0.5);
        ImprimeRazon("Busca, new TFichas / serial floor", rep.TiempoReal("BuscaNueva/real_time"), piso, "ms", 0.5);
        ImprimeRazon("Busca cold (fresh process) / serial floor cold",
                     rep.TiempoReal("BuscaEnFrio/iterations:15/manual_time"),
                     rep.TiempoReal("BusquedaPlanaEnFrio/iterations:15/manual_time"), "ms", 0.5);
    });
    std::filesystem::remove(Archivo());
    return r;
}
