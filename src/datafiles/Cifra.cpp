#include "datafiles/Cifra.h"

#include "AjustesCompilados.h"

#include <algorithm>
#include <array>
#include <atomic>

#if defined(__x86_64__) || (defined(__i386__) && defined(__SSE2__))
#define QUENTIL_CIFRA_X86 1
#include <immintrin.h>
#endif

namespace {

constexpr std::uint32_t M = quentil::compilado::MultiplicadorCifra;
constexpr std::uint32_t A = quentil::compilado::SumandoCifra;

// Only the low 16 bits of the state matter, and 32-bit unsigned arithmetic
// keeps them exact; the state is cut to 16 bits only where it is stored.
inline std::uint32_t Paso(std::uint32_t estado, std::uint32_t cifrado) { return (estado + cifrado) * M + A; }

// The one-byte chain, two bytes per multiply on the chain: deciphering knows
// the cipher bytes in advance, so
//   s2 = ((s0 + c0) * M + A + c1) * M + A = s0 * M*M + ((c0 * M + A + c1) * M + A),
// and the state of the second byte hangs off the chain.
void DescifraSerie(const unsigned char* in, unsigned char* out, std::size_t n, std::uint16_t& estado)
{
    constexpr std::uint32_t M2 = M * M;
    std::uint32_t s = estado;
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const std::uint32_t c0 = in[i];
        const std::uint32_t c1 = in[i + 1];
        out[i] = static_cast<unsigned char>(c0 ^ (s >> 8));
        out[i + 1] = static_cast<unsigned char>(c1 ^ (Paso(s, c0) >> 8));
        s = s * M2 + ((c0 * M + A + c1) * M + A);
    }
    if (i < n) {
        const std::uint32_t c = in[i];
        out[i] = static_cast<unsigned char>(c ^ (s >> 8));
        s = Paso(s, c);
    }
    estado = static_cast<std::uint16_t>(s);
}

// Marks of n deciphered bytes that start at a word boundary.
void MarcaSerie(const unsigned char* p, std::size_t n, TMarcasLinea* marcas)
{
    if (!marcas)
        return;
    for (std::size_t i = 0; i < n; i += 64) {
        std::uint64_t lf = 0;
        std::uint64_t cr = 0;
        const std::size_t fin = std::min(n, i + 64);
        for (std::size_t j = i; j < fin; ++j) {
            lf |= std::uint64_t{p[j] == '\n'} << (j - i);
            cr |= std::uint64_t{p[j] == '\r'} << (j - i);
        }
        marcas->saltos[i / 64] = lf;
        marcas->retornos[i / 64] = cr;
    }
}

void DescifraSerieMarcando(const unsigned char* in, unsigned char* out, std::size_t n, std::uint16_t& estado,
                           TMarcasLinea* marcas)
{
    DescifraSerie(in, out, n, estado);
    MarcaSerie(out, n, marcas);
}

// The marks of the words that follow a stretch already done.
TMarcasLinea* Despues(TMarcasLinea* marcas, TMarcasLinea& resto, std::size_t hechos)
{
    if (!marcas)
        return nullptr;
    resto = {marcas->saltos + hechos / 64, marcas->retornos + hechos / 64};
    return &resto;
}

#ifdef QUENTIL_CIFRA_X86

// A block is Carriles chunks of Pasos bytes each; every chunk runs in its own
// 16-bit lane. Pasos is a multiple of 16 so that a chunk is moved between the
// file's byte order and the lanes' order in 16 x 16 byte squares.
constexpr std::size_t Carriles = 16;
constexpr std::size_t Pasos = 64;
constexpr std::size_t Bloque = Carriles * Pasos;

// M^k for k = 0..Pasos, mod 65536.
constexpr std::array<std::uint16_t, Pasos + 1> PotenciasM = [] {
    std::array<std::uint16_t, Pasos + 1> p{};
    std::uint32_t v = 1;
    for (auto& x : p) {
        x = static_cast<std::uint16_t>(v);
        v = v * M;
    }
    return p;
}();

