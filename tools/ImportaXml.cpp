/*
 * Builds an in-memory tree of TNodoXml from XML bytes with QXmlStreamReader, and writes a node's
 * children back out as HTML text. LeeXml keeps a stack of pointers to the open elements: each
 * start element becomes a child of the top of the stack (or the root), each end element pops it,
 * and character data joins the text node added last. HtmlInterior hands the tree to Escribe, which
 * recurses once per level, so LeeXml refuses trees deeper than ProfundidadMaxima.
 */
#include "ImportaXml.h"

#include <QXmlStreamReader>

namespace {

// Far deeper than any bank nests its texts, and shallow enough that writing
// the tree out again cannot run out of stack.
constexpr int ProfundidadMaxima = 256;

// Each element is written as a start tag, its attributes by local name with escaped values, its
// content and an explicit end tag, so an empty <br/> comes out as <br></br>. An element that omite
// skips loses its whole subtree.
void Escribe(const TNodoXml& nodo, QString& html, bool (*omite)(const TNodoXml&))
{
    for (const TNodoXml& h : nodo.hijos) {
        if (h.EsTexto()) {
            html += h.texto.toHtmlEscaped();
            continue;
        }
        if (omite && omite(h))
            continue;
        html += u'<' + h.nombre;
        for (const QXmlStreamAttribute& a : h.atributos)
            html += u' ' + a.name().toString() + QStringLiteral("=\"") + a.value().toString().toHtmlEscaped() + u'"';
        html += u'>';
        Escribe(h, html, omite);
        html += QStringLiteral("</") + h.nombre + u'>';
    }
}

}

// Only attributes are searched, by local name; an absent attribute and an empty one both give an
// empty string.
QString TNodoXml::Atributo(const QString& n) const
{
    for (const QXmlStreamAttribute& a : atributos) {
        if (a.name() == n)
            return a.value().toString();
    }
    return {};
}

const TNodoXml* TNodoXml::Hijo(const QString& n) const
{
    for (const TNodoXml& h : hijos) {
        if (h.nombre == n)
            return &h;
    }
    return nullptr;
}

// The pointers point into hijos and stay valid only while the tree is not changed.
std::vector<const TNodoXml*> TNodoXml::Hijos(const QString& n) const
{
    std::vector<const TNodoXml*> v;
    for (const TNodoXml& h : hijos) {
        if (h.nombre == n)
            v.push_back(&h);
    }
    return v;
}

// Markup is dropped and only text is kept: <p>a<b>b</b>c</p> gives "abc".
QString TNodoXml::TextoCompleto() const
{
    if (EsTexto())
        return texto;
    QString t;
    for (const TNodoXml& h : hijos)
        t += h.TextoCompleto();
    return t;
}

bool LeeXml(const QByteArray& bytes, TNodoXml& raiz, std::string& error, qint64& linea, qint64& columna)
{
    QXmlStreamReader lector(bytes);
    std::vector<TNodoXml*> pila;
    // Reset, so no node of an earlier document survives a new read.
    raiz = TNodoXml{};
    bool hayRaiz = false;
    while (!lector.atEnd()) {
        switch (lector.readNext()) {
        case QXmlStreamReader::StartElement: {
            TNodoXml* nodo = nullptr;
            if (pila.empty()) {
                nodo = &raiz;
                hayRaiz = true;
            } else {
                // Only the deepest open element's hijos ever grows. A parent's vector is never
                // appended to while one of its children is open, so the pointers in pila stay
                // valid.
                pila.back()->hijos.emplace_back();
                nodo = &pila.back()->hijos.back();
            }
            nodo->nombre = lector.name().toString();
            nodo->atributos = lector.attributes();
            nodo->linea = lector.lineNumber();
            pila.push_back(nodo);
            // The check comes after the push, so depth 257 fails. raiseError makes atEnd true,
            // which ends the loop with the error set.
            if (pila.size() > ProfundidadMaxima)
                lector.raiseError(QStringLiteral("elements nested more than %1 deep").arg(ProfundidadMaxima));
            break;
        }
        case QXmlStreamReader::EndElement:
            pila.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Characters reported while no element is open have no parent and are dropped.
            if (!pila.empty()) {
                auto& hijos = pila.back()->hijos;
                // CDATA sections and entity boundaries split a text in parts.
                if (!hijos.empty() && hijos.back().EsTexto())
                    hijos.back().texto += lector.text();
                else {
                    hijos.emplace_back();
                    hijos.back().texto = lector.text().toString();
                }
            }
            break;
        default:
            break;
        }
    }
    // Only when the reader raised nothing itself, so a true return always means raiz holds an
    // element.
    if (!lector.hasError() && !hayRaiz)
        lector.raiseError(QStringLiteral("no root element"));
    if (lector.hasError()) {
        error = lector.errorString().toStdString();
        linea = lector.lineNumber();
        columna = lector.columnNumber();
        return false;
    }
    return true;
}

QString HtmlInterior(const TNodoXml& nodo, bool (*omite)(const TNodoXml&))
{
    QString html;
    Escribe(nodo, html, omite);
    return html;
}
