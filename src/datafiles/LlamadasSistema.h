// The system calls through which the data-file layer writes: the atomic
// replace of a whole file and the durable append of a record. They go
// through one small seam so that a test can stand in for the disk, as a
// fault device would: fail a write half-way, say ENOSPC or EIO on a write, a
// flush or a rename, or take its time over a flush, as any user and without
// mounting anything.
//
// Every member does what the system call of its name does and answers the
// same way (-1 and errno on failure). The calls may come from several
// threads at once (the sheet saves run on their own threads).
#pragma once

#include <cstddef>
#include <sys/types.h>

class TLlamadasSistema {
public:
    virtual ~TLlamadasSistema() = default;

    // mkostemp(plantilla, O_CLOEXEC)
    virtual int CreaTemporal(char* plantilla);
    // open(2)
    virtual int Abre(const char* ruta, int banderas, mode_t modo);
    // write(2)
    virtual ssize_t Escribe(int fd, const void* datos, std::size_t n);
    // fsync(2) of a file's content
    virtual int SincronizaArchivo(int fd);
    // fsync(2) of a folder, after a name in it changed
    virtual int SincronizaCarpeta(int fd);
    // rename(2)
    virtual int Renombra(const char* de, const char* a);
    // ftruncate(2)
    virtual int Trunca(int fd, off_t largo);
    // close(2)
    virtual int Cierra(int fd);
};

// The calls in use: the system's own unless a test put others in place.
TLlamadasSistema& LlamadasSistema();
// Puts `llamadas` in place (nullptr: the system's own) and answers the ones
// that were in place. The caller keeps `llamadas` alive while it is in place
// and while a write started under it runs.
TLlamadasSistema* PonLlamadasSistema(TLlamadasSistema* llamadas);
