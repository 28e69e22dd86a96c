/*
 * Collects problems with a count per severity and writes them sorted. Agrega is the one way in: it
 * downgrades errors while any Atenuacion is active, counts, and stamps each problem with its
 * arrival index.
 */
#include "Informe.h"

#include <algorithm>
#include <ostream>

void TInforme::Agrega(const std::string& archivo, std::size_t linea, Gravedad g, const std::string& texto)
{
    // atenuado_ is a counter, so nested Atenuacion objects stack, and errors stay downgraded until
    // the last active one is destroyed.
    if (g == Gravedad::Error && atenuado_ > 0)
        g = Gravedad::Aviso;
    (g == Gravedad::Error ? errores_ : avisos_)++;
    problemas_.push_back({archivo, linea, g, texto, problemas_.size()});
}

void TInforme::Error(const std::string& archivo, std::size_t linea, const std::string& texto)
{
    Agrega(archivo, linea, Gravedad::Error, texto);
}

void TInforme::Aviso(const std::string& archivo, std::size_t linea, const std::string& texto)
{
    Agrega(archivo, linea, Gravedad::Aviso, texto);
}

std::vector<TProblema> TInforme::Ordenados() const
{
    std::vector<TProblema> v = problemas_;
    std::sort(v.begin(), v.end(), [](const TProblema& a, const TProblema& b) {
        if (a.archivo != b.archivo)
            return a.archivo < b.archivo;
        if (a.linea != b.linea)
            return a.linea < b.linea;
        return a.orden < b.orden;
    });
    return v;
}

std::string Cuenta(int errores, int avisos)
{
    return std::to_string(errores) + (errores == 1 ? " error, " : " errors, ") + std::to_string(avisos) +
           (avisos == 1 ? " warning" : " warnings");
}

void TInforme::Escribe(std::ostream& salida, const std::string& carpeta) const
{
    for (const TProblema& p : Ordenados()) {
        salida << carpeta << p.archivo << ':' << p.linea << ": "
               << (p.gravedad == Gravedad::Error ? "error: " : "warning: ") << p.texto << '\n';
    }
    salida << "quentil-exf check: " << carpeta << ": " << Cuenta(errores_, avisos_) << '\n';
}

// An inactive one changes nothing, so a caller can decide at run time without a branch.
TInforme::Atenuacion::Atenuacion(TInforme& informe, bool activa) : informe_(informe), activa_(activa)
{
    if (activa_)
        ++informe_.atenuado_;
}

TInforme::Atenuacion::~Atenuacion()
{
    if (activa_)
        --informe_.atenuado_;
}
