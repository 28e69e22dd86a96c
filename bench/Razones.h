// What every benchmark program here prints at its end: each figure as a
// ratio against a baseline measured in the same run, so that the figure
// means the same on a fast machine and on a busy one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Keeps, for every benchmark of the run, its processor time per iteration
// (steadier than wall time on a shared machine) and its counters: the mean
// when the run is repeated, the single run otherwise. Times are in each
// benchmark's own unit, so compare benchmarks that share one.
class TReporteRazones : public benchmark::ConsoleReporter {
public:
    TReporteRazones() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.error_occurred)
                continue;
            const bool media = r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean";
            if (!media && r.run_type != Run::RT_Iteration)
                continue;
            Medida& m = (media ? medias_ : unicas_)[r.run_name.str()];
            m.tiempo = r.GetAdjustedCPUTime();
            m.real = r.GetAdjustedRealTime();
            for (const auto& [nombre, contador] : r.counters)
                m.contadores[nombre] = contador.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // 0 when the benchmark did not run.
    double Tiempo(const std::string& benchmark) const
    {
        const Medida* m = Busca(benchmark);
        return m ? m->tiempo : 0;
    }
    // Wall time per iteration (with manual timing, the time the benchmark
    // gave), for work that waits on the disk or on other threads.
    double TiempoReal(const std::string& benchmark) const
    {
        const Medida* m = Busca(benchmark);
        return m ? m->real : 0;
    }
    double Contador(const std::string& benchmark, const std::string& contador) const
    {
        const Medida* m = Busca(benchmark);
        if (!m)
            return 0;
        auto it = m->contadores.find(contador);
        return it == m->contadores.end() ? 0 : it->second;
    }

private:
    struct Medida {
        double tiempo = 0;
        double real = 0;
        std::map<std::string, double> contadores;
    };
    const Medida* Busca(const std::string& benchmark) const
    {
        if (auto it = medias_.find(benchmark); it != medias_.end())
            return &it->second;
        auto it = unicas_.find(benchmark);
        return it == unicas_.end() ? nullptr : &it->second;
    }
    std::map<std::string, Medida> unicas_;
    std::map<std::string, Medida> medias_;
};

// Prints "<que>: <nuestro / base> (<nuestro> vs <base> <unidad>)" and, when a
// goal is given, whether the ratio meets it (at most the goal, or at least it
// when `alMenos`). Nothing when either figure is missing.
inline void ImprimeRazon(const std::string& que, double nuestro, double base, const char* unidad, double meta = 0,
                         bool alMenos = false)
{
    if (nuestro <= 0 || base <= 0)
        return;
    const double razon = nuestro / base;
    std::printf("%s: %.2f (%.1f %s vs %.1f %s)", que.c_str(), razon, nuestro, unidad, base, unidad);
    if (meta > 0) {
        const bool cumple = alMenos ? razon >= meta : razon <= meta;
        std::printf(" %s", cumple ? "ok" : (alMenos ? "BELOW the goal of" : "ABOVE the goal of"));
        if (!cumple)
            std::printf(" %.2f", meta);
    }
    std::printf("\n");
}

// Prints "<que>: <valor> <unidad>" and, with a goal, whether the figure is
// at most the goal; for figures that are goals in themselves (the longest
// stall of the user-interface thread).
inline void ImprimeCifra(const std::string& que, double valor, const char* unidad, double meta = 0)
{
    if (valor <= 0)
        return;
    std::printf("%s: %.2f %s", que.c_str(), valor, unidad);
    if (meta > 0) {
        const bool cumple = valor <= meta;
        std::printf(" %s", cumple ? "ok" : "ABOVE the goal of");
        if (!cumple)
            std::printf(" %.2f %s", meta, unidad);
    }
    std::printf("\n");
}

// The main of every benchmark program: runs its benchmarks with the
// reporter above, then `razones` prints the ratios from what it kept.
inline int CorreConRazones(int argc, char** argv, const std::function<void(const TReporteRazones&)>& razones)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TReporteRazones rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    razones(rep);
    benchmark::Shutdown();
    return 0;
}
