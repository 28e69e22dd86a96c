/*
 * Splits each deciphered line of a lookup list into a code and a name, kept in parallel lists
 * beside the raw lines so one index means one entry in all three.
 */
#include "datafiles/Lista.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Texto1252.h"

#include <stdexcept>

void TLista::Lee(const std::string& archivo)
{
    TLineas lineas;
    DecryptFromFile(archivo, Llave, lineas);
    renglones_ = lineas;
    claves_.clear();
    nombres_.clear();
    for (const auto& linea : lineas) {
        // Code before the first comma, name up to the next: "A01,Law,x" gives "A01" and "Law"; no
        // comma gives an empty code, which DejaSolo never matches.
        auto p = linea.find(',');
        std::string clave = p == std::string::npos ? std::string() : linea.substr(0, p);
        std::string resto = p == std::string::npos ? linea : linea.substr(p + 1);
        auto q = resto.find(',');
        claves_.push_back(std::move(clave));
        nombres_.push_back(q == std::string::npos ? resto : resto.substr(0, q));
    }
}

const std::string& TLista::ClaveDe(int i) const { return claves_.at(static_cast<std::size_t>(i)); }

const std::string& TLista::NombreDe(int i) const { return nombres_.at(static_cast<std::size_t>(i)); }

bool TLista::DejaSolo(const std::string& clave)
{
    if (clave.empty())
        return false;
    for (std::size_t i = 0; i < claves_.size(); ++i) {
        if (IgualSinMayusculasAscii(claves_[i], clave)) {
            // Copied before nombres_ is reassigned from its own elements; the kept line is
            // rebuilt, so fields after the name are dropped.
            std::string nombre = nombres_[i];
            renglones_.assign(1, clave + "," + nombre);
            claves_.assign(1, clave);
            nombres_.assign(1, nombre);
            return true;
        }
    }
    return false;
}
