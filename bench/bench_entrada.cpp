// The sign-in window as the applicant sees it: from the Enter key in the
// applicant-number field to the window painted with the record, with an
// applicant file of 100,000 records against the same with 10 records, in
// one run. Goal: at most 2 times.
//
// The window is driven only as a person would: the field is found by its
// name, the number is typed and Enter pressed with real key events, and the
// time ends when the data view shows the record and the window has been
// painted. The goal figure is the last record, searched first in a new
// window (the program ends with each applicant's results, so an applicant's
// search is the first of its run). Later searches in one window, each for a
// number not searched before and spread over the whole file, are measured
// too.
#include "AjustesCompilados.h"
#include "controls/Fuentes.h"
#include "controls/ThtmlLite.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "platform/Plataforma.h"
#include "session/Sesion.h"
#include "signin/UEntrada.h"

#include "Razones.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr unsigned LlaveDatos = 4242;

// The services of an installation in a temporary folder; messages are
// counted, never shown.
class PlataformaBanco : public Plataforma {
public:
    std::string CarpetaPrograma() const override { return programa; }
    std::string CarpetaDatosComunes() const override { return comun; }
    int PuntosPorPulgada() const override { return 96; }
    std::string ImpresoraPredeterminada() const override { return {}; }
    Fecha Hoy() const override { return {15, 12, 2026}; }
    std::uint32_t Semilla() override { return 12345; }
    void Mensaje(const std::string& texto, TipoMensaje) override { ultimoMensaje = texto; }

    std::string programa;
    std::string comun;
    std::string ultimoMensaje;
};

PlataformaBanco& Servicios()
{
    static PlataformaBanco p;
    return p;
}

std::string Numero(int i)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%07d", i);
    return texto;
}

std::map<int, std::string>& Hechas()
{
    static std::map<int, std::string> hechas;
    return hechas;
}

// An installation whose applicant file holds `registros` records.
const std::string& Instalacion(int registros)
{
    auto& carpeta = Hechas()[registros];
    if (!carpeta.empty())
        return carpeta;
    std::string plantilla = (std::filesystem::temp_directory_path() / "quentil-bench-entrada-XXXXXX").string();
    if (!mkdtemp(plantilla.data()))
        std::abort();
    carpeta = plantilla + "/";
    std::filesystem::create_directories(carpeta + "Datos");
    EncryptToFile(carpeta + "veldrix1.exf", quentil::compilado::LlaveConfiguracion,
                  {"[PROTECCION]", "C_3=" + std::to_string(LlaveDatos), "[AUTENTIFICA]",
                   std::string("SELLO=") + quentil::compilado::Sello, "[DATOS]", "VISIBLES=4", "POS_ENLACE=3",
                   "DATO1=Ficha", "DATO2=Nombre", "DATO3=Carrera,carreras.exf", "DATO4=Escuela,escuelas.exf",
                   "[INTERFACE]", "BOTON1=Continuar", "BOTON3=Salir", "[CONTROL]", "TUTOR=FALSE", "UNA_FICHA=FALSE"});
    TLineas fichas;
    for (int i = 1; i <= registros; ++i)
        fichas.push_back(Numero(i) + ",ASPIRANTE NUMERO " + std::to_string(i) + " DE PRUEBA,07,A,12/05/2004,0");
    EncryptToFile(carpeta + "veldrix2.exf", LlaveDatos, fichas);
    EncryptToFile(carpeta + "Datos/carreras.exf", LlaveDatos, {"03,CIVIL,2", "07,ARQUITECTURA,1"});
    EncryptToFile(carpeta + "Datos/escuelas.exf", LlaveDatos, {"A,PREPA 1", "B,PREPA 2"});
    return carpeta;
}

// The sign-in window on its own session, as the program's entry makes it.
struct Ventana {
    TSesion sesion;
    TFEntrada entrada{sesion, sesion.Carga(quentil::compilado::LlaveConfiguracion)};
};

std::unique_ptr<Ventana> AbreVentana(int registros)
{
    Servicios().programa = Instalacion(registros);
    Servicios().comun = Servicios().programa + "comun";
    auto ventana = std::make_unique<Ventana>();
    ventana->entrada.show();
    if (!QTest::qWaitForWindowExposed(&ventana->entrada) ||
        !QTest::qWaitFor([&] { return ventana->entrada.Activada(); }))
        std::abort();
    return ventana;
}

// Types the number, then measures Enter to the record painted.
bool BuscaEnPantalla(QWidget& ventana, const std::string& numero, benchmark::State* estado)
{
    auto* campo = ventana.findChild<QLineEdit*>("edtFicha");
    auto* visor = ventana.findChild<ThtmlLite*>("Visor");
    if (!campo || !visor)
        return false;
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Backspace);
    QTest::keyClicks(campo, QString::fromStdString(numero));
    const std::string esperado = "ASPIRANTE NUMERO " + std::to_string(std::atoi(numero.c_str())) + " ";
    if (estado)
        estado->ResumeTiming();
    QTest::keyClick(campo, Qt::Key_Return);
    QElapsedTimer limite;
    limite.start();
    bool mostrado = false;
    while (!(mostrado = visor->Fuente().find(esperado) != std::string::npos) && Servicios().ultimoMensaje.empty() &&
           limite.elapsed() < 10000)
        QCoreApplication::processEvents();
    ventana.repaint();
    if (estado)
        estado->PauseTiming();
    return mostrado;
}

void PrimeraBusqueda(benchmark::State& estado)
{
    const int registros = static_cast<int>(estado.range(0));
    Instalacion(registros);
    for (auto _ : estado) {
        estado.PauseTiming();
        auto ventana = AbreVentana(registros);
        if (!BuscaEnPantalla(ventana->entrada, Numero(registros), &estado))
            estado.SkipWithError(("the record did not show: " + Servicios().ultimoMensaje).c_str());
        ventana.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(PrimeraBusqueda)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void SegundaBusqueda(benchmark::State& estado)
{
    const int registros = static_cast<int>(estado.range(0));
    auto ventana = AbreVentana(registros);
    BuscaEnPantalla(ventana->entrada, Numero(registros / 2), nullptr);
    constexpr int Veces = 40;
    int i = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        // Numbers from the start of the file to its end, each once.
        const int numero = 1 + static_cast<int>(static_cast<long long>(registros - 1) * i++ / (Veces - 1));
        if (!BuscaEnPantalla(ventana->entrada, Numero(numero), &estado))
            estado.SkipWithError(("the record did not show: " + Servicios().ultimoMensaje).c_str());
        estado.ResumeTiming();
    }
}
BENCHMARK(SegundaBusqueda)->Arg(10)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    PonPlataforma(&Servicios());
    RegistraFuentes();
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("Enter to the record shown, first search: 100,000 records / 10 records",
                     rep.TiempoReal("PrimeraBusqueda/100000/iterations:20/real_time"),
                     rep.TiempoReal("PrimeraBusqueda/10/iterations:20/real_time"), "ms", 2);
        ImprimeRazon("Enter to the record shown, later searches across the file: 100,000 records / 10 records",
                     rep.TiempoReal("SegundaBusqueda/100000/iterations:40/real_time"),
                     rep.TiempoReal("SegundaBusqueda/10/iterations:40/real_time"), "ms", 2);
    });
    PonPlataforma(nullptr);
    for (const auto& [registros, carpeta] : Hechas())
        std::filesystem::remove_all(carpeta);
    return r;
}
