// Decoding the carried pictures: our libjpeg path against Qt's own JPEG
// reader on the same bytes (the baseline), for an exam background and an
// item picture. The ratio is what to watch: ours should keep at least 0.9
// of Qt's throughput.
#include "controls/CargaJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <tuple>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Returns the compressed bytes of one carried picture from the ":/JPEG/" resource folder, so both
// decoders in a pair read exactly the same input.
QByteArray Bytes(const char* nombre)
{
    QImage ignorada;
    CargaImagen(QStringLiteral("IM1_JPG"), ignorada);  // registers the resources
    QFile f(QStringLiteral(":/JPEG/") + QString::fromLatin1(nombre));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Decodes the same bytes on every pass into a fresh QImage. Throughput is counted in compressed
// input bytes, the same measure LectorQt uses, so the two figures divide cleanly.
void Libjpeg(benchmark::State& estado, const char* nombre)
{
    const QByteArray datos = Bytes(nombre);
    for (auto _ : estado) {
        QImage imagen;
        benchmark::DoNotOptimize(DecodificaJpeg(datos, imagen));
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * datos.size());
}

void LectorQt(benchmark::State& estado, const char* nombre)
{
    // Not const, because QBuffer takes a pointer to a modifiable array.
    QByteArray datos = Bytes(nombre);
    for (auto _ : estado) {
        // A new buffer and reader on each pass, so every read starts at byte zero; naming "jpeg"
        // keeps Qt from choosing a format by itself.
        QBuffer b(&datos);
        QImageReader lector(&b, "jpeg");
        QImage imagen = lector.read();
        benchmark::DoNotOptimize(imagen);
        if (imagen.isNull())
            estado.SkipWithError("Qt has no JPEG reader");
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * datos.size());
}

// Each picture gets a baseline and our decoder; these capture names are the keys main looks up in
// the report.
BENCHMARK_CAPTURE(LectorQt, fondo_base, "INTERFAZ_CLASICA_JPG");
BENCHMARK_CAPTURE(Libjpeg, fondo, "INTERFAZ_CLASICA_JPG");
BENCHMARK_CAPTURE(LectorQt, figura_base, "IM3_JPG");
BENCHMARK_CAPTURE(Libjpeg, figura, "IM3_JPG");

}  // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is chosen, so the run needs no display;
    // QGuiApplication must exist before Qt's image readers are used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        constexpr double MiB = 1048576;
        // Each tuple holds our benchmark, its baseline and the label. For example, 90 MiB/s
        // against 100 MiB/s gives 0.9, which just meets the goal.
        for (auto [nuestro, base, que] :
             {std::tuple{"Libjpeg/fondo", "LectorQt/fondo_base", "background libjpeg/Qt reader throughput"},
              std::tuple{"Libjpeg/figura", "LectorQt/figura_base", "item picture libjpeg/Qt reader throughput"}})
            ImprimeRazon(que, rep.Contador(nuestro, "bytes_per_second") / MiB,
                         rep.Contador(base, "bytes_per_second") / MiB, "MiB/s", 0.9, true);
    });
}
