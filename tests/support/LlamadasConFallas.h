// A disk that fails on purpose, for the write paths of the data-file layer:
// it stands in for the system calls (LlamadasSistema.h) while it lives and
// passes every call on to the system unless told to fail it. Like a fault
// device: the n-th call of a kind fails with a chosen error, or a write
// stops short. Runs as any user, on any file system.
#pragma once

#include "datafiles/LlamadasSistema.h"

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class LlamadasConFallas : public TLlamadasSistema {
public:
    enum class Llamada { CreaTemporal, Abre, Escribe, SincronizaArchivo, SincronizaCarpeta, Renombra, Trunca, Cierra };

    // Puts itself in place; the previous calls come back on destruction.
    LlamadasConFallas();
    ~LlamadasConFallas() override;
    LlamadasConFallas(const LlamadasConFallas&) = delete;
    LlamadasConFallas& operator=(const LlamadasConFallas&) = delete;

    // The vez-th call of that kind (from 1) fails with `error`, doing nothing.
    void Falla(Llamada llamada, int error, int vez = 1);
    // The vez-th write writes only its first `bytes` bytes and says so.
    void Corta(std::size_t bytes, int vez = 1);
    // Runs before every call of that kind (on the caller's thread), before
    // any failure is applied.
    void Antes(Llamada llamada, std::function<void()> accion);

    // How many calls of that kind came, and from which threads.
    int Veces(Llamada llamada) const;
    std::vector<std::thread::id> Hilos(Llamada llamada) const;

    int CreaTemporal(char* plantilla) override;
    int Abre(const char* ruta, int banderas, mode_t modo) override;
    ssize_t Escribe(int fd, const void* datos, std::size_t n) override;
    int SincronizaArchivo(int fd) override;
    int SincronizaCarpeta(int fd) override;
    int Renombra(const char* de, const char* a) override;
    int Trunca(int fd, off_t largo) override;
    int Cierra(int fd) override;

private:
    // Counts the call; answers the error it must fail with, 0 for none.
    int Cuenta(Llamada llamada);

    TLlamadasSistema* anteriores_;
    TLlamadasSistema sistema_;
    mutable std::mutex m_;
    std::map<Llamada, std::vector<std::thread::id>> hilos_;
    std::map<std::pair<Llamada, int>, int> fallas_;
    std::map<int, std::size_t> cortes_;
    std::map<Llamada, std::function<void()>> antes_;
};
