// The line-file cipher: the only place where the byte stream cipher of the
// data files exists. Every reader and writer of a data file goes through
// EncryptToFile and DecryptFromFile with a 16-bit key.
//
// A file is nothing but the enciphered bytes of its lines and the CR LF
// between them: no header, no length, no checksum. A wrong key gives garbled
// lines and no error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Text inside the program is what the files hold: Windows-1252 bytes.
using TLineas = std::vector<std::string>;

// A file that cannot be opened, created, read or written.
class EArchivo : public std::runtime_error {
public:
    EArchivo(const std::string& archivo, const std::string& detalle);
    const std::string& Archivo() const { return archivo_; }

private:
    std::string archivo_;
};

// Enciphers the lines (CR LF between lines, nothing after the last one) and
// replaces the whole file with them. The new content reaches the disk through
// a temporary file in the same folder that is flushed and renamed over the
// target, so a failure or a crash leaves the old file or the new one, never a
// torn one. Failures raise EArchivo; the target is then left as it was.
void EncryptToFile(const std::string& archivo, unsigned llave, const TLineas& lineas);

// Empties the list, then deciphers the whole file into it. CR is dropped, LF
// ends a line, a last line without LF is kept when it is not empty. A file
// that cannot be read raises EArchivo and leaves the list empty.
void DecryptFromFile(const std::string& archivo, unsigned llave, TLineas& lineas);

// The same two steps on memory, for the tools and the benchmarks.
std::string EncryptLines(unsigned llave, const TLineas& lineas);
void DecryptBytes(std::string_view bytes, unsigned llave, TLineas& lineas);

// The line rules of DecryptFromFile on bytes that are not enciphered: empties
// the list, drops every CR, ends a line at each LF and keeps a last line
// without LF only when it is not empty. The installation tool reads its
// plain-text sources with it, so a source and its enciphered file always hold
// the same lines.
void SplitLines(std::string_view texto, TLineas& lineas);

// Writes bytes to a file with the same all-or-nothing guarantee as
// EncryptToFile (used for plain files that must never be torn). A file that
// is replaced keeps its permission bits; a new one gets those of an ordinary
// create under the process's umask.
void WriteFileAtomically(const std::string& archivo, std::string_view bytes);

// Reads a whole file into memory; raises EArchivo when it cannot.
std::string ReadWholeFile(const std::string& archivo);
