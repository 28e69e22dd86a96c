// A QTI content package: a zip file with an imsmanifest.xml at its top whose
// <resource type="imsqti_item_xmlv2p1"> (or v2p2) entries name the item
// files. An item's pictures are files of the package, named relative to the
// item file.
#include "ImportaLectores.h"
#include "ImportaXml.h"
#include "ImportaZip.h"

#include <QUrl>

namespace {

// The manifest is looked for only under this exact name at the root of the zip, so one in a
// subfolder makes the package count as not QTI.
const QString Manifiesto = QStringLiteral("imsmanifest.xml");

// The folder of a path inside the package, "" or ending with "/".
QString Carpeta(const QString& ruta)
{
    // For "items/q1.xml" the last slash is at index 5, so the folder is "items/"; a name without a
    // slash gives "", the package root.
    const qsizetype barra = ruta.lastIndexOf(u'/');
    return barra < 0 ? QString() : ruta.left(barra + 1);
}

// An empty base stays empty, so the root is "" and never "/"; any other base gets a trailing
// slash, so that a relative name joined to it lands inside that folder.
QString ConBarra(const QString& base)
{
    return base.isEmpty() || base.endsWith(u'/') ? base : base + u'/';
}

// Walks the manifest tree depth first and collects each QTI 2.x item resource's href with the base
// folder in force at it. An element's own base attribute is resolved against the inherited one, so
// nested bases accumulate. The children of a resource element are not visited, and resources of
// other types add nothing.
void Recursos(const TNodoXml& n, const QString& base, std::vector<std::pair<QString, QString>>& items)
{
    for (const TNodoXml& h : n.hijos) {
        if (h.EsTexto())
            continue;
        const QString b = h.Atributo(QStringLiteral("base")).isEmpty()
                              ? base
                              : ConBarra(RutaEnPaquete(base, h.Atributo(QStringLiteral("base"))));
        if (h.nombre == QLatin1String("resource")) {
            // The prefix test takes both v2p1 and v2p2, and any other type that starts with
            // imsqti_item_xmlv2.
            if (h.Atributo(QStringLiteral("type")).startsWith(QLatin1String("imsqti_item_xmlv2")))
                items.emplace_back(h.Atributo(QStringLiteral("href")), b);
            continue;
        }
        Recursos(h, b, items);
    }
}

}

// Opens the zip, reads and parses the manifest, then reads the listed items in manifest order and
// passes each to LeeQtiItem with a lookup for its pictures. A problem with the package itself
// records an error and stops the whole reading. An item the zip does not hold is only skipped with
// a note.
void LeeQtiPaquete(const QByteArray& bytes, TLectura& lectura)
{
    TZip zip;
    std::string error;
    if (!zip.Abre(bytes, error)) {
        lectura.Error("0", error);
        return;
    }
    QByteArray manifiesto;
    if (!zip.Lee(Manifiesto, manifiesto, error)) {
        // Tiene tells a manifest that is present but unreadable, which reports the zip's own
        // error, from one that is absent, which means this is not a QTI package.
        lectura.Error("0", zip.Tiene(Manifiesto) ? error : "holds no imsmanifest.xml at its top: not a QTI content package");
        return;
    }
    TNodoXml raiz;
    qint64 linea = 0, columna = 0;
    if (!LeeXml(manifiesto, raiz, error, linea, columna)) {
        lectura.Error(Manifiesto.toStdString() + ":" + std::to_string(linea),
                      "not well-formed XML at column " + std::to_string(columna) + ": " + error);
        return;
    }
    std::vector<std::pair<QString, QString>> items;
    // The manifest element's own base attribute seeds the walk, so it applies to every resource.
    Recursos(raiz, ConBarra(RutaEnPaquete({}, raiz.Atributo(QStringLiteral("base")))), items);
    if (items.empty()) {
        lectura.Omite(Manifiesto.toStdString(), "lists no QTI 2.x item (resource type imsqti_item_xmlv2p1 or v2p2)");
        return;
    }
    for (const auto& [href, base] : items) {
        // The href is percent-decoded before it is joined, so "a%20b.xml" names the entry "a
        // b.xml". An empty result from RutaEnPaquete marks a path that leaves the package.
        const QString ruta = RutaEnPaquete(base, QUrl::fromPercentEncoding(href.toUtf8()));
        const std::string nombre = href.toStdString();
        QByteArray datos;
        if (ruta.isEmpty()) {
            lectura.Error(Manifiesto.toStdString(), "the item \"" + nombre + "\" lies outside the package");
            return;
        }
        if (!zip.Lee(ruta, datos, error)) {
            if (zip.Tiene(ruta)) {
                lectura.Error(ruta.toStdString(), error);
                return;
            }
            // Parecido supplies a near name for the note, because entry names are matched exactly.
            // The loop then goes on with the next item.
            const QString parecido = zip.Parecido(ruta);
            lectura.Omite(ruta.toStdString(), "the manifest lists this item, but the package does not hold it" +
                                                  (parecido.isEmpty() ? std::string()
                                                                      : " (it holds \"" + parecido.toStdString() +
                                                                            "\"; names are exact)"));
            continue;
        }
        const QString carpeta = Carpeta(ruta);
        std::string fallo;
        // Each picture reference is resolved against the item's own folder. A reference outside
        // the package, or a file the zip lacks, fails only that picture; a file that is present
        // but cannot be read also sets fallo.
        const TBuscaImagen busca = [&](const QString& referencia, std::string& porque) -> std::optional<QByteArray> {
            const QString imagen = RutaEnPaquete(carpeta, referencia);
            if (imagen.isEmpty()) {
                porque = "it is not a file of the package";
                return std::nullopt;
            }
            QByteArray bytesImagen;
            if (!zip.Lee(imagen, bytesImagen, porque)) {
                // A picture too large to unpack is the package's fault, not
                // the question's: stop there.
                if (zip.Tiene(imagen))
                    fallo = porque;
                return std::nullopt;
            }
            return bytesImagen;
        };
        LeeQtiItem(datos, busca, ruta.toStdString() + ":", lectura);
        // A set fallo becomes an error on the item's file and ends the reading of the package
        // after this item.
        if (!fallo.empty()) {
            lectura.Error(ruta.toStdString(), fallo);
            return;
        }
    }
}
