#include "datafiles/ArchivoCifrado.h"

#include "datafiles/EArchivo.h"
#include "datafiles/LectorPiezas.h"

#include "datafiles/Cifra.h"
#include "datafiles/EscrituraAtomica.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

std::string TextoDeError(int codigo) { return std::strerror(codigo); }

// Files are read and deciphered in pieces of this size, which stay in the
// processor's cache between the read, the cipher and the line split.
constexpr std::size_t Pieza = 128 * 1024;

// Closes a read-only descriptor on every way out of a scope.
class Lector {
public:
    explicit Lector(const std::string& archivo) : archivo_(archivo)
    {
        fd_ = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw EArchivo(archivo, TextoDeError(errno));
        if (::fstat(fd_, &st_) != 0) {
            const int error = errno;
            ::close(fd_);
            throw EArchivo(archivo, TextoDeError(error));
        }
        if (S_ISDIR(st_.st_mode)) {
            ::close(fd_);
            throw EArchivo(archivo, TextoDeError(EISDIR));
        }
    }
    ~Lector() { ::close(fd_); }
    Lector(const Lector&) = delete;
    Lector& operator=(const Lector&) = delete;

    const struct stat& Estado() const { return st_; }

    // Up to n bytes; 0 at the end of the file.
    std::size_t Lee(char* destino, std::size_t n)
    {
        for (;;) {
            const ssize_t leidos = ::read(fd_, destino, n);
            if (leidos >= 0)
                return static_cast<std::size_t>(leidos);
            if (errno != EINTR)
                throw EArchivo(archivo_, TextoDeError(errno));
        }
    }

private:
    const std::string& archivo_;
    int fd_ = -1;
    struct stat st_ {};
};

// Bit i of word w of `lf` says whether byte 64w + i of the text is LF, and
// the same in `cr` for CR; bits past the end are clear.
void BuscaMarcas(const char* p, std::size_t n, std::vector<std::uint64_t>& lf, std::vector<std::uint64_t>& cr)
{
    const std::size_t palabras = (n + 63) / 64;
    lf.resize(palabras);
    cr.resize(palabras);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i saltos = _mm_set1_epi8('\n');
    const __m128i retornos = _mm_set1_epi8('\r');
    for (; i + 64 <= n; i += 64) {
        std::uint64_t ml = 0;
        std::uint64_t mc = 0;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * j));
            ml |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, saltos)))) << (16 * j);
            mc |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, retornos)))) << (16 * j);
        }
        lf[i / 64] = ml;
        cr[i / 64] = mc;
    }
#endif
    if (i < n) {
        std::uint64_t ml = 0;
        std::uint64_t mc = 0;
        for (std::size_t j = i; j < n; ++j) {
            ml |= std::uint64_t{p[j] == '\n'} << (j - i);
            mc |= std::uint64_t{p[j] == '\r'} << (j - i);
        }
        lf[i / 64] = ml;
        cr[i / 64] = mc;
    }
}

// Copies n bytes into a string whose room is usually already enough.
// Lines of a record or an item are mostly 16 to 64 bytes long: those are
// copied with two overlapping moves each way, without a call.
inline void Copia(std::string& destino, const char* a, std::size_t n)
{
    destino.resize(n);
    char* d = destino.data();
#if defined(__SSE2__)
    if (n >= 16 && n <= 32) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), y);
        return;
    }
    if (n > 32 && n <= 64) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16));
        const __m128i y0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 32));
        const __m128i y1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), x0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), x1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 32), y0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), y1);
        return;
    }
#endif
    std::memcpy(d, a, n);
}

// The line rules of the data files on a text that comes in pieces: LF ends a
// line (also an empty one), every CR is dropped, a last line without LF is
// kept when it is not empty. The strings already in the list are refilled
// rather than freed and made again; the list ends with exactly the lines of
// the text.
class TCortaLineas {
public:
    explicit TCortaLineas(TLineas& lineas) : lineas_(lineas) {}

    // Room for the marks of a piece of n bytes, for the decipher to fill.
    TMarcasLinea Marcas(std::size_t n)
    {
        lf_.resize((n + 63) / 64);
        cr_.resize((n + 63) / 64);
        return {lf_.data(), cr_.data()};
    }

    // A piece of plain text.
    void Agrega(const char* p, std::size_t n)
    {
        // Where the line breaks and the CRs are, found for the whole piece at
        // once rather than line by line.
        BuscaMarcas(p, n, lf_, cr_);
        AgregaMarcado(p, n);
    }

