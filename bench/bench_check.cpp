// quentil-exf check of a large installation against the build of the same
// sources (the baseline the check must stay close to: a build checks its
// sources too, then converts and writes them). The installation has 100,000
// applicants and 999 items in each of two versions. Goal: check at most 1.5
// times the build.
#include "../tools/ExfTool.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The workload size. Applicant numbers run from 0000001 to 0100000 as seven-digit fields.
constexpr int Aspirantes = 100000;
constexpr int Reactivos = 999;

// Runs the tool in-process with empty input and captured output. Any nonzero status prints what
// the tool wrote and aborts, so a failing build or check is never timed; a return therefore always
// yields 0.
int Corre(const std::vector<std::string>& args)
{
    std::istringstream entrada;
    std::ostringstream salida, errores;
    const int estado = EjecutaExf(args, entrada, salida, errores);
    if (estado != 0) {
        std::fprintf(stderr, "%s%s", salida.str().c_str(), errores.str().c_str());
        std::abort();
    }
    return estado;
}

void Escribe(const std::string& ruta, const std::string& texto)
{
    // Binary mode and truncation make each file hold exactly the text given, replacing what init
    // wrote.
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
}

// The demo's sources grown to the size of a large lab: its settings, lists
// and tables, with many applicants and a full exam.
struct Carpetas {
    std::string raiz, fuentes, instalacion, reconstruida;
    // init makes the demo sources first; the files written next replace or add to them, then two
    // builds are made. One build is what check reads. The other gives the timed builds an existing
    // output to write over, as every later pass has.
    Carpetas()
    {
        std::string plantilla = (fs::temp_directory_path() / "quentil-bench-check-XXXXXX").string();
        raiz = std::string(mkdtemp(plantilla.data())) + "/";
        fuentes = raiz + "fuentes/";
        instalacion = raiz + "instalacion/";
        reconstruida = raiz + "reconstruida/";
        Corre({"init", fuentes});

        const char* carreras[] = {"03", "05", "07", "11", "14"};
        const char* escuelas[] = {"A", "B", "C", "D", "E"};
        std::string fichas;
        char linea[128];
        for (int i = 1; i <= Aspirantes; ++i) {
            // For example, i = 7 gives "0000007,ASPIRANTE NÚMERO 7 DE
            // PRUEBA,07,C,12/05/2004,0,9.7": index 7 % 5 = 2 picks the career and school, and 6 +
            // 7 % 4 = 9 and 7 % 10 = 7 give the last field.
            std::snprintf(linea, sizeof linea, "%07d,ASPIRANTE NÚMERO %d DE PRUEBA,%s,%s,12/05/2004,0,%d.%d\n", i, i,
                          carreras[i % 5], escuelas[i % 5], 6 + i % 4, i % 10);
            fichas += linea;
        }
        Escribe(fuentes + "veldrix2.exf", fichas);

        Escribe(fuentes + "Datos/veldrix5.exf", "perm.exf,999,ITEM?.exf\n");
        std::string bloques;
        for (int b = 0; b < 9; ++b)
            bloques += "111\n";
        Escribe(fuentes + "Datos/perm.exf", bloques);
        Escribe(fuentes + "Datos/veldrix3.exf", "1,500.5,120.25,1,2\n");
        Escribe(fuentes + "Datos/veldrix7.exf", "1,0,GUÍA DE PRÁCTICA\n2,999,Reactivos\n");
        for (int v = 1; v <= 2; ++v) {
            std::string items;
            for (int n = 1; n <= Reactivos; ++n) {
                // Every 50th item names LECTURA1.txx in its fifth field. Each item is a header
                // line, its question and five options, each closed by a "#####" line.
                items += "R" + std::to_string(n) + ",ITEM,1,0," + (n % 50 == 0 ? "LECTURA1.txx" : "") + "\n";
                items += "<p>Versión " + std::to_string(v) + " de la pregunta " + std::to_string(n) +
                         ": ¿cuál de las opciones siguientes es la correcta?</p>\n#####\n";
                for (int k = 1; k <= 5; ++k)
                    items += "Opción " + std::to_string(k) + " de la pregunta " + std::to_string(n) + "\n#####\n";
            }
            Escribe(fuentes + "Datos/ITEM" + std::to_string(v) + ".exf", items);
        }
        // Drops the demo's own item files, so only ITEM1 and ITEM2 are left for the builds.
        for (const char* viejo : {"LECT1.exf", "LECT2.exf", "MATE1.exf", "MATE2.exf"})
            fs::remove(fuentes + "Datos/" + viejo);

        Corre({"build", fuentes, instalacion});
        Corre({"build", fuentes, reconstruida});
    }
    ~Carpetas()
    {
        // Uses the error_code overload so the destructor never throws at program exit.
        std::error_code ec;
        fs::remove_all(raiz, ec);
    }
};

const Carpetas& LasCarpetas()
{
    // Built once on first use by whichever benchmark runs first, so setup stays outside every
    // timed loop. It is destroyed at exit, which removes the folders.
    static const Carpetas carpetas;
    return carpetas;
}

void ConstruyeFuentes(benchmark::State& estado)
{
    const Carpetas& c = LasCarpetas();
    for (auto _ : estado)
        benchmark::DoNotOptimize(Corre({"build", c.fuentes, c.reconstruida}));
}
BENCHMARK(ConstruyeFuentes)->Unit(benchmark::kMillisecond);

void CompruebaInstalacion(benchmark::State& estado)
{
    const Carpetas& c = LasCarpetas();
    for (auto _ : estado)
        benchmark::DoNotOptimize(Corre({"check", c.instalacion}));
}
BENCHMARK(CompruebaInstalacion)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        // The check's mean time divided by the build's, with a goal of 1.5. For example, 300 ms
        // against 250 ms gives 1.2.
        ImprimeRazon("check of the installation / build of its sources", rep.Tiempo("CompruebaInstalacion"),
                     rep.Tiempo("ConstruyeFuentes"), "ms", 1.5);
    });
}
