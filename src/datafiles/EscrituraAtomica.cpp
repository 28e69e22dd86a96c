#include "datafiles/EscrituraAtomica.h"

#include "datafiles/EArchivo.h"
#include "datafiles/LlamadasSistema.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string TextoDeError(int codigo) { return std::strerror(codigo); }

// Open-file-description locks belong to the open file, not to the process,
// so two threads of this program exclude each other as two programs do.
#ifdef F_OFD_SETLK
constexpr int BloqueoEspera = F_OFD_SETLKW;
constexpr int BloqueoIntento = F_OFD_SETLK;
#else
constexpr int BloqueoEspera = F_SETLKW;
constexpr int BloqueoIntento = F_SETLK;
#endif

int Bloquea(int fd, short tipo, int orden)
{
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    int r;
    do {
        r = ::fcntl(fd, orden, &fl);
    } while (r != 0 && errno == EINTR && orden == BloqueoEspera);
    return r;
}

// Closes a descriptor on every way out of a scope, through the seam.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            LlamadasSistema().Cierra(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and says how that went.
    int Cierra()
    {
        const int fd = fd_;
        fd_ = -1;
        return LlamadasSistema().Cierra(fd);
    }

private:
    int fd_;
};

// The process's umask without changing it: umask(2) can only be read by
// setting it, which would race with any other thread creating a file.
mode_t MascaraDelProceso()
{
    if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
        char linea[256];
        unsigned mascara = 0;
        bool hallada = false;
        while (!hallada && std::fgets(linea, sizeof linea, f))
            hallada = std::sscanf(linea, "Umask: %o", &mascara) == 1;
        std::fclose(f);
        if (hallada)
            return static_cast<mode_t>(mascara);
    }
    return 022;
}

std::string CarpetaDe(const std::string& archivo)
{
    auto barra = archivo.find_last_of('/');
    if (barra == std::string::npos)
        return ".";
    if (barra == 0)
        return "/";
    return archivo.substr(0, barra);
}

// The mode of a new file in `carpeta`: an ordinary create's, without the
// group's or others' bits when they cannot enter the folder. A private
// folder thus holds private files, and a shared group folder keeps its
// group's access.
mode_t ModoNuevoEn(const std::string& carpeta)
{
    mode_t modo = 0666 & ~MascaraDelProceso();
    struct stat st {};
    if (::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!(st.st_mode & S_IXGRP))
            modo &= ~static_cast<mode_t>(S_IRWXG);
        if (!(st.st_mode & S_IXOTH))
            modo &= ~static_cast<mode_t>(S_IRWXO);
    }
    return modo;
}

// The mode the new file gets: that of the file it replaces, so that a
// rewrite never widens or narrows who may read an exam sheet, or that of a
// new file in its folder.
mode_t ModoParaArchivo(const std::string& archivo)
{
    struct stat st {};
    if (::stat(archivo.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return ModoNuevoEn(CarpetaDe(archivo));
}

std::string NombreDe(const std::string& archivo)
{
    auto barra = archivo.find_last_of('/');
    return barra == std::string::npos ? archivo : archivo.substr(barra + 1);
}

void EscribeTodo(int fd, std::string_view bytes, const std::string& archivo)
{
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        ssize_t n = LlamadasSistema().Escribe(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EArchivo(archivo, TextoDeError(errno));
        }
        if (n == 0)
            throw EArchivo(archivo, "short write");
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
}

// The names mkstemp gives: the file's name, ".tmp-", six letters or digits.
constexpr std::string_view MarcaTemporal = ".tmp-";
constexpr std::size_t LetrasTemporal = 6;

bool EsTemporal(std::string_view nombre)
{
    if (nombre.size() <= MarcaTemporal.size() + LetrasTemporal)
        return false;
    const std::size_t marca = nombre.size() - LetrasTemporal - MarcaTemporal.size();
    if (nombre.substr(marca, MarcaTemporal.size()) != MarcaTemporal)
        return false;
    for (char c : nombre.substr(marca + MarcaTemporal.size())) {
        const bool alfanumerico = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alfanumerico)
            return false;
    }
    return true;
}

// Removes one temporary file when no writer holds it: a writer keeps its
// lock from before its first byte until after its rename. The lock is
// taken here only to look; the file is removed while it is held, and only
// if the name still leads to the file that was looked at.
bool QuitaSiHuerfano(const std::string& ruta)
{
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool quitado = false;
    struct stat abierto {};
    struct stat nombrado {};
    if (::fstat(fd, &abierto) == 0 && S_ISREG(abierto.st_mode) && Bloquea(fd, F_RDLCK, BloqueoIntento) == 0 &&
        ::lstat(ruta.c_str(), &nombrado) == 0 && nombrado.st_dev == abierto.st_dev &&
        nombrado.st_ino == abierto.st_ino)
        quitado = ::unlink(ruta.c_str()) == 0;
    ::close(fd);
    return quitado;
}

// Removes the stale temporary files of the folder whose names `elige`
// accepts.
template <class Elige> int QuitaHuerfanos(const std::string& carpeta, Elige elige)
{
    DIR* d = ::opendir(carpeta.c_str());
    if (!d)
        return 0;
    const std::string prefijo = carpeta.empty() || carpeta.back() == '/' ? carpeta : carpeta + "/";
    int quitados = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nombre = e->d_name;
        if (EsTemporal(nombre) && elige(nombre) && QuitaSiHuerfano(prefijo + std::string(nombre)))
            ++quitados;
    }
    ::closedir(d);
    return quitados;
}

