// The line-file cipher against a bare loop of its byte step over the same
// 10 MB, in one run. The goal is that our routines, which also split and join
// lines, keep at least 0.8 of the bare loop's throughput; the ratios are
// printed after the table.
#include "AjustesCompilados.h"
#include "datafiles/EncryptIt.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <tuple>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace {

constexpr unsigned Llave = 4660;
constexpr std::size_t Tamano = 10 * 1024 * 1024;

// Lines of 50 to 70 printable bytes, like the records of an item file, with
// some high Windows-1252 letters among them.
const TLineas& Lineas()
{
    static const TLineas lineas = [] {
        std::mt19937 azar(2026);
        const std::string letras = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789,.<>/\xE1\xE9\xED\xF3\xFA\xF1";
        TLineas l;
        std::size_t total = 0;
        while (total < Tamano) {
            std::string linea(50 + azar() % 21, ' ');
            for (char& c : linea)
                c = letras[azar() % letras.size()];
            total += linea.size() + 2;
            l.push_back(std::move(linea));
        }
        return l;
    }();
    return lineas;
}

// The bytes that pass through the cipher: the lines joined by CR LF.
const std::string& Plano()
{
    static const std::string plano = [] {
        std::string p;
        for (const auto& l : Lineas()) {
            if (!p.empty())
                p += "\r\n";
            p += l;
        }
        return p;
    }();
    return plano;
}

const std::string& Cifrado()
{
    static const std::string cifrado = EncryptLines(Llave, Lineas());
    return cifrado;
}

constexpr std::uint32_t Mult = quentil::compilado::MultiplicadorCifra;
constexpr std::uint32_t Suma = quentil::compilado::SumandoCifra;

void BM_DecryptBytes(benchmark::State& state)
{
    const std::string& cifrado = Cifrado();
    TLineas lineas;
    for (auto _ : state) {
        DecryptBytes(cifrado, Llave, lineas);
        benchmark::DoNotOptimize(lineas.data());
    }
    if (lineas != Lineas())
        state.SkipWithError("deciphered lines differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cifrado.size()));
}

void BM_BareDecrypt(benchmark::State& state)
{
    const std::string& cifrado = Cifrado();
    std::string plano(cifrado.size(), '\0');
    for (auto _ : state) {
        std::uint16_t s = Llave;
        char* out = plano.data();
        for (unsigned char c : cifrado) {
            *out++ = static_cast<char>(c ^ (s >> 8));
            s = static_cast<std::uint16_t>((std::uint32_t{s} + c) * Mult + Suma);
        }
        benchmark::DoNotOptimize(plano.data());
        benchmark::ClobberMemory();
    }
    if (plano != Plano())
        state.SkipWithError("bare loop deciphers wrongly");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cifrado.size()));
}

void BM_EncryptLines(benchmark::State& state)
{
    const TLineas& lineas = Lineas();
    std::string cifrado;
    for (auto _ : state) {
        cifrado = EncryptLines(Llave, lineas);
        benchmark::DoNotOptimize(cifrado.data());
    }
    if (cifrado != Cifrado())
        state.SkipWithError("enciphered bytes differ");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cifrado.size()));
}

void BM_BareEncrypt(benchmark::State& state)
{
    const std::string& plano = Plano();
    std::string cifrado(plano.size(), '\0');
    for (auto _ : state) {
        std::uint16_t s = Llave;
        char* out = cifrado.data();
        for (unsigned char p : plano) {
            auto c = static_cast<unsigned char>(p ^ (s >> 8));
            *out++ = static_cast<char>(c);
            s = static_cast<std::uint16_t>((std::uint32_t{s} + c) * Mult + Suma);
        }
        benchmark::DoNotOptimize(cifrado.data());
        benchmark::ClobberMemory();
    }
    if (cifrado != Cifrado())
        state.SkipWithError("bare loop enciphers wrongly");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plano.size()));
}

BENCHMARK(BM_DecryptBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEncrypt)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        constexpr double MiB = 1048576;
        for (auto [nuestro, desnudo, que] : {std::tuple{"BM_DecryptBytes", "BM_BareDecrypt", "decrypt ours/bare"},
                                             std::tuple{"BM_EncryptLines", "BM_BareEncrypt", "encrypt ours/bare"}})
            ImprimeRazon(que, rep.Contador(nuestro, "bytes_per_second") / MiB,
                         rep.Contador(desnudo, "bytes_per_second") / MiB, "MiB/s", 0.8, true);
    });
}
