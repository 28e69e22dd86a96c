// QTI 2.x items: an <assessmentItem> whose <itemBody> holds XHTML around one
// interaction, and whose <responseDeclaration> names the correct response. A
// <choiceInteraction maxChoices="1"> with one correct <simpleChoice> is a
// single-answer multiple-choice question: its stem is the body around the
// interaction plus the interaction's <prompt>.
#include "ImportaLectores.h"
#include "ImportaTexto.h"
#include "ImportaXml.h"

#include <QUrl>

#include <map>

namespace {

// Converts to UTF-8 for notes.
std::string U8(const QString& s) { return s.toStdString(); }

bool EsInteraccion(const TNodoXml& n)
{
    // Any element whose name ends in "Interaction" counts, whatever its kind.
    return !n.EsTexto() && n.nombre.endsWith(QLatin1String("Interaction"));
}

// What never shows as part of a text: feedback and template content, which
// depend on the response or on variables the program does not have.
bool Oculto(const TNodoXml& n)
{
    return n.nombre.startsWith(QLatin1String("feedback")) || n.nombre.startsWith(QLatin1String("template")) ||
           n.nombre == QLatin1String("modalFeedback") || n.nombre == QLatin1String("printedVariable");
}

bool OcultoOInteraccion(const TNodoXml& n) { return Oculto(n) || EsInteraccion(n); }

// Hidden parts are not searched, so an interaction inside feedback does not count. The search does
// not descend into an interaction.
void BuscaInteracciones(const TNodoXml& n, std::vector<const TNodoXml*>& halladas)
{
    for (const TNodoXml& h : n.hijos) {
        if (h.EsTexto() || Oculto(h))
            continue;
        if (EsInteraccion(h))
            halladas.push_back(&h);
        else
            BuscaInteracciones(h, halladas);
    }
}

// The body as HTML with the interaction replaced by its prompt.
void CuerpoConPregunta(const TNodoXml& n, const TNodoXml* interaccion, QString& html)
{
    // Rebuilds the XHTML with text and attribute values escaped and hidden elements dropped. The
    // chosen interaction becomes "<p>prompt</p>", or nothing when it has no <prompt>.
    for (const TNodoXml& h : n.hijos) {
        if (h.EsTexto()) {
            html += h.texto.toHtmlEscaped();
            continue;
        }
        if (Oculto(h))
            continue;
        if (&h == interaccion) {
            if (const TNodoXml* prompt = h.Hijo(QStringLiteral("prompt")))
                html += QStringLiteral("<p>") + HtmlInterior(*prompt, Oculto) + QStringLiteral("</p>");
            continue;
        }
        html += u'<' + h.nombre;
        for (const QXmlStreamAttribute& a : h.atributos)
            html += u' ' + a.name().toString() + QStringLiteral("=\"") + a.value().toString().toHtmlEscaped() + u'"';
        html += u'>';
        CuerpoConPregunta(h, interaccion, html);
        html += QStringLiteral("</") + h.nombre + u'>';
    }
}

// Called only for an interaction that is not single-choice, so a choiceInteraction reaching here
// is multiple-response. A text entry counts as numerical when its declaration's baseType is float
// or integer.
std::string TipoDe(const TNodoXml& interaccion, const TNodoXml& item)
{
    const QString n = interaccion.nombre;
    if (n == QLatin1String("choiceInteraction"))
        return "multiple-response";
    if (n == QLatin1String("extendedTextInteraction"))
        return "essay";
    if (n == QLatin1String("matchInteraction") || n == QLatin1String("associateInteraction") ||
        n == QLatin1String("gapMatchInteraction") || n == QLatin1String("graphicGapMatchInteraction"))
        return "matching";
    if (n == QLatin1String("inlineChoiceInteraction"))
        return "cloze";
    if (n == QLatin1String("textEntryInteraction")) {
        const QString id = interaccion.Atributo(QStringLiteral("responseIdentifier"));
        for (const TNodoXml* d : item.Hijos(QStringLiteral("responseDeclaration"))) {
            const QString tipo = d->Atributo(QStringLiteral("baseType"));
            if (d->Atributo(QStringLiteral("identifier")) == id &&
                (tipo == QLatin1String("float") || tipo == QLatin1String("integer")))
                return "numerical";
        }
        return "short answer";
    }
    return "\"" + U8(n) + "\"";
}

// The item's name in its notes: its identifier, else its title, else where
// it starts.
std::string DondeDe(const TNodoXml& item, const std::string& prefijo)
{
    // With neither identifier nor title, the prefix is followed by the line where the item starts.
    std::string donde = U8(item.Atributo(QStringLiteral("identifier")));
    if (donde.empty())
        donde = U8(item.Atributo(QStringLiteral("title")));
    if (donde.empty())
        donde = prefijo + std::to_string(item.linea);
    return donde;
}

struct Opcion {
    QString id;
    QString html;
};

// One item's reading, step by step: a step that finds the item cannot be
// taken notes why and answers false (no interaction).
class TLeeItem {
public:
    // Keeps references only, so `item` and `donde` must outlive the object, as they do in
    // LeeQtiItem.
    TLeeItem(const TNodoXml& item, const std::string& donde, TLectura& lectura)
        : item_(item), donde_(donde), lectura_(lectura)
    {
    }

