// quentil-exf build [--force] SRC DEST: an installation from its plain-text
// sources, after `check` found nothing wrong with them.
#include "Comprueba.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "Orden.h"
#include "TextoFuente.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// One file of the installation, ready to be written.
struct Salida {
    std::string relativo;
    std::string bytes;
};

// UTF-8 source text to Windows-1252 lines; a character without a
// Windows-1252 form ends the build (check reports every one before).
TLineas Convierte(const std::string& ruta)
{
    std::vector<TMalo> malos;
    TLineas lineas = LineasDeUtf8(LeeArchivo(ruta), malos);
    if (!malos.empty())
        Falla(ruta + ": line " + std::to_string(malos[0].linea) + ", column " + std::to_string(malos[0].columna) +
              ": " + malos[0].porque);
    return lineas;
}

std::string Clave(const std::string& linea)
{
    const auto coma = linea.find(',');
    return coma == std::string::npos ? std::string() : linea.substr(0, coma);
}

std::string Lista(const std::vector<std::string>& claves)
{
    std::string texto;
    for (std::size_t i = 0; i < claves.size() && i < 10; ++i)
        texto += (i ? ", " : "") + Cp1252AUtf8(claves[i].empty() ? "(no number)" : claves[i]);
    if (claves.size() > 10)
        texto += ", ...";
    return texto;
}

// The applicant file DEST already holds, read with DEST's own settings (its
// key and whether the file is enciphered), or with the new ones when DEST's
// configuration cannot say. Registrations live only there.
bool FichasDelDestino(const std::string& dest, std::uint16_t llaveNueva, bool cifradasNuevas, TLineas& lineas)
{
    const std::string archivo = dest + "veldrix2.exf";
    std::error_code ec;
    if (!fs::exists(archivo, ec))
        return false;
    std::vector<std::pair<std::uint16_t, bool>> formas;
    try {
        const TMyIniFile ini(dest + "veldrix1.exf", quentil::compilado::LlaveConfiguracion);
        if (!ini.Lineas().empty())
            formas.emplace_back(static_cast<std::uint16_t>(ini.ReadInteger("PROTECCION", "C_3", 0)),
                                ini.ReadBool("CONTROL", "ENCRIPTA_FICHAS", true));
    } catch (const EArchivo&) {
    }
    formas.emplace_back(llaveNueva, cifradasNuevas);
    const std::string bytes = LeeArchivo(archivo);
    for (const auto& [llave, cifradas] : formas) {
        if (cifradas)
            DecryptBytes(bytes, llave, lineas);
        else
            SplitLines(bytes, lineas);
        // Lines deciphered with the wrong key are not text, and would hardly
        // hold a comma, which every record does.
        const bool registros = lineas.empty() || std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
                                   return l.find(',') != std::string::npos;
                               });
        if (EsTexto1252(lineas) && registros)
            return true;
    }
    Falla("cannot read the applicants already in " + archivo +
          " with the key of either configuration: nothing was written, so that none of them is lost");
}

// The new applicant file: the sources' records in their order, a record
// whose number DEST also holds taken as DEST has it, then every record of
// DEST the sources lack (registrations), in DEST's order.
TLineas UneFichas(const TLineas& fuente, const TLineas& destino, std::vector<std::string>& conservadas,
                  std::vector<std::string>& tomadas)
{
    std::unordered_map<std::string, std::size_t> enDestino;
    for (std::size_t j = 0; j < destino.size(); ++j) {
        const std::string k = Clave(destino[j]);
        if (!k.empty())
            enDestino.emplace(k, j);
    }
    std::vector<bool> usada(destino.size(), false);
    std::unordered_set<std::string> deFuente(fuente.begin(), fuente.end());
    TLineas unidas;
    unidas.reserve(fuente.size() + destino.size());
    for (const std::string& l : fuente) {
        const std::string k = Clave(l);
        auto it = k.empty() ? enDestino.end() : enDestino.find(k);
        if (it == enDestino.end()) {
            unidas.push_back(l);
            continue;
        }
        usada[it->second] = true;
        unidas.push_back(destino[it->second]);
        if (destino[it->second] != l)
            tomadas.push_back(k);
    }
    for (std::size_t j = 0; j < destino.size(); ++j) {
        if (usada[j] || destino[j].empty() || deFuente.count(destino[j]))
            continue;
        unidas.push_back(destino[j]);
        conservadas.push_back(Clave(destino[j]));
    }
    return unidas;
}

// The command line: SRC and DEST as given, and as folders ending in "/".
struct TCarpetas {
    std::string origen, destino;
    std::string fuente, dest;
    bool forzar = false;
};

TCarpetas LeeCarpetas(const std::vector<std::string>& args)
{
    std::vector<std::string> carpetas;
    TCarpetas c;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--force")
            c.forzar = true;
        else if (args[i].size() > 1 && args[i][0] == '-')
            FallaUso("unknown option " + args[i]);
        else
            carpetas.push_back(args[i]);
    }
    if (carpetas.size() != 2 || carpetas[0].empty() || carpetas[1].empty())
        FallaUso("build takes a source folder and a destination folder");
    c.origen = carpetas[0];
    c.destino = carpetas[1];
    const std::string src = fs::path(c.origen).lexically_normal().string();
    c.fuente = src.back() == '/' ? src : src + "/";
    c.dest = fs::path(c.destino).lexically_normal().string();
    if (c.dest.back() != '/')
        c.dest += '/';
    std::error_code ec;
    if (!fs::is_directory(c.fuente, ec))
        Falla("the source folder " + c.origen + " does not exist");
    if (fs::exists(c.dest, ec) && fs::equivalent(c.fuente, c.dest, ec))
        Falla("the destination must not be the source folder");
    if (!fs::is_regular_file(c.fuente + "veldrix1.exf", ec))
        Falla("the configuration " + c.fuente + "veldrix1.exf is missing");
    return c;
}