// The same powers, each repeated across a whole register, so that the fix-up
// loads its factor instead of spreading it across the lanes every time.
struct alignas(32) PotenciasEnCarriles {
    std::uint16_t v[Pasos][Carriles];
};
constexpr PotenciasEnCarriles PotenciasAnchas = [] {
    PotenciasEnCarriles p{};
    for (std::size_t k = 0; k < Pasos; ++k)
        for (auto& x : p.v[k])
            x = PotenciasM[k];
    return p;
}();

// Turns 16 rows of 16 bytes into their 16 columns: afterwards r[j] holds byte
// j of every former row, row i at byte i.
__attribute__((always_inline)) inline void Transpone(__m128i r[16])
{
    __m128i a[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        a[i] = _mm_unpacklo_epi8(r[2 * i], r[2 * i + 1]);      // words: rows 2i,2i+1 at columns 0..7
        a[i + 8] = _mm_unpackhi_epi8(r[2 * i], r[2 * i + 1]);  // columns 8..15
    }
    // b[g*4 + q]: rows 4g..4g+3, dwords for columns 4q..4q+3.
    __m128i b[16];
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
        b[g * 4 + 0] = _mm_unpacklo_epi16(a[2 * g], a[2 * g + 1]);
        b[g * 4 + 1] = _mm_unpackhi_epi16(a[2 * g], a[2 * g + 1]);
        b[g * 4 + 2] = _mm_unpacklo_epi16(a[8 + 2 * g], a[8 + 2 * g + 1]);
        b[g * 4 + 3] = _mm_unpackhi_epi16(a[8 + 2 * g], a[8 + 2 * g + 1]);
    }
    // c[h*8 + 2q + x]: rows 8h..8h+7, qwords for columns 4q+2x, 4q+2x+1.
    __m128i c[16];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            c[h * 8 + 2 * q] = _mm_unpacklo_epi32(b[(2 * h) * 4 + q], b[(2 * h + 1) * 4 + q]);
            c[h * 8 + 2 * q + 1] = _mm_unpackhi_epi32(b[(2 * h) * 4 + q], b[(2 * h + 1) * 4 + q]);
        }
    }
#pragma GCC unroll 8
    for (int p = 0; p < 8; ++p) {
        r[2 * p] = _mm_unpacklo_epi64(c[p], c[8 + p]);
        r[2 * p + 1] = _mm_unpackhi_epi64(c[p], c[8 + p]);
    }
}

// The true start state of every chunk of a block from the chunks' end states
// run from 0; answers the state after the block. Chunk l+1 starts at
// S(l+1) = S(l) * M^Pasos + E(l). The chain takes four chunks per step,
//   S(l+4) = S(l) * M^(4 Pasos) + (E(l) M^(3 Pasos) + E(l+1) M^(2 Pasos) + E(l+2) M^Pasos + E(l+3)),
// and the chunks in between hang off it, so that the next block does not
// wait long for this one.
inline std::uint16_t Arranques(const std::uint16_t finales[Carriles], std::uint16_t estado,
                               std::uint16_t inicios[Carriles])
{
    constexpr std::uint32_t M1 = PotenciasM[Pasos];
    constexpr std::uint32_t M2 = M1 * M1;
    constexpr std::uint32_t M3 = M2 * M1;
    constexpr std::uint32_t M4 = M2 * M2;
    std::uint32_t s = estado;
    for (std::size_t l = 0; l < Carriles; l += 4) {
        const std::uint32_t e0 = finales[l], e1 = finales[l + 1], e2 = finales[l + 2], e3 = finales[l + 3];
        inicios[l] = static_cast<std::uint16_t>(s);
        inicios[l + 1] = static_cast<std::uint16_t>(s * M1 + e0);
        inicios[l + 2] = static_cast<std::uint16_t>(s * M2 + (e0 * M1 + e1));
        inicios[l + 3] = static_cast<std::uint16_t>(s * M3 + ((e0 * M1 + e1) * M1 + e2));
        s = s * M4 + (((e0 * M1 + e1) * M1 + e2) * M1 + e3);
    }
    return static_cast<std::uint16_t>(s);
}

