/*
 * Runs one quentil-exf command line and turns its outcome into an exit status. EjecutaExf picks
 * the command from the first argument and calls its function. Any step that fails throws a Fallo
 * through Falla, FallaUso or FallaValor; EjecutaExf catches it, prints its text to errores, adds
 * the usage text when asked, and returns its status. Cifra handles encrypt and decrypt here. The
 * shared helpers LeeOpciones, LeeArchivo and EscribeArchivo give the other commands one way to
 * parse options and to turn file errors into Fallo.
 */
#include "ExfTool.h"

#include "AlmacenSql.h"
#include "Analisis.h"
#include "Comprueba.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/EscrituraAtomica.h"
#include "datafiles/LectorPiezas.h"
#include "datafiles/Lineas.h"
#include "Informe.h"
#include "Orden.h"
#include "TextoFuente.h"

#include "AjustesCompilados.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Printed to salida for help, and to errores after any failure raised with FallaUso, so it must
// stay in step with the commands EjecutaExf accepts.
constexpr const char* Uso =
    "usage: quentil-exf init DIR\n"
    "       quentil-exf check DIR\n"
    "       quentil-exf build [--force] SRC DEST\n"
    "       quentil-exf importa SRC FILE... [--examen N] [--seccion NAME]\n"
    "       quentil-exf resultados DIR [--csv FILE] [--ficha N] [--almacen FILE]\n"
    "                              [--respuestas FILE [--examen N]]\n"
    "       quentil-exf analisis (DIR [--examen N] [--almacen FILE] | --respuestas FILE)\n"
    "                            [--json FILE] [--csv FILE] [--html FILE]\n"
    "       quentil-exf almacen-sql\n"
    "       quentil-exf encrypt (--key N | --config) IN OUT\n"
    "       quentil-exf decrypt (--key N | --config) IN OUT\n"
    "\n"
    "init     writes a complete, working source folder into DIR (new or empty):\n"
    "         the sources of the demo installation, to edit.\n"
    "\n"
    "check    reads every file of DIR the way the program will, DIR being a\n"
    "         source folder (plain UTF-8 text) or an installation (enciphered;\n"
    "         read with this build's configuration key and the data-file key\n"
    "         PROTECCION/C_3), and prints one line per problem,\n"
    "         FILE:LINE: error|warning: text (LINE 0 for a whole file), then a\n"
    "         summary. Exit status 0 without errors, 1 with errors, 2 when it\n"
    "         cannot run.\n"
    "\n"
    "build    makes a whole installation in DEST (created if needed) from the\n"
    "         plain-text UTF-8 sources in SRC, laid out like the installation.\n"
    "         It checks SRC first and leaves DEST untouched when check finds an\n"
    "         error (warnings are printed; --force builds anyway):\n"
    "         - veldrix1.exf, the configuration, is enciphered with the\n"
    "           configuration key; its PROTECCION/C_3 (low 16 bits) is the\n"
    "           data-file key used below;\n"
    "         - veldrix2.exf, the applicant file, is written as plain\n"
    "           Windows-1252 text with CR LF after every line when the\n"
    "           configuration's CONTROL/ENCRIPTA_FICHAS is not TRUE (read as the\n"
    "           program reads it), else enciphered with the data-file key;\n"
    "           applicants DEST already holds are never lost: one found only in\n"
    "           DEST is kept, one in both is taken as DEST has it;\n"
    "         - every other file whose name ends in .exf or .txx (any letter\n"
    "           case), in any subfolder, is enciphered with the data-file key;\n"
    "         - files ending in .txt, .htm or .html (tutor.txt) are converted to\n"
    "           Windows-1252 and written plain, CR LF after every line;\n"
    "         - every other file (pictures, clips, ...) is copied byte for byte;\n"
    "         - files named CMakeLists.txt and names starting with . are skipped;\n"
    "         - with TRAYECTORIAS/RESPALDO=TRUE the backup folder Resultados/ is\n"
    "           made.\n"
    "         Files in DEST that have no source are left alone, so exam sheets\n"
    "         kept there survive a rebuild. Nothing is written unless every\n"
    "         source could be read and converted.\n"
    "\n"
    "importa  adds one new exam to the source folder SRC from item banks of\n"
    "         other systems: each FILE is Moodle XML (a <quiz>), GIFT text, a\n"
    "         QTI 2.1/2.2 assessmentItem or a QTI content package (.zip with\n"
    "         imsmanifest.xml). Single-answer multiple-choice questions whose\n"
    "         choices fill the installation's option places become items (the\n"
    "         correct choice first, \"No lo sé.\" last); every other question\n"
    "         is named, FILE:WHERE: skipped: reason. Each category becomes a\n"
    "         section (uncategorised questions go to --seccion NAME or to a\n"
    "         section named after their file); the exam is line N of\n"
    "         Datos/veldrix5.exf (--examen N, or the next free number). SRC is\n"
    "         changed all or nothing. Exit status 0 when at least one item was\n"
    "         imported, 1 when none (or a file is malformed), 2 when it cannot\n"
    "         run.\n"
    "\n"
    "resultados  writes every attempt the results store of the installation\n"
    "         DIR holds as UTF-8 CSV (to FILE, or standard output): a header,\n"
    "         then one row per attempt in the order they were kept, with\n"
    "         <section>_aciertos and <section>_puntaje for each section.\n"
    "         DIR's configuration names the store ([ALMACEN]): SQLite in this\n"
    "         machine's results folder, or the lab's PostgreSQL server;\n"
    "         --almacen FILE reads that SQLite store instead; --ficha N only\n"
    "         applicant N. Exit status 0 done, 1 the store cannot be read,\n"
    "         2 when it cannot run. --respuestas FILE writes instead the\n"
    "         responses table of one exam (--examen N when the store holds\n"
    "         several): ficha,<section>/<item>,... and per attempt the bank\n"
    "         option chosen, 1..5 (1 right), N for \"no sé\", empty omitted.\n"
    "\n"
    "analisis the item analysis of the attempts of DIR's store (as\n"
    "         resultados finds it) or of a responses table (--respuestas FILE):\n"
    "         test, section and item statistics, options, dubious keys and the\n"
    "         Rasch model. A summary on standard output, or --json FILE,\n"
    "         --csv FILE (one row per item), --html FILE (the teacher's report).\n"
    "         Exit status 0 done, 1 the table or store cannot be read or holds\n"
    "         fewer than 2 attempts, 2 when it cannot run.\n"
    "\n"
    "almacen-sql  prints the SQL that sets up, or upgrades with every attempt\n"
    "         kept, a lab's PostgreSQL results database: its three roles\n"
    "         (no passwords), tables, views, functions and rights. Run it as\n"
    "         a superuser in that database: quentil-exf almacen-sql | psql.\n"
    "\n"
    "encrypt  UTF-8 plain text -> Windows-1252 enciphered line file\n"
    "decrypt  enciphered line file -> UTF-8 plain text, LF after every line\n"
    "         N is the cipher key, 0..65535; --config uses this build's\n"
    "         configuration key. IN or OUT may be - for standard input/output.\n"
    "         Lines end at LF, every CR is dropped, an empty last line is lost.\n";

