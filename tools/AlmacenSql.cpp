/*
 * This writes SqlDelLaboratorio to salida when args holds one element; otherwise it refuses the
 * use, and a failed flush fails the order.
 */
#include "AlmacenSql.h"

#include "Orden.h"

#include "store/EsquemaLaboratorio.h"

#include <ostream>

int OrdenAlmacenSql(const std::vector<std::string>& args, std::ostream& salida)
{
    if (args.size() != 1)
        FallaUso("almacen-sql takes no argument");
    salida << SqlDelLaboratorio();
    if (!salida.flush())
        Falla("cannot write standard output");
    return 0;
}