    // The body's one interaction, which must be a single-choice one.
    const TNodoXml* Interaccion()
    {
        std::vector<const TNodoXml*> interacciones;
        if (const TNodoXml* cuerpo = item_.Hijo(QStringLiteral("itemBody")))
            BuscaInteracciones(*cuerpo, interacciones);
        if (interacciones.empty()) {
            Omite("it has no interaction: nothing in it can be answered");
            return nullptr;
        }
        if (interacciones.size() > 1) {
            Omite("it holds " + std::to_string(interacciones.size()) +
                  " interactions: an item of the program asks one question");
            return nullptr;
        }
        const TNodoXml& interaccion = *interacciones.front();
        // A choiceInteraction without maxChoices, or with any value other than "1", is refused as
        // multiple-response.
        if (interaccion.nombre != QLatin1String("choiceInteraction") ||
            interaccion.Atributo(QStringLiteral("maxChoices")).trimmed() != QLatin1String("1")) {
            Omite(OtroTipo(TipoDe(interaccion, item_)));
            return nullptr;
        }
        return &interaccion;
    }

    // The choices' HTML, the correct one first.
    bool Opciones(const TNodoXml& interaccion, std::vector<Opcion>& opciones)
    {
        const QString respuesta = interaccion.Atributo(QStringLiteral("responseIdentifier"));
        QStringList correctas;
        // Correct values are gathered from every declaration with the interaction's identifier, so
        // duplicated declarations add up.
        for (const TNodoXml* d : item_.Hijos(QStringLiteral("responseDeclaration"))) {
            if (d->Atributo(QStringLiteral("identifier")) != respuesta)
                continue;
            if (const TNodoXml* c = d->Hijo(QStringLiteral("correctResponse"))) {
                for (const TNodoXml* v : c->Hijos(QStringLiteral("value")))
                    correctas << v->TextoCompleto().trimmed();
            }
        }
        if (correctas.isEmpty())
            return Omite("its response declaration \"" + U8(respuesta) + "\" states no correct response");
        if (correctas.size() > 1)
            return Omite("more than one choice is correct: the program's items have one right option");
        // A choice's HTML drops hidden parts and nested interactions.
        for (const TNodoXml* c : interaccion.Hijos(QStringLiteral("simpleChoice")))
            opciones.push_back({c->Atributo(QStringLiteral("identifier")), HtmlInterior(*c, OcultoOInteraccion)});
        const auto correcta = std::find_if(opciones.begin(), opciones.end(),
                                           [&](const Opcion& o) { return o.id == correctas.front(); });
        if (correcta == opciones.end())
            return Omite("its correct response \"" + U8(correctas.front()) + "\" is none of its choices");
        // Moves the correct choice to the front and keeps the others in order: correct C in [A, B,
        // C] gives [C, A, B].
        std::rotate(opciones.begin(), correcta, correcta + 1);
        return true;
    }

