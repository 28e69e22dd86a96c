// The item analysis of 10,000 attempts x 200 items from a responses table
// (statistics, options, report data and the Rasch model) against the floor
// of any analysis: reading the same table and summing its marks once.
#include "Razones.h"

#include "datafiles/LectorPiezas.h"
#include "tools/Analisis.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace {

constexpr int Intentos = 10000;
constexpr int Reactivos = 200;

// A simulated exam: abilities and difficulties on the Rasch scale, a wrong
// answer spread over the distractors, "no sé" and blanks.
struct Tabla {
    std::string archivo;
    Tabla()
    {
        archivo = (std::filesystem::temp_directory_path() / ("bench_analisis_" + std::to_string(::getpid()) + ".csv"))
                      .string();
        std::mt19937 azar(2026);
        std::normal_distribution<double> normal(0, 1);
        std::uniform_real_distribution<double> u(0, 1);
        std::vector<double> b(Reactivos);
        for (double& x : b)
            x = normal(azar) * 1.2;
        std::string t = "ficha";
        for (int j = 1; j <= Reactivos; ++j)
            t += (j <= 100 ? ",Lectura/" : ",Matemáticas/") + std::to_string(j);
        t += "\r\n";
        static const char* Errores[] = {"2", "3", "4", "N", ""};
        for (int v = 0; v < Intentos; ++v) {
            const double theta = normal(azar);
            t += std::to_string(100000 + v);
            for (int j = 0; j < Reactivos; ++j) {
                t += ',';
                t += u(azar) < 1 / (1 + std::exp(b[static_cast<std::size_t>(j)] - theta))
                         ? "1"
                         : Errores[static_cast<std::size_t>(azar() % 5)];
            }
            t += "\r\n";
        }
        std::ofstream(archivo, std::ios::binary) << t;
    }
    ~Tabla() { std::filesystem::remove(archivo); }
};

const Tabla& LaTabla()
{
    static const Tabla t;
    return t;
}

// The baseline: the file read whole, every cell found, the marks of each
// row summed.
void LeeYSumaLasMarcas(benchmark::State& estado)
{
    const std::string& archivo = LaTabla().archivo;
    for (auto _ : estado) {
        const std::string texto = ReadWholeFile(archivo);
        long long suma = 0;
        std::size_t i = texto.find('\n') + 1;
        std::size_t inicio = i;
        bool primera = true;
        for (; i <= texto.size(); ++i) {
            const char c = i < texto.size() ? texto[i] : '\n';
            if (c != ',' && c != '\n' && c != '\r')
                continue;
            if (!primera && i - inicio == 1 && texto[inicio] == '1')
                ++suma;
            primera = c == '\n' ? true : (c == ',' ? false : primera);
            inicio = i + 1;
        }
        benchmark::DoNotOptimize(suma);
    }
}
BENCHMARK(LeeYSumaLasMarcas)->Unit(benchmark::kMillisecond);

void AnalisisCompleto(benchmark::State& estado)
{
    const std::string& archivo = LaTabla().archivo;
    for (auto _ : estado) {
        const TAnalisis a = Analiza(LeeTablaRespuestas(ReadWholeFile(archivo), archivo));
        if (!a.Rasch.Convergio)
            estado.SkipWithError("the Rasch estimation did not converge");
        benchmark::DoNotOptimize(a.Prueba.Consistencia);
    }
}
BENCHMARK(AnalisisCompleto)->Unit(benchmark::kMillisecond);

// The report's page alone, from an analysis already made.
void PaginaDelInforme(benchmark::State& estado)
{
    const std::string& archivo = LaTabla().archivo;
    const TAnalisis a = Analiza(LeeTablaRespuestas(ReadWholeFile(archivo), archivo));
    for (auto _ : estado)
        benchmark::DoNotOptimize(HtmlAnalisis(a, archivo));
}
BENCHMARK(PaginaDelInforme)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("analysis of 10000 x 200 (Rasch included) / reading the table and summing its marks",
                     rep.Tiempo("AnalisisCompleto"), rep.Tiempo("LeeYSumaLasMarcas"), "ms", 3);
        ImprimeRazon("the report's page / reading the table and summing its marks", rep.Tiempo("PaginaDelInforme"),
                     rep.Tiempo("LeeYSumaLasMarcas"), "ms");
    });
}