// A new temporary file beside `archivo`, locked for as long as it is open.
// A cleaner may have removed the fresh name in the moment before the lock
// was taken; then another one is made.
int CreaTemporalBloqueado(const std::string& archivo, std::string& temporal)
{
    for (int intento = 0;; ++intento) {
        temporal = archivo + std::string(MarcaTemporal) + std::string(LetrasTemporal, 'X');
        const int fd = LlamadasSistema().CreaTemporal(temporal.data());
        if (fd < 0)
            throw EArchivo(archivo, TextoDeError(errno));
        // A file system without locks cannot tell a cleaner either, and a
        // cleaner that cannot lock leaves the file alone.
        if (Bloquea(fd, F_WRLCK, BloqueoEspera) != 0)
            return fd;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        LlamadasSistema().Cierra(fd);
        if (intento == 3)
            throw EArchivo(archivo, "the temporary file keeps disappearing");
    }
}

void FlushCarpeta(const std::string& carpeta, const std::string& archivo)
{
    // A file system that cannot flush a folder at all says EINVAL; there
    // the change of name is as durable as it gets.
    Descriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        throw EArchivo(archivo, TextoDeError(errno));
    if (LlamadasSistema().SincronizaCarpeta(dir.get()) != 0 && errno != EINVAL)
        throw EArchivo(archivo, TextoDeError(errno));
}

}

void CreateFileLikeItsFolder(const std::string& archivo)
{
    const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                          ModoNuevoEn(CarpetaDe(archivo)));
    if (fd >= 0)
        ::close(fd);
}

