// Decoding the carried pictures: our libjpeg path against Qt's own JPEG
// reader on the same bytes (the baseline), for an exam background and an
// item picture. The ratio is what to watch: ours should keep at least 0.9
// of Qt's throughput.
#include "controls/CargaJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

QByteArray Bytes(const char* nombre)
{
    QImage ignorada;
    CargaImagen(QStringLiteral("IM1_JPG"), ignorada);  // registers the resources
    QFile f(QStringLiteral(":/JPEG/") + QString::fromLatin1(nombre));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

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
    QByteArray datos = Bytes(nombre);
    for (auto _ : estado) {
        QBuffer b(&datos);
        QImageReader lector(&b, "jpeg");
        QImage imagen = lector.read();
        benchmark::DoNotOptimize(imagen);
        if (imagen.isNull())
            estado.SkipWithError("Qt has no JPEG reader");
    }
    estado.SetBytesProcessed(int64_t(estado.iterations()) * datos.size());
}

BENCHMARK_CAPTURE(LectorQt, fondo_base, "INTERFAZ_CLASICA_JPG");
BENCHMARK_CAPTURE(Libjpeg, fondo, "INTERFAZ_CLASICA_JPG");
BENCHMARK_CAPTURE(LectorQt, figura_base, "IM3_JPG");
BENCHMARK_CAPTURE(Libjpeg, figura, "IM3_JPG");

// Keeps each benchmark's throughput (the mean when repeated) so that the
// ratios can be printed once all have run.
class Reportero : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end() || r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean")
                medias_[r.run_name.function_name] = it->second.value;
            else if (r.run_type == Run::RT_Iteration)
                unicas_[r.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Valor(const std::string& nombre) const
    {
        if (auto it = medias_.find(nombre); it != medias_.end())
            return it->second;
        auto it = unicas_.find(nombre);
        return it == unicas_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> unicas_, medias_;
};

void Razon(const Reportero& rep, const char* nuestro, const char* base, const char* nombre)
{
    const double a = rep.Valor(nuestro), b = rep.Valor(base);
    if (a > 0 && b > 0)
        std::printf("%s libjpeg/Qt reader throughput: %.2f %s\n", nombre, a / b,
                    a / b >= 0.9 ? "ok" : "BELOW the 0.9 goal");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reportero rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    Razon(rep, "Libjpeg/fondo", "LectorQt/fondo_base", "background");
    Razon(rep, "Libjpeg/figura", "LectorQt/figura_base", "item picture");
    benchmark::Shutdown();
    return 0;
}