// The marks of a block's chunks, one word each, from word `w` on.
inline void GuardaMarcas(TMarcasLinea& marcas, std::size_t w, const std::uint64_t lf[Carriles],
                         const std::uint64_t cr[Carriles])
{
    for (std::size_t l = 0; l < Carriles; ++l) {
        marcas.saltos[w + l] = lf[l];
        marcas.retornos[w + l] = cr[l];
    }
}

// 128-bit lanes: the chunks in two registers of eight lanes.
void DescifraSse2(const unsigned char* in, unsigned char* out, std::size_t n, std::uint16_t& estado,
                  TMarcasLinea* marcas)
{
    const __m128i saltos = _mm_set1_epi8('\n');
    const __m128i retornos = _mm_set1_epi8('\r');
    const std::size_t total = n;
    const __m128i vM = _mm_set1_epi16(static_cast<short>(M));
    const __m128i vA = _mm_set1_epi16(static_cast<short>(A));
    const __m128i cero = _mm_setzero_si128();
    alignas(16) std::uint16_t desde0[Pasos][Carriles];
    for (; n >= Bloque; in += Bloque, out += Bloque, n -= Bloque) {
        // Each chunk from state 0: desde0[k] is the state before byte k.
        __m128i t0 = cero, t1 = cero;
        for (std::size_t k = 0; k < Pasos; k += 16) {
            __m128i r[16];
#pragma GCC unroll 16
            for (std::size_t l = 0; l < 16; ++l)
                r[l] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + l * Pasos + k));
            Transpone(r);
#pragma GCC unroll 16
            for (std::size_t m = 0; m < 16; ++m) {
                _mm_store_si128(reinterpret_cast<__m128i*>(desde0[k + m]), t0);
                _mm_store_si128(reinterpret_cast<__m128i*>(desde0[k + m] + 8), t1);
                t0 = _mm_add_epi16(_mm_mullo_epi16(_mm_add_epi16(t0, _mm_unpacklo_epi8(r[m], cero)), vM), vA);
                t1 = _mm_add_epi16(_mm_mullo_epi16(_mm_add_epi16(t1, _mm_unpackhi_epi8(r[m], cero)), vM), vA);
            }
        }
        alignas(16) std::uint16_t finales[Carriles];
        alignas(16) std::uint16_t inicios[Carriles];
        _mm_store_si128(reinterpret_cast<__m128i*>(finales), t0);
        _mm_store_si128(reinterpret_cast<__m128i*>(finales + 8), t1);
        estado = Arranques(finales, estado, inicios);
        const __m128i s0 = _mm_load_si128(reinterpret_cast<const __m128i*>(inicios));
        const __m128i s1 = _mm_load_si128(reinterpret_cast<const __m128i*>(inicios + 8));
        // The true state, its high byte, back to the file's byte order.
        // Each chunk is 64 bytes: one word of marks.
        std::uint64_t lf[Carriles] = {};
        std::uint64_t cr[Carriles] = {};
        for (std::size_t k = 0; k < Pasos; k += 16) {
            __m128i r[16];
#pragma GCC unroll 16
            for (std::size_t m = 0; m < 16; ++m) {
                const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(PotenciasAnchas.v[k + m]));
                const __m128i e0 = _mm_add_epi16(
                    _mm_load_si128(reinterpret_cast<const __m128i*>(desde0[k + m])), _mm_mullo_epi16(s0, p));
                const __m128i e1 = _mm_add_epi16(
                    _mm_load_si128(reinterpret_cast<const __m128i*>(desde0[k + m] + 8)), _mm_mullo_epi16(s1, p));
                r[m] = _mm_packus_epi16(_mm_srli_epi16(e0, 8), _mm_srli_epi16(e1, 8));
            }
            Transpone(r);