bool CreatePrivateFolders(const std::string& carpeta)
{
    std::string ruta;
    std::size_t desde = 0;
    while (desde <= carpeta.size()) {
        const std::size_t barra = carpeta.find('/', desde);
        const std::size_t fin = barra == std::string::npos ? carpeta.size() : barra;
        ruta = carpeta.substr(0, fin);
        desde = fin + 1;
        if (ruta.empty())
            continue;
        struct stat st {};
        if (::stat(ruta.c_str(), &st) == 0)
            continue;
        // Under a set-group-ID folder (a lab's shared one) the group keeps
        // its access; anywhere else the folder is its owner's alone.
        struct stat padre {};
        const bool deGrupo = ::stat(CarpetaDe(ruta).c_str(), &padre) == 0 && (padre.st_mode & S_ISGID);
        if (::mkdir(ruta.c_str(), deGrupo ? 0770 : 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st {};
    return ::stat(carpeta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int RemoveStaleTemporaries(const std::string& carpeta)
{
    return QuitaHuerfanos(carpeta, [](std::string_view) { return true; });
}

void WriteFileAtomically(const std::string& nombre, std::string_view bytes)
{
    struct stat st {};
    if (::stat(nombre.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            throw EArchivo(nombre, TextoDeError(EISDIR));
        // A device, a pipe or a terminal (a printer port, /dev/stdout) is
        // written in place: renaming a file over it would replace the
        // device's name with an ordinary file.
        Descriptor fd(LlamadasSistema().Abre(nombre.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0));
        if (fd.get() < 0)
            throw EArchivo(nombre, TextoDeError(errno));
        EscribeTodo(fd.get(), bytes, nombre);
        if (fd.Cierra() != 0)
            throw EArchivo(nombre, TextoDeError(errno));
        return;
    }
    // A symbolic link stays a link: the file it names is the one replaced.
    std::string archivo = nombre;
    struct stat enlace {};
    if (::lstat(nombre.c_str(), &enlace) == 0 && S_ISLNK(enlace.st_mode)) {
        if (char* real = ::realpath(nombre.c_str(), nullptr)) {
            archivo = real;
            std::free(real);
        }
    }
    const std::string carpeta = CarpetaDe(archivo);
    const std::string propio = NombreDe(archivo);
    // Temporaries of this file that a killed writer left behind.
    QuitaHuerfanos(carpeta, [&propio](std::string_view n) {
        return n.size() == propio.size() + MarcaTemporal.size() + LetrasTemporal && n.substr(0, propio.size()) == propio;
    });

    // The temporary file lies beside the target so that the rename never
    // crosses a file system.
    std::string temporal;
    Descriptor fd(CreaTemporalBloqueado(archivo, temporal));
    bool renombrado = false;
    try {
        // mkstemp creates 0600.
        if (::fchmod(fd.get(), ModoParaArchivo(archivo)) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        EscribeTodo(fd.get(), bytes, archivo);
        if (LlamadasSistema().SincronizaArchivo(fd.get()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        // Renamed while still open and locked: a cleaner must never take a
        // finished temporary file for a stale one.
        if (LlamadasSistema().Renombra(temporal.c_str(), archivo.c_str()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        renombrado = true;
        if (fd.Cierra() != 0)
            throw EArchivo(archivo, TextoDeError(errno));
    } catch (...) {
        if (!renombrado)
            ::unlink(temporal.c_str());
        throw;
    }
    // The rename is only durable once the folder itself is flushed. Should
    // that fail, the new content is in place but not known to be on the disk,
    // which the caller must hear about like any other failed write.
    FlushCarpeta(carpeta, archivo);
}

void AppendLocked(const std::string& archivo, bool crear,
                  const std::function<std::string(int fd, off_t tamano)>& calcula)
{
    constexpr int Banderas = O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY;
    bool creado = false;
    int abierto = LlamadasSistema().Abre(archivo.c_str(), Banderas, 0);
    if (abierto < 0 && errno == ENOENT && crear) {
        abierto = LlamadasSistema().Abre(archivo.c_str(), Banderas | O_CREAT | O_EXCL, 0666);
        creado = abierto >= 0;
        // Another workstation made it first: append to theirs.
        if (abierto < 0 && errno == EEXIST)
            abierto = LlamadasSistema().Abre(archivo.c_str(), Banderas, 0);
    }
    if (abierto < 0)
        throw EArchivo(archivo, TextoDeError(errno));
    Descriptor fd(abierto);
    if (Bloquea(fd.get(), F_WRLCK, BloqueoEspera) != 0)
        throw EArchivo(archivo, TextoDeError(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw EArchivo(archivo, TextoDeError(errno));
    if (!S_ISREG(st.st_mode))
        throw EArchivo(archivo, TextoDeError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    const std::string bytes = calcula(fd.get(), st.st_size);
    try {
        EscribeTodo(fd.get(), bytes, archivo);
        if (LlamadasSistema().SincronizaArchivo(fd.get()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        if (creado)
            FlushCarpeta(CarpetaDe(archivo), archivo);
    } catch (...) {
        // Nothing half-written may stay: the next record's cipher state
        // would start from it. (A file made here stays, empty: another
        // workstation may already be waiting to append to it.)
        if (LlamadasSistema().Trunca(fd.get(), st.st_size) == 0)
            LlamadasSistema().SincronizaArchivo(fd.get());
        throw;
    }
    // The record is on the disk; closing only gives the lock back.
    fd.Cierra();
}
