/*
 * Gives each test a fresh folder under the system temporary directory, made by mkdtemp in the
 * constructor and erased with everything in it by the destructor, plus whole-file read, write and
 * existence helpers.
 */
#include "support/Temporal.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

CarpetaTemporal::CarpetaTemporal()
{
    std::string plantilla = (std::filesystem::temp_directory_path() / "quentil-XXXXXX").string();
    if (!mkdtemp(plantilla.data()))
        throw std::runtime_error("mkdtemp failed");
    ruta_ = plantilla + "/";
}

CarpetaTemporal::~CarpetaTemporal()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(ruta_, ec);
}

std::string LeeBytes(const std::string& archivo)
{
    std::ifstream in(archivo, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void EscribeBytes(const std::string& archivo, const std::string& bytes)
{
    std::ofstream out(archivo, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so the check below also catches a failed flush.
    out.close();
    // A fixture that was not written would make the test check something else.
    if (!out)
        throw std::runtime_error("could not write the test file " + archivo);
}

bool Existe(const std::string& archivo) { return std::filesystem::exists(archivo); }
