// What both start-up subjects of bench_arranque do at their first paint:
// write the monotonic clock (nanoseconds) to the descriptor the benchmark
// gave them in QUENTIL_BENCH_FD, and end at once, so that the peak memory
// the benchmark reads is the peak until that paint.
#pragma once

#include "app/PrimerPintado.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline void FinAlPrimerPintado(QWidget& ventana)
{
    new TrasPrimerPintado(ventana, [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const std::string texto = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec) + "\n";
        const char* fd = std::getenv("QUENTIL_BENCH_FD");
        const int descriptor = fd ? std::atoi(fd) : 1;
        if (::write(descriptor, texto.data(), texto.size()) != static_cast<ssize_t>(texto.size()))
            std::_Exit(3);
        std::_Exit(0);
    });
}
