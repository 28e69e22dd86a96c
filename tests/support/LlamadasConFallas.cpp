/*
 * Installs itself as the system-call layer on construction and puts the previous layer back on
 * destruction. Each call first goes through Cuenta, which records the caller's thread, looks up a
 * failure planned for that call's ordinal and runs the Antes action. A planned failure sets errno
 * and answers -1 without reaching the system, except for Cierra. Writes can also be cut short
 * through Corta.
 */
#include "support/LlamadasConFallas.h"

#include <cerrno>

LlamadasConFallas::LlamadasConFallas() : anteriores_(PonLlamadasSistema(this)) {}

LlamadasConFallas::~LlamadasConFallas() { PonLlamadasSistema(anteriores_); }

void LlamadasConFallas::Falla(Llamada llamada, int error, int vez)
{
    std::lock_guard<std::mutex> l(m_);
    // A second plan for the same kind and ordinal replaces the first.
    fallas_[{llamada, vez}] = error;
}

void LlamadasConFallas::Corta(std::size_t bytes, int vez)
{
    std::lock_guard<std::mutex> l(m_);
    // Keyed by the write's ordinal alone, which counts from 1 like Falla's.
    cortes_[vez] = bytes;
}

void LlamadasConFallas::Antes(Llamada llamada, std::function<void()> accion)
{
    std::lock_guard<std::mutex> l(m_);
    antes_[llamada] = std::move(accion);
}

int LlamadasConFallas::Veces(Llamada llamada) const
{
    std::lock_guard<std::mutex> l(m_);
    auto it = hilos_.find(llamada);
    return it == hilos_.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::thread::id> LlamadasConFallas::Hilos(Llamada llamada) const
{
    std::lock_guard<std::mutex> l(m_);
    auto it = hilos_.find(llamada);
    return it == hilos_.end() ? std::vector<std::thread::id>{} : it->second;
}

// The ordinal is the list's size after this call's push_back, so the first call is 1. The action
// runs after the lock is released, so it may itself call Falla, Corta or Veces; it runs even for a
// call that is about to fail.
int LlamadasConFallas::Cuenta(Llamada llamada)
{
    std::function<void()> accion;
    int error = 0;
    {
        std::lock_guard<std::mutex> l(m_);
        auto& hilos = hilos_[llamada];
        hilos.push_back(std::this_thread::get_id());
        if (auto it = fallas_.find({llamada, static_cast<int>(hilos.size())}); it != fallas_.end())
            error = it->second;
        if (auto it = antes_.find(llamada); it != antes_.end())
            accion = it->second;
    }
    if (accion)
        accion();
    return error;
}

// Falla with an error of 0 therefore plans no failure, because a zero from Cuenta lets the call
// through.
#define QUENTIL_FALLA(llamada)          \
    if (const int e = Cuenta(llamada)) { \
        errno = e;                       \
        return -1;                       \
    }

int LlamadasConFallas::CreaTemporal(char* plantilla)
{
    QUENTIL_FALLA(Llamada::CreaTemporal);
    return sistema_.CreaTemporal(plantilla);
}

int LlamadasConFallas::Abre(const char* ruta, int banderas, mode_t modo)
{
    QUENTIL_FALLA(Llamada::Abre);
    return sistema_.Abre(ruta, banderas, modo);
}

ssize_t LlamadasConFallas::Escribe(int fd, const void* datos, std::size_t n)
{
    QUENTIL_FALLA(Llamada::Escribe);
    std::size_t corte = n;
    {
        std::lock_guard<std::mutex> l(m_);
        // Cuenta has already counted this write, so the size is this write's own ordinal. With
        // Corta(10, 2), a second write of 100 bytes passes on only 10. A planned failure at the
        // same ordinal wins, because the macro returns first.
        if (auto it = cortes_.find(static_cast<int>(hilos_[Llamada::Escribe].size())); it != cortes_.end())
            corte = std::min(n, it->second);
    }
    // A cut of 0 answers 0 without calling the system.
    if (corte == 0)
        return 0;
    return sistema_.Escribe(fd, datos, corte);
}

int LlamadasConFallas::SincronizaArchivo(int fd)
{
    QUENTIL_FALLA(Llamada::SincronizaArchivo);
    return sistema_.SincronizaArchivo(fd);
}

int LlamadasConFallas::SincronizaCarpeta(int fd)
{
    QUENTIL_FALLA(Llamada::SincronizaCarpeta);
    return sistema_.SincronizaCarpeta(fd);
}

int LlamadasConFallas::Renombra(const char* de, const char* a)
{
    QUENTIL_FALLA(Llamada::Renombra);
    return sistema_.Renombra(de, a);
}

int LlamadasConFallas::Trunca(int fd, off_t largo)
{
    QUENTIL_FALLA(Llamada::Trunca);
    return sistema_.Trunca(fd, largo);
}

int LlamadasConFallas::Cierra(int fd)
{
    // A close that fails still frees the descriptor, as close(2) does.
    if (const int e = Cuenta(Llamada::Cierra)) {
        // The system's own result and errno are discarded; errno is set afterwards, so the planned
        // error is the one the caller sees.
        sistema_.Cierra(fd);
        errno = e;
        return -1;
    }
    return sistema_.Cierra(fd);
}
