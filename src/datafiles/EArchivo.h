// The data-file layer's one way to fail: a file that cannot be opened,
// created, read or written, with its path and the cause.
#pragma once

#include <stdexcept>
#include <string>

class EArchivo : public std::runtime_error {
public:
    EArchivo(const std::string& archivo, const std::string& detalle);
    const std::string& Archivo() const { return archivo_; }

private:
    std::string archivo_;
};
