/*
 * Keeps one pointer to the calls in use, null meaning a lazily built instance that goes straight
 * to the system; PonLlamadasSistema swaps it and LlamadasSistema reads it on every call.
 */
#include "datafiles/LlamadasSistema.h"

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

TLlamadasSistema& DelSistema()
{
    static TLlamadasSistema propias;
    return propias;
}

std::atomic<TLlamadasSistema*> enUso{nullptr};

}

int TLlamadasSistema::CreaTemporal(char* plantilla) { return ::mkostemp(plantilla, O_CLOEXEC); }

int TLlamadasSistema::Abre(const char* ruta, int banderas, mode_t modo) { return ::open(ruta, banderas, modo); }

ssize_t TLlamadasSistema::Escribe(int fd, const void* datos, std::size_t n) { return ::write(fd, datos, n); }

int TLlamadasSistema::SincronizaArchivo(int fd) { return ::fsync(fd); }

// The same fsync as a file's, kept apart so a test can fail a folder flush alone.
int TLlamadasSistema::SincronizaCarpeta(int fd) { return ::fsync(fd); }

int TLlamadasSistema::Renombra(const char* de, const char* a) { return ::rename(de, a); }

int TLlamadasSistema::Trunca(int fd, off_t largo) { return ::ftruncate(fd, largo); }

int TLlamadasSistema::Cierra(int fd) { return ::close(fd); }

TLlamadasSistema& LlamadasSistema()
{
    TLlamadasSistema* l = enUso.load(std::memory_order_acquire);
    return l ? *l : DelSistema();
}

TLlamadasSistema* PonLlamadasSistema(TLlamadasSistema* llamadas)
{
    TLlamadasSistema* antes = enUso.exchange(llamadas, std::memory_order_acq_rel);
    // Never answers null, so the caller can put the answer straight back.
    return antes ? antes : &DelSistema();
}
