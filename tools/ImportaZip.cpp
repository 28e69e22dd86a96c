/*
 * Reads zip entries from a byte array in memory through libzip. Abre keeps the bytes in bytes_,
 * opens an archive over them, checks the entry count and every entry name, and maps each file name
 * to its index in indices_. Tiene, Parecido and Lee work on that map, and Lee needs a successful
 * Abre first because it uses zip_. leidos_ sums what Lee unpacks across calls, so the package-wide
 * limit spans every entry read. RutaEnPaquete resolves a reference against a folder by text alone.
 */
#include "ImportaZip.h"

#include <QStringList>

#include <zip.h>

// Holds the libzip handle so the header needs no libzip type; zip_discard closes without writing
// anything back.
struct TZip::Archivo {
    zip_t* z = nullptr;
    ~Archivo()
    {
        if (z)
            zip_discard(z);
    }
};

namespace {

// A name that stays inside the package wherever it is unpacked.
bool NombreSeguro(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.startsWith(u'/') || nombre.startsWith(u'\\') || nombre.contains(QChar(0)))
        return false;
    // A colon as the second character is a drive, as in "C:x" or "c:/a".
    if (nombre.size() >= 2 && nombre[1] == u':')
        return false;
    // Backslashes count as separators too, so "a\..\b" is refused like "a/../b". A part that only
    // contains dots, as "a..b", passes.
    const QStringList partes = QString(nombre).replace(u'\\', u'/').split(u'/');
    return !partes.contains(QStringLiteral(".."));
}

}

TZip::TZip() = default;
TZip::~TZip() = default;

bool TZip::Abre(const QByteArray& bytes, std::string& error)
{
    // The buffer source is made with freep 0, so libzip never frees these bytes. bytes_ keeps them
    // alive while the archive reads them in Lee.
    bytes_ = bytes;
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* fuente = zip_source_buffer_create(bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &e);
    zip_t* z = fuente ? zip_open_from_source(fuente, ZIP_RDONLY, &e) : nullptr;
    if (!z) {
        error = std::string("not a zip file: ") + zip_error_strerror(&e);
        // When the open fails, the source is still owned here and must be freed; on success the
        // archive owns it.
        if (fuente)
            zip_source_free(fuente);
        zip_error_fini(&e);
        return false;
    }
    zip_error_fini(&e);
    // Set before the count check, so an archive refused below is still discarded when the TZip is
    // destroyed.
    zip_ = std::make_unique<Archivo>();
    zip_->z = z;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    if (n < 0 || static_cast<std::size_t>(n) > MaxEntradas) {
        error = "holds " + std::to_string(n) + " entries, more than the " + std::to_string(MaxEntradas) +
                " a package may have here";
        return false;
    }
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* crudo = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString nombre = QString::fromUtf8(crudo ? crudo : "");
        if (!NombreSeguro(nombre)) {
            error = "the entry \"" + nombre.toStdString() +
                    "\" has a path that leaves the package (absolute, a drive or \"..\"): the package is refused";
            return false;
        }
        // Directory entries are not indexed, so Tiene and Lee never find them. With a duplicate
        // name, emplace keeps the first index.
        if (!nombre.endsWith(u'/'))
            indices_.emplace(nombre, i);
    }
    return true;
}

// A linear scan. If several names differ only in case, the first one in the map's case-sensitive
// order wins.
QString TZip::Parecido(const QString& nombre) const
{
    for (const auto& [n, i] : indices_) {
        if (n.compare(nombre, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

bool TZip::Lee(const QString& nombre, QByteArray& datos, std::string& error)
{
    const auto it = indices_.find(nombre);
    if (it == indices_.end()) {
        error = "the package does not hold \"" + nombre.toStdString() + "\"";
        return false;
    }
    const auto indice = static_cast<zip_uint64_t>(it->second);
    zip_stat_t st;
    zip_stat_init(&st);
    // The stated size only refuses early. When stat fails or gives no size, the read goes on and
    // the counting below limits it.
    if (zip_stat_index(zip_->z, indice, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > static_cast<zip_uint64_t>(MaxEntrada)) {
        error = "\"" + nombre.toStdString() + "\" unpacks to " + std::to_string(st.size) + " bytes, more than the " +
                std::to_string(MaxEntrada) + " an entry may have here";
        return false;
    }
    zip_file_t* f = zip_fopen_index(zip_->z, indice, 0);
    if (!f) {
        error = "cannot unpack \"" + nombre.toStdString() + "\": " + zip_strerror(zip_->z);
        return false;
    }
    datos.clear();
    char trozo[65536];
    bool bien = true;
    for (;;) {
        const zip_int64_t n = zip_fread(f, trozo, sizeof trozo);
        if (n < 0) {
            error = "cannot unpack \"" + nombre.toStdString() + "\": " + zip_file_strerror(f);
            bien = false;
            break;
        }
        if (n == 0)
            break;
        // The sizes the directory states are not trusted: what comes out is counted.
        leidos_ += n;
        // Checked before appending, so datos never passes MaxEntrada. leidos_ already includes
        // this chunk, so a refused read still counts against MaxTotal in later calls.
        if (datos.size() + n > MaxEntrada || leidos_ > MaxTotal) {
            const bool entrada = datos.size() + n > MaxEntrada;
            error = "\"" + nombre.toStdString() + "\" unpacks to more than " +
                    std::to_string(entrada ? MaxEntrada : MaxTotal) + " bytes, the most " +
                    (entrada ? "one entry" : "a package") + " may unpack to here: the package is refused";
            bien = false;
            break;
        }
        datos.append(trozo, static_cast<qsizetype>(n));
    }
    zip_fclose(f);
    return bien;
}

QString RutaEnPaquete(const QString& carpeta, const QString& relativa)
{
    if (relativa.isEmpty() || relativa.startsWith(u'/') || relativa.startsWith(u'\\'))
        return {};
    // A scheme ("http:", "file:", a drive "C:") names something outside.
    const qsizetype dosPuntos = relativa.indexOf(u':');
    const qsizetype barra = relativa.indexOf(u'/');
    if (dosPuntos >= 0 && (barra < 0 || dosPuntos < barra))
        return {};
    QStringList partes;
    // carpeta is joined as it stands, so it needs its trailing "/". With carpeta "q/",
    // "../img/./a.png" gives "img/a.png", while "../../a.png" climbs above the root and gives
    // empty.
    for (const QString& p : QString(carpeta + relativa).replace(u'\\', u'/').split(u'/')) {
        if (p.isEmpty() || p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            if (partes.isEmpty())
                return {};
            partes.removeLast();
            continue;
        }
        partes << p;
    }
    return partes.join(u'/');
}
