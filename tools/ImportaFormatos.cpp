#include "ImportaFormatos.h"

#include "datafiles/LectorPiezas.h"
#include "ImportaZip.h"
#include "Orden.h"

#include <QXmlStreamReader>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

enum class Clase { Moodle, Gift, QtiItem, QtiPaquete };

// The most a bank file may hold: a file given on its own is read as one
// entry of a package would be, and a package as a whole package.
qint64 LargoMaximo(bool paquete) { return paquete ? TZip::MaxTotal : TZip::MaxEntrada; }

bool PareceZip(const std::string& inicio)
{
    return inicio.rfind("PK\x03\x04", 0) == 0 || inicio.rfind("PK\x05\x06", 0) == 0;
}

Clase ClaseDe(const std::string& nombre, const QByteArray& bytes)
{
    if (PareceZip(bytes.left(4).toStdString()))
        return Clase::QtiPaquete;
    QByteArray inicio = bytes.left(4096);
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    if (!inicio.trimmed().startsWith('<'))
        return Clase::Gift;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("quiz"))
            return Clase::Moodle;
        if (xml.name() == QLatin1String("assessmentItem"))
            return Clase::QtiItem;
        FallaValor(nombre + " is XML whose root element is <" + xml.name().toString().toStdString() +
                   ">: importa reads a Moodle XML <quiz>, a QTI <assessmentItem>, a QTI package (.zip) or GIFT text");
    }
    // Not well-formed before its root: the Moodle reader says where.
    return Clase::Moodle;
}

// Looks a picture of a single QTI item file up beside it, never outside
// its folder.
TBuscaImagen BuscaJunto(const std::string& archivo)
{
    const fs::path carpeta = fs::path(archivo).parent_path();
    return [carpeta](const QString& referencia, std::string& porque) -> std::optional<QByteArray> {
        const fs::path rel = fs::path(referencia.toStdString()).lexically_normal();
        if (referencia.contains(u':') || rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
            porque = "only pictures in the item's own folder are taken";
            return std::nullopt;
        }
        try {
            const std::string bytes = ReadWholeFile((carpeta / rel).string());
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        } catch (const EArchivo& e) {
            porque = "cannot read " + (carpeta / rel).string() + ": " + DescripcionDe(e);
            return std::nullopt;
        }
    };
}

// The first bytes of a file, enough to tell a zip file; none when it cannot
// be opened.
std::string Inicio(const std::string& nombre)
{
    std::string inicio;
    if (std::FILE* f = std::fopen(nombre.c_str(), "rb")) {
        inicio.resize(4);
        inicio.resize(std::fread(inicio.data(), 1, inicio.size(), f));
        std::fclose(f);
    }
    return inicio;
}

// Whether `largo` bytes are more than the file may have; the entry's error
// says so.
bool Demasiado(TEntradaImporta& e, std::uintmax_t largo, bool paquete)
{
    if (largo <= static_cast<std::uintmax_t>(LargoMaximo(paquete)))
        return false;
    e.lectura.Error("0", "is " + std::to_string(largo) + " bytes, more than the " +
                             std::to_string(LargoMaximo(paquete)) + (paquete ? " a QTI package" : " a bank file") +
                             " may have here: import the bank in parts");
    return true;
}

void LeeEntrada(TEntradaImporta& e)
{
    // A file too large is refused before it is read: every byte of a bank
    // is held in memory several times over while it is read.
    std::error_code ec;
    const std::uintmax_t tamano = fs::file_size(e.nombre, ec);
    if (!ec) {
        const bool paquete = tamano > static_cast<std::uintmax_t>(LargoMaximo(false)) && PareceZip(Inicio(e.nombre));
        if (Demasiado(e, tamano, paquete))
            return;
    }
    const std::string bytes = LeeArchivo(e.nombre);
    const QByteArray datos(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const Clase clase = ClaseDe(e.nombre, datos);
    // It may have grown since.
    if (Demasiado(e, bytes.size(), clase == Clase::QtiPaquete))
        return;
    switch (clase) {
    case Clase::Moodle:
        LeeMoodle(datos, e.lectura);
        break;
    case Clase::Gift:
        LeeGift(datos, e.lectura);
        break;
    case Clase::QtiItem:
        LeeQtiItem(datos, BuscaJunto(e.nombre), "", e.lectura);
        break;
    case Clase::QtiPaquete:
        LeeQtiPaquete(datos, e.lectura);
        break;
    }
}

}

std::vector<TEntradaImporta> LeeArchivosImporta(const std::vector<std::string>& nombres)
{
    std::error_code ec;
    for (const std::string& n : nombres) {
        if (!fs::is_regular_file(n, ec))
            FallaValor(n + " is not a file that can be read");
    }
    std::vector<TEntradaImporta> entradas(nombres.size());
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        entradas[i].nombre = nombres[i];
        LeeEntrada(entradas[i]);
    }
    return entradas;
}
