// Applicant records: the applicant file "veldrix2.exf" and the lookup files
// of the applicant's data items. The sign-in window holds three: Fichas1 for
// the applicant file, Contenedor and Contenedor1 for lookups.
#pragma once

#include <string>

class TFichas {
public:
    unsigned Llave = 0;          // cipher key (low 16 bits used)
    bool Encriptado = true;      // the applicant file is enciphered; false: plain text
    std::string Delimitador = ",";
};
