// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class CarpetaTemporal {
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    // The folder, ending with "/".
    const std::string& Ruta() const { return ruta_; }
    std::string operator/(const std::string& nombre) const { return ruta_ + nombre; }

private:
    std::string ruta_;
};

// Whole-file helpers for tests. EscribeBytes raises std::runtime_error when
// the file cannot be written whole.
std::string LeeBytes(const std::string& archivo);
void EscribeBytes(const std::string& archivo, const std::string& bytes);
bool Existe(const std::string& archivo);