#pragma GCC unroll 16
            for (std::size_t l = 0; l < 16; ++l) {
                const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + l * Pasos + k));
                const __m128i x = _mm_xor_si128(c, r[l]);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + l * Pasos + k), x);
                if (marcas) {
                    lf[l] |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, saltos)))) << k;
                    cr[l] |= std::uint64_t(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, retornos))))
                             << k;
                }
            }
        }
        if (marcas)
            GuardaMarcas(*marcas, (total - n) / 64, lf, cr);
    }
    TMarcasLinea resto;
    DescifraSerieMarcando(in, out, n, estado, Despues(marcas, resto, total - n));
}

// The same square in both 128-bit halves at once: AVX2's unpacks work within
// each half, so two squares are turned in one go.
__attribute__((target("avx2"), always_inline)) inline void Transpone2(__m256i r[16])
{
    __m256i a[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
        a[i] = _mm256_unpacklo_epi8(r[2 * i], r[2 * i + 1]);
        a[i + 8] = _mm256_unpackhi_epi8(r[2 * i], r[2 * i + 1]);
    }
    __m256i b[16];
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
        b[g * 4 + 0] = _mm256_unpacklo_epi16(a[2 * g], a[2 * g + 1]);
        b[g * 4 + 1] = _mm256_unpackhi_epi16(a[2 * g], a[2 * g + 1]);
        b[g * 4 + 2] = _mm256_unpacklo_epi16(a[8 + 2 * g], a[8 + 2 * g + 1]);
        b[g * 4 + 3] = _mm256_unpackhi_epi16(a[8 + 2 * g], a[8 + 2 * g + 1]);
    }
    __m256i c[16];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) {
            c[h * 8 + 2 * q] = _mm256_unpacklo_epi32(b[(2 * h) * 4 + q], b[(2 * h + 1) * 4 + q]);
            c[h * 8 + 2 * q + 1] = _mm256_unpackhi_epi32(b[(2 * h) * 4 + q], b[(2 * h + 1) * 4 + q]);
        }
    }
#pragma GCC unroll 8
    for (int p = 0; p < 8; ++p) {
        r[2 * p] = _mm256_unpacklo_epi64(c[p], c[8 + p]);
        r[2 * p + 1] = _mm256_unpackhi_epi64(c[p], c[8 + p]);
    }
}

// The steps of DescifraAvx2, inlined into it: the work of one row stays as
// the processor sees it, with the chain's steps and the fix-up interleaved.

// One step of the sixteen chunks' chains from 0: the state plus the byte,
// times M, plus A.
__attribute__((target("avx2"), always_inline)) inline __m256i PasoAvx2(__m256i t, __m128i bytes, __m256i vM,
                                                                         __m256i vA)
{
    return _mm256_add_epi16(_mm256_mullo_epi16(_mm256_add_epi16(t, _mm256_cvtepu8_epi16(bytes)), vM), vA);
}

// Rows k..k+31 of the sixteen chunks of a block, turned: r[m] holds step
// k+m of every chunk in its low half and step k+16+m in its high half.
__attribute__((target("avx2"), always_inline)) inline void CargaFilas(const unsigned char* bloque, std::size_t k,
                                                                         __m256i r[16])
{
#pragma GCC unroll 16
    for (std::size_t l = 0; l < 16; ++l)
        r[l] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bloque + l * Pasos + k));
    Transpone2(r);
}

// The key bytes of steps j and j+16 of the sixteen chunks that start at
// `inicio`: each state from 0 plus the start times M^step, its high byte.
// Packing works within halves: [step j lanes 0-7, step j+16 lanes 0-7 |
// 8-15, 8-15], put back in lane order.
__attribute__((target("avx2"), always_inline)) inline __m256i Claves(const std::uint16_t (&desde0)[Pasos][Carriles],
                                                                       std::size_t j, __m256i inicio)
{
    const __m256i e0 = _mm256_add_epi16(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(desde0[j])),
        _mm256_mullo_epi16(inicio, _mm256_load_si256(reinterpret_cast<const __m256i*>(PotenciasAnchas.v[j]))));
    const __m256i e1 = _mm256_add_epi16(
        _mm256_load_si256(reinterpret_cast<const __m256i*>(desde0[j + 16])),
        _mm256_mullo_epi16(inicio,
                           _mm256_load_si256(reinterpret_cast<const __m256i*>(PotenciasAnchas.v[j + 16]))));
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(_mm256_srli_epi16(e0, 8), _mm256_srli_epi16(e1, 8)),
                                    0xD8);
}

