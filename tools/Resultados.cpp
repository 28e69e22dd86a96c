// quentil-exf resultados DIR [--csv FILE] [--ficha N] [--almacen FILE]
//
// The attempts an installation's store holds, as UTF-8 CSV (RFC 4180: a
// header line, CR LF after every line, a field with a comma, a quote or a
// line break quoted and its quotes doubled). The store is the one the
// program would use: DIR's configuration names it ([ALMACEN]); SQLite lives
// in this machine's results folder, or in the file --almacen names (a
// store copied from another machine or user).
//
// One row per attempt, in the order they were recorded: the fixed columns,
// then "<section>_aciertos" and "<section>_puntaje" for every section with
// items of the attempts written (by exam and position; a name that repeats
// within an exam gets " (2)", " (3)" ...). A row whose attempt has no such
// section leaves those cells empty. Numbers are written with "." whatever
// the locale. A text cell that a spreadsheet would take for a formula
// (starting with =, +, -, @, a tab or a CR) is written after a "'", so a
// name typed at registration is shown and never run.
#include "Orden.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "session/Ajustes.h"
#include "session/Sesion.h"
#include "store/BaseIntentos.h"
#include "store/ConfigAlmacen.h"
#include "store/EAlmacen.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr const char* Columnas =
    "instalacion,ficha,nombre,examen,intento,inicio,fin,minutos,puesto,puntuacion_examen,promedio,"
    "puntuacion_promedio,puntuacion_final,puntaje,aciertos,errores,nose,omitidas";

std::string Celda(const std::string& texto)
{
    std::string t = texto;
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
        t.insert(t.begin(), '\'');
    if (t.find_first_of(",\"\r\n") == std::string::npos)
        return t;
    std::string r = "\"";
    for (char c : t) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

// The shortest text that reads back as the same number, with "."; never
// the locale's separator.
std::string Numero(double valor)
{
    char texto[64];
    const auto r = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
    return std::string(texto, r.ptr);
}

// A section's place among the columns: by exam, position and name.
using Lugar = std::tuple<int, int, std::string>;

struct Columnas_ {
    std::vector<std::string> nombres;
    std::map<Lugar, std::size_t> lugar;
};

Columnas_ ColumnasDeSecciones(const std::vector<TSeccionUsada>& usadas)
{
    Columnas_ c;
    std::map<std::string, std::size_t> porNombre;
    std::map<std::pair<int, std::string>, int> vistas;
    for (const TSeccionUsada& u : usadas) {
        const int vez = ++vistas[{u.Examen, u.Nombre}];
        const std::string nombre = vez == 1 ? u.Nombre : u.Nombre + " (" + std::to_string(vez) + ")";
        auto it = porNombre.find(nombre);
        if (it == porNombre.end()) {
            it = porNombre.emplace(nombre, c.nombres.size()).first;
            c.nombres.push_back(nombre);
        }
        c.lugar[{u.Examen, u.Orden, u.Nombre}] = it->second;
    }
    return c;
}

void EscribeCsv(TBaseIntentos& base, const std::optional<std::string>& ficha, std::ostream& csv)
{
    const Columnas_ secciones = ColumnasDeSecciones(base.SeccionesUsadas(ficha));
    std::string cabeza = Columnas;
    for (const std::string& s : secciones.nombres)
        cabeza += ',' + Celda(s + "_aciertos") + ',' + Celda(s + "_puntaje");
    cabeza += "\r\n";
    csv.write(cabeza.data(), static_cast<std::streamsize>(cabeza.size()));
    std::vector<std::string> celdas(2 * secciones.nombres.size());
    std::string fila;
    // Whole numbers through std::to_string and reals through Numero: the
    // stream's locale never groups digits or changes the point.
    auto entero = [&fila](int n) { fila += ',' + std::to_string(n); };
    base.Recorre(ficha, [&](const TIntento& i) {
        fila = Celda(i.Instalacion) + ',' + Celda(i.Ficha) + ',' + Celda(i.Nombre);
        entero(i.Examen);
        entero(i.Numero);
        fila += ',' + Celda(i.Inicio) + ',' + Celda(i.Fin);
        entero(i.Minutos);
        fila += ',' + Celda(i.Puesto);
        entero(i.PuntuacionExamen);
        fila += ',' + Numero(i.Promedio);
        entero(i.PuntuacionPromedio);
        entero(i.PuntuacionFinal);
        fila += ',' + Numero(i.Puntaje);
        entero(i.Aciertos);
        entero(i.Errores);
        entero(i.NoSe);
        entero(i.Omitidas);
        for (std::string& c : celdas)
            c.clear();
        for (std::size_t k = 0; k < i.Secciones.size(); ++k) {
            const TSeccionIntento& s = i.Secciones[k];
            if (s.Tipo != 1)
                continue;
            const auto it = secciones.lugar.find({i.Examen, static_cast<int>(k) + 1, s.Nombre});
            if (it == secciones.lugar.end())
                continue;
            celdas[2 * it->second] = std::to_string(s.Aciertos);
            celdas[2 * it->second + 1] = Numero(s.Puntaje);
        }
        for (const std::string& c : celdas)
            fila += ',' + c;
        fila += "\r\n";
        csv.write(fila.data(), static_cast<std::streamsize>(fila.size()));
    });
}

// What this machine keeps beside the store: copies that still wait to go
// into it, and copies the lab's server refused for good, each with the
// server's reason, so a teacher hears of an attempt the export lacks.
void AvisaCopiasLocales(const TConfigAlmacen& config, std::ostream& errores)
{
    std::error_code ec;
    if (!fs::is_regular_file(config.ArchivoLocal, ec))
        return;
    auto local = TBaseIntentos::AbreSqlite(config.ArchivoLocal);
    const std::size_t esperan = local->Pendientes().size();
    if (esperan > 0)
        errores << "quentil-exf: note: " << esperan << " attempt(s) kept on this workstation still wait to go "
                << (config.Tipo == TTipoAlmacen::Postgres ? "to the server" : "into the store")
                << " (they go at the program's next start)\n";
    const std::vector<TRechazado> rechazados = local->Rechazados();
    if (rechazados.empty())
        return;
    errores << "quentil-exf: warning: the server refused " << rechazados.size()
            << " attempt(s) for good; they are kept aside in " << config.ArchivoLocal << ":\n";
    for (const TRechazado& r : rechazados)
        errores << "quentil-exf:   " << r.Id << " (" << r.Fecha << "): " << r.Motivo << "\n";
}

TAjustes LeeConfiguracionDe(const std::string& carpeta)
{
    const std::string archivo = carpeta + "veldrix1.exf";
    std::error_code ec;
    if (!fs::is_regular_file(archivo, ec))
        FallaValor(archivo + " is missing: resultados reads an installation's configuration");
    TAjustes a;
    try {
        const TMyIniFile ini(archivo, quentil::compilado::LlaveConfiguracion);
        if (LeeAjustes(ini, a) == MensajeConfiguracionIlegible())
            Falla("cannot read the configuration " + archivo);
    } catch (const EArchivo& e) {
        Falla("cannot read " + archivo + ": " + DescripcionDe(e));
    }
    return a;
}

}