    // A piece whose marks are already in the room Marcas(n) gave.
    void AgregaMarcado(const char* p, std::size_t n)
    {
        std::size_t inicio = 0;
        for (std::size_t w = 0; w < lf_.size(); ++w) {
            for (std::uint64_t m = lf_[w]; m != 0; m &= m - 1) {
                const std::size_t fin = w * 64 + static_cast<std::size_t>(__builtin_ctzll(m));
                if (pendiente_.empty()) {
                    Cierra(p, inicio, fin);
                } else {
                    SinCr(p + inicio, p + fin, pendiente_);
                    Siguiente().assign(pendiente_);
                    pendiente_.clear();
                }
                inicio = fin + 1;
            }
        }
        SinCr(p + inicio, p + n, pendiente_);
    }

    void Termina()
    {
        if (!pendiente_.empty())
            Siguiente().assign(pendiente_);
        lineas_.resize(cuenta_);
    }

private:
    std::string& Siguiente()
    {
        if (cuenta_ == lineas_.size())
            lineas_.emplace_back();
        return lineas_[cuenta_++];
    }

    static void SinCr(const char* a, const char* b, std::string& destino)
    {
        for (; a < b; ++a) {
            if (*a != '\r')
                destino.push_back(*a);
        }
    }

    // The first CR at or after a and before b; b when there is none.
    std::size_t PrimerCr(std::size_t a, std::size_t b) const
    {
        for (std::size_t w = a / 64; w * 64 < b; ++w) {
            std::uint64_t m = cr_[w];
            if (w == a / 64)
                m &= ~std::uint64_t{0} << (a % 64);
            if (m != 0)
                return std::min(b, w * 64 + static_cast<std::size_t>(__builtin_ctzll(m)));
        }
        return b;
    }

    // A whole line of the piece from a to b; the usual one ends with its CR.
    void Cierra(const char* p, std::size_t a, std::size_t b)
    {
        std::string& destino = Siguiente();
        const std::size_t cr = PrimerCr(a, b);
        if (cr == b) {
            Copia(destino, p + a, b - a);
        } else if (cr + 1 == b) {
            Copia(destino, p + a, b - a - 1);
        } else {
            // A CR without its LF joins the two sides into one line.
            destino.clear();
            SinCr(p + a, p + b, destino);
        }
    }

    TLineas& lineas_;
    std::size_t cuenta_ = 0;
    // The start of a line that goes on in the next piece, without its CRs.
    std::string pendiente_;
    std::vector<std::uint64_t> lf_;
    std::vector<std::uint64_t> cr_;
};

// Reads the whole file into memoria. A file that grows while it is read is
// read up to the size it had when it was opened.
void LeeEntero(const std::string& archivo, TMemoria& memoria)
{
    Lector lector(archivo);
    std::size_t capacidad = static_cast<std::size_t>(std::max<off_t>(lector.Estado().st_size, 0));
    // A size of 0 may still come with content (/proc): then the file is
    // read until it ends, growing the room as it comes.
    const bool sinTamano = capacidad == 0;
    if (sinTamano)
        capacidad = Pieza;
    char* destino = memoria.Prepara(capacidad);
    std::size_t largo = 0;
    for (;;) {
        if (largo == capacidad) {
            if (!sinTamano)
                break;
            TMemoria mayor;
            char* nuevo = mayor.Prepara(capacidad * 2);
            std::memcpy(nuevo, destino, largo);
            memoria = std::move(mayor);
            destino = nuevo;
            capacidad *= 2;
        }
        const std::size_t n = lector.Lee(destino + largo, std::min(Pieza, capacidad - largo));
        if (n == 0)
            break;
        largo += n;
    }
    memoria.Fija(largo);
}

// Whether the last line of a text (what follows its last LF) holds anything
// but CRs, that is, whether a line added after it needs a CR LF first.
bool UltimaLineaConTexto(std::string_view trozo, bool antes)
{
    for (std::size_t i = trozo.size(); i-- > 0;) {
        if (trozo[i] == '\n')
            return false;
        if (trozo[i] != '\r')
            return true;
    }
    return antes;
}