// Rows k..k+31 of a block deciphered with the key rows `q` (in the file's
// order), and, with `marcar`, the line ends found in them.
__attribute__((target("avx2"), always_inline)) inline void AplicaClaves(const unsigned char* in, unsigned char* out,
                                                                           std::size_t k, const __m256i q[16],
                                                                           bool marcar, std::uint64_t lf[Carriles],
                                                                           std::uint64_t cr[Carriles])
{
    const __m256i saltos = _mm256_set1_epi8('\n');
    const __m256i retornos = _mm256_set1_epi8('\r');
#pragma GCC unroll 16
    for (std::size_t l = 0; l < 16; ++l) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + l * Pasos + k));
        const __m256i x = _mm256_xor_si256(c, q[l]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + l * Pasos + k), x);
        if (marcar) {
            lf[l] |= std::uint64_t(static_cast<std::uint32_t>(
                         _mm256_movemask_epi8(_mm256_cmpeq_epi8(x, saltos))))
                     << k;
            cr[l] |= std::uint64_t(static_cast<std::uint32_t>(
                         _mm256_movemask_epi8(_mm256_cmpeq_epi8(x, retornos))))
                     << k;
        }
    }
}

// The true start states of a block's chunks from their end states `t`.
__attribute__((target("avx2"), always_inline)) inline __m256i ArranquesAvx2(__m256i t, std::uint16_t& estado)
{
    alignas(32) std::uint16_t finales[Carriles];
    alignas(32) std::uint16_t inicios[Carriles];
    _mm256_store_si256(reinterpret_cast<__m256i*>(finales), t);
    estado = Arranques(finales, estado, inicios);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(inicios));
}

// 256-bit lanes: the sixteen chunks of a block in one register of 16-bit
// lanes. A row of 32 bytes of each chunk is turned at once: the low halves
// give the steps k..k+15, the high halves the steps k+16..k+31.
//
// The chain of the chunks' states from 0 (add, multiply, add per step) is
// what the first pass waits on; the second pass of the block before, which
// has no chain, is done in the same loop so that the processor has work
// while it waits.
__attribute__((target("avx2"))) void DescifraAvx2(const unsigned char* in, unsigned char* out, std::size_t n,
                                                  std::uint16_t& estado, TMarcasLinea* marcas)
{
    const __m256i vM = _mm256_set1_epi16(static_cast<short>(M));
    const __m256i vA = _mm256_set1_epi16(static_cast<short>(A));
    alignas(32) std::uint16_t desde0[2][Pasos][Carriles];
    const std::size_t bloques = n / Bloque;
    __m256i sAnterior = _mm256_setzero_si256();
    for (std::size_t b = 0; b <= bloques; ++b) {
        // First pass of block b (while there is one), second pass of block b-1.
        const bool primero = b < bloques;
        const bool segundo = b > 0;
        const unsigned char* const bin = in + b * Bloque;
        // Block b-1 exists only from the second round on: before it, these
        // would point before the buffers.
        const unsigned char* const ain = segundo ? bin - Bloque : bin;
        unsigned char* const aout = segundo ? out + (b - 1) * Bloque : out;
        auto& d0 = desde0[b % 2];
        auto& d1 = desde0[(b + 1) % 2];
        __m256i t = _mm256_setzero_si256();
        std::uint64_t lf[Carriles] = {};
        std::uint64_t cr[Carriles] = {};
        for (std::size_t k = 0; k < Pasos; k += 32) {
            // Zeroed only to keep the compiler sure of them: each is filled
            // before use whenever its pass runs.
            __m256i r[16] = {};
            __m256i q[16] = {};
            if (primero)
                CargaFilas(bin, k, r);
#pragma GCC unroll 16
            for (std::size_t m = 0; m < 16; ++m) {
                if (primero) {
                    _mm256_store_si256(reinterpret_cast<__m256i*>(d0[k + m]), t);
                    t = PasoAvx2(t, _mm256_castsi256_si128(r[m]), vM, vA);
                }
                if (segundo)
                    q[m] = Claves(d1, k + m, sAnterior);
            }
            if (primero) {
#pragma GCC unroll 16
                for (std::size_t m = 0; m < 16; ++m) {
                    _mm256_store_si256(reinterpret_cast<__m256i*>(d0[k + 16 + m]), t);
                    t = PasoAvx2(t, _mm256_extracti128_si256(r[m], 1), vM, vA);
                }
            }
            if (segundo) {
                Transpone2(q);
                AplicaClaves(ain, aout, k, q, marcas != nullptr, lf, cr);
            }
        }
        if (segundo && marcas)
            GuardaMarcas(*marcas, (b - 1) * Bloque / 64, lf, cr);
        if (primero)
            sAnterior = ArranquesAvx2(t, estado);
    }
    const std::size_t hechos = bloques * Bloque;
    TMarcasLinea resto;
    DescifraSerieMarcando(in + hechos, out + hechos, n - hechos, estado, Despues(marcas, resto, hechos));
}

