// Writing a set of files into a folder tree all or nothing: an import adds
// a dozen files and changes three, and a failure half-way must leave the
// source folder byte for byte as it was.
//
// Every new content is first written in full beside its target, under a
// hidden temporary name, through the atomic write (checked, flushed); a full
// disk or any other failure there removes the temporary files and changes
// nothing. Each file that is replaced keeps a hard link to its old content.
// Then the temporary files are renamed over their targets, which needs no
// space; should a rename still fail, the targets renamed so far get their
// old content back (or are removed when they are new). Only then are the
// old contents let go and the folders flushed.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TArchivoNuevo {
    std::string ruta;
    std::string bytes;
};

// Renames `de` over `a`; false with `error` when it cannot. The rename of the
// system unless a test puts a failing one in.
using TRenombra = std::function<bool(const std::string& de, const std::string& a, std::string& error)>;
bool RenombraSistema(const std::string& de, const std::string& a, std::string& error);

// Writes every file or none; a failure raises Fallo (Orden.h) naming the
// file, after everything was put back.
void EscribeTodoONada(const std::vector<TArchivoNuevo>& archivos, const TRenombra& renombra = RenombraSistema);