// The name "-" means the given stream rather than a file; any other name goes through LeeArchivo,
// so a read failure ends the command with status SalidaFallo.
std::string LeeEntrada(const std::string& nombre, std::istream& entrada)
{
    if (nombre != "-")
        return LeeArchivo(nombre);
    // istreambuf_iterator copies every byte up to end of stream without skipping whitespace.
    // Reaching the end sets eof and fail, so only bad() marks a real read error.
    std::string bytes{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
    if (entrada.bad())
        Falla("cannot read standard input");
    return bytes;
}

// Mirrors LeeEntrada: "-" writes to the given stream, any other name is written as a whole file by
// EscribeArchivo.
void EscribeSalida(const std::string& nombre, std::string_view bytes, std::ostream& salida)
{
    if (nombre == "-") {
        salida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush comes before the state check so that an error in buffered output is reported
        // now, not lost after the command returned 0.
        salida.flush();
        if (!salida)
            Falla("cannot write standard output");
        return;
    }
    EscribeArchivo(nombre, bytes);
}

// The name to put in messages, since "-" alone would say nothing.
std::string OrigenDe(const std::string& nombre) { return nombre == "-" ? "standard input" : nombre; }

// Accepts only 1 to 5 ASCII digits, so signs, spaces and empty text are refused. For example
// "65535" gives 0xFFFF, while "70000" passes the digit test but fails the range test. Either
// refusal is a FallaValor, status SalidaUso without the usage text.
std::uint16_t LeeLlave(const std::string& texto)
{
    unsigned long valor = 0;
    // The five-digit limit caps the value at 99999, so std::stoul can neither throw nor overflow
    // here.
    bool bien = !texto.empty() && texto.size() <= 5 &&
                std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (bien)
        valor = std::stoul(texto);
    if (!bien || valor > 0xFFFF)
        FallaValor("the key must be a whole number from 0 to 65535, not \"" + texto + "\"");
    return static_cast<std::uint16_t>(valor);
}

// args[0] is "encrypt" or "decrypt", as EjecutaExf only calls this for those. The key comes from
// exactly one of --key N, --key=N or --config, in any position; the other words must be exactly IN
// and OUT.
int Cifra(const std::vector<std::string>& args, std::istream& entrada, std::ostream& salida)
{
    const bool cifrar = args[0] == "encrypt";
    bool conLlave = false;
    std::uint16_t llave = 0;
    std::vector<std::string> nombres;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // rfind(..., 0) == 0 is a prefix test. "--key=" with nothing after it passes an empty
        // value, which LeeLlave refuses.
        if (a == "--key" || a.rfind("--key=", 0) == 0) {
            if (conLlave)
                FallaUso("give the key once: --key N or --config");
            std::string valor;
            if (a == "--key") {
                // --key as the last argument has no value to take.
                if (i + 1 == args.size())
                    FallaUso("--key needs a number");
                valor = args[++i];
            } else {
                valor = a.substr(6);
            }
            llave = LeeLlave(valor);
            conLlave = true;
        } else if (a == "--config") {
            if (conLlave)
                FallaUso("give the key once: --key N or --config");
            llave = quentil::compilado::LlaveConfiguracion;
            conLlave = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            FallaUso("unknown option " + a);
        } else {
            nombres.push_back(a);
        }
    }
    if (!conLlave)
        FallaUso("a key is needed: --key N or --config");
    if (nombres.size() != 2)
        FallaUso(args[0] + " takes an input and an output");

    // The whole input is read before anything is written. A decode error in the UTF-8 text
    // therefore leaves OUT untouched.
    const std::string bytes = LeeEntrada(nombres[0], entrada);
    if (cifrar) {
        std::vector<TMalo> malos;
        const TLineas lineas = LineasDeUtf8(bytes, malos);
        if (!malos.empty())
            Falla(OrigenDe(nombres[0]) + ": line " + std::to_string(malos[0].linea) + ", column " +
                  std::to_string(malos[0].columna) + ": " + malos[0].porque);
        EscribeSalida(nombres[1], EncryptLines(llave, lineas), salida);
    } else {
        TLineas lineas;
        // The deciphered lines are turned back into UTF-8 with an LF after each line.
        DecryptBytes(bytes, llave, lineas);
        EscribeSalida(nombres[1], Utf8DeLineas(lineas), salida);
    }
    return 0;
}

}

