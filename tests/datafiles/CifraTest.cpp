// Every way of deciphering gives the bytes of the one-byte loop, whatever
// the key, the length and the places where a file is cut into pieces.
#include "datafiles/Cifra.h"

#include "AjustesCompilados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The byte step exactly as the file format states it, written apart from
// the code under test.
std::uint16_t PasoReferencia(std::uint16_t estado, unsigned char cifrado)
{
    const unsigned suma = static_cast<std::uint16_t>(estado + cifrado);
    return static_cast<std::uint16_t>(suma * quentil::compilado::MultiplicadorCifra +
                                      quentil::compilado::SumandoCifra);
}

Bytes CifraReferencia(const Bytes& plano, std::uint16_t llave)
{
    Bytes cifrado(plano.size());
    std::uint16_t s = llave;
    for (std::size_t i = 0; i < plano.size(); ++i) {
        cifrado[i] = static_cast<unsigned char>(plano[i] ^ (s >> 8));
        s = PasoReferencia(s, cifrado[i]);
    }
    return cifrado;
}

std::uint16_t EstadoFinal(const Bytes& cifrado, std::uint16_t llave)
{
    for (unsigned char c : cifrado)
        llave = PasoReferencia(llave, c);
    return llave;
}

// Random bytes with many line breaks among them, so that the marks have
// something to find.
Bytes Azar(std::mt19937& azar, std::size_t n)
{
    Bytes b(n);
    for (auto& x : b) {
        const unsigned r = azar();
        x = r % 7 == 0 ? '\n' : r % 11 == 0 ? '\r' : static_cast<unsigned char>(r >> 8);
    }
    return b;
}

// The marks of a text, byte by byte.
std::pair<std::vector<std::uint64_t>, std::vector<std::uint64_t>> MarcasDe(const Bytes& plano)
{
    std::vector<std::uint64_t> lf((plano.size() + 63) / 64), cr(lf.size());
    for (std::size_t i = 0; i < plano.size(); ++i) {
        if (plano[i] == '\n')
            lf[i / 64] |= std::uint64_t{1} << (i % 64);
        if (plano[i] == '\r')
            cr[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    return {lf, cr};
}

// Restores the way the program deciphers after a test chose one.
class Vias : public ::testing::TestWithParam<ViaCifra> {
protected:
    void SetUp() override { antes_ = ViaCifraActual(); }
    void TearDown() override { UsaViaCifra(antes_); }

private:
    ViaCifra antes_{};
};

TEST_P(Vias, DeciphersLikeTheByteLoopForAnyKeyLengthAndCut)
{
    const ViaCifra via = GetParam();
    std::mt19937 azar(20260 + static_cast<unsigned>(via));
    // Lengths around the block sizes of the SIMD ways, and long ones.
    std::vector<std::size_t> largos{0, 1, 2, 15, 16, 17, 1023, 1024, 1025, 2047, 2048, 2049, 3 * 1024 + 5, 70000};
    for (int i = 0; i < 40; ++i)
        largos.push_back(azar() % 9000);
    for (std::size_t largo : largos) {
        const auto llave = static_cast<std::uint16_t>(azar());
        const Bytes plano = Azar(azar, largo);
        const Bytes cifrado = CifraReferencia(plano, llave);

        // In one piece, into another buffer.
        Bytes salida(largo, 0xAA);
        std::uint16_t estado = llave;
        DescifraTramoCon(via, cifrado.data(), salida.data(), largo, estado);
        ASSERT_EQ(salida, plano) << NombreVia(via) << " length " << largo << " key " << llave;
        ASSERT_EQ(estado, EstadoFinal(cifrado, llave)) << "length " << largo;

        // In place, cut at random places, the state carried from piece to piece.
        Bytes enSitio = cifrado;
        estado = llave;
        for (std::size_t p = 0; p < largo;) {
            const std::size_t trozo = std::min<std::size_t>(largo - p, 1 + azar() % 3000);
            DescifraTramoCon(via, enSitio.data() + p, enSitio.data() + p, trozo, estado);
            p += trozo;
        }
        ASSERT_EQ(enSitio, plano) << NombreVia(via) << " in pieces, length " << largo;
        ASSERT_EQ(estado, EstadoFinal(cifrado, llave));

        // Marking the line breaks on the way; the marks start stale.
        std::vector<std::uint64_t> lf((largo + 63) / 64, ~0ull), cr(lf.size(), ~0ull);
        TMarcasLinea marcas{lf.data(), cr.data()};
        Bytes marcado(largo);
        estado = llave;
        DescifraTramoCon(via, cifrado.data(), marcado.data(), largo, estado, &marcas);
        ASSERT_EQ(marcado, plano);
        const auto esperadas = MarcasDe(plano);
        ASSERT_EQ(lf, esperadas.first) << NombreVia(via) << " LF marks, length " << largo;
        ASSERT_EQ(cr, esperadas.second) << NombreVia(via) << " CR marks, length " << largo;
    }
}

TEST_P(Vias, KeysAtTheEndsOfTheRange)
{
    std::mt19937 azar(7);
    const Bytes plano = Azar(azar, 4096 + 33);
    for (std::uint16_t llave : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{0xFFFF}, std::uint16_t{0x8000}}) {
        const Bytes cifrado = CifraReferencia(plano, llave);
        Bytes salida(plano.size());
        std::uint16_t estado = llave;
        DescifraTramoCon(GetParam(), cifrado.data(), salida.data(), salida.size(), estado);
        EXPECT_EQ(salida, plano) << "key " << llave;
    }
}

INSTANTIATE_TEST_SUITE_P(EnEstaMaquina, Vias, ::testing::ValuesIn(ViasCifra()),
                         [](const auto& info) { return std::string(NombreVia(info.param)); });

TEST(Cifra, EnciphersLikeTheByteLoopInPieces)
{
    std::mt19937 azar(99);
    const Bytes plano = Azar(azar, 5000);
    Bytes cifrado(plano.size());
    std::uint16_t estado = 0xBEEF;
    for (std::size_t p = 0; p < plano.size();) {
        const std::size_t trozo = std::min<std::size_t>(plano.size() - p, 1 + azar() % 700);
        CifraTramo(plano.data() + p, cifrado.data() + p, trozo, estado);
        p += trozo;
    }
    EXPECT_EQ(cifrado, CifraReferencia(plano, 0xBEEF));
    EXPECT_EQ(estado, EstadoFinal(cifrado, 0xBEEF));
}

TEST(Cifra, TheSerialLoopIsAlwaysThereAndTheFastestIsTheDefault)
{
    ASSERT_FALSE(ViasCifra().empty());
    EXPECT_EQ(ViasCifra().front(), ViaCifra::Serie);
    EXPECT_EQ(ViaCifraActual(), ViasCifra().back());
#if defined(__x86_64__)
    // SSE2 is part of every x86-64 processor.
    EXPECT_NE(std::find(ViasCifra().begin(), ViasCifra().end(), ViaCifra::Sse2), ViasCifra().end());
#endif
}

}
