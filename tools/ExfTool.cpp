#include "ExfTool.h"

#include "AjustesCompilados.h"
#include "datafiles/EncryptIt.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int SalidaFallo = 1;
constexpr int SalidaUso = 2;

constexpr const char* Uso =
    "usage: quentil-exf encrypt (--key N | --config) IN OUT\n"
    "       quentil-exf decrypt (--key N | --config) IN OUT\n"
    "       quentil-exf build SRC DEST\n"
    "\n"
    "encrypt  UTF-8 plain text -> Windows-1252 enciphered line file\n"
    "decrypt  enciphered line file -> UTF-8 plain text, LF after every line\n"
    "         N is the cipher key, 0..65535; --config uses this build's\n"
    "         configuration key. IN or OUT may be - for standard input/output.\n"
    "         Lines end at LF, every CR is dropped, an empty last line is lost.\n"
    "\n"
    "build    makes a whole installation in DEST (created if needed) from the\n"
    "         plain-text UTF-8 sources in SRC, laid out like the installation:\n"
    "         - veldrix1.exf, the configuration, is enciphered with the\n"
    "           configuration key; its PROTECCION/C_3 (low 16 bits) is the\n"
    "           data-file key used below;\n"
    "         - veldrix2.exf, the applicant file, is written as plain\n"
    "           Windows-1252 text with CR LF after every line when the\n"
    "           configuration's CONTROL/ENCRIPTA_FICHAS is not TRUE (read as the\n"
    "           program reads it), else enciphered with the data-file key;\n"
    "         - every other file whose name ends in .exf or .txx (any letter\n"
    "           case), in any subfolder, is enciphered with the data-file key;\n"
    "         - every other file (tutor.txt, pictures, clips, ...) is copied\n"
    "           byte for byte;\n"
    "         - files named CMakeLists.txt and names starting with . are skipped.\n"
    "         Files in DEST that have no source are left alone, so exam sheets\n"
    "         kept there survive a rebuild. Nothing is written unless every\n"
    "         source could be read and converted.\n";

// A failure that ends the command: its one line for standard error and the
// exit status.
struct Fallo {
    std::string texto;
    int estado = SalidaFallo;
    bool conUso = false;
};

[[noreturn]] void Falla(const std::string& texto) { throw Fallo{texto, SalidaFallo, false}; }
// A command line that cannot be understood; the usage follows the line.
[[noreturn]] void FallaUso(const std::string& texto) { throw Fallo{texto, SalidaUso, true}; }
// A command line that is understood but holds a wrong value.
[[noreturn]] void FallaValor(const std::string& texto) { throw Fallo{texto, SalidaUso, false}; }

std::string DescripcionDe(const EArchivo& e)
{
    std::string detalle = e.what();
    const std::string prefijo = e.Archivo() + ": ";
    if (detalle.compare(0, prefijo.size(), prefijo) == 0)
        detalle.erase(0, prefijo.size());
    return detalle;
}

std::string LeeArchivo(const std::string& nombre)
{
    try {
        return ReadWholeFile(nombre);
    } catch (const EArchivo& e) {
        Falla("cannot read " + nombre + ": " + DescripcionDe(e));
    }
}