std::string LeeEn(int fd, off_t desde, std::size_t n, const std::string& archivo)
{
    std::string bytes(n, '\0');
    std::size_t leidos = 0;
    while (leidos < n) {
        const ssize_t r = ::pread(fd, bytes.data() + leidos, n - leidos, desde + static_cast<off_t>(leidos));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            throw EArchivo(archivo, TextoDeError(errno));
        if (r == 0)
            break;
        leidos += static_cast<std::size_t>(r);
    }
    bytes.resize(leidos);
    return bytes;
}

}

char* TMemoria::Prepara(std::size_t n)
{
    if (n > capacidad_ || !datos_) {
        const std::size_t nueva = std::max({n, capacidad_ + capacidad_ / 2, std::size_t{1}});
        datos_.reset(new char[nueva]);
        capacidad_ = nueva;
    }
    largo_ = 0;
    return datos_.get();
}

void TMemoria::Libera()
{
    datos_.reset();
    capacidad_ = 0;
    largo_ = 0;
}

std::string EncryptLines(unsigned llave, const TLineas& lineas)
{
    std::size_t total = 0;
    for (const auto& l : lineas)
        total += l.size() + 2;
    std::string salida;
    salida.resize(total);
    auto* out = reinterpret_cast<unsigned char*>(salida.data());
    auto estado = static_cast<std::uint16_t>(llave);
    static constexpr unsigned char CrLf[2] = {'\r', '\n'};
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const auto& l = lineas[i];
        CifraTramo(reinterpret_cast<const unsigned char*>(l.data()), out, l.size(), estado);
        out += l.size();
        if (i + 1 < lineas.size()) {
            CifraTramo(CrLf, out, 2, estado);
            out += 2;
        }
    }
    salida.resize(static_cast<std::size_t>(out - reinterpret_cast<unsigned char*>(salida.data())));
    return salida;
}

void SplitLines(std::string_view texto, TLineas& lineas)
{
    TCortaLineas corta(lineas);
    corta.Agrega(texto.data(), texto.size());
    corta.Termina();
}

void DecryptBytes(std::string_view bytes, unsigned llave, TLineas& lineas)
{
    // Piece by piece through a small buffer: no buffer as long as the text.
    auto buffer = std::make_unique_for_overwrite<unsigned char[]>(Pieza);
    TCortaLineas corta(lineas);
    auto estado = static_cast<std::uint16_t>(llave);
    for (std::size_t p = 0; p < bytes.size(); p += Pieza) {
        const std::size_t n = std::min(Pieza, bytes.size() - p);
        TMarcasLinea marcas = corta.Marcas(n);
        DescifraTramo(reinterpret_cast<const unsigned char*>(bytes.data() + p), buffer.get(), n, estado, &marcas);
        corta.AgregaMarcado(reinterpret_cast<const char*>(buffer.get()), n);
    }
    corta.Termina();
}

std::string ReadWholeFile(const std::string& archivo)
{
    TMemoria memoria;
    LeeEntero(archivo, memoria);
    return std::string(memoria.Vista());
}

TLectorPiezas::TLectorPiezas(const std::string& archivo, const unsigned* llave, TMemoria& memoria)
    : archivo_(archivo), cifrado_(llave != nullptr), estado_(static_cast<std::uint16_t>(llave ? *llave : 0)),
      memoria_(memoria)
{
    fd_ = ::open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EArchivo(archivo, TextoDeError(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd_);
        throw EArchivo(archivo, TextoDeError(error));
    }
    memoria_.Prepara(Pieza);
}

TLectorPiezas::~TLectorPiezas() { ::close(fd_); }

std::string_view TLectorPiezas::Siguiente()
{
    char* destino = memoria_.data();
    for (;;) {
        const ssize_t n = ::read(fd_, destino, Pieza);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EArchivo(archivo_, TextoDeError(errno));
        const auto largo = static_cast<std::size_t>(n);
        if (cifrado_) {
            lf_.resize((largo + 63) / 64);
            cr_.resize(lf_.size());
            TMarcasLinea marcas{lf_.data(), cr_.data()};
            auto* p = reinterpret_cast<unsigned char*>(destino);
            DescifraTramo(p, p, largo, estado_, &marcas);
        } else {
            BuscaMarcas(destino, largo, lf_, cr_);
        }
        sueltos_ = false;
        for (std::size_t w = 0; w < cr_.size() && !sueltos_; ++w) {
            // The LF after each byte: this word's LFs moved down one, and the
            // next word's first LF for the last byte.
            const std::uint64_t siguiente = (lf_[w] >> 1) | (w + 1 < lf_.size() ? lf_[w + 1] << 63 : 0);
            sueltos_ = (cr_[w] & ~siguiente) != 0;
        }
        return {destino, largo};
    }
}

