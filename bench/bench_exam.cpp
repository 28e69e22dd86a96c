// The exam core against bare baselines on the same bytes, in one run:
//   reading a 999-position sheet (LeeHoja) against deciphering its file;
//   building and enciphering that sheet against enciphering its ready lines;
//   loading a 999-item file into the bank (Carga) against deciphering it;
//   drawing a 999-item sheet (GeneraPermuta) against reading the same
//   permutation file and shuffling items and options with std::shuffle.
// The goal is at most 1.5 times each baseline; the ratios are printed after
// the table.
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr std::uint16_t Llave = 27183;
constexpr int Posiciones = 999;
// 999 items in nine blocks of 111.
constexpr int Bloque = 111;

// Gives every benchmark one shared scratch folder. The static lambda runs on the first call only.
// mkdtemp fills in the XXXXXX in place, and the program aborts if the folder cannot be made. The
// trailing slash lets callers append file names directly.
const std::string& Carpeta()
{
    static const std::string carpeta = [] {
        std::string plantilla = (std::filesystem::temp_directory_path() / "quentil-bench-XXXXXX").string();
        if (!mkdtemp(plantilla.data()))
            std::abort();
        return plantilla + "/";
    }();
    return carpeta;
}

// Writes the permutation file only the first time it is asked for and it is absent. It holds 999 /
// 111 = 9 lines, each "111", one line per block. BM_GeneraPermuta and BM_BarajaDesnuda both read
// this file.
std::string ArchivoPermutaciones()
{
    const std::string ruta = Carpeta() + "perm.exf";
    if (!std::filesystem::exists(ruta))
        EncryptToFile(ruta, Llave, TLineas(Posiciones / Bloque, std::to_string(Bloque)));
    return ruta;
}

// Sets up a sheet that permutes items, options and versions "1" and "2". It draws its block sizes
// from the permutation file, so ArchivoPermutaciones() must be able to create that file.
void Configura(TPermuta& hoja)
{
    hoja.SetLlave(Llave);
    hoja.SetPermutaReactivos(true);
    hoja.SetPermutaOpciones(true);
    hoja.SetVersiones("1,2");
    hoja.SetPermutaVersiones(true);
    hoja.SetArchPerm(ArchivoPermutaciones());
}

// A drawn 999-position sheet with answers, as the exam would save it.
const TLineas& LineasDeHoja()
{
    // Built once and then shared. BM_LeeHoja and BM_ConstruyeYCifraHoja compare their output
    // against these lines.
    static const TLineas lineas = [] {
        TPermuta hoja;
        Configura(hoja);
        if (!hoja.GeneraPermuta())
            std::abort();
        // Answers only the odd positions, 500 of the 999. The answer is 1 + n % 5, so it stays in
        // 1..5. For example, n = 1 gives 2, n = 3 gives 4 and n = 5 gives 1.
        for (int n = 1; n <= Posiciones; n += 2)
            hoja.AsignaRespuesta(n, 1 + n % 5);
        hoja.AsignaFicha("20264711", "1");
        TLineas l = hoja.LineasHoja();
        // Overwrites the last two lines with fixed text, which assumes the sheet has at least two
        // lines. BM_LeeHoja later requires that reading the file gives back exactly these lines.
        l[l.size() - 2] = "87";
        l.back() = "20264711,Ana Luisa Pérez Gómez,3,12,,,,,";
        return l;
    }();
    return lineas;
}

std::string ArchivoHoja()
{
    const std::string ruta = Carpeta() + "hoja.dat";
    if (!std::filesystem::exists(ruta))
        EncryptToFile(ruta, Llave, LineasDeHoja());
    return ruta;
}

