/*
 * Parses the importa command line into TOpcionesImporta. Arguments after the command are scanned
 * once: --examen and --seccion are taken as "--opt value" or "--opt=value", any other argument
 * starting with '-' is refused, and the rest are names. The first name is the source folder and
 * the others are the banks. Usage mistakes go to FallaUso and bad values to FallaValor.
 */
#include "ImportaOpciones.h"

#include "Orden.h"

#include "exam/Permuta.h"

#include <algorithm>

namespace {

// A whole number from 1 to `maximo`, or 0.
int Numero(const std::string& texto, int maximo)
{
    // Signs and spaces are refused, and more than four digits are rejected before stoi so it
    // cannot overflow. "0007" gives 7.
    if (texto.empty() || texto.size() > 4 || !std::all_of(texto.begin(), texto.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return 0;
    const int n = std::stoi(texto);
    return n >= 1 && n <= maximo ? n : 0;
}

}

TOpcionesImporta LeeOpcionesImporta(const std::vector<std::string>& args)
{
    std::vector<std::string> nombres;
    std::string examenDado;
    std::optional<std::string> seccionDada;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--examen=5" yields "5". "--examen 5" consumes the next argument by advancing `i`, so
        // that value is never read as a name.
        auto valor = [&](const std::string& opcion) {
            if (a.size() > opcion.size() && a.compare(0, opcion.size() + 1, opcion + "=") == 0)
                return a.substr(opcion.size() + 1);
            if (i + 1 == args.size())
                FallaUso(opcion + " needs a value");
            return args[++i];
        };
        if (a == "--examen" || a.rfind("--examen=", 0) == 0)
            examenDado = valor("--examen");
        else if (a == "--seccion" || a.rfind("--seccion=", 0) == 0)
            seccionDada = valor("--seccion");
        else if (a.size() > 1 && a[0] == '-')
            FallaUso("unknown option " + a);
        else
            nombres.push_back(a);
    }
    if (nombres.size() < 2)
        FallaUso("importa takes a source folder and at least one file to import");
    TOpcionesImporta opciones;
    opciones.fuente = nombres[0];
    opciones.archivos.assign(nombres.begin() + 1, nombres.end());
    // `examen` stays 0 (the next free number) unless a value was given, and a given value must
    // parse to 1..MaxReactivos.
    if (!examenDado.empty() && (opciones.examen = Numero(examenDado, TPermuta::MaxReactivos)) == 0)
        FallaValor("--examen \"" + examenDado + "\" is not an exam number (1 to 999)");
    if (seccionDada) {
        opciones.seccion = QString::fromStdString(*seccionDada).trimmed();
        if (opciones.seccion->isEmpty())
            FallaValor("--seccion needs a name");
    }
    return opciones;
}
