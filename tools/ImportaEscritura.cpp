/*
 * Writes a set of files so that either every target takes its new content or none changes, and
 * clears the hidden files a killed writer leaves behind. EscribeTodoONada first stages every file:
 * it writes each new content to a hidden temporary beside its target and hard-links each existing
 * target to a hidden old-content name. Only after all files are staged does it rename the
 * temporaries over their targets. A failure at either stage runs an undo that walks the steps
 * backwards. The hidden names carry the writer's pid and a per-call counter, which LeeResto parses
 * back so RestosDeEscritura can pick out the leftovers of dead processes and QuitaRestos can
 * decide which of them to delete.
 */
#include "ImportaEscritura.h"

#include "datafiles/EArchivo.h"
#include "datafiles/EscrituraAtomica.h"
#include "Orden.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One file's progress through the write; the undo reads the two flags to know whether the
// temporary still exists and whether the target already holds the new content.
struct Paso {
    fs::path destino;
    fs::path temporal;
    fs::path anterior;  // a hard link to the old content; empty for a new file
    bool temporalHecho = false;
    bool renombrado = false;
};

// Builds the hidden sibling name that LeeResto parses: target dir/a.txt, kind "nuevo", pid 42 and
// n 3 give dir/.a.txt.nuevo-42-3. The pid keeps two writers apart, and n keeps each step's name
// distinct within one call.
std::string Oculto(const fs::path& destino, const char* clase, int n)
{
    return (destino.parent_path() /
            ("." + destino.filename().string() + "." + clase + "-" + std::to_string(::getpid()) + "-" + std::to_string(n)))
        .string();
}

// Removes a path and ignores any error; an empty path, as the anterior of a new file, is skipped.
void Quita(const fs::path& p)
{
    std::error_code ec;
    if (!p.empty())
        fs::remove(p, ec);
}

