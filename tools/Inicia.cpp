// quentil-exf init DIR: a complete, working source folder to start from. The
// demo installation's sources are carried inside the tool (Qt resources made
// from demo/ when the tool is built), so init needs no file beside it
// wherever the tool is installed. The configuration gets a results folder
// name of its own, so installations made from different inits never share
// their exam sheets.
#include "Orden.h"

#include "session/CarpetaResultados.h"

#include <QDirIterator>
#include <QFile>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view EntradaResultados = "CARPETA_RESULTADOS=";

// The folder's own name, to tell the results folders apart in a listing,
// and random digits, so two source folders of one name still differ.
std::string NombreUnico(std::string carpeta)
{
    while (carpeta.size() > 1 && carpeta.back() == '/')
        carpeta.pop_back();
    std::string base;
    for (char c : fs::path(carpeta).filename().string()) {
        const auto b = static_cast<unsigned char>(c);
        const char letra = std::isalnum(b) && b < 0x80 ? static_cast<char>(std::toupper(b)) : '_';
        if (letra != '_' || (!base.empty() && base.back() != '_'))
            base += letra;
        if (base.size() == 24)
            break;
    }
    while (!base.empty() && base.back() == '_')
        base.pop_back();
    std::random_device azar;
    char cifras[9];
    std::snprintf(cifras, sizeof cifras, "%08X", static_cast<unsigned>(azar()));
    const std::string nombre = "QUENTIL_" + (base.empty() ? std::string() : base + "_") + cifras;
    return NombreDeResultadosValido(nombre) ? nombre : "QUENTIL_" + std::string(cifras);
}

// The value of the configuration's CARPETA_RESULTADOS line becomes `nombre`.
void PonNombreResultados(QByteArray& configuracion, const std::string& nombre)
{
    const QByteArray entrada(EntradaResultados.data(), static_cast<qsizetype>(EntradaResultados.size()));
    qsizetype inicio = configuracion.startsWith(entrada) ? 0 : configuracion.indexOf("\n" + entrada);
    if (inicio < 0)
        Falla("the carried configuration has no CARPETA_RESULTADOS line to give a name of its own");
    if (inicio > 0)
        ++inicio;
    qsizetype fin = configuracion.indexOf('\n', inicio);
    if (fin < 0)
        fin = configuracion.size();
    configuracion.replace(inicio, fin - inicio, entrada + QByteArray::fromStdString(nombre));
}

}

int OrdenInicia(const std::vector<std::string>& args, std::ostream& salida)
{
    if (args.size() != 2 || args[1].empty())
        FallaUso("init takes one folder");
    const std::string carpeta = args[1];
    std::error_code ec;
    if (fs::exists(carpeta, ec) && !fs::is_directory(carpeta, ec))
        Falla(carpeta + " is not a folder");
    if (fs::is_directory(carpeta, ec) && !fs::is_empty(carpeta, ec))
        Falla(carpeta + " is not empty: init writes only into a new or empty folder, so that nothing is replaced");

    std::map<std::string, QByteArray> archivos;
    const QString raiz = QStringLiteral(":/demo/");
    for (QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString ruta = it.next();
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            Falla("cannot read the carried file " + ruta.toStdString());
        archivos[ruta.mid(raiz.size()).toStdString()] = archivo.readAll();
    }
    if (archivos.empty())
        Falla("this build of quentil-exf carries no demo sources");
    const std::string nombre = NombreUnico(carpeta);
    PonNombreResultados(archivos["veldrix1.exf"], nombre);

    for (const auto& [rel, bytes] : archivos) {
        const fs::path destino = fs::path(carpeta) / rel;
        fs::create_directories(destino.parent_path(), ec);
        if (ec)
            Falla("cannot create the folder " + destino.parent_path().string() + ": " + ec.message());
        EscribeArchivo(destino.string(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    salida << "quentil-exf: " << carpeta << ": wrote the " << archivos.size()
           << " source files of the demo installation\n"
           << "Its exam sheets and result files go to a results folder of its own: CARPETA_RESULTADOS=" << nombre
           << "\n"
           << "Edit them (docs/installation.md tells what each holds), then make the installation with\n"
           << "  quentil-exf build " << carpeta << " INSTALLATION-FOLDER\n";
    return 0;
}
