/*
 * Turns the questions of one reading into items in the installation's option layout and files them
 * under sections. Toma walks lectura's questions. ItemDe checks each against the option count, the
 * rule of a picture or a reading text but not both, and an empty statement, and notes why any
 * question is left out. Agrega files each fitting item under its section key, creates a section
 * the first time its key is met, and numbers reading texts within each section. Sections and their
 * text numbers therefore follow the order in which Toma meets them, across all its calls.
 */
#include "ImportaSecciones.h"

#include "ImportaImagen.h"
#include "ImportaTexto.h"

#include <algorithm>

namespace {

// The option by which the applicant says that he or she does not know.
const QString NoLoSe = QStringLiteral("No lo sé.");

// Records a skipped question as an Omitida note at the question's place and order.
void Omite(TLectura& lectura, const TPreguntaFuente& p, const std::string& porque)
{
    lectura.Nota(p.donde, TipoNota::Omitida, porque, p.orden);
}

}

// simplified() collapses whitespace, commas become semicolons, and each leading "#" is stripped
// with the spaces after it. Example: "  ## Álgebra, I " becomes "## Álgebra, I", then "## Álgebra;
// I", then "Álgebra; I".
std::string NombreDeSeccion(const QString& nombre)
{
    QString n = nombre.simplified();
    n.replace(u',', u';');
    while (n.startsWith(u'#'))
        n = n.mid(1).trimmed();
    QString html = EscapaHtml(n.isEmpty() ? QStringLiteral("Sección") : n);
    // The cut is made on the escaped text. If it falls inside an entity, such as leaving "...&am"
    // of "&amp;", the text is cut back to before that "&" so that no broken entity remains.
    if (html.size() > 50) {
        html.truncate(50);
        const qsizetype amp = html.lastIndexOf(u'&');
        if (amp >= 0 && html.indexOf(u';', amp) < 0)
            html.truncate(amp);
    }
    return html.trimmed().toStdString();
}

std::size_t TSeccionesImporta::Items() const
{
    std::size_t total = 0;
    for (const TSeccionImporta& s : secciones_)
        total += s.items.size();
    return total;
}

void TSeccionesImporta::Toma(TLectura& lectura, const QString& porArchivo)
{
    for (const TPreguntaFuente& p : lectura.preguntas) {
        TItemImporta item;
        if (!ItemDe(p, lectura, item))
            continue;
        // The reading text is passed as its address inside lectura.textos, and Agrega keys the
        // section's text numbers by that address.
        Agrega(p.categoria ? *p.categoria : porArchivo, std::move(item),
               p.texto ? &lectura.textos[*p.texto] : nullptr);
    }
}

// The question's first picture as the item's JPEG; the others are left out.
bool TSeccionesImporta::TomaImagen(const TPreguntaFuente& p, TLectura& lectura, TItemImporta& item) const
{
    std::string porque;
    // A failed conversion skips the whole question; the later pictures are not tried in its place.
    if (!ImagenAJpeg(p.imagenes.front().datos, item.jpeg, porque)) {
        Omite(lectura, p, "the picture \"" + p.imagenes.front().nombre.toStdString() + "\" " + porque);
        return false;
    }
    for (std::size_t k = 1; k < p.imagenes.size(); ++k)
        lectura.Nota(p.donde, TipoNota::Aviso,
                     "the picture \"" + p.imagenes[k].nombre.toStdString() +
                         "\" is left out: an item shows one picture, \"" + p.imagenes.front().nombre.toStdString() +
                         "\"",
                     p.orden);
    return true;
}

bool TSeccionesImporta::ItemDe(const TPreguntaFuente& p, TLectura& lectura, TItemImporta& item) const
{
    const std::string nombre = p.nombre.empty() ? std::string() : "\"" + p.nombre + "\": ";
    const int cuantas = static_cast<int>(p.opciones.size());
    // With CANT_OPCIONES=5 and the last place "No lo sé.", a question must have exactly 4 choices;
    // ItemDe appends the fifth place at its end.
    if (cuantas != plazas_.Opciones()) {
        Omite(lectura, p,
              nombre + std::to_string(cuantas) + " choices, but this installation's items take " +
                  std::to_string(plazas_.Opciones()) + " ([PERMUTA] CANT_OPCIONES=" +
                  std::to_string(plazas_.cantidad) + (plazas_.conNoLoSe ? ", the last place being \"No lo sé.\")" : ")"));
        return false;
    }
    // This is checked before the picture is converted, so a question that has both is rejected
    // without paying for the conversion.
    if (!p.imagenes.empty() && p.texto) {
        Omite(lectura, p,
              nombre + "it shows the picture \"" + p.imagenes.front().nombre.toStdString() +
                  "\" and follows the description " + lectura.textos[*p.texto].donde +
                  ": an item carries a reading text or a picture, not both");
        return false;
    }
    if (!p.imagenes.empty() && !TomaImagen(p, lectura, item))
        return false;
    item.enunciado = p.enunciado;
    // A statement made only of empty paragraphs counts as empty. It is kept only when a picture
    // carries the question, with a non-breaking space as its text.
    const bool sinTexto = std::all_of(p.enunciado.begin(), p.enunciado.end(), [](const QString& l) {
        return l == QLatin1String("<p></p>");
    });
    if (p.enunciado.isEmpty() || sinTexto) {
        if (item.jpeg.isEmpty()) {
            Omite(lectura, p, "its question text is empty");
            return false;
        }
        item.enunciado = QStringList{QStringLiteral("<p>&nbsp;</p>")};
    }
    item.opciones = p.opciones;
    if (plazas_.conNoLoSe)
        item.opciones.push_back(NoLoSe);
    return true;
}

void TSeccionesImporta::Agrega(const QString& clave, TItemImporta item, const TTextoFuente* texto)
{
    // emplace keeps the index of an existing key, so a section's position is the order in which
    // its key was first met.
    auto [it, nueva] = seccionDe_.emplace(clave, secciones_.size());
    if (nueva)
        secciones_.push_back({clave, NombreDeSeccion(clave), {}, {}, {}});
    TSeccionImporta& seccion = secciones_[it->second];
    if (texto) {
        // Texts are keyed by address: the first item that follows a text gives it the next number
        // from 1, and later items of the same section reuse that number.
        auto [t, primera] = seccion.numeroDeTexto.emplace(texto, seccion.textos.size() + 1);
        if (primera)
            seccion.textos.push_back(&texto->lineas);
        item.texto = t->second;
    }
    seccion.items.push_back(std::move(item));
}
