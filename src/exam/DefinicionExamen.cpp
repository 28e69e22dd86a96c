/*
 * Reads one exam line of the definition file into a permutation file plus item groups, totals
 * their item counts, and builds a version's item file name from a group pattern.
 */
#include "exam/DefinicionExamen.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/StringData.h"

long long TDefinicionExamen::Reactivos() const
{
    // The sum is kept in long long, so many large counts still add up without int overflow.
    long long total = 0;
    for (const TGrupoReactivos& g : Grupos)
        total += g.Cantidad;
    return total;
}

bool LeeDefinicion(const std::string& linea, TDefinicionExamen& definicion, int* campoMalo)
{
    TStringData campos;
    campos.Separa(linea);
    // The reset means a line with no groups gives an empty group list. A failed parse leaves
    // `definicion` holding the groups read before the bad count.
    definicion = TDefinicionExamen{};
    definicion.ArchivoPermutacion = campos.Campo(1);
    campos.Borra(1);
    // This is the field number of the current count. The permutation is field 1, so the counts are
    // fields 2, 4, 6… For example, in "p,10,a?,x,b?" the bad "x" gives 4.
    int campo = 2;
    while (campos.Count() > 0) {
        TGrupoReactivos grupo;
        if (!TextoAEntero(campos.Campo(1), grupo.Cantidad)) {
            if (campoMalo)
                *campoMalo = campo;
            return false;
        }
        grupo.Patron = campos.Campo(2);
        definicion.Grupos.push_back(std::move(grupo));
        // Both removals drop this group's count and pattern, so the next pass finds the next count
        // at field 1.
        campos.Borra(1);
        campos.Borra(1);
        campo += 2;
    }
    return true;
}

std::string ArchivoDeVersion(const std::string& patron, int version)
{
    const auto signo = patron.find('?');
    // For "IT?.DAT" and version 3 this gives "IT" + "3" + ".DAT" = "IT3.DAT". For "IT.DAT" with no
    // "?" it gives "3IT.DAT".
    const std::string antes = signo == std::string::npos ? std::string() : patron.substr(0, signo);
    const std::string despues = signo == std::string::npos ? patron : patron.substr(signo + 1);
    return antes + std::to_string(version) + despues;
}
