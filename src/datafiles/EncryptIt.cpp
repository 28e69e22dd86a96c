#include "datafiles/EncryptIt.h"

#include "AjustesCompilados.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint16_t Mult = quentil::compilado::MultiplicadorCifra;
constexpr std::uint16_t Suma = quentil::compilado::SumandoCifra;

// The state runs on through the whole file and is advanced by the cipher
// byte in both directions, so deciphering repeats the states of enciphering.
// Unsigned 32-bit arithmetic: in int, (state + byte) * multiplier would
// overflow for most states.
inline std::uint16_t Avanza(std::uint16_t estado, unsigned char cifrado)
{
    return static_cast<std::uint16_t>((std::uint32_t{estado} + cifrado) * Mult + Suma);
}

std::string TextoDeError(int codigo) { return std::strerror(codigo); }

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

// The mode the new file gets: that of the file it replaces, so that a
// rewrite never widens or narrows who may read an exam sheet, or that of an
// ordinary create.
mode_t ModoParaArchivo(const std::string& archivo)
{
    struct stat st {};
    if (::stat(archivo.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0666 & ~MascaraDelProceso();
}

// Closes a descriptor on every way out of a scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

std::string CarpetaDe(const std::string& archivo)
{
    auto barra = archivo.find_last_of('/');
    if (barra == std::string::npos)
        return ".";
    if (barra == 0)
        return "/";
    return archivo.substr(0, barra);
}

void EscribeTodo(int fd, std::string_view bytes, const std::string& archivo)
{
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        ssize_t n = ::write(fd, p, resta);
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

}

EArchivo::EArchivo(const std::string& archivo, const std::string& detalle)
    : std::runtime_error(archivo + ": " + detalle), archivo_(archivo)
{
}

std::string EncryptLines(unsigned llave, const TLineas& lineas)
{
    std::size_t total = 0;
    for (const auto& l : lineas)
        total += l.size() + 2;
    std::string salida;
    salida.resize(total);
    char* out = salida.data();
    std::uint16_t estado = static_cast<std::uint16_t>(llave);
    auto cifra = [&](unsigned char plano) {
        auto c = static_cast<unsigned char>(plano ^ (estado >> 8));
        *out++ = static_cast<char>(c);
        estado = Avanza(estado, c);
    };
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        for (unsigned char b : lineas[i])
            cifra(b);
        if (i + 1 < lineas.size()) {
            cifra('\r');
            cifra('\n');
        }
    }
    salida.resize(static_cast<std::size_t>(out - salida.data()));
    return salida;
}

void SplitLines(std::string_view texto, TLineas& lineas)
{
    lineas.clear();
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        const bool conSalto = fin != std::string_view::npos;
        if (!conSalto)
            fin = texto.size();
        std::string_view trozo = texto.substr(inicio, fin - inicio);
        std::string linea;
        if (trozo.find('\r') == std::string_view::npos) {
            linea.assign(trozo);
        } else {
            // A CR without its LF joins the two sides into one line.
            linea.reserve(trozo.size());
            for (char c : trozo) {
                if (c != '\r')
                    linea.push_back(c);
            }
        }
        if (conSalto || !linea.empty())
            lineas.push_back(std::move(linea));
        inicio = fin + 1;
    }
}

