// The question grid's drawing against plain copies of the same frames into a
// picture of the same size, in one run: a whole grid of 1000 cells, the real
// rebuild at a paint, and the redraw of one cell (which also draws the
// current cell). What the grid adds over the copies is choosing each frame
// and writing each number; a grid of blocked cells (no numbers) shows the
// frames' share alone. The ratios are printed after the table.
#include "controls/CargaJpeg.h"
#include "controls/TNmalla.h"

#include <QApplication>
#include <QPainter>

#include "Razones.h"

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
    malla->SetBotones(Arte(arte::TiraMalla));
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
    const QImage tira = Arte(arte::TiraMalla);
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

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("whole grid of 1000 cells: grid/plain copies", rep.Tiempo("BM_MallaCompleta"), rep.Tiempo("BM_CopiasCompleta"), "us");
        ImprimeRazon("whole grid, frames only: grid/plain copies", rep.Tiempo("BM_MallaSinNumeros"), rep.Tiempo("BM_CopiasCompleta"), "us");
        ImprimeRazon("rebuild at a paint, with its copy: grid/plain copies", rep.Tiempo("BM_MallaReconstruye"), rep.Tiempo("BM_CopiasCompleta"), "us");
        ImprimeRazon("one cell and the current one: grid/plain copies", rep.Tiempo("BM_MallaUnaCelda"), rep.Tiempo("BM_CopiasUnaCelda"), "us");
    });
}
