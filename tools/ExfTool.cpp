#include "ExfTool.h"

#include <ostream>

int EjecutaExf(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream& errores)
{
    errores << "quentil-exf: not built yet\n";
    return 2;
}