void DecryptBytes(std::string_view bytes, unsigned llave, TLineas& lineas)
{
    // The strings already in the list are refilled rather than freed and
    // allocated again; the list ends with exactly the lines of the file.
    std::size_t cuenta = 0;
    // Only the current line lives in the buffer, so of its pages only those
    // of the longest line are ever touched.
    std::string buffer(bytes.size(), '\0');
    char* const base = buffer.data();
    auto cierra = [&lineas, &cuenta, base](char* fin) {
        if (cuenta < lineas.size())
            lineas[cuenta].assign(base, fin);
        else
            lineas.emplace_back(base, fin);
        ++cuenta;
    };
    // The write position goes in and out by value so that it stays in a
    // register; through a captured reference it would make a store-to-load
    // chain per byte that is slower than the cipher itself.
    auto toma = [&cierra, base](char* out, unsigned char cifrado, std::uint32_t estado) {
        const auto plano = static_cast<unsigned char>(cifrado ^ static_cast<unsigned char>(estado >> 8));
        if (plano == '\n') {
            cierra(out);
            return base;
        }
        *out = static_cast<char>(plano);
        return out + (plano != '\r');
    };

    // The state chain (add, multiply, add per byte) is what bounds the loop.
    // Deciphering knows the cipher bytes in advance, so the chain can take two
    // bytes per multiply:
    //   s2 = ((s0 + c0) * M + A + c1) * M + A = s0 * M*M + ((c0 * M + A + c1) * M + A),
    // and s1 for the second byte hangs off the chain. Only the low 16 bits of
    // the state matter and they come out the same in 32-bit arithmetic.
    constexpr std::uint32_t M = Mult;
    constexpr std::uint32_t A = Suma;
    constexpr std::uint32_t M2 = M * M;
    std::uint32_t estado = static_cast<std::uint16_t>(llave);
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto fin = p + bytes.size();
    char* out = base;
    for (; fin - p >= 2; p += 2) {
        const std::uint32_t c0 = p[0];
        const std::uint32_t c1 = p[1];
        out = toma(out, p[0], estado);
        out = toma(out, p[1], (estado + c0) * M + A);
        estado = estado * M2 + ((c0 * M + A + c1) * M + A);
    }
    if (p != fin)
        out = toma(out, *p, estado);
    if (out != base)
        cierra(out);
    lineas.resize(cuenta);
}

std::string ReadWholeFile(const std::string& archivo)
{
    Descriptor fd(::open(archivo.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw EArchivo(archivo, TextoDeError(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw EArchivo(archivo, TextoDeError(errno));
    if (S_ISDIR(st.st_mode))
        throw EArchivo(archivo, TextoDeError(EISDIR));
    std::string bytes;
    bytes.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    char bloque[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), bloque, sizeof bloque);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EArchivo(archivo, TextoDeError(errno));
        }
        if (n == 0)
            break;
        bytes.append(bloque, static_cast<std::size_t>(n));
    }
    return bytes;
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
        Descriptor fd(::open(nombre.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
        if (fd.get() < 0)
            throw EArchivo(nombre, TextoDeError(errno));
        EscribeTodo(fd.get(), bytes, nombre);
        if (::close(fd.release()) != 0)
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
    // The temporary file lies beside the target so that the rename never
    // crosses a file system.
    std::string temporal = archivo + ".tmp-XXXXXX";
    Descriptor fd(::mkostemp(temporal.data(), O_CLOEXEC));
    if (fd.get() < 0)
        throw EArchivo(archivo, TextoDeError(errno));
    try {
        // mkstemp creates 0600.
        if (::fchmod(fd.get(), ModoParaArchivo(archivo)) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        EscribeTodo(fd.get(), bytes, archivo);
        if (::fsync(fd.get()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        if (::close(fd.release()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
        if (::rename(temporal.c_str(), archivo.c_str()) != 0)
            throw EArchivo(archivo, TextoDeError(errno));
    } catch (...) {
        ::unlink(temporal.c_str());
        throw;
    }
    // The rename is only durable once the folder itself is flushed. Should
    // that fail, the new content is in place but not known to be on the disk,
    // which the caller must hear about like any other failed write.
    // A file system that cannot flush a folder at all says EINVAL; there the
    // rename is as durable as it gets.
    Descriptor dir(::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || (::fsync(dir.get()) != 0 && errno != EINVAL))
        throw EArchivo(archivo, TextoDeError(errno));
}

void EncryptToFile(const std::string& archivo, unsigned llave, const TLineas& lineas)
{
    WriteFileAtomically(archivo, EncryptLines(llave, lineas));
}

void DecryptFromFile(const std::string& archivo, unsigned llave, TLineas& lineas)
{
    std::string bytes;
    try {
        bytes = ReadWholeFile(archivo);
    } catch (...) {
        lineas.clear();
        throw;
    }
    DecryptBytes(bytes, llave, lineas);
}
