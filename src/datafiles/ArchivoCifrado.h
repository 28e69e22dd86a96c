// The line-file cipher: the only place where the byte stream cipher of the
// data files exists. Every reader and writer of a data file goes through
// EncryptToFile and DecryptFromFile with a 16-bit key.
//
// A file is nothing but the enciphered bytes of its lines and the CR LF
// between them: no header, no length, no checksum. A wrong key gives garbled
// lines and no error.
#pragma once

#include "datafiles/EArchivo.h"
#include "datafiles/Lineas.h"

#include <cstddef>
#include <string>
#include <string_view>

// Enciphers the lines (CR LF between lines, nothing after the last one) and
// replaces the whole file with them. The new content reaches the disk through
// a temporary file in the same folder that is flushed and renamed over the
// target, so a failure or a crash leaves the old file or the new one, never a
// torn one. Failures raise EArchivo; the target is then left as it was.
void EncryptToFile(const std::string& archivo, unsigned llave, const TLineas& lineas);

// Empties the list, then deciphers the whole file into it. CR is dropped, LF
// ends a line, a last line without LF is kept when it is not empty. A file
// that cannot be read raises EArchivo and leaves the list empty. The file is
// read and deciphered piece by piece, straight into the lines; the strings
// already in the list are refilled rather than made again.
void DecryptFromFile(const std::string& archivo, unsigned llave, TLineas& lineas);

// Line `numero` (from 1) of the file as DecryptFromFile would give it, for a
// reader that needs one line: the file is read only up to that line and no
// other line is kept. False when the file has fewer lines; a file that
// cannot be read raises EArchivo.
bool DecryptLineFromFile(const std::string& archivo, unsigned llave, std::size_t numero, std::string& linea);

// The same two steps on memory, for the tools and the benchmarks.
std::string EncryptLines(unsigned llave, const TLineas& lineas);
void DecryptBytes(std::string_view bytes, unsigned llave, TLineas& lineas);

// The line rules of DecryptFromFile on bytes that are not enciphered: empties
// the list, drops every CR, ends a line at each LF and keeps a last line
// without LF only when it is not empty. The installation tool reads its
// plain-text sources with it, so a source and its enciphered file always hold
// the same lines.
void SplitLines(std::string_view texto, TLineas& lineas);

// Appends one line to an enciphered line file in place, with the bytes that
// EncryptToFile of the file's lines and this one would write: CR LF and the
// line, enciphered on from the state at the file's end (just the line when
// the file's last line is empty). The file must exist. Under an exclusive
// lock, durable, nothing left half-written on failure (AppendLocked).
void AppendLineToFile(const std::string& archivo, unsigned llave, std::string_view linea);
// The same for a plain line file, every line followed by CR LF; a missing
// file is created.
void AppendPlainLineToFile(const std::string& archivo, std::string_view linea);