void EncryptToFile(const std::string& archivo, unsigned llave, const TLineas& lineas)
{
    WriteFileAtomically(archivo, EncryptLines(llave, lineas));
}

void DecryptFromFile(const std::string& archivo, unsigned llave, TLineas& lineas)
{
    try {
        Lector lector(archivo);
        auto buffer = std::make_unique_for_overwrite<char[]>(Pieza);
        TCortaLineas corta(lineas);
        auto estado = static_cast<std::uint16_t>(llave);
        while (const std::size_t n = lector.Lee(buffer.get(), Pieza)) {
            auto* p = reinterpret_cast<unsigned char*>(buffer.get());
            TMarcasLinea marcas = corta.Marcas(n);
            DescifraTramo(p, p, n, estado, &marcas);
            corta.AgregaMarcado(buffer.get(), n);
        }
        corta.Termina();
    } catch (...) {
        lineas.clear();
        throw;
    }
}

bool DecryptLineFromFile(const std::string& archivo, unsigned llave, std::size_t numero, std::string& linea)
{
    linea.clear();
    if (numero == 0)
        return false;
    TMemoria memoria;
    TLectorPiezas lector(archivo, &llave, memoria);
    std::size_t actual = 1;
    for (std::string_view pieza = lector.Siguiente(); !pieza.empty(); pieza = lector.Siguiente()) {
        for (std::size_t p = 0; p < pieza.size();) {
            const std::size_t lf = pieza.find('\n', p);
            const std::size_t fin = lf == std::string_view::npos ? pieza.size() : lf;
            if (actual == numero) {
                for (std::size_t i = p; i < fin; ++i)
                    if (pieza[i] != '\r')
                        linea.push_back(pieza[i]);
                if (lf != std::string_view::npos)
                    return true;
            }
            if (lf == std::string_view::npos)
                break;
            ++actual;
            p = lf + 1;
        }
    }
    // A last line without LF counts only when it is not empty.
    return actual == numero && !linea.empty();
}

void AppendLineToFile(const std::string& archivo, unsigned llave, std::string_view linea)
{
    AppendLocked(archivo, false, [&](int fd, off_t tamano) {
        // The state at the end depends on every byte before it, and whether
        // a CR LF goes first on the file's last line.
        auto estado = static_cast<std::uint16_t>(llave);
        bool conTexto = false;
        auto buffer = std::make_unique_for_overwrite<unsigned char[]>(Pieza);
        for (off_t desde = 0; desde < tamano;) {
            const std::string pieza =
                LeeEn(fd, desde, static_cast<std::size_t>(std::min<off_t>(tamano - desde, Pieza)), archivo);
            if (pieza.empty())
                break;
            DescifraTramo(reinterpret_cast<const unsigned char*>(pieza.data()), buffer.get(), pieza.size(), estado);
            conTexto = UltimaLineaConTexto({reinterpret_cast<const char*>(buffer.get()), pieza.size()}, conTexto);
            desde += static_cast<off_t>(pieza.size());
        }
        std::string plano = conTexto ? "\r\n" : "";
        plano.append(linea);
        std::string cifrado(plano.size(), '\0');
        CifraTramo(reinterpret_cast<const unsigned char*>(plano.data()),
                   reinterpret_cast<unsigned char*>(cifrado.data()), plano.size(), estado);
        return cifrado;
    });
}

void AppendPlainLineToFile(const std::string& archivo, std::string_view linea)
{
    AppendLocked(archivo, true, [&](int fd, off_t tamano) {
        // Only the end of the file matters: look back until a line break or
        // a character shows.
        bool conTexto = false;
        for (off_t hasta = tamano; hasta > 0;) {
            const off_t desde = std::max<off_t>(0, hasta - 4096);
            const std::string trozo = LeeEn(fd, desde, static_cast<std::size_t>(hasta - desde), archivo);
            const auto distinto = trozo.find_last_not_of('\r');
            if (distinto != std::string::npos) {
                conTexto = trozo[distinto] != '\n';
                break;
            }
            hasta = desde;
        }
        std::string bytes = conTexto ? "\r\n" : "";
        bytes.append(linea);
        bytes += "\r\n";
        return bytes;
    });
}
