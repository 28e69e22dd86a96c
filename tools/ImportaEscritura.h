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
//
// When the environment names a file in QUENTIL_IMPORTA_DETENTE, the writer
// creates it once every new content and old-content link is on disk, and
// then waits there for ever: the tests kill it at that point, as a power
// cut or a kill would.
void EscribeTodoONada(const std::vector<TArchivoNuevo>& archivos, const TRenombra& renombra = RenombraSistema);

// A hidden file that a killed writer left beside its target:
// ".<target>.nuevo-<pid>-<n>" (a new content never put in place, also with
// the atomic write's ".tmp-XXXXXX" after it) or ".<target>.anterior-<pid>-<n>"
// (a link to the content the target had).
struct TResto {
    std::string nombre;   // the hidden file's name, in its folder
    std::string destino;  // the name of the file it belongs to
    bool anterior = false;
    long proceso = 0;
};

// The leftovers in `carpeta` whose process is no longer alive; a writer at
// work is never among them.
std::vector<TResto> RestosDeEscritura(const std::string& carpeta);

// Removes those leftovers of `carpeta`. An old content is removed only when
// its target still holds it (the rename never happened); one whose target
// was already replaced is the only copy left of the old content, and is kept.
// Answers the names removed, and in `guardados` those kept.
std::vector<std::string> QuitaRestos(const std::string& carpeta, std::vector<std::string>& guardados);
