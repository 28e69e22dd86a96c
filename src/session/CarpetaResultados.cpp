/*
 * Works out which results-folder name an installation uses and keeps the list of installations
 * beside that folder. NombreResultadosDe opens the configuration with this build's key, compares
 * the seal and passes the name through NombreDeResultadosValido; a refused seal, a bad name or any
 * exception gives the default. AnotaInstalacion rereads the list and decides what to append inside
 * the same AppendLocked call, so the duplicate check and the append see one file.
 * InstalacionesAnotadas reads that list back with the same line splitting.
 */
#include "session/CarpetaResultados.h"

#include "datafiles/EscrituraAtomica.h"
#include "datafiles/LectorPiezas.h"
#include "datafiles/MyIniFile.h"

#include "AjustesCompilados.h"

#include <algorithm>
#include <cerrno>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t LargoMaximo = 64;

// Splits at "\n" only and drops empty lines, so "a\n\nb" gives {"a", "b"}; a "\r" would stay in
// its line, which is why AnotaInstalacion refuses names holding one.
std::vector<std::string> Renglones(const std::string& texto)
{
    std::vector<std::string> lineas;
    std::istringstream entrada(texto);
    for (std::string l; std::getline(entrada, l);) {
        if (!l.empty())
            lineas.push_back(l);
    }
    return lineas;
}

// The whole open file from its start, without moving its offset.
std::string LeeDesdeElPrincipio(int fd, off_t tamano)
{
    std::string bytes(static_cast<std::size_t>(tamano), '\0');
    std::size_t leidos = 0;
    while (leidos < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + leidos, bytes.size() - leidos, static_cast<off_t>(leidos));
        // A read cut by a signal is retried rather than ending the text early.
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is end of file and a negative result is any other error: both keep what was read, and
        // the resize below trims the rest.
        if (n <= 0)
            break;
        leidos += static_cast<std::size_t>(n);
    }
    bytes.resize(leidos);
    return bytes;
}

}

bool NombreDeResultadosValido(const std::string& nombre)
{
    // The leading-"." test refuses "." and ".."; with "/" outside the allowed set, "lab-2" passes
    // while "../x" and "a/b" fail.
    if (nombre.empty() || nombre.size() > LargoMaximo || nombre.front() == '.')
        return false;
    return std::all_of(nombre.begin(), nombre.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

std::string NombreResultadosDe(const std::string& carpetaPrograma)
{
    try {
        const TMyIniFile ini(carpetaPrograma + "veldrix1.exf", quentil::compilado::LlaveConfiguracion);
        // A seal from another build means the program refuses this configuration, so its folder
        // name is not used.
        if (ini.ReadString("AUTENTIFICA", "SELLO", "A") != quentil::compilado::Sello)
            return NombreResultadosPredeterminado;
        const std::string nombre = ini.ReadString("CONTROL", "CARPETA_RESULTADOS", NombreResultadosPredeterminado);
        return NombreDeResultadosValido(nombre) ? nombre : NombreResultadosPredeterminado;
    } catch (const std::exception&) {
        return NombreResultadosPredeterminado;
    }
}

std::string CarpetaDelNombre(const std::string& comun, const std::string& nombre)
{
    // For "/srv/datos" and "LAB" this gives "/srv/datos/LAB/".
    return comun + "/" + nombre + "/";
}

bool AnotaInstalacion(const std::string& carpetaNombre, const std::string& carpetaPrograma)
{
    // One line per folder: a name holding a line break cannot be listed.
    if (carpetaPrograma.empty() || carpetaPrograma.find_first_of("\r\n") != std::string::npos)
        return false;
    try {
        // Under the file's lock, so two programs starting at once list a
        // folder once.
        AppendLocked(carpetaNombre + ArchivoInstalaciones, true, [&](int fd, off_t tamano) {
            const std::string antes = LeeDesdeElPrincipio(fd, tamano);
            const std::vector<std::string> lineas = Renglones(antes);
            // Already listed: the callback returns nothing to add, so two starts still leave one
            // line.
            if (std::find(lineas.begin(), lineas.end(), carpetaPrograma) != lineas.end())
                return std::string();
            // A file ending without a line break gets one first, so "a" becomes "a\nb\n" and not
            // "ab\n".
            return (antes.empty() || antes.back() == '\n' ? "" : "\n") + carpetaPrograma + "\n";
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> InstalacionesAnotadas(const std::string& carpetaNombre)
{
    const std::string archivo = carpetaNombre + ArchivoInstalaciones;
    struct stat st {};
    // No list, or a folder in its place, reads as an empty list.
    if (::stat(archivo.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    try {
        return Renglones(ReadWholeFile(archivo));
    } catch (const std::exception&) {
        return {};
    }
}
