// The line-file cipher against the plain serial byte loop over the same
// 10 MB, in one run:
//   DecryptFromFile of a 10 MB file (read, decipher, split into lines)
//     against the serial byte loop deciphering the same bytes in memory
//     (goal: at least 4 times its throughput), and against a plain program
//     doing the same whole job: read the file, decipher byte by byte,
//     split the lines into a reused list;
//   the deciphering of each way this machine runs (serial, SSE2, AVX2) on
//     memory against the same byte loop;
//   EncryptLines against the serial byte loop enciphering the same bytes
//     (goal: its speed, at least 0.95).
// The ratios are printed after the table.
#include "AjustesCompilados.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Cifra.h"
#include "datafiles/Lineas.h"

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <unistd.h>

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

const std::string& Archivo()
{
    static const std::string ruta = [] {
        const std::string r = (std::filesystem::temp_directory_path() / "quentil-bench-cifra.exf").string();
        EncryptToFile(r, Llave, Lineas());
        return r;
    }();
    return ruta;
}

constexpr std::uint32_t Mult = quentil::compilado::MultiplicadorCifra;
constexpr std::uint32_t Suma = quentil::compilado::SumandoCifra;

void Bytes(benchmark::State& state, std::size_t n)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_DecryptFromFile(benchmark::State& state)
{
    TLineas lineas;
    for (auto _ : state) {
        DecryptFromFile(Archivo(), Llave, lineas);
        benchmark::DoNotOptimize(lineas.data());
    }
    if (lineas != Lineas())
        state.SkipWithError("deciphered lines differ");
    Bytes(state, Cifrado().size());
}

// The serial byte loop: one byte, one state step, into a ready buffer.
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
    Bytes(state, cifrado.size());
}

// The whole job of DecryptFromFile by the plainest means: read the file into
// a buffer kept between runs, decipher it byte by byte, cut the lines into a
// list whose strings are reused.
void BM_PlainFileLoop(benchmark::State& state)
{
    std::string buffer;
    TLineas lineas;
    for (auto _ : state) {
        const int fd = ::open(Archivo().c_str(), O_RDONLY);
        buffer.resize(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)));
        if (::pread(fd, buffer.data(), buffer.size(), 0) != static_cast<ssize_t>(buffer.size()))
            state.SkipWithError("short read");
        ::close(fd);
        std::uint16_t s = Llave;
        std::size_t cuenta = 0;
        std::size_t inicio = 0;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const auto c = static_cast<unsigned char>(buffer[i]);
            buffer[i] = static_cast<char>(c ^ (s >> 8));
            s = static_cast<std::uint16_t>((std::uint32_t{s} + c) * Mult + Suma);
        }
        auto cierra = [&](std::size_t fin) {
            if (cuenta == lineas.size())
                lineas.emplace_back();
            std::string& l = lineas[cuenta++];
            l.assign(buffer, inicio, fin - inicio);
            l.erase(std::remove(l.begin(), l.end(), '\r'), l.end());
        };
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            if (buffer[i] == '\n') {
                cierra(i);
                inicio = i + 1;
            }
        }
        if (inicio < buffer.size())
            cierra(buffer.size());
        lineas.resize(cuenta);
        benchmark::DoNotOptimize(lineas.data());
    }
    if (lineas != Lineas())
        state.SkipWithError("plain loop reads wrongly");
    Bytes(state, Cifrado().size());
}

void BM_DescifraTramo(benchmark::State& state)
{
    const auto via = static_cast<ViaCifra>(state.range(0));
    if (!UsaViaCifra(via)) {
        state.SkipWithError("not on this machine");
        return;
    }
    state.SetLabel(NombreVia(via));
    const std::string& cifrado = Cifrado();
    std::string plano(cifrado.size(), '\0');
    for (auto _ : state) {
        std::uint16_t s = Llave;
        DescifraTramo(reinterpret_cast<const unsigned char*>(cifrado.data()),
                      reinterpret_cast<unsigned char*>(plano.data()), cifrado.size(), s);
        benchmark::DoNotOptimize(plano.data());
        benchmark::ClobberMemory();
    }
    UsaViaCifra(ViasCifra().back());
    if (plano != Plano())
        state.SkipWithError("deciphers wrongly");
    Bytes(state, cifrado.size());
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
    Bytes(state, cifrado.size());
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
    Bytes(state, plano.size());
}

BENCHMARK(BM_DecryptFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareDecrypt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFileLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescifraTramo)
    ->Arg(static_cast<int>(ViaCifra::Serie))
    ->Arg(static_cast<int>(ViaCifra::Sse2))
    ->Arg(static_cast<int>(ViaCifra::Avx2))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEncrypt)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    const int r = CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        constexpr double MiB = 1048576;
        auto velocidad = [&](const char* b) { return rep.Contador(b, "bytes_per_second") / MiB; };
        ImprimeRazon("DecryptFromFile / serial byte loop (throughput)", velocidad("BM_DecryptFromFile"),
                     velocidad("BM_BareDecrypt"), "MiB/s", 4, true);
        ImprimeRazon("DecryptFromFile / plain read+decipher+split (throughput)", velocidad("BM_DecryptFromFile"),
                     velocidad("BM_PlainFileLoop"), "MiB/s", 4, true);
        for (ViaCifra via : ViasCifra()) {
            const std::string nombre = "BM_DescifraTramo/" + std::to_string(static_cast<int>(via));
            ImprimeRazon(std::string("decipher ") + NombreVia(via) + " / serial byte loop (throughput)",
                         velocidad(nombre.c_str()), velocidad("BM_BareDecrypt"), "MiB/s");
        }
        ImprimeRazon("EncryptLines / serial byte loop (throughput)", velocidad("BM_EncryptLines"),
                     velocidad("BM_BareEncrypt"), "MiB/s", 0.95, true);
    });
    std::filesystem::remove(Archivo());
    return r;
}
