// The exam start of the demo installation, from "continue" to the sheet
// drawn, saved and the items loaded (TInicioExamen::Comienza), against the
// floor: the same files deciphered and split into their fields, and the
// same sheet bytes written durably (write, fsync, rename, folder fsync), by
// the plainest means, in one run. Goal: at most 1.5 times.
//
// A sheet taken up (the applicant coming back) is measured too, against
// deciphering the same files without any write; and the exam window's part,
// from the start's result to the first screen painted, is reported in
// milliseconds beside them.
#include "AjustesCompilados.h"
#include "controls/Fuentes.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/MyStringData.h"
#include "exam/DefinicionExamen.h"
#include "exam/GrabaThread.h"
#include "exam/InicioExamen.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "results/UResult.h"
#include "signin/UEntrada.h"
#include "platform/Plataforma.h"
#include "session/Sesion.h"

#include "Razones.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#ifndef QUENTIL_DEMO_INSTALADA
#error "the benchmark needs the built demo installation"
#endif

namespace {

namespace fs = std::filesystem;

class PlataformaBanco : public Plataforma {
public:
    std::string CarpetaPrograma() const override { return programa; }
    std::string CarpetaDatosComunes() const override { return comun; }
    int PuntosPorPulgada() const override { return 96; }
    std::string ImpresoraPredeterminada() const override { return {}; }
    Fecha Hoy() const override { return {15, 12, 2026}; }
    std::uint32_t Semilla() override { return semilla++; }
    void Mensaje(const std::string& texto, TipoMensaje) override { ultimoMensaje = texto; }

    std::string programa;
    std::string comun;
    std::string ultimoMensaje;
    std::uint32_t semilla = 12345;
};

PlataformaBanco& Servicios()
{
    static PlataformaBanco p;
    return p;
}

// A copy of the demo installation in a temporary folder.
const std::string& Instalacion()
{
    static const std::string carpeta = [] {
        std::string plantilla = (fs::temp_directory_path() / "quentil-bench-inicio-XXXXXX").string();
        if (!mkdtemp(plantilla.data()))
            std::abort();
        fs::copy(QUENTIL_DEMO_INSTALADA, plantilla + "/programa", fs::copy_options::recursive);
        return plantilla + "/";
    }();
    return carpeta;
}

// The session of the demo's first applicant, as the sign-in window leaves
// it at "continue".
struct Sesion {
    TSesion s;
    std::uint16_t llave = 0;
};

Sesion& SesionDemo()
{
    static Sesion sesion = [] {
        Servicios().programa = Instalacion() + "programa/";
        Servicios().comun = Instalacion() + "comun/";
        Sesion r;
        r.s.ResuelveCarpetas();
        if (!r.s.LeeConfiguracion(quentil::compilado::LlaveConfiguracion).empty())
            std::abort();
        r.llave = static_cast<std::uint16_t>(r.s.Ajustes.C_3);
        TLineas fichas;
        DecryptFromFile(r.s.CarpetaPrograma + "veldrix2.exf", r.llave, fichas);
        if (fichas.empty())
            std::abort();
        r.s.PonAspirante(fichas.front());
        // The exam its career links to, as the sign-in window finds it.
        r.s.NumExamen.assign(1, '1');
        return r;
    }();
    return sesion;
}

void BorraHojas()
{
    const TSesion& s = SesionDemo().s;
    for (const std::string& carpeta : {s.CarpetaResultados, s.CarpetaRespaldo}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(carpeta, ec))
            fs::remove_all(e.path(), ec);
    }
    fs::remove(s.CarpetaPrograma + "CONTROL.dat");
}

// A benchmark that cannot do its work has no figure: the run stops.
[[noreturn]] void Falla(const std::string& por)
{
    std::fprintf(stderr, "bench_inicio: %s\n", por.c_str());
    std::exit(1);
}

