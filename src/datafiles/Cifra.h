// The byte step of the line-file cipher on stretches of bytes, for the line
// readers and writers of ArchivoCifrado.
//
// Enciphering is one chain: each cipher byte feeds the next state. But the
// state step is affine in the state once the cipher byte C is known,
//   state' = (state + C) * M + A = M * state + (M * C + A)   (mod 65536),
// so deciphering can cut a stretch into chunks, run every chunk from state 0
// in its own SIMD lane, and then give each chunk its true start state with
// one multiply-add per byte: the state k bytes into a chunk that starts at S
// is (its state from 0) + S * M^k. The bytes are those of the one-byte loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The ways this build can decipher; which ones the machine runs is asked at
// run time.
enum class ViaCifra { Serie, Sse2, Avx2 };

// The ways this machine runs, the serial loop first; the last is the fastest.
const std::vector<ViaCifra>& ViasCifra();
// The way DescifraTramo uses: the fastest one, unless a test or a benchmark
// chose another.
ViaCifra ViaCifraActual();
// Chooses the way DescifraTramo uses; false, and nothing changes, for a way
// this machine cannot run.
bool UsaViaCifra(ViaCifra via);
const char* NombreVia(ViaCifra via);

// Where the line breaks are in deciphered bytes, found while deciphering so
// that the line reader need not look at every byte again: bit i of word w
// tells whether byte 64w + i is LF (`saltos`) or CR (`retornos`). Both hold
// (n + 63) / 64 words; bits past the end are clear.
struct TMarcasLinea {
    std::uint64_t* saltos;
    std::uint64_t* retornos;
};

// Deciphers n bytes (`plano` may be `cifrado` itself), starting from `estado`
// and leaving there the state after the last byte, so that a file can be
// deciphered in pieces of any size. With `marcas`, also marks the LF and CR
// of the deciphered bytes. DescifraTramoCon takes one of ViasCifra().
void DescifraTramo(const unsigned char* cifrado, unsigned char* plano, std::size_t n, std::uint16_t& estado,
                   TMarcasLinea* marcas = nullptr);
void DescifraTramoCon(ViaCifra via, const unsigned char* cifrado, unsigned char* plano, std::size_t n,
                      std::uint16_t& estado, TMarcasLinea* marcas = nullptr);

// Enciphers n bytes the same way; a serial chain, since every cipher byte
// feeds the next state.
void CifraTramo(const unsigned char* plano, unsigned char* cifrado, std::size_t n, std::uint16_t& estado);
