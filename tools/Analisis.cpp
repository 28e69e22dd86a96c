// quentil-exf analisis (DIR [--examen N] [--almacen FILE] | --respuestas FILE)
//                      [--json FILE] [--csv FILE] [--html FILE]
//
// The item analysis of an installation's store (found as `resultados` finds
// it) or of a responses table. Without a file option the summary goes to
// standard output.
#include "Analisis.h"

#include "Orden.h"

#include <optional>
#include <ostream>

// It reads the options, builds a responses table from a file or from an installation's store,
// analyses it, and writes the requested files or else a summary to standard output.
int OrdenAnalisis(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::optional<std::string> respuestas, examen, almacen, json, csv, html;
    const std::vector<std::string> carpetas =
        LeeOpciones(args, {{"--respuestas", &respuestas}, {"--examen", &examen}, {"--almacen", &almacen},
                           {"--json", &json}, {"--csv", &csv}, {"--html", &html}});
    // Exactly one source is allowed: --respuestas takes no folder, and otherwise exactly one
    // folder is needed.
    if (respuestas ? !carpetas.empty() : carpetas.size() != 1)
        FallaUso("analisis takes one installation folder or --respuestas FILE");
    if (respuestas && (examen || almacen))
        FallaUso("--examen and --almacen go with an installation folder, not with --respuestas");
    const std::optional<int> numExamen = NumeroDeExamen(examen);

    TTablaRespuestas tabla;
    std::string origen;
    if (respuestas) {
        tabla = LeeTablaRespuestas(LeeArchivo(*respuestas), *respuestas);
        origen = "Tabla de respuestas " + *respuestas;
    } else {
        std::size_t sinRespuestas = 0;
        // The call counts in sinRespuestas the attempts kept without their responses.
        tabla = TablaRespuestasDeInstalacion(carpetas[0], almacen, numExamen, sinRespuestas);
        // An empty table is told apart by cause: attempts exist but none kept responses, or there
        // is no attempt (of that exam when --examen is given).
        if (tabla.Reactivos.empty()) {
            if (sinRespuestas)
                Falla("none of the " + std::to_string(sinRespuestas) +
                      " attempt(s) in the results store kept its responses: there is nothing to analyse");
            Falla("the results store holds no attempt" + (examen ? " of exam " + *examen : std::string()) +
                  ": there is nothing to analyse");
        }
        // When some attempts lacked responses but others had them, the analysis goes on with a
        // note on the error stream.
        if (sinRespuestas)
            errores << "quentil-exf: note: " << sinRespuestas
                    << " attempt(s) kept without their responses are left out\n";
        origen = "Instalación " + carpetas[0] + (examen ? ", examen " + *examen : std::string());
    }
    // The counts are still printed before failing; the figures divide by s - 1 and need a spread
    // of totals.
    if (tabla.Intentos() < 2) {
        salida << tabla.Intentos() << " intento(s), " << tabla.Reactivos.size() << " reactivos\n";
        Falla("at least 2 attempts are needed: with " + std::to_string(tabla.Intentos()) +
              " there is no spread of totals, so no deviation, correlation or Rasch estimate");
    }

    const TAnalisis a = Analiza(tabla);
    if (json)
        EscribeArchivo(*json, JsonAnalisis(a));
    if (csv)
        EscribeArchivo(*csv, CsvAnalisis(a));
    if (html)
        EscribeArchivo(*html, HtmlAnalisis(a, origen));
    // The summary goes to standard output only when no file option was given.
    if (!json && !csv && !html) {
        salida << ResumenAnalisis(a);
        if (!salida.flush())
            Falla("cannot write standard output");
    }
    return 0;
}