// 999 items: a header naming a file now and then, a stem of three HTML
// lines and five one-line options, each block closed by the delimiter.
std::string ArchivoReactivos()
{
    const std::string ruta = Carpeta() + "GRAM1.exf";
    if (std::filesystem::exists(ruta))
        return ruta;
    TLineas l;
    for (int n = 1; n <= Posiciones; ++n) {
        // Every seventh item names a file, for example LECT994.txx, since 994 = 7 × 142;
        // BM_CargaReactivos checks that entry. Each item takes 15 lines: a header, three stem
        // lines, a delimiter, then five option-and-delimiter pairs.
        l.push_back(std::to_string(n) + ",1,A,0," + (n % 7 == 0 ? "LECT" + std::to_string(n) + ".txx" : ""));
        l.push_back("<p>Lee con atenci\xF3n el enunciado del reactivo " + std::to_string(n) + " y responde.</p>");
        l.push_back("<p>Considera la oraci\xF3n: <i>El jard\xEDn estaba lleno de flores amarillas.</i></p>");
        l.push_back("<p>\xBF" "Cu\xE1l es el sujeto de la oraci\xF3n?</p>");
        l.push_back("#####");
        for (int k = 1; k <= 5; ++k) {
            l.push_back("<p>Opci\xF3n " + std::to_string(k) + " del reactivo " + std::to_string(n) + "</p>");
            l.push_back("#####");
        }
    }
    EncryptToFile(ruta, Llave, l);
    return ruta;
}

// The same TPermuta rereads the file on every iteration. Reading NumReactivo(999) keeps the
// compiler from dropping the read.
void BM_LeeHoja(benchmark::State& state)
{
    const std::string ruta = ArchivoHoja();
    TPermuta hoja;
    hoja.SetLlave(Llave);
    for (auto _ : state) {
        if (!hoja.LeeHoja(ruta))
            state.SkipWithError("sheet not read");
        benchmark::DoNotOptimize(hoja.NumReactivo(Posiciones));
    }
    // Checked once, after timing, so the comparison does not count in the measured time.
    if (hoja.LineasHoja() != LineasDeHoja())
        state.SkipWithError("sheet read differs");
}

void BM_DescifraHoja(benchmark::State& state)
{
    const std::string ruta = ArchivoHoja();
    TLineas lineas;
    for (auto _ : state) {
        DecryptFromFile(ruta, Llave, lineas);
        benchmark::DoNotOptimize(lineas.data());
    }
}

// The sheet is read once, before the loop. Each iteration times only rebuilding its lines with
// LineasHoja and enciphering them, the same work that BM_CifraLineasHoja does on the ready lines.
void BM_ConstruyeYCifraHoja(benchmark::State& state)
{
    TPermuta hoja;
    hoja.SetLlave(Llave);
    if (!hoja.LeeHoja(ArchivoHoja()))
        state.SkipWithError("sheet not read");
    std::string bytes;
    for (auto _ : state) {
        bytes = EncryptLines(Llave, hoja.LineasHoja());
        benchmark::DoNotOptimize(bytes.data());
    }
    // Enciphering the same lines with the same key must give the same bytes. Otherwise the lines
    // built by the sheet differ from the ones it read.
    if (bytes != EncryptLines(Llave, LineasDeHoja()))
        state.SkipWithError("sheet bytes differ");
}