std::string LeeEntrada(const std::string& nombre, std::istream& entrada)
{
    if (nombre != "-")
        return LeeArchivo(nombre);
    std::string bytes{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
    if (entrada.bad())
        Falla("cannot read standard input");
    return bytes;
}

void EscribeSalida(const std::string& nombre, std::string_view bytes, std::ostream& salida)
{
    if (nombre == "-") {
        salida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        salida.flush();
        if (!salida)
            Falla("cannot write standard output");
        return;
    }
    try {
        WriteFileAtomically(nombre, bytes);
    } catch (const EArchivo& e) {
        Falla("cannot write " + nombre + ": " + DescripcionDe(e));
    }
}

std::string Hex(unsigned valor, int cifras)
{
    char texto[16];
    std::snprintf(texto, sizeof texto, "%0*X", cifras, valor);
    return texto;
}

// Why the character at `pos` of a UTF-8 line has no Windows-1252 byte: its
// code point, or the bytes that are not UTF-8 at all.
std::string QueHayEn(std::string_view linea, std::size_t pos)
{
    auto b = static_cast<unsigned char>(linea[pos]);
    std::size_t largo = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    std::string convertido;
    std::string_view trozo = linea.substr(pos, largo);
    if (largo > 1 && trozo.size() == largo && (b & 0xF8) != 0xF8) {
        std::uint32_t cp = b & (0x7F >> largo);
        bool valido = true;
        for (std::size_t k = 1; k < largo; ++k) {
            auto c = static_cast<unsigned char>(trozo[k]);
            valido = valido && (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Whatever Utf8ACp1252 refused but decodes here is a real character
        // outside the code page; otherwise it is malformed.
        if (valido && !Utf8ACp1252(trozo, convertido))
            return "character U+" + Hex(cp, 4) + " cannot be written in Windows-1252";
    }
    // Show the lead byte and only the continuation bytes that follow it.
    std::size_t n = 1;
    while (n < trozo.size() && (static_cast<unsigned char>(trozo[n]) & 0xC0) == 0x80)
        ++n;
    std::string bytes;
    for (std::size_t k = 0; k < n; ++k)
        bytes += (k ? " " : "") + Hex(static_cast<unsigned char>(trozo[k]), 2);
    return "byte" + std::string(n > 1 ? "s " : " ") + bytes + (n > 1 ? " are" : " is") + " not valid UTF-8";
}

// UTF-8 plain text to Windows-1252 lines under the line rules of the data
// files. `origen` names the text in messages.
TLineas LineasDeUtf8(std::string_view texto, const std::string& origen)
{
    // Editors on Windows like to start UTF-8 files with a byte order mark;
    // it is not text.
    if (texto.substr(0, 3) == "\xEF\xBB\xBF")
        texto.remove_prefix(3);
    TLineas lineas;
    SplitLines(texto, lineas);
    // SplitLines only drops CRs and a last empty line, so index + 1 is the
    // line number an editor shows.
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        std::string convertida;
        std::size_t pos = 0;
        if (!Utf8ACp1252(lineas[i], convertida, &pos)) {
            const std::string_view linea = lineas[i];
            auto columna = 1 + std::count_if(linea.begin(), linea.begin() + static_cast<std::ptrdiff_t>(pos),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
            Falla(origen + ": line " + std::to_string(i + 1) + ", column " + std::to_string(columna) + ": " +
                  QueHayEn(linea, pos));
        }
        lineas[i] = std::move(convertida);
    }
    return lineas;
}

std::string Utf8DeLineas(const TLineas& lineas)
{
    std::string texto;
    for (const auto& l : lineas) {
        texto += Cp1252AUtf8(l);
        texto += '\n';
    }
    return texto;
}

std::string OrigenDe(const std::string& nombre) { return nombre == "-" ? "standard input" : nombre; }

std::uint16_t LeeLlave(const std::string& texto)
{
    unsigned long valor = 0;
    bool bien = !texto.empty() && texto.size() <= 5 &&
                std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (bien)
        valor = std::stoul(texto);
    if (!bien || valor > 0xFFFF)
        FallaValor("the key must be a whole number from 0 to 65535, not \"" + texto + "\"");
    return static_cast<std::uint16_t>(valor);
}

int Cifra(const std::vector<std::string>& args, std::istream& entrada, std::ostream& salida)
{
    const bool cifrar = args[0] == "encrypt";
    bool conLlave = false;
    std::uint16_t llave = 0;
    std::vector<std::string> nombres;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--key" || a.rfind("--key=", 0) == 0) {
            if (conLlave)
                FallaUso("give the key once: --key N or --config");
            std::string valor;
            if (a == "--key") {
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

    const std::string bytes = LeeEntrada(nombres[0], entrada);
    if (cifrar) {
        EscribeSalida(nombres[1], EncryptLines(llave, LineasDeUtf8(bytes, OrigenDe(nombres[0]))), salida);
    } else {
        TLineas lineas;
        DecryptBytes(bytes, llave, lineas);
        EscribeSalida(nombres[1], Utf8DeLineas(lineas), salida);
    }
    return 0;
}

bool TerminaEn(std::string nombre, std::string_view fin)
{
    nombre = MayusculasAscii(nombre);
    return nombre.size() >= fin.size() && nombre.compare(nombre.size() - fin.size(), fin.size(), fin) == 0;
}

bool SeSalta(const fs::path& nombre)
{
    const std::string n = nombre.filename().string();
    return n.empty() || n[0] == '.' || n == "CMakeLists.txt";
}

// One file of the installation, ready to be written.
struct Salida {
    fs::path relativo;
    std::string bytes;
};

std::string TextoDeError(const std::error_code& ec) { return ec.message(); }

// The sources under `src`, relative and sorted, skipping hidden folders and
// the destination when it lies inside the sources.
std::vector<fs::path> Fuentes(const fs::path& src, const fs::path& dest)
{
    std::error_code ec;
    const fs::path destino = fs::weakly_canonical(dest, ec);
    std::vector<fs::path> archivos;
    fs::recursive_directory_iterator it(src, ec), fin;
    if (ec)
        Falla("cannot read the folder " + src.string() + ": " + TextoDeError(ec));
    for (; it != fin; it.increment(ec)) {
        if (ec)
            Falla("cannot read the folder " + src.string() + ": " + TextoDeError(ec));
        const fs::directory_entry& e = *it;
        std::error_code ec2;
        if (e.is_directory(ec2)) {
            if (SeSalta(e.path()) || fs::weakly_canonical(e.path(), ec2) == destino)
                it.disable_recursion_pending();
            continue;
        }
        if (SeSalta(e.path()) || !e.is_regular_file(ec2))
            continue;
        archivos.push_back(fs::relative(e.path(), src));
    }
    if (ec)
        Falla("cannot read the folder " + src.string() + ": " + TextoDeError(ec));
    std::sort(archivos.begin(), archivos.end());
    return archivos;
}

std::string PlanoConCrLf(const TLineas& lineas)
{
    // The program reads a plain applicant file as text lines and appends to
    // it with a CR LF after every line; the whole file follows that form.
    std::string bytes;
    for (const auto& l : lineas) {
        bytes += l;
        bytes += "\r\n";
    }
    return bytes;
}

// An installation from its plain-text sources. The rule (also in the usage):
// veldrix1.exf at the top is the configuration, under the configuration key;
// veldrix2.exf at the top is the applicant file, plain with CR LF when the
// configuration says so; every other name ending in .exf or .txx, in any
// letter case and any subfolder, is a data file under the data-file key
// PROTECCION/C_3; everything else is copied byte for byte. CMakeLists.txt and
// hidden names are not part of an installation. Files already in DEST with
// no source stay: exam sheets and backups may live there.
int Construye(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    if (args.size() != 3)
        FallaUso("build takes a source folder and a destination folder");
    const fs::path src = args[1];
    const fs::path dest = args[2];
    std::error_code ec;
    if (!fs::is_directory(src, ec))
        Falla("the source folder " + src.string() + " does not exist");
    if (fs::exists(dest, ec) && fs::equivalent(src, dest, ec))
        Falla("the destination must not be the source folder");

    // Everything is read and converted before the first byte is written: a
    // bad source leaves DEST exactly as it was.
    const fs::path rutaConfig = src / "veldrix1.exf";
    if (!fs::is_regular_file(rutaConfig, ec))
        Falla("the configuration " + rutaConfig.string() + " is missing");
    const TLineas config = LineasDeUtf8(LeeArchivo(rutaConfig.string()), rutaConfig.string());
    const TMyIniFile ini(config);
    const auto llaveDatos = static_cast<std::uint16_t>(ini.ReadInteger("PROTECCION", "C_3", 0));
    // The program takes the applicant file as enciphered exactly when this
    // reads as true (only the text TRUE, or nothing), so the tool must too.
    const bool fichasCifradas = ini.ReadBool("CONTROL", "ENCRIPTA_FICHAS", true);
    const std::string encripta = ini.ReadString("CONTROL", "ENCRIPTA_FICHAS", "TRUE");
    if (encripta != "TRUE" && encripta != "FALSE")
        errores << "quentil-exf: warning: CONTROL/ENCRIPTA_FICHAS=" << Cp1252AUtf8(encripta)
                << " reads as FALSE: veldrix2.exf is written plain\n";
    if (ini.ReadString("AUTENTIFICA", "SELLO", "A") != quentil::compilado::Sello)
        errores << "quentil-exf: warning: AUTENTIFICA/SELLO is not this build's seal; the program will reject "
                   "this configuration\n";

    std::vector<Salida> salidas;
    salidas.push_back({"veldrix1.exf", EncryptLines(quentil::compilado::LlaveConfiguracion, config)});
    int cifrados = 1;
    int copiados = 0;
    for (const fs::path& rel : Fuentes(src, dest)) {
        const std::string ruta = (src / rel).string();
        if (rel == "veldrix1.exf")
            continue;
        if (rel == "veldrix2.exf" && !fichasCifradas) {
            salidas.push_back({rel, PlanoConCrLf(LineasDeUtf8(LeeArchivo(ruta), ruta))});
            ++copiados;
        } else if (TerminaEn(rel.filename().string(), ".EXF") || TerminaEn(rel.filename().string(), ".TXX")) {
            salidas.push_back({rel, EncryptLines(llaveDatos, LineasDeUtf8(LeeArchivo(ruta), ruta))});
            ++cifrados;
        } else {
            salidas.push_back({rel, LeeArchivo(ruta)});
            ++copiados;
        }
    }

    for (const Salida& s : salidas) {
        const fs::path destino = dest / s.relativo;
        fs::create_directories(destino.parent_path(), ec);
        if (ec)
            Falla("cannot create the folder " + destino.parent_path().string() + ": " + TextoDeError(ec));
        EscribeSalida(destino.string(), s.bytes, salida);
    }
    salida << "quentil-exf: " << dest.string() << ": " << cifrados << " enciphered, " << copiados
           << " plain or copied, data-file key " << llaveDatos << "\n";
    return 0;
}

}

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
            return Construye(argumentos, salida, errores);
        FallaUso("unknown command " + orden);
    } catch (const Fallo& f) {
        errores << "quentil-exf: " << f.texto << "\n";
        if (f.conUso)
            errores << Uso;
        return f.estado;
    } catch (const std::exception& e) {
        errores << "quentil-exf: " << e.what() << "\n";
        return SalidaFallo;
    }
}