// Failure of the work itself: status SalidaFallo, no usage text.
[[noreturn]] void Falla(const std::string& texto) { throw Fallo{texto, SalidaFallo, false}; }
// Wrong command line: status SalidaUso, followed by the usage text.
[[noreturn]] void FallaUso(const std::string& texto) { throw Fallo{texto, SalidaUso, true}; }
// A bad value or a missing folder: status SalidaUso, but the usage text would not help, so it is
// left out.
[[noreturn]] void FallaValor(const std::string& texto) { throw Fallo{texto, SalidaUso, false}; }

// Scans args from index 1, skipping the command name. Each listed option name must match exactly
// and takes the next argument as its value, stored through its pointer. An option given twice, or
// with no value or an empty one, is a usage error, as is any other word starting with '-' (a lone
// "-" is kept). The remaining words are returned in their order.
std::vector<std::string> LeeOpciones(const std::vector<std::string>& args,
                                     std::initializer_list<std::pair<const char*, std::optional<std::string>*>> opciones)
{
    std::vector<std::string> otros;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto opcion = std::find_if(opciones.begin(), opciones.end(), [&](const auto& o) { return a == o.first; });
        if (opcion != opciones.end()) {
            std::optional<std::string>& destino = *opcion->second;
            if (destino)
                FallaUso("give " + a + " once");
            if (i + 1 == args.size() || args[i + 1].empty())
                FallaUso(a + " needs a value");
            destino = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            FallaUso("unknown option " + a);
        } else {
            otros.push_back(a);
        }
    }
    return otros;
}

