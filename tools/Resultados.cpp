// quentil-exf resultados DIR [--csv FILE] [--ficha N] [--almacen FILE]
//                           [--respuestas FILE [--examen N]]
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
//
// --respuestas FILE writes the responses table of one exam instead
// (AnalisisTabla.h): one row per attempt of this installation that kept its
// responses, one column per item in the bank's order.
#include "AnalisisTabla.h"
#include "datafiles/EArchivo.h"
#include "Orden.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "session/Ajustes.h"
#include "session/Sesion.h"
#include "store/BaseIntentos.h"
#include "store/ConfigAlmacen.h"
#include "store/EAlmacen.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

constexpr const char* Columnas =
    "instalacion,ficha,nombre,examen,intento,inicio,fin,minutos,puesto,puntuacion_examen,promedio,"
    "puntuacion_promedio,puntuacion_final,puntaje,aciertos,errores,nose,omitidas,adaptaciones,pausas_minutos";

std::string Celda(const std::string& texto) { return CeldaCsv(texto); }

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
        fila += ',' + Celda(i.Adaptaciones);
        entero(i.MinutosDePausa);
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

// The store of the installation `carpeta` (ending in "/"): the one its
// configuration names, or the SQLite file `archivoAlmacen`. Raises EAlmacen
// when it cannot be opened.
std::unique_ptr<TBaseIntentos> AbreAlmacenDe(const std::string& carpeta, const std::optional<std::string>& archivoAlmacen,
                                             TConfigAlmacen& config)
{
    const TAjustes ajustes = LeeConfiguracionDe(carpeta);
    try {
        config = ConfigDeAjustes(ajustes, CarpetaResultadosDe(carpeta));
    } catch (const EAlmacen& e) {
        Falla(carpeta + "veldrix1.exf: " + e.what());
    }
    if (archivoAlmacen) {
        config.Tipo = TTipoAlmacen::Sqlite;
        config.ArchivoLocal = *archivoAlmacen;
    }
    std::error_code ec;
    switch (config.Tipo) {
    case TTipoAlmacen::Ninguno:
        Falla("the installation keeps no results store ([ALMACEN] TIPO=NINGUNO)");
    case TTipoAlmacen::Sqlite:
        if (!fs::is_regular_file(config.ArchivoLocal, ec))
            Falla("no results store at " + config.ArchivoLocal +
                  ": no attempt was kept there (a store from elsewhere: --almacen FILE)");
        return TBaseIntentos::AbreSqlite(config.ArchivoLocal);
    case TTipoAlmacen::Postgres:
        return TBaseIntentos::AbrePostgres(config.Servidor);
    }
    Falla("unknown kind of results store");
}

std::string CarpetaDe(const std::string& carpeta)
{
    if (carpeta.empty())
        FallaUso("resultados takes one installation folder");
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec))
        FallaValor("the folder " + carpeta + " does not exist");
    return carpeta.back() == '/' ? carpeta : carpeta + '/';
}

// The attempts of installation `instalacion` (at exam `examen`, or every
// exam) with their responses, one at a time: the one place that reads them
// from the store. Only the installation's own: another installation sharing
// a lab's server numbers its exams and items its own way.
void RecorreRespuestas(TBaseIntentos& base, const std::string& instalacion, const std::optional<std::string>& ficha,
                       std::optional<int> examen, const std::function<void(const TIntento&)>& cada)
{
    for (const TIntento& i : base.IntentosConRespuestas(instalacion, examen.value_or(0)))
        if (!ficha || i.Ficha == *ficha)
            cada(i);
}

std::uint8_t CodigoDeEleccion(const TIntento& i, const TRespuestaIntento& r)
{
    const std::string& e = r.Eleccion;
    if (e.empty())
        return TTablaRespuestas::Omitida;
    if (e == "N")
        return TTablaRespuestas::NoSe;
    if (e.size() == 1 && e[0] >= '1' && e[0] <= '5')
        return static_cast<std::uint8_t>(e[0] - '0');
    Falla("the attempt " + i.Id + " of applicant " + i.Ficha + " holds the answer \"" + e + "\" at position " +
          std::to_string(r.Posicion) + ", which is not 1 to 5, N or empty");
}

// The bank's order of an item name "<section>/<id>": by its id as a number
// when it is one, then by name.
std::pair<long long, std::string> OrdenDeReactivo(const std::string& nombre)
{
    const std::string id = nombre.substr(nombre.rfind('/') + 1);
    long long n = -1;
    const auto r = std::from_chars(id.data(), id.data() + id.size(), n);
    if (r.ec != std::errc() || r.ptr != id.data() + id.size())
        n = -1;
    return {n, nombre};
}

}