#endif

std::vector<ViaCifra> Detecta()
{
    std::vector<ViaCifra> vias{ViaCifra::Serie};
#ifdef QUENTIL_CIFRA_X86
    vias.push_back(ViaCifra::Sse2);
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        vias.push_back(ViaCifra::Avx2);
#endif
    return vias;
}

std::atomic<ViaCifra>& Elegida()
{
    static std::atomic<ViaCifra> via{ViasCifra().back()};
    return via;
}

}

const std::vector<ViaCifra>& ViasCifra()
{
    static const std::vector<ViaCifra> vias = Detecta();
    return vias;
}

ViaCifra ViaCifraActual() { return Elegida().load(std::memory_order_relaxed); }

bool UsaViaCifra(ViaCifra via)
{
    for (ViaCifra v : ViasCifra()) {
        if (v == via) {
            Elegida().store(via, std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

const char* NombreVia(ViaCifra via)
{
    switch (via) {
    case ViaCifra::Serie:
        return "serial";
    case ViaCifra::Sse2:
        return "SSE2";
    case ViaCifra::Avx2:
        return "AVX2";
    }
    return "?";
}

void DescifraTramoCon(ViaCifra via, const unsigned char* cifrado, unsigned char* plano, std::size_t n,
                      std::uint16_t& estado, TMarcasLinea* marcas)
{
    switch (via) {
#ifdef QUENTIL_CIFRA_X86
    case ViaCifra::Sse2:
        DescifraSse2(cifrado, plano, n, estado, marcas);
        return;
    case ViaCifra::Avx2:
        DescifraAvx2(cifrado, plano, n, estado, marcas);
        return;
#endif
    default:
        DescifraSerieMarcando(cifrado, plano, n, estado, marcas);
        return;
    }
}

void DescifraTramo(const unsigned char* cifrado, unsigned char* plano, std::size_t n, std::uint16_t& estado,
                   TMarcasLinea* marcas)
{
    DescifraTramoCon(ViaCifraActual(), cifrado, plano, n, estado, marcas);
}

void CifraTramo(const unsigned char* plano, unsigned char* cifrado, std::size_t n, std::uint16_t& estado)
{
    std::uint16_t s = estado;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(plano[i] ^ (s >> 8));
        cifrado[i] = c;
        s = static_cast<std::uint16_t>(Paso(s, c));
    }
    estado = s;
}
