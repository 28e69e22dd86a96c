// How the data-file layer puts bytes on the disk, through the system-call
// seam of LlamadasSistema.h:
//
// - WriteFileAtomically replaces a whole file: the bytes go to a temporary
//   file "<file>.tmp-XXXXXX" beside it, which is flushed, renamed over the
//   file, and the folder flushed. A failure or a crash leaves the old file
//   or the new one, never a torn one. The writer holds an exclusive lock on
//   its temporary file until the rename, so a temporary file that nobody
//   holds locked was left by a writer that died; the next replace of the
//   same file, and RemoveStaleTemporaries at the program's start, remove
//   those.
// - AppendLocked adds bytes at the end of a file in place, for files that
//   only ever grow by a record (the applicant file): no write access to the
//   folder is needed, and an exclusive lock on the file (fcntl, which also
//   holds on NFS) keeps workstations that share the file from interleaving.
//
// Failures raise EArchivo (EArchivo.h) naming the file and the cause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Writes bytes to a file with the all-or-nothing guarantee above. A file
// that is replaced keeps its permission bits; a new one gets those of an
// ordinary create under the process's umask, less the group's or others'
// bits when they cannot enter the folder. A device, a pipe or a terminal
// is written in place; a symbolic link stays a link and the file it names is
// replaced.
void WriteFileAtomically(const std::string& archivo, std::string_view bytes);

// Creates `archivo` empty when it is missing, with the mode a new file of
// WriteFileAtomically would get; for files another library creates (a
// database) that would otherwise be readable by everyone. Never raises.
void CreateFileLikeItsFolder(const std::string& archivo);

// Creates the missing folders of the path `carpeta`, each for its owner
// only (0700), or for its owner and group (0770) inside a set-group-ID
// folder; folders that exist are left as they are. Answers whether the
// folder is there afterwards. Never raises.
bool CreatePrivateFolders(const std::string& carpeta);

// Removes the temporary files "<name>.tmp-XXXXXX" in `carpeta` that no live
// writer holds; answers how many it removed. Never raises: a folder that
// cannot be read is left alone.
int RemoveStaleTemporaries(const std::string& carpeta);

// Opens the file for appending (creating it when `crear` says so and it is
// missing), takes an exclusive lock on it and hands the open file and its
// size to `calcula`, which reads what it needs and answers the bytes to add.
// Those are written at the end and flushed before the lock is given back.
// When a write or the flush fails, the file is cut back to its old size, so
// nothing half-written stays behind; then EArchivo is raised.
void AppendLocked(const std::string& archivo, bool crear,
                  const std::function<std::string(int fd, off_t tamano)>& calcula);
