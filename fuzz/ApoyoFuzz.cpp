/*
 * Sets up what every fuzz target shares: IniciaFuzz installs a platform with fixed answers and
 * makes one temporary folder per process, removed at exit, whose path RutaFuzz prefixes. The other
 * helpers view the input as text, split it into lines or into parts at "%%" lines, and abort on a
 * broken property.
 */
#include "ApoyoFuzz.h"

#include "datafiles/ArchivoCifrado.h"
#include "platform/Plataforma.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// Fixed values keep every run of an input alike; messages are dropped.
class PlataformaCallada : public Plataforma {
public:
    std::string CarpetaPrograma() const override { return RutaFuzz(); }
    std::string CarpetaDatosComunes() const override { return RutaFuzz("comun"); }
    int PuntosPorPulgada() const override { return 96; }
    std::string ImpresoraPredeterminada() const override { return {}; }
    Fecha Hoy() const override { return {3, 7, 2026}; }
    std::uint32_t Semilla() override { return 12345; }
    void Mensaje(const std::string&, TipoMensaje) override {}
};

std::string carpeta;

void BorraCarpeta()
{
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
}

}

void IniciaFuzz()
{
    // A non-empty folder means setup already ran.
    if (!carpeta.empty())
        return;
    static PlataformaCallada plataforma;
    PonPlataforma(&plataforma);
    // Memory-backed when the machine has it: the targets write a file or
    // three per input.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string plantilla = std::string(base) + "/quentil-fuzz.XXXXXX";
    // mkdtemp fills in the X's in place, so the buffer must be writable.
    if (!::mkdtemp(plantilla.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    carpeta = plantilla + "/";
    std::atexit(BorraCarpeta);
}

std::string RutaFuzz(const std::string& nombre) { return carpeta + nombre; }

std::string_view Texto(const std::uint8_t* datos, std::size_t largo)
{
    return {reinterpret_cast<const char*>(datos), largo};
}

TLineas Lineas(std::string_view texto)
{
    TLineas lineas;
    SplitLines(texto, lineas);
    return lineas;
}

std::string_view Parte(std::string_view texto, int i)
{
    // For "a\n%%\nb" and i 1: the cut at 1 is skipped with its 4 separator bytes, leaving "b",
    // returned whole.
    for (int n = 0;; ++n) {
        std::size_t corte = texto.find("\n%%\n");
        if (n == i)
            return texto.substr(0, corte);
        if (corte == std::string_view::npos)
            return {};
        texto.remove_prefix(corte + 4);
    }
}

void Exige(bool condicion, const char* que)
{
    if (!condicion) {
        std::fprintf(stderr, "property broken: %s\n", que);
        std::abort();
    }
}
