// quentil-exf init DIR: a complete, working source folder to start from. The
// demo installation's sources are carried inside the tool (Qt resources made
// from demo/ when the tool is built), so init needs no file beside it
// wherever the tool is installed.
#include "Orden.h"

#include <QDirIterator>
#include <QFile>

#include <filesystem>
#include <map>
#include <ostream>

namespace fs = std::filesystem;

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

    for (const auto& [rel, bytes] : archivos) {
        const fs::path destino = fs::path(carpeta) / rel;
        fs::create_directories(destino.parent_path(), ec);
        if (ec)
            Falla("cannot create the folder " + destino.parent_path().string() + ": " + ec.message());
        EscribeArchivo(destino.string(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    salida << "quentil-exf: " << carpeta << ": wrote the " << archivos.size()
           << " source files of the demo installation\n"
           << "Edit them (docs/installation.md tells what each holds), then make the installation with\n"
           << "  quentil-exf build " << carpeta << " INSTALLATION-FOLDER\n";
    return 0;
}
