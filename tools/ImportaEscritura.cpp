#include "ImportaEscritura.h"

#include "Orden.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Paso {
    fs::path destino;
    fs::path temporal;
    fs::path anterior;  // a hard link to the old content; empty for a new file
    bool temporalHecho = false;
    bool renombrado = false;
};

std::string Oculto(const fs::path& destino, const char* clase, int n)
{
    return (destino.parent_path() /
            ("." + destino.filename().string() + "." + clase + "-" + std::to_string(::getpid()) + "-" + std::to_string(n)))
        .string();
}

void Quita(const fs::path& p)
{
    std::error_code ec;
    if (!p.empty())
        fs::remove(p, ec);
}

void SincronizaCarpeta(const fs::path& carpeta)
{
    const int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}

bool RenombraSistema(const std::string& de, const std::string& a, std::string& error)
{
    if (::rename(de.c_str(), a.c_str()) == 0)
        return true;
    error = std::strerror(errno);
    return false;
}

void EscribeTodoONada(const std::vector<TArchivoNuevo>& archivos, const TRenombra& renombra)
{
    std::vector<Paso> pasos;
    pasos.reserve(archivos.size());
    // Puts back what was renamed; answers what could not be put back.
    auto deshaz = [&pasos, &renombra] {
        std::string perdido;
        for (auto it = pasos.rbegin(); it != pasos.rend(); ++it) {
            std::string error;
            if (it->renombrado && it->anterior.empty()) {
                Quita(it->destino);
            } else if (it->renombrado) {
                if (!renombra(it->anterior.string(), it->destino.string(), error)) {
                    perdido += "; the old content of " + it->destino.string() + " could not be put back (" + error +
                               ") and is kept as " + it->anterior.string();
                    continue;
                }
                it->anterior.clear();
            }
            if (it->temporalHecho && !it->renombrado)
                Quita(it->temporal);
            Quita(it->anterior);
        }
        return perdido;
    };

    int n = 0;
    for (const TArchivoNuevo& a : archivos) {
        Paso p;
        p.destino = a.ruta;
        p.temporal = Oculto(p.destino, "nuevo", ++n);
        std::error_code ec;
        const bool existe = fs::exists(p.destino, ec);
        try {
            WriteFileAtomically(p.temporal.string(), a.bytes);
            p.temporalHecho = true;
            if (existe) {
                fs::permissions(p.temporal, fs::status(p.destino).permissions(), ec);
                p.anterior = Oculto(p.destino, "anterior", n);
                fs::create_hard_link(p.destino, p.anterior);
            }
        } catch (const EArchivo& e) {
            pasos.push_back(p);
            deshaz();
            Falla("cannot write " + a.ruta + ": " + DescripcionDe(e) + "; nothing was changed");
        } catch (const fs::filesystem_error& e) {
            p.anterior.clear();
            pasos.push_back(p);
            deshaz();
            Falla("cannot keep the old content of " + a.ruta + ": " + e.code().message() + "; nothing was changed");
        }
        pasos.push_back(p);
    }

    for (Paso& p : pasos) {
        std::string error;
        if (!renombra(p.temporal.string(), p.destino.string(), error)) {
            const std::string perdido = deshaz();
            Falla("cannot write " + p.destino.string() + ": " + error +
                  (perdido.empty() ? "; everything written before it was put back" : perdido));
        }
        p.renombrado = true;
    }
    std::set<fs::path> carpetas;
    for (Paso& p : pasos) {
        Quita(p.anterior);
        carpetas.insert(p.destino.parent_path());
    }
    for (const fs::path& c : carpetas)
        SincronizaCarpeta(c);
}