// The saves run on the saving thread: a start is over when they are.
void EsperaGrabaciones()
{
    while (TGrabaThread::Vivos() != 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

TInicio Comienza()
{
    Sesion& sesion = SesionDemo();
    TInicioExamen inicio(sesion.s, sesion.llave);
    return inicio.Comienza();
}

// The files a start of the demo's first exam reads, found the plainest way.
std::vector<std::string> ArchivosDelExamen()
{
    const TSesion& s = SesionDemo().s;
    std::vector<std::string> archivos = {s.CarpetaDatos + "veldrix5.exf"};
    TLineas definicion;
    DecryptFromFile(archivos.front(), SesionDemo().llave, definicion);
    TDefinicionExamen d;
    if (definicion.empty() || !LeeDefinicion(definicion.front(), d))
        std::abort();
    archivos.push_back(s.CarpetaDatos + d.ArchivoPermutacion);
    for (const TGrupoReactivos& g : d.Grupos)
        for (const auto& e : fs::directory_iterator(s.CarpetaDatos)) {
            const std::string nombre = e.path().filename().string();
            const std::string antes = g.Patron.substr(0, g.Patron.find('?'));
            if (nombre.size() == g.Patron.size() && nombre.compare(0, antes.size(), antes) == 0 &&
                nombre.compare(antes.size() + 1, std::string::npos, g.Patron, antes.size() + 1) == 0)
                archivos.push_back(e.path().string());
        }
    return archivos;
}

// Deciphers and splits every line of `archivos` into its fields.
std::size_t DescifraYParte(const std::vector<std::string>& archivos)
{
    std::size_t campos = 0;
    for (const std::string& a : archivos) {
        TLineas lineas;
        DecryptFromFile(a, SesionDemo().llave, lineas);
        for (const std::string& l : lineas) {
            TMyStringData d;
            d.Separa(l, ',');
            campos += static_cast<std::size_t>(d.Total());
        }
    }
    return campos;
}

void EscribeDurable(const std::string& ruta, const std::string& bytes)
{
    const std::string temporal = ruta + ".tmp";
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
    if (::rename(temporal.c_str(), ruta.c_str()) != 0)
        std::abort();
    const int carpeta = ::open(fs::path(ruta).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(carpeta);
    ::close(carpeta);
}

void HojaNueva(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        BorraHojas();
        estado.ResumeTiming();
        const TInicio r = Comienza();
        if (!r.Listo())
            Falla(r.Mensaje);
        EsperaGrabaciones();
    }
}
BENCHMARK(HojaNueva)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The floor of a new sheet: the files deciphered and split, and the sheet's
// bytes (to the main and the backup folder) written durably.
void HojaNuevaPiso(benchmark::State& estado)
{
    const std::vector<std::string> archivos = ArchivosDelExamen();
    BorraHojas();
    const TInicio r = Comienza();
    EsperaGrabaciones();
    std::vector<std::pair<std::string, std::string>> hojas;
    for (const std::string& carpeta : {SesionDemo().s.CarpetaResultados, SesionDemo().s.CarpetaRespaldo})
        for (const auto& e : fs::directory_iterator(carpeta))
            if (e.is_regular_file()) {
                std::string bytes;
                bytes.resize(e.file_size());
                std::FILE* f = std::fopen(e.path().c_str(), "rb");
                if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
                    std::abort();
                std::fclose(f);
                hojas.emplace_back(e.path().string() + ".piso", bytes);
            }
    for (auto _ : estado) {
        benchmark::DoNotOptimize(DescifraYParte(archivos));
        for (const auto& [ruta, bytes] : hojas)
            EscribeDurable(ruta, bytes);
    }
}
BENCHMARK(HojaNuevaPiso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

// The applicant comes back: the sheet is read back instead of drawn.
void HojaRetomada(benchmark::State& estado)
{
    BorraHojas();
    Comienza();
    EsperaGrabaciones();
    for (auto _ : estado) {
        const TInicio r = Comienza();
        if (!r.Listo() || !r.Examen.Retomada)
            Falla("not taken up: " + r.Mensaje);
    }
}
BENCHMARK(HojaRetomada)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

void HojaRetomadaPiso(benchmark::State& estado)
{
    std::vector<std::string> archivos = ArchivosDelExamen();
    for (const auto& e : fs::directory_iterator(SesionDemo().s.CarpetaResultados))
        if (e.path().extension() == ".dat")
            archivos.push_back(e.path().string());
    for (auto _ : estado)
        benchmark::DoNotOptimize(DescifraYParte(archivos));
}
BENCHMARK(HojaRetomadaPiso)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// The exam window's part: from the start's result to the first screen
// painted. The program makes the window at start-up and shows it first
// here, so every iteration takes a window made but never shown.
void Ventana(benchmark::State& estado)
{
    Sesion& sesion = SesionDemo();
    for (auto _ : estado) {
        estado.PauseTiming();
        BorraHojas();
        const TInicio r = Comienza();
        EsperaGrabaciones();
        auto examen = std::make_unique<TFExamen>(sesion.s);
        // The exit confirmation becomes the exam window's child: it goes with it.
        auto* salir = new TFSalir(*examen);
        examen->PonDialogoSalida(*salir);
        estado.ResumeTiming();
        examen->IniciaExamen(r.Examen);
        if (!QTest::qWaitForWindowExposed(examen.get()))
            Falla("the exam window never showed");
        examen->repaint();
        estado.PauseTiming();
        examen.reset();
        QCoreApplication::processEvents();
        estado.ResumeTiming();
    }
}
BENCHMARK(Ventana)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The four windows wired as the program's entry wires them.
struct Programa {
    explicit Programa(TSesion& sesion)
        : entrada(sesion, sesion.Carga(quentil::compilado::LlaveConfiguracion)), examen(sesion), resultado(sesion), salir(examen)
    {
        examen.PonDialogoSalida(salir);
        QObject::connect(&entrada, &TFEntrada::ExamenListo, &examen, &TFExamen::IniciaExamen);
        QObject::connect(&examen, &TFExamen::Iniciado, &entrada, &QWidget::hide);
        QObject::connect(&examen, &TFExamen::MuestraResultados, &resultado, &TFResult::Muestra);
    }
    TFEntrada entrada;
    TFExamen examen;
    TFResult resultado;
    TFSalir salir;
};

// As the applicant sees it: the record shown on the sign-in window, Enter
// (continue) to the exam window's first screen painted.
void Continuar(benchmark::State& estado)
{
    SesionDemo();
    for (auto _ : estado) {
        estado.PauseTiming();
        BorraHojas();
        TSesion sesion;
        sesion.ResuelveCarpetas();
        auto programa = std::make_unique<Programa>(sesion);
        programa->entrada.show();
        if (!QTest::qWaitForWindowExposed(&programa->entrada) ||
            !QTest::qWaitFor([&] { return programa->entrada.Activada(); }))
            Falla("the sign-in window never showed");
        auto* campo = programa->entrada.findChild<QLineEdit*>("edtFicha");
        QTest::keyClicks(campo, QStringLiteral("1001"));
        QTest::keyClick(campo, Qt::Key_Return);
        if (!Servicios().ultimoMensaje.empty())
            Falla(Servicios().ultimoMensaje);
        estado.ResumeTiming();
        QTest::keyClick(campo, Qt::Key_Return);
        if (!QTest::qWaitForWindowExposed(&programa->examen))
            Falla("the exam window never showed: " + Servicios().ultimoMensaje);
        programa->examen.repaint();
        estado.PauseTiming();
        EsperaGrabaciones();
        programa.reset();
        QCoreApplication::processEvents();
        estado.ResumeTiming();
    }
}
BENCHMARK(Continuar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The floor of a first show: a bare window of the exam window's size and
// flags, made beforehand, shown and painted for the first time.
void VentanaDesnuda(benchmark::State& estado)
{
    QSize tamano;
    Qt::WindowFlags banderas;
    {
        TFExamen examen(SesionDemo().s);
        tamano = examen.size();
        banderas = examen.windowFlags();
    }
    for (auto _ : estado) {
        estado.PauseTiming();
        auto ventana = std::make_unique<QWidget>(nullptr, banderas);
        ventana->resize(tamano);
        estado.ResumeTiming();
        ventana->show();
        if (!QTest::qWaitForWindowExposed(ventana.get()))
            Falla("the bare window never showed");
        ventana->repaint();
        estado.PauseTiming();
        ventana.reset();
        QCoreApplication::processEvents();
        estado.ResumeTiming();
    }
}
BENCHMARK(VentanaDesnuda)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    PonPlataforma(&Servicios());
    RegistraFuentes();
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("Exam start with a new sheet: start / decipher, split and durable write of the same files",
                     rep.TiempoReal("HojaNueva/iterations:30/real_time"),
                     rep.TiempoReal("HojaNuevaPiso/iterations:30/real_time"), "ms", 1.5);
        ImprimeRazon("Exam start with the sheet taken up: start / decipher and split of the same files",
                     rep.TiempoReal("HojaRetomada/iterations:100/real_time"),
                     rep.TiempoReal("HojaRetomadaPiso/iterations:100/real_time"), "ms", 1.5);
        ImprimeRazon("Exam window, the start's result to the first screen painted / a bare window's first show",
                     rep.TiempoReal("Ventana/iterations:10/real_time"),
                     rep.TiempoReal("VentanaDesnuda/iterations:10/real_time"), "ms");
        ImprimeRazon("Continue on the sign-in window to the exam's first screen painted / a bare window's first show",
                     rep.TiempoReal("Continuar/iterations:10/real_time"),
                     rep.TiempoReal("VentanaDesnuda/iterations:10/real_time"), "ms");
    });
    PonPlataforma(nullptr);
    std::filesystem::remove_all(Instalacion());
    return r;
}