void BM_CifraLineasHoja(benchmark::State& state)
{
    const TLineas& lineas = LineasDeHoja();
    std::string bytes;
    for (auto _ : state) {
        bytes = EncryptLines(Llave, lineas);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_CargaReactivos(benchmark::State& state)
{
    const std::string ruta = ArchivoReactivos();
    TReactivo banco;
    banco.SetLlave(Llave);
    banco.SetCantOpciones(5);
    banco.SetDelimitador("#####");
    banco.SetPathDeDatos(Carpeta());
    // Prepara(999) runs once, outside the loop, so only Carga is timed. Every position is given
    // version "1".
    banco.Prepara(Posiciones);
    const TLineas versiones(Posiciones, "1");
    for (auto _ : state) {
        banco.Carga("GRAM1.exf", versiones, "1", 1, 1, Posiciones);
        benchmark::ClobberMemory();
    }
    TLineas l;
    banco.Opcion(Posiciones, 5, l);
    // Option 5 of item 999 must come back as its single line, and item 994 must keep the file its
    // header names.
    if (l != TLineas{"<p>Opci\xF3n 5 del reactivo 999</p>"} || banco.ArchivoTexto(994) != "LECT994.txx")
        state.SkipWithError("items loaded wrongly");
}

void BM_DescifraReactivos(benchmark::State& state)
{
    const std::string ruta = ArchivoReactivos();
    TLineas lineas;
    for (auto _ : state) {
        DecryptFromFile(ruta, Llave, lineas);
        benchmark::DoNotOptimize(lineas.data());
    }
}

// Draws a new sheet on every iteration from the same configuration. The permutation file is read
// again each time, as the baseline below also does.
void BM_GeneraPermuta(benchmark::State& state)
{
    TPermuta hoja;
    Configura(hoja);
    for (auto _ : state) {
        if (!hoja.GeneraPermuta())
            state.SkipWithError("no sheet drawn");
        benchmark::DoNotOptimize(hoja.NumReactivo(Posiciones));
    }
}

// The same work without the sheet: read the block sizes, give every
// position its version and its five options, shuffle the items of each
// block and the four free options of each position.
void BM_BarajaDesnuda(benchmark::State& state)
{
    const std::string ruta = ArchivoPermutaciones();
    std::mt19937 azar;
    std::vector<int> reactivos;
    std::vector<std::array<int, 5>> opciones;
    std::vector<int> versiones;
    TLineas lineas;
    for (auto _ : state) {
        // Every new sheet starts from a fresh seed.
        azar.seed(std::random_device{}());
        // Rereads the block sizes each iteration, matching the file read inside GeneraPermuta.
        DecryptFromFile(ruta, Llave, lineas);
        std::vector<int> bloques;
        for (const auto& l : lineas)
            bloques.push_back(std::stoi(l));
        const int total = std::accumulate(bloques.begin(), bloques.end(), 0);
        reactivos.resize(static_cast<std::size_t>(total));
        std::iota(reactivos.begin(), reactivos.end(), 1);
        // Each position starts with options 0..4. Only the first four are shuffled, so index 4
        // always stays last.
        opciones.assign(static_cast<std::size_t>(total), std::array<int, 5>{0, 1, 2, 3, 4});
        versiones.resize(static_cast<std::size_t>(total));
        for (auto& v : versiones)
            v = 1 + std::uniform_int_distribution<int>(0, 1)(azar);
        auto inicio = reactivos.begin();
        for (int b : bloques) {
            // Shuffles only within each block: positions 1–111, then 112–222, and so on for all
            // nine blocks. Items never move from one block to another.
            std::shuffle(inicio, inicio + b, azar);
            inicio += b;
        }
        for (auto& o : opciones)
            std::shuffle(o.begin(), o.begin() + 4, azar);
        benchmark::DoNotOptimize(reactivos.data());
        benchmark::DoNotOptimize(opciones.data());
    }
}

BENCHMARK(BM_LeeHoja)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DescifraHoja)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstruyeYCifraHoja)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CifraLineasHoja)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CargaReactivos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DescifraReactivos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeneraPermuta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BarajaDesnuda)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    // The report looks times up by the benchmark function names. Renaming a BM_ function means
    // changing its string here too. Each ratio is ours over its baseline, with 1.5 as the goal.
    const int codigo = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("LeeHoja (999 positions) ours/baseline", rep.Tiempo("BM_LeeHoja"), rep.Tiempo("BM_DescifraHoja"),
                     "us", 1.5);
        ImprimeRazon("build + encipher sheet ours/baseline", rep.Tiempo("BM_ConstruyeYCifraHoja"),
                     rep.Tiempo("BM_CifraLineasHoja"), "us", 1.5);
        ImprimeRazon("Carga (999 items) ours/baseline", rep.Tiempo("BM_CargaReactivos"),
                     rep.Tiempo("BM_DescifraReactivos"), "us", 1.5);
        ImprimeRazon("GeneraPermuta (999 items) ours/baseline", rep.Tiempo("BM_GeneraPermuta"),
                     rep.Tiempo("BM_BarajaDesnuda"), "us", 1.5);
    });
    std::error_code ec;
    // Uses the error_code overload so that a failed cleanup does not throw, and the benchmark exit
    // code is still returned.
    std::filesystem::remove_all(Carpeta(), ec);
    return codigo;
}
