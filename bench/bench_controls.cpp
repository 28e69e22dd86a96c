// The question grid's drawing against plain copies of the same frames into a
// picture of the same size, in one run: a whole grid of 1000 cells, the real
// rebuild at a paint, and the redraw of one cell (which also draws the
// current cell). What the grid adds over the copies is choosing each frame
// and writing each number; a grid of blocked cells (no numbers) shows the
// frames' share alone. The ratios are printed after the table.
#include "controls/TNmalla.h"
#include "controls/TirasPrueba.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int Celdas = 1000;
constexpr int Columnas = 10;

// A grid of 1000 cells as the exam would leave it halfway: every other cell
// answered, a few blocked, one with the red bar.
std::unique_ptr<TNmalla> Malla()
{
    auto malla = std::make_unique<TNmalla>();
    QFont letra(QStringLiteral("DejaVu Sans"));
    letra.setPixelSize(11);
    malla->setFont(letra);
    malla->SetBotones(TiraMallaPrueba());
    malla->SetNoBotones(Celdas);
    malla->SetColumnas(Columnas);
    malla->Redibuja();
    for (int n = 1; n <= Celdas; n += 2)
        malla->PonValor(n, 1 + n % 4);
    malla->PonValor(500, 5);
    for (int n = 100; n <= Celdas; n += 100)
        malla->Marca(n, false);
    malla->SetActual(501);
    return malla;
}

// The frames of the strip, cut and kept as the grid keeps them.
std::array<QImage, 5> Cuadros()
{
    const QImage tira = TiraMallaPrueba();
    std::array<QImage, 5> cuadros;
    for (int k = 0; k < 5; ++k)
        cuadros[k] = tira.copy(k * 25, 0, 25, 20).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return cuadros;
}

QPoint Esquina(int n)
{
    return QPoint(((n - 1) % Columnas) * 25, ((n - 1) / Columnas) * 20);
}

void BM_MallaCompleta(benchmark::State& state)
{
    auto malla = Malla();
    for (auto _ : state)
        malla->Redibuja();
    benchmark::DoNotOptimize(malla.get());
}

// Every cell blocked: frames only, no numbers, so what is left over the
// copies is the grid's own bookkeeping.
void BM_MallaSinNumeros(benchmark::State& state)
{
    auto malla = Malla();
    for (int n = 1; n <= Celdas; ++n)
        malla->Marca(n, false);
    for (auto _ : state)
        malla->Redibuja();
    benchmark::DoNotOptimize(malla.get());
}

void BM_MallaReconstruye(benchmark::State& state)
{
    auto malla = Malla();
    QImage destino(malla->size(), QImage::Format_ARGB32_Premultiplied);
    bool gris = false;
    for (auto _ : state) {
        // A change of look, then the paint that rebuilds and copies.
        malla->SetColor(gris ? Qt::gray : Qt::lightGray);
        gris = !gris;
        malla->render(&destino);
    }
    benchmark::DoNotOptimize(destino.bits());
}

void BM_CopiasCompleta(benchmark::State& state)
{
    const auto cuadros = Cuadros();
    QImage imagen(250, 2000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&imagen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (int n = 1; n <= Celdas; ++n)
            p.drawImage(Esquina(n), cuadros[n % 2 ? 3 : 0]);
    }
    benchmark::DoNotOptimize(imagen.bits());
}

void BM_MallaUnaCelda(benchmark::State& state)
{
    auto malla = Malla();
    for (auto _ : state)
        malla->RedibujaCelda(500);
    benchmark::DoNotOptimize(malla.get());
}

void BM_CopiasUnaCelda(benchmark::State& state)
{
    const auto cuadros = Cuadros();
    QImage imagen(250, 2000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&imagen);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(Esquina(500), cuadros[3]);
        p.drawImage(Esquina(501), cuadros[2]);
    }
    benchmark::DoNotOptimize(imagen.bits());
}

BENCHMARK(BM_MallaCompleta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MallaSinNumeros)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MallaReconstruye)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopiasCompleta)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MallaUnaCelda)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopiasUnaCelda)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's processor time per iteration (steadier than wall
// time on a shared machine) so that the ratios can be printed once all have
// run.
class Reportero : public benchmark::ConsoleReporter {
public:
    Reportero() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                tiempo[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> tiempo;
};

void Razon(const Reportero& rep, const char* nuestro, const char* copias, const char* nombre)
{
    auto a = rep.tiempo.find(nuestro);
    auto b = rep.tiempo.find(copias);
    if (a == rep.tiempo.end() || b == rep.tiempo.end() || b->second <= 0)
        return;
    std::printf("%s grid/copies: %.2f (%.1f us vs %.1f us)\n", nombre, a->second / b->second, a->second,
                b->second);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reportero rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    Razon(rep, "BM_MallaCompleta", "BM_CopiasCompleta", "whole grid of 1000 cells");
    Razon(rep, "BM_MallaSinNumeros", "BM_CopiasCompleta", "whole grid, frames only");
    Razon(rep, "BM_MallaReconstruye", "BM_CopiasCompleta", "rebuild at a paint, with its copy");
    Razon(rep, "BM_MallaUnaCelda", "BM_CopiasUnaCelda", "one cell and the current one");
    benchmark::Shutdown();
    return 0;
}