TTablaRespuestas TablaDeIntentos(const std::function<void(const std::function<void(const TIntento&)>&)>& recorre,
                                 std::optional<int> examen, std::size_t& sinRespuestas)
{
    struct Fila {
        std::string ficha;
        std::vector<std::pair<std::size_t, std::uint8_t>> celdas;
    };
    // Per exam: its items by name (their column while reading) and its rows.
    struct Examen {
        std::map<std::string, std::size_t> columna;
        std::vector<Fila> filas;
    };
    std::map<int, Examen> examenes;
    sinRespuestas = 0;
    recorre([&](const TIntento& i) {
        if (examen && i.Examen != *examen)
            return;
        if (i.Respuestas.empty()) {
            ++sinRespuestas;
            return;
        }
        Examen& e = examenes[i.Examen];
        Fila f{i.Ficha, {}};
        for (const TRespuestaIntento& r : i.Respuestas) {
            const auto it = e.columna.emplace(r.Elemento, e.columna.size()).first;
            f.celdas.emplace_back(it->second, CodigoDeEleccion(i, r));
        }
        e.filas.push_back(std::move(f));
    });
    if (examenes.empty())
        return {};
    if (examenes.size() > 1) {
        std::string cuales;
        for (const auto& [n, e] : examenes)
            cuales += (cuales.empty() ? "" : ", ") + std::to_string(n);
        FallaValor("the store holds the responses of exams " + cuales + ": choose one with --examen N");
    }
    Examen& e = examenes.begin()->second;
    std::vector<std::pair<std::pair<long long, std::string>, std::size_t>> orden;
    for (const auto& [nombre, col] : e.columna)
        orden.push_back({OrdenDeReactivo(nombre), col});
    std::sort(orden.begin(), orden.end());
    TTablaRespuestas tabla;
    std::vector<std::size_t> lugar(orden.size());
    for (std::size_t k = 0; k < orden.size(); ++k) {
        tabla.Reactivos.push_back(orden[k].first.second);
        lugar[orden[k].second] = k;
    }
    const std::size_t p = tabla.Reactivos.size();
    tabla.Celdas.assign(e.filas.size() * p, TTablaRespuestas::Omitida);
    for (std::size_t v = 0; v < e.filas.size(); ++v) {
        tabla.Fichas.push_back(e.filas[v].ficha);
        for (const auto& [col, codigo] : e.filas[v].celdas)
            tabla.Celdas[v * p + lugar[col]] = codigo;
    }
    return tabla;
}

namespace {

TTablaRespuestas TablaDeAlmacen(TBaseIntentos& base, const std::string& instalacion,
                                const std::optional<std::string>& ficha, std::optional<int> examen,
                                std::size_t& sinRespuestas)
{
    return TablaDeIntentos(
        [&](const std::function<void(const TIntento&)>& cada) {
            RecorreRespuestas(base, instalacion, ficha, examen, cada);
        },
        examen, sinRespuestas);
}

}

TTablaRespuestas TablaRespuestasDeInstalacion(const std::string& carpeta, const std::optional<std::string>& almacen,
                                              std::optional<int> examen, std::size_t& sinRespuestas)
{
    const std::string dir = CarpetaDe(carpeta);
    try {
        TConfigAlmacen config;
        const std::unique_ptr<TBaseIntentos> base = AbreAlmacenDe(dir, almacen, config);
        return TablaDeAlmacen(*base, config.Instalacion, std::nullopt, examen, sinRespuestas);
    } catch (const EAlmacen& e) {
        Falla(std::string("cannot read the results store: ") + e.what());
    }
}

int OrdenResultados(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores)
{
    std::optional<std::string> csv, ficha, archivoAlmacen, respuestas, examen;
    const std::vector<std::string> carpetas =
        LeeOpciones(args, {{"--csv", &csv}, {"--ficha", &ficha}, {"--almacen", &archivoAlmacen},
                           {"--respuestas", &respuestas}, {"--examen", &examen}});
    if (carpetas.size() != 1)
        FallaUso("resultados takes one installation folder");
    const std::string carpeta = CarpetaDe(carpetas[0]);
    const std::optional<int> numExamen = NumeroDeExamen(examen);
    if (examen && !respuestas)
        FallaUso("--examen goes with --respuestas FILE");
    std::error_code ec;

    TConfigAlmacen config;
    std::ostringstream texto;
    std::string tablaRespuestas;
    try {
        const std::unique_ptr<TBaseIntentos> base = AbreAlmacenDe(carpeta, archivoAlmacen, config);
        if (respuestas) {
            std::size_t sinRespuestas = 0;
            const TTablaRespuestas tabla = TablaDeAlmacen(*base, config.Instalacion, ficha, numExamen, sinRespuestas);
            if (tabla.Reactivos.empty())
                Falla(sinRespuestas ? "none of the " + std::to_string(sinRespuestas) +
                                          " attempt(s) in the results store kept its responses"
                                    : std::string("the results store holds no attempt") +
                                          (numExamen ? " of exam " + *examen : std::string()));
            if (sinRespuestas)
                errores << "quentil-exf: note: " << sinRespuestas
                        << " attempt(s) kept without their responses are left out\n";
            tablaRespuestas = TextoTablaRespuestas(tabla);
        }
        if (respuestas && !csv) {
            EscribeArchivo(*respuestas, tablaRespuestas);
            return 0;
        }
        EscribeCsv(*base, ficha, csv ? static_cast<std::ostream&>(texto) : salida);
        if (!archivoAlmacen)
            AvisaCopiasLocales(config, errores);
    } catch (const EAlmacen& e) {
        Falla(std::string("cannot read the results store: ") + e.what());
    }
    if (respuestas)
        EscribeArchivo(*respuestas, tablaRespuestas);
    if (csv)
        EscribeArchivo(*csv, texto.str());
    else if (!salida.flush())
        Falla("cannot write standard output");
    return 0;
}