int OrdenResultados(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::vector<std::string> carpetas;
    std::optional<std::string> csv;
    std::optional<std::string> ficha;
    std::optional<std::string> archivoAlmacen;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valor = [&](std::optional<std::string>& destino) {
            if (destino)
                FallaUso("give " + a + " once");
            if (i + 1 == args.size() || args[i + 1].empty())
                FallaUso(a + " needs a value");
            destino = args[++i];
        };
        if (a == "--csv")
            valor(csv);
        else if (a == "--ficha")
            valor(ficha);
        else if (a == "--almacen")
            valor(archivoAlmacen);
        else if (a.size() > 1 && a[0] == '-')
            FallaUso("unknown option " + a);
        else
            carpetas.push_back(a);
    }
    if (carpetas.size() != 1 || carpetas[0].empty())
        FallaUso("resultados takes one installation folder");
    std::string carpeta = carpetas[0];
    if (carpeta.back() != '/')
        carpeta += '/';
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec))
        FallaValor("the folder " + carpetas[0] + " does not exist");

    const TAjustes ajustes = LeeConfiguracionDe(carpeta);
    TConfigAlmacen config;
    try {
        config = ConfigDeAjustes(ajustes, CarpetaResultadosDe(carpeta));
    } catch (const EAlmacen& e) {
        Falla(carpeta + "veldrix1.exf: " + e.what());
    }
    if (archivoAlmacen) {
        config.Tipo = TTipoAlmacen::Sqlite;
        config.ArchivoLocal = *archivoAlmacen;
    }

    std::ostringstream texto;
    try {
        std::unique_ptr<TBaseIntentos> base;
        switch (config.Tipo) {
        case TTipoAlmacen::Ninguno:
            Falla("the installation keeps no results store ([ALMACEN] TIPO=NINGUNO)");
        case TTipoAlmacen::Sqlite:
            if (!fs::is_regular_file(config.ArchivoLocal, ec))
                Falla("no results store at " + config.ArchivoLocal +
                      ": no attempt was kept there (a store from elsewhere: --almacen FILE)");
            base = TBaseIntentos::AbreSqlite(config.ArchivoLocal);
            break;
        case TTipoAlmacen::Postgres:
            base = TBaseIntentos::AbrePostgres(config.Servidor);
            break;
        }
        EscribeCsv(*base, ficha, csv ? static_cast<std::ostream&>(texto) : salida);
        if (!archivoAlmacen)
            AvisaCopiasLocales(config, errores);
    } catch (const EAlmacen& e) {
        Falla(std::string("cannot read the results store: ") + e.what());
    }
    if (csv)
        EscribeArchivo(*csv, texto.str());
    else if (!salida.flush())
        Falla("cannot write standard output");
    return 0;
}
