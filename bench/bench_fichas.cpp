// Searching the last applicant of a large enciphered applicant file, against
// a bare decipher of the same file: the search should cost little more than
// reading the file.
#include "datafiles/EncryptIt.h"
#include "signin/Fichas.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

void DescifradoBase(benchmark::State& estado)
{
    TLineas lineas;
    for (auto _ : estado) {
        DecryptFromFile(Archivo(), Llave, lineas);
        benchmark::DoNotOptimize(lineas.data());
    }
}
BENCHMARK(DescifradoBase)->Unit(benchmark::kMillisecond);

void BuscaUltimaFicha(benchmark::State& estado)
{
    TFichas fichas;
    fichas.Llave = Llave;
    char ultima[16];
    std::snprintf(ultima, sizeof ultima, "%07d", Registros);
    for (auto _ : estado) {
        bool encontrada = fichas.Busca(ultima, Archivo());
        benchmark::DoNotOptimize(encontrada);
    }
}
BENCHMARK(BuscaUltimaFicha)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("Busca of the last record / bare decipher", rep.Tiempo("BuscaUltimaFicha"),
                     rep.Tiempo("DescifradoBase"), "ms", 1.3);
    });
}