    // The stem and the choices as the program's HTML lines; `referencias`
    // gets the pictures they show.
    bool Textos(const TNodoXml& interaccion, const std::vector<Opcion>& opciones,
                TPreguntaFuente& p, QStringList& referencias)
    {
        QString html;
        // The itemBody exists here, because Interaccion found the interaction inside it.
        CuerpoConPregunta(*item_.Hijo(QStringLiteral("itemBody")), &interaccion, html);
        const TTextoHtml e = ConvierteTexto(html, FormatoTexto::Html, false);
        if (!e.fallo.empty())
            return Omite(e.fallo);
        p.enunciado = e.lineas;
        // The stem's pictures come first, then each choice's in choice order, matching
        // TPreguntaFuente::imagenes.
        referencias = e.imagenes;
        for (const Opcion& o : opciones) {
            const TTextoHtml t = ConvierteTexto(o.html, FormatoTexto::Html, true);
            if (!t.fallo.empty())
                return Omite("a choice: " + t.fallo);
            p.opciones.push_back(t.lineas.value(0));
            referencias << t.imagenes;
        }
        return true;
    }

    bool Imagenes(const QStringList& referencias, const TBuscaImagen& busca, TPreguntaFuente& p)
    {
        for (const QString& ref : referencias) {
            std::string porque;
            // Only percent escapes are decoded here; resolving the name relative to the item is
            // the work of `busca`.
            const QString nombre = QUrl::fromPercentEncoding(ref.toUtf8());
            const auto datos = busca(nombre, porque);
            if (!datos)
                return Omite("the picture \"" + U8(nombre) + "\" it shows is missing: " + porque);
            p.imagenes.push_back({nombre, *datos});
        }
        return true;
    }

private:
    // Returns false so that every step can end with "return Omite(...)".
    bool Omite(const std::string& porque)
    {
        lectura_.Omite(donde_, porque);
        return false;
    }

    const TNodoXml& item_;
    const std::string& donde_;
    TLectura& lectura_;
};

}

// Malformed XML or a wrong root is an Error. Otherwise the steps run in order, and the first
// failing step stops the rest after noting why.
void LeeQtiItem(const QByteArray& bytes, const TBuscaImagen& busca, const std::string& prefijo, TLectura& lectura)
{
    TNodoXml item;
    std::string error;
    qint64 linea = 0, columna = 0;
    if (!LeeXml(bytes, item, error, linea, columna)) {
        lectura.Error(prefijo + std::to_string(linea), "not well-formed XML at column " + std::to_string(columna) +
                                                           ": " + error);
        return;
    }
    if (item.nombre != QLatin1String("assessmentItem")) {
        lectura.Error(prefijo + std::to_string(item.linea),
                      "the root element is <" + U8(item.nombre) + ">, not a QTI <assessmentItem>");
        return;
    }
    const std::string donde = DondeDe(item, prefijo);
    TLeeItem lee(item, donde, lectura);
    const TNodoXml* interaccion = lee.Interaccion();
    std::vector<Opcion> opciones;
    TPreguntaFuente p;
    p.donde = donde;
    QStringList referencias;
    if (!interaccion || !lee.Opciones(*interaccion, opciones) || !lee.Textos(*interaccion, opciones, p, referencias) ||
        !lee.Imagenes(referencias, busca, p))
        return;
    // The question gets its slot and `orden` only after every step has succeeded.
    TPreguntaFuente& nueva = lectura.Nueva(donde);
    p.orden = nueva.orden;
    nueva = std::move(p);
}
