// The problems `check` finds, one per line as FILE:LINE: error|warning: text,
// sorted by file and line, with a summary line after them.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

enum class Gravedad { Error, Aviso };

struct TProblema {
    std::string archivo;  // relative to the folder checked, "/" between parts
    std::size_t linea = 0;  // from 1; 0 for the whole file
    Gravedad gravedad = Gravedad::Error;
    std::string texto;  // UTF-8
    std::size_t orden = 0;
};

class TInforme {
public:
    void Error(const std::string& archivo, std::size_t linea, const std::string& texto);
    void Aviso(const std::string& archivo, std::size_t linea, const std::string& texto);

    int Errores() const { return errores_; }
    int Avisos() const { return avisos_; }
    // Sorted by file, then line, then the order they were found in.
    std::vector<TProblema> Ordenados() const;
    // Every problem, each file named as `carpeta` + its relative name, then
    // "quentil-exf check: <carpeta>: N errors, M warnings".
    void Escribe(std::ostream& salida, const std::string& carpeta) const;

    // While one lives, errors are reported as warnings: problems of files
    // the installation never reads with its settings.
    class Atenuacion {
    public:
        explicit Atenuacion(TInforme& informe, bool activa = true);
        ~Atenuacion();
        Atenuacion(const Atenuacion&) = delete;
        Atenuacion& operator=(const Atenuacion&) = delete;

    private:
        TInforme& informe_;
        bool activa_;
    };

private:
    void Agrega(const std::string& archivo, std::size_t linea, Gravedad g, const std::string& texto);

    std::vector<TProblema> problemas_;
    int errores_ = 0;
    int avisos_ = 0;
    int atenuado_ = 0;
};

// "N error(s), M warning(s)".
std::string Cuenta(int errores, int avisos);
