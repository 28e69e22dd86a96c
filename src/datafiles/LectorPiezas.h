// Reading a file into memory that is reused from one read to the next,
// whole or piece by piece, deciphering as it comes when given a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads a whole file into memory; raises EArchivo when it cannot.
std::string ReadWholeFile(const std::string& archivo);

// Room for a whole file that a reader keeps from one read to the next: it
// grows when a file needs more and is never zero-filled.
class TMemoria {
public:
    // Room for n bytes; what was there before is not kept.
    char* Prepara(std::size_t n);
    const char* data() const { return datos_.get(); }
    char* data() { return datos_.get(); }
    std::size_t size() const { return largo_; }
    std::string_view Vista() const { return {datos_.get(), largo_}; }
    void Fija(std::size_t largo) { largo_ = largo; }
    // Gives the room back.
    void Libera();

private:
    std::unique_ptr<char[]> datos_;
    std::size_t capacidad_ = 0;
    std::size_t largo_ = 0;
};

// Reads a file piece by piece into room that is reused, deciphering each
// piece with the key when one is given: for a reader that needs only part of
// a file, or that can look at it as it comes, without room for all of it.
class TLectorPiezas {
public:
    // Opens the file; raises EArchivo when it cannot be read.
    TLectorPiezas(const std::string& archivo, const unsigned* llave, TMemoria& memoria);
    ~TLectorPiezas();
    TLectorPiezas(const TLectorPiezas&) = delete;
    TLectorPiezas& operator=(const TLectorPiezas&) = delete;
    // The next piece; empty at the end of the file. Valid until the next call.
    std::string_view Siguiente();
    // Whether the last piece holds a CR that is not right before an LF in
    // that piece: only then can a line's text differ from its bytes other
    // than by the CR at its end. (A CR at the piece's very end counts.)
    bool RetornosSueltos() const { return sueltos_; }

private:
    std::string archivo_;
    int fd_ = -1;
    bool cifrado_;
    std::uint16_t estado_;
    TMemoria& memoria_;
    std::vector<std::uint64_t> lf_;
    std::vector<std::uint64_t> cr_;
    bool sueltos_ = false;
};