// The point where a test kills the writer: every new content and old-content
// link written, nothing renamed yet.
void DetenteSiSePide()
{
    // An unset or empty variable lets the write go on; otherwise the marker file tells the test
    // that staging is complete before the process blocks.
    const char* marca = std::getenv("QUENTIL_IMPORTA_DETENTE");
    if (!marca || !*marca)
        return;
    const int fd = ::open(marca, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    // pause only returns after a handled signal, so the loop holds the process here until a signal
    // ends it.
    for (;;)
        ::pause();
}

// Whether the pid in a leftover name may still be running. Zero or a negative pid is never alive.
// The writer's own pid counts as alive, so a writer never clears its own files. Signal 0 only
// probes, and EPERM means the process exists under another user.
bool Vivo(long proceso)
{
    if (proceso <= 0)
        return false;
    if (proceso == static_cast<long>(::getpid()))
        return true;
    return ::kill(static_cast<pid_t>(proceso), 0) == 0 || errno == EPERM;
}

// At most 18 digits, which stays within the range of a 64-bit long for the later std::stol.
bool Digitos(const std::string& s)
{
    return !s.empty() && s.size() <= 18 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".<target>.<clase>-<pid>-<n>", with the atomic write's ".tmp-XXXXXX" after
// it or not.
bool LeeResto(const std::string& nombre, TResto& resto)
{
    if (nombre.size() < 2 || nombre[0] != '.')
        return false;
    std::string cuerpo = nombre;
    // The atomic write's suffix is ".tmp-" plus six characters, 11 in all; it is cut off before
    // the kind is searched.
    if (const auto tmp = cuerpo.rfind(".tmp-"); tmp != std::string::npos && cuerpo.size() - tmp == 11)
        cuerpo.resize(tmp);
    for (const char* clase : {".nuevo-", ".anterior-"}) {
        const auto marca = cuerpo.rfind(clase);
        // marca of at least 2 leaves one or more characters of target name between the leading dot
        // and the kind.
        if (marca == std::string::npos || marca < 2)
            continue;
        const std::string cola = cuerpo.substr(marca + std::strlen(clase));
        const auto guion = cola.find('-');
        // A name that has the kind but a malformed pid-n tail is refused outright rather than
        // tried as the other kind.
        if (guion == std::string::npos || !Digitos(cola.substr(0, guion)) || !Digitos(cola.substr(guion + 1)))
            return false;
        resto.nombre = nombre;
        resto.destino = cuerpo.substr(1, marca - 1);
        // Only a name without the ".tmp-" suffix counts as old content. So
        // ".a.txt.anterior-42-3.tmp-Ab12Cd" gives destino "a.txt" and proceso 42, with anterior
        // false, and can be removed like a new content.
        resto.anterior = std::strcmp(clase, ".anterior-") == 0 && cuerpo.size() == nombre.size();
        resto.proceso = std::stol(cola.substr(0, guion));
        return true;
    }
    return false;
}

// Compares device and inode through lstat, so symlinks are compared as themselves; the answer is
// false when either path is missing.
bool MismoArchivo(const fs::path& a, const fs::path& b)
{
    struct stat sa {}, sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// fsync on the folder makes the renames and removals in it durable; a folder that cannot be opened
// is skipped.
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
            // A temporary that was never renamed still sits beside its target.
            if (it->temporalHecho && !it->renombrado)
                Quita(it->temporal);
            // For a step that was not renamed, the old-content link is only an extra name for the
            // unchanged target.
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
        // Checked before anything is written; an error reads as absent, so the file is then
        // treated as new.
        const bool existe = fs::exists(p.destino, ec);
        try {
            WriteFileAtomically(p.temporal.string(), a.bytes);
            p.temporalHecho = true;
            if (existe) {
                // The new content takes the target's permissions; a failure here is ignored.
                fs::permissions(p.temporal, fs::status(p.destino).permissions(), ec);
                p.anterior = Oculto(p.destino, "anterior", n);
                // A hard link copies no data and keeps the old content reachable after the rename
                // over the target; it throws filesystem_error when it cannot be made.
                fs::create_hard_link(p.destino, p.anterior);
            }
        } catch (const EArchivo& e) {
            // The failing step is recorded so the undo also removes its temporary; no rename has
            // happened yet.
            pasos.push_back(p);
            deshaz();
            Falla("cannot write " + a.ruta + ": " + DescripcionDe(e) + "; nothing was changed");
        } catch (const fs::filesystem_error& e) {
            // Cleared so that the undo does not remove a path this step did not create.
            p.anterior.clear();
            pasos.push_back(p);
            deshaz();
            Falla("cannot keep the old content of " + a.ruta + ": " + e.code().message() + "; nothing was changed");
        }
        pasos.push_back(p);
    }

    // Every new content and link is on disk here; the loop below only renames, which needs no
    // space.
    DetenteSiSePide();
    for (Paso& p : pasos) {
        std::string error;
        // The failing step is not yet marked renamed, so the undo removes its temporary and link
        // and reverts the earlier targets.
        if (!renombra(p.temporal.string(), p.destino.string(), error)) {
            const std::string perdido = deshaz();
            Falla("cannot write " + p.destino.string() + ": " + error +
                  (perdido.empty() ? "; everything written before it was put back" : perdido));
        }
        p.renombrado = true;
    }
    std::set<fs::path> carpetas;
    // The old-content links are dropped only after every rename succeeded; the set flushes each
    // folder once.
    for (Paso& p : pasos) {
        Quita(p.anterior);
        carpetas.insert(p.destino.parent_path());
    }
    for (const fs::path& c : carpetas)
        SincronizaCarpeta(c);
}

// A folder that cannot be listed yields no leftovers. An entry is kept only when its name parses,
// it is a regular file and its pid is not alive. Sorting by name makes the order independent of
// the listing.
std::vector<TResto> RestosDeEscritura(const std::string& carpeta)
{
    std::vector<TResto> restos;
    std::error_code ec;
    for (const auto& d : fs::directory_iterator(carpeta, ec)) {
        TResto r;
        std::error_code ec2;
        if (LeeResto(d.path().filename().string(), r) && d.is_regular_file(ec2) && !Vivo(r.proceso))
            restos.push_back(r);
    }
    std::sort(restos.begin(), restos.end(), [](const TResto& a, const TResto& b) { return a.nombre < b.nombre; });
    return restos;
}

// An old-content link whose target is now another file is the last copy of that content, so it is
// kept and listed in guardados. The folder is flushed only when something was removed.
std::vector<std::string> QuitaRestos(const std::string& carpeta, std::vector<std::string>& guardados)
{
    std::vector<std::string> quitados;
    bool alguno = false;
    for (const TResto& r : RestosDeEscritura(carpeta)) {
        const fs::path ruta = fs::path(carpeta) / r.nombre;
        if (r.anterior && !MismoArchivo(ruta, fs::path(carpeta) / r.destino)) {
            guardados.push_back(r.nombre);
            continue;
        }
        std::error_code ec;
        if (fs::remove(ruta, ec)) {
            quitados.push_back(r.nombre);
            alguno = true;
        }
    }
    if (alguno)
        SincronizaCarpeta(carpeta);
    return quitados;
}