// Nothing reaches DEST before the sources pass their check.
void CompruebaFuentes(const TCarpetas& c, std::ostream& errores)
{
    TInforme informe;
    Comprueba(c.fuente, Forma::Fuentes, informe, c.dest);
    if (informe.Errores() + informe.Avisos() > 0)
        informe.Escribe(errores, c.fuente);
    if (informe.Errores() > 0 && !c.forzar)
        Falla("build: " + Cuenta(informe.Errores(), informe.Avisos()) + " in " + c.origen + ": " + c.destino +
              " left untouched (fix them, or build anyway with --force)");
}

// Every file of the installation, read and converted before the first byte
// is written: a bad source leaves DEST exactly as it was.
class TInstalacion {
public:
    explicit TInstalacion(const TCarpetas& c) : c_(c)
    {
        const TLineas config = Convierte(c.fuente + "veldrix1.exf");
        const TMyIniFile ini(config);
        llaveDatos = static_cast<std::uint16_t>(ini.ReadInteger("PROTECCION", "C_3", 0));
        // The program takes the applicant file as enciphered exactly when
        // this reads as true (only the text TRUE, or nothing), so the tool
        // must too.
        fichasCifradas_ = ini.ReadBool("CONTROL", "ENCRIPTA_FICHAS", true);
        respaldo = ini.ReadBool("TRAYECTORIAS", "RESPALDO", false);
        salidas.push_back({"veldrix1.exf", EncryptLines(quentil::compilado::LlaveConfiguracion, config)});
        std::vector<std::string> archivos;
        try {
            archivos = ArchivosFuente(c.fuente, c.dest);
        } catch (const EArchivo& e) {
            Falla("cannot read the folder " + c.fuente + ": " + DescripcionDe(e));
        }
        for (const std::string& rel : archivos) {
            if (rel == "veldrix2.exf")
                AgregaFichas(rel);
            else if (rel != "veldrix1.exf")
                Agrega(rel);
        }
    }

    std::uint16_t llaveDatos = 0;
    bool respaldo = false;
    std::vector<Salida> salidas;
    int cifrados = 1;
    int planos = 0;
    // The applicants kept from DEST, and those of the sources taken as DEST
    // holds them.
    std::vector<std::string> conservadas, tomadas;

private:
    void AgregaFichas(const std::string& rel)
    {
        TLineas fichas = Convierte(c_.fuente + rel);
        TLineas anteriores;
        if (FichasDelDestino(c_.dest, llaveDatos, fichasCifradas_, anteriores))
            fichas = UneFichas(fichas, anteriores, conservadas, tomadas);
        // The program reads a plain applicant file as text lines and
        // appends to it with a CR LF after every line.
        salidas.push_back({rel, fichasCifradas_ ? EncryptLines(llaveDatos, fichas) : PlanoConCrLf(fichas)});
        ++(fichasCifradas_ ? cifrados : planos);
    }

    void Agrega(const std::string& rel)
    {
        const std::string ruta = c_.fuente + rel;
        switch (ClaseDe(rel)) {
        case ClaseFuente::Cifrada:
            salidas.push_back({rel, EncryptLines(llaveDatos, Convierte(ruta))});
            ++cifrados;
            break;
        case ClaseFuente::Plana:
            // The program reads these as Windows-1252 text too.
            salidas.push_back({rel, PlanoConCrLf(Convierte(ruta))});
            ++planos;
            break;
        case ClaseFuente::Copia:
            salidas.push_back({rel, LeeArchivo(ruta)});
            ++planos;
            break;
        }
    }

    const TCarpetas& c_;
    bool fichasCifradas_ = true;
};

void Escribe(const TInstalacion& instalacion, const std::string& dest)
{
    std::error_code ec;
    for (const Salida& s : instalacion.salidas) {
        const fs::path destino = dest + s.relativo;
        fs::create_directories(destino.parent_path(), ec);
        if (ec)
            Falla("cannot create the folder " + destino.parent_path().string() + ": " + ec.message());
        EscribeArchivo(destino.string(), s.bytes);
    }
    // Backup copies of exam sheets go beside the program from the first save.
    if (instalacion.respaldo) {
        fs::create_directories(dest + "Resultados", ec);
        if (ec || !fs::is_directory(dest + "Resultados", ec))
            Falla("cannot create the backup folder " + dest + "Resultados: " + ec.message());
    }
}

void Resume(const TInstalacion& i, const std::string& destino, std::ostream& salida)
{
    salida << "quentil-exf: " << destino << ": " << i.cifrados << " enciphered, " << i.planos
           << " plain or copied, data-file key " << i.llaveDatos << "\n";
    if (!i.conservadas.empty())
        salida << "quentil-exf: veldrix2.exf: kept " << i.conservadas.size()
               << (i.conservadas.size() == 1 ? " applicant" : " applicants") << " found only in the destination: "
               << Lista(i.conservadas) << "\n";
    if (!i.tomadas.empty())
        salida << "quentil-exf: veldrix2.exf: " << i.tomadas.size()
               << (i.tomadas.size() == 1 ? " applicant" : " applicants")
               << " of the sources taken as the destination holds them: " << Lista(i.tomadas) << "\n";
}

}

int OrdenConstruye(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    const TCarpetas carpetas = LeeCarpetas(args);
    CompruebaFuentes(carpetas, errores);
    const TInstalacion instalacion(carpetas);
    Escribe(instalacion, carpetas.dest);
    Resume(instalacion, carpetas.destino, salida);
    return 0;
}