// Removes a leading "FILE: " from the exception text so callers that name the file themselves do
// not repeat it. For example, file "a.exf" with text "a.exf: reason" gives "reason"; text without
// that prefix is kept whole.
std::string DescripcionDe(const EArchivo& e)
{
    std::string detalle = e.what();
    const std::string prefijo = e.Archivo() + ": ";
    if (detalle.compare(0, prefijo.size(), prefijo) == 0)
        detalle.erase(0, prefijo.size());
    return detalle;
}

// The only way out of the catch is Falla, which never returns, so no value is needed after it.
std::string LeeArchivo(const std::string& nombre)
{
    try {
        return ReadWholeFile(nombre);
    } catch (const EArchivo& e) {
        Falla("cannot read " + nombre + ": " + DescripcionDe(e));
    }
}

// WriteFileAtomically is used for every file output here. A failure becomes a Falla naming the
// file, so the process exit status is SalidaFallo.
void EscribeArchivo(const std::string& nombre, std::string_view bytes)
{
    try {
        WriteFileAtomically(nombre, bytes);
    } catch (const EArchivo& e) {
        Falla("cannot write " + nombre + ": " + DescripcionDe(e));
    }
}

// Exactly one non-empty argument is needed. A trailing '/' is added so that "src" and "src/" are
// checked the same way.
int OrdenComprueba(const std::vector<std::string>& args, std::ostream& salida, std::ostream&)
{
    if (args.size() != 2 || args[1].empty())
        FallaUso("check takes one folder");
    std::string carpeta = args[1];
    if (carpeta.back() != '/')
        carpeta += '/';
    std::error_code ec;
    // The error_code overload means a folder that cannot be examined is reported as missing
    // instead of throwing.
    if (!fs::is_directory(carpeta, ec))
        FallaValor("the folder " + args[1] + " does not exist");
    TInforme informe;
    Comprueba(carpeta, std::nullopt, informe);
    informe.Escribe(salida, carpeta);
    // Only errors fail the command; a report with warnings alone still returns 0.
    return informe.Errores() > 0 ? SalidaFallo : 0;
}

// Commands are matched exactly and case-sensitively; help can be asked for in three ways. Any
// std::exception other than Fallo is also caught, so a library failure becomes one line on errores
// and status SalidaFallo instead of ending the process.
int EjecutaExf(const std::vector<std::string>& argumentos, std::istream& entrada, std::ostream& salida,
               std::ostream& errores)
{
    try {
        if (argumentos.empty())
            FallaUso("a command is needed");
        const std::string& orden = argumentos[0];
        if (orden == "--help" || orden == "-h" || orden == "help") {
            salida << Uso;
            return 0;
        }
        if (orden == "encrypt" || orden == "decrypt")
            return Cifra(argumentos, entrada, salida);
        if (orden == "build")
            return OrdenConstruye(argumentos, salida, errores);
        if (orden == "check")
            return OrdenComprueba(argumentos, salida, errores);
        if (orden == "init")
            return OrdenInicia(argumentos, salida);
        if (orden == "importa")
            return OrdenImporta(argumentos, salida, errores);
        if (orden == "resultados")
            return OrdenResultados(argumentos, salida, errores);
        if (orden == "analisis")
            return OrdenAnalisis(argumentos, salida, errores);
        if (orden == "almacen-sql")
            return OrdenAlmacenSql(argumentos, salida);
        // FallaUso never returns, so every path through the try either returns or throws.
        FallaUso("unknown command " + orden);
    } catch (const Fallo& f) {
        // Every message is prefixed with the tool name and ends with one newline, as the
        // one-line-per-failure status codes promise.
        errores << "quentil-exf: " << f.texto << "\n";
        if (f.conUso)
            errores << Uso;
        return f.estado;
    } catch (const std::exception& e) {
        errores << "quentil-exf: " << e.what() << "\n";
        return SalidaFallo;
    }
}
