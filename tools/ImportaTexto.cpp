/*
 * Converts a question text written in HTML, Moodle, Markdown or plain form into the limited HTML
 * lines that an item shows. ConvierteTexto first rejects a text that is too long or, unless it is
 * plain, that nests too deep according to ProfundidadHtml. It then loads the text into a
 * QTextDocument after SinLetraFija has rewritten the fixed-pitch tags. Escritor walks the
 * document's frames, blocks and tables and rebuilds each paragraph from its fragments, keeping
 * only bold, italic, subscript and superscript, and collects image names. EscapaHtml escapes every
 * piece of text, keeping Windows-1252 characters and writing any other character as a numeric
 * reference.
 */
#include "ImportaTexto.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace {

// The 27 characters Windows-1252 puts at 0x80..0x9F.
bool En1252(char32_t c)
{
    // Everything below 0x80 and Latin-1's 0xA0..0xFF is accepted here; the switch covers the rest
    // of the code page.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    switch (c) {
    case 0x20AC: case 0x201A: case 0x0192: case 0x201E: case 0x2026: case 0x2020: case 0x2021:
    case 0x02C6: case 0x2030: case 0x0160: case 0x2039: case 0x0152: case 0x017D: case 0x2018:
    case 0x2019: case 0x201C: case 0x201D: case 0x2022: case 0x2013: case 0x2014: case 0x02DC:
    case 0x2122: case 0x0161: case 0x203A: case 0x0153: case 0x017E: case 0x0178:
        return true;
    default:
        return false;
    }
}

// Writes a document either as one <p> line per paragraph or, with enUnaLinea, as fragments that
// Resultado joins with <br> into a single line, which is the form table cells use. Pictures met in
// the text leave only their names in resultado_.imagenes.
class Escritor {
public:
    explicit Escritor(bool enUnaLinea) : enUnaLinea_(enUnaLinea) {}

    // Nested frames are walked in place, so their paragraphs keep document order; a table is
    // written whole by Tabla, which walks its own cells.
    void Marco(QTextFrame* marco)
    {
        for (auto it = marco->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* hijo = it.currentFrame()) {
                if (auto* tabla = qobject_cast<QTextTable*>(hijo))
                    Tabla(tabla);
                else
                    Marco(hijo);
            } else {
                Parrafo(it.currentBlock());
            }
        }
    }

    // It moves resultado_ out, so it should be called once, after Marco.
    TTextoHtml Resultado()
    {
        if (enUnaLinea_)
            resultado_.lineas = QStringList{partes_.join(QStringLiteral("<br>"))};
        return std::move(resultado_);
    }

private:
    void Parrafo(const QTextBlock& bloque)
    {
        // A paragraph that is empty after trimming, including one that holds only a picture, is
        // dropped; Contenido has already recorded that picture's name.
        QString texto = Contenido(bloque).trimmed();
        if (texto.isEmpty())
            return;
        if (QTextList* lista = bloque.textList()) {
            const auto estilo = lista->format().style();
            const bool numerada = estilo == QTextListFormat::ListDecimal || estilo == QTextListFormat::ListLowerAlpha ||
                                  estilo == QTextListFormat::ListUpperAlpha ||
                                  estilo == QTextListFormat::ListLowerRoman || estilo == QTextListFormat::ListUpperRoman;
            // itemNumber counts from 0, so the third item of a decimal, alphabetic or roman list
            // is written "3. "; letters and roman numerals also become digits.
            texto = (numerada ? QString::number(lista->itemNumber(bloque) + 1) + QStringLiteral(". ")
                              : QStringLiteral("&bull; ")) +
                    texto;
        }
        // Headings are shown bold, unless the text already begins with <b> from a bold first
        // fragment.
        if (bloque.blockFormat().headingLevel() > 0 && !texto.startsWith(QLatin1String("<b>")))
            texto = QStringLiteral("<b>") + texto + QStringLiteral("</b>");
        if (enUnaLinea_)
            partes_ << texto;
        else
            resultado_.lineas << QStringLiteral("<p>") + texto + QStringLiteral("</p>");
    }

    // The fragments of one block with their look.
    QString Contenido(const QTextBlock& bloque)
    {
        QString texto;
        for (auto it = bloque.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat formato = f.charFormat();
            if (formato.isImageFormat()) {
                resultado_.imagenes << formato.toImageFormat().name();
                continue;
            }
            QString parte;
            QString trozo;
            // Line and paragraph separators inside a fragment become <br>. Object replacement
            // characters and carriage returns are dropped. Each run between breaks is escaped
            // separately, so the <br> tags themselves are not escaped.
            for (const QChar c : f.text()) {
                if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n') {
                    parte += EscapaHtml(trozo) + QStringLiteral("<br>");
                    trozo.clear();
                } else if (c != QChar::ObjectReplacementCharacter && c != u'\r') {
                    trozo += c;
                }
            }
            parte += EscapaHtml(trozo);
            if (parte.isEmpty())
                continue;
            // The wrappers go on in the order sup or sub, then i, then b, so a bold italic
            // superscript becomes <b><i><sup>x</sup></i></b>; DemiBold or heavier counts as bold.
            if (formato.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                parte = QStringLiteral("<sup>") + parte + QStringLiteral("</sup>");
            else if (formato.verticalAlignment() == QTextCharFormat::AlignSubScript)
                parte = QStringLiteral("<sub>") + parte + QStringLiteral("</sub>");
            if (formato.fontItalic())
                parte = QStringLiteral("<i>") + parte + QStringLiteral("</i>");
            if (formato.fontWeight() >= QFont::DemiBold)
                parte = QStringLiteral("<b>") + parte + QStringLiteral("</b>");
            texto += parte;
        }
        return texto;
    }

    // A table's cells hold their paragraphs joined by line breaks.
    void Tabla(QTextTable* tabla)
    {
        QStringList filas;
        for (int r = 0; r < tabla->rows(); ++r) {
            QString fila = QStringLiteral("<tr>");
            for (int c = 0; c < tabla->columns(); ++c) {
                const QTextTableCell celda = tabla->cellAt(r, c);
                // cellAt returns a spanned cell at every position it covers. Only its top-left
                // position writes it, so "colspan=2" appears once.
                if (celda.row() != r || celda.column() != c)
                    continue;
                QString abre = QStringLiteral("<td");
                if (celda.columnSpan() > 1)
                    abre += QStringLiteral(" colspan=%1").arg(celda.columnSpan());
                if (celda.rowSpan() > 1)
                    abre += QStringLiteral(" rowspan=%1").arg(celda.rowSpan());
                // Each cell is written by a one-line Escritor, so its paragraphs end up joined by
                // <br> in a single <td>. A table nested in a cell is written by a multi-line
                // Escritor, and its lines are glued into one fragment.
                Escritor dentro(true);
                for (auto it = celda.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame* hijo = it.currentFrame()) {
                        if (auto* anidada = qobject_cast<QTextTable*>(hijo)) {
                            Escritor tablaAnidada(false);
                            tablaAnidada.Tabla(anidada);
                            dentro.partes_ << tablaAnidada.resultado_.lineas.join(QString());
                            resultado_.imagenes << tablaAnidada.resultado_.imagenes;
                        }
                    } else {
                        dentro.Parrafo(it.currentBlock());
                    }
                }
                // Image names found by the nested writers are copied up into this writer, so they
                // reach the caller of Resultado.
                resultado_.imagenes << dentro.resultado_.imagenes;
                fila += abre + u'>' + dentro.partes_.join(QStringLiteral("<br>")) + QStringLiteral("</td>");
            }
            filas << fila + QStringLiteral("</tr>");
        }
        QStringList lineas;
        lineas << QStringLiteral("<table border=1>") << filas << QStringLiteral("</table>");
        // Inside a cell the whole table becomes one fragment. Otherwise the opening tag, each row
        // and the closing tag are separate lines.
        if (enUnaLinea_)
            partes_ << lineas.join(QString());
        else
            resultado_.lineas << lineas;
    }

    bool enUnaLinea_;
    QStringList partes_;
    TTextoHtml resultado_;
};

// Qt's HTML reader gives <tt>, <code>, <kbd>, <samp> and <pre> the system's
// fixed-pitch font, which it asks of the running GUI application; the
// installation tool has none, and the reader then crashes. The view shows
// no fonts anyway: they become what they are without the font, spans and a
// paragraph that keeps its spaces and line ends.
QString SinLetraFija(const QString& html)
{
    // Matches "<", the optional closing slash with spaces around it, and the name, followed by
    // whitespace, "/", ">" or the end. So "<pre>" and "</ code>" match but "<prefix>" does not.
    // Only this head is replaced; the attributes and ">" are copied as they are.
    static const QRegularExpression fija(QStringLiteral("<(\\s*/?\\s*)(tt|code|kbd|samp|pre)(?=[\\s/>]|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(fija))
        return html;
    QString salida;
    qsizetype desde = 0;
    for (auto it = fija.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        salida += html.mid(desde, m.capturedStart() - desde);
        const bool cierra = m.captured(1).contains(u'/');
        // "<code class=x>" becomes "<span class=x>", "<pre>" becomes "<p
        // style="white-space:pre">", and "</pre>" becomes "</p>".
        if (m.captured(2).compare(QLatin1String("pre"), Qt::CaseInsensitive) != 0)
            salida += u'<' + m.captured(1) + QStringLiteral("span");
        else
            salida += cierra ? QStringLiteral("</p") : QStringLiteral("<p style=\"white-space:pre\"");
        desde = m.capturedEnd();
    }
    return salida + html.mid(desde);
}

// Moodle's own format: HTML in which a line end breaks the line and an empty
// line ends a paragraph.
QString HtmlDeMoodle(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // An empty line is a line end, optional spaces or tabs, and another line end, and any
    // whitespace after it goes too. Example: "a\nb\n\nc" gives "<p>a<br>b</p><p>c</p>".
    static const QRegularExpression vacia(QStringLiteral("\\n[ \\t]*\\n\\s*"));
    QStringList parrafos = t.trimmed().split(vacia);
    for (QString& p : parrafos)
        p = QStringLiteral("<p>") + p.replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>");
    return parrafos.join(QString());
}

}

// Names are accepted in any case and with outer spaces. An unknown name returns false and leaves
// formato unchanged.
bool FormatoPorNombre(const QString& nombre, FormatoTexto& formato)
{
    const QString n = nombre.trimmed().toLower();
    if (n == QLatin1String("html"))
        formato = FormatoTexto::Html;
    else if (n == QLatin1String("moodle") || n == QLatin1String("moodle_auto_format"))
        formato = FormatoTexto::Moodle;
    else if (n == QLatin1String("markdown"))
        formato = FormatoTexto::Markdown;
    else if (n == QLatin1String("plain") || n == QLatin1String("plain_text"))
        formato = FormatoTexto::Plano;
    else
        return false;
    return true;
}

// Returns the deepest nesting of open elements, or tope + 1 as soon as that is passed, so the scan
// can stop early. Example: "<div><p>a<p>b</div>" gives 2, because the second <p> replaces the
// first.
int ProfundidadHtml(const QString& html, int tope)
{
    // The scan reads tags as Qt's reader does, so that it never counts less
    // than the reader will nest: every "<" begins a tag (spaces after it
    // allowed), an unknown name nests like any other, only these four hold
    // nothing, and only a <p> or <li> right inside another closes it.
    static const QStringList vacios = {QStringLiteral("br"), QStringLiteral("img"), QStringLiteral("hr"),
                                       QStringLiteral("meta")};
    static const QStringList sinAnidar = {QStringLiteral("p"), QStringLiteral("li")};
    std::vector<QString> abiertos;
    int maxima = 0;
    const qsizetype n = html.size();
    auto espacios = [&](qsizetype k) {
        while (k < n && html[k].isSpace())
            ++k;
        return k;
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (html[i] != u'<')
            continue;
        qsizetype k = espacios(i + 1);
        // Comments and declarations such as <!DOCTYPE> nest nothing and are skipped whole; one
        // left unclosed ends the scan.
        if (k < n && html[k] == u'!') {
            const bool comentario = html.mid(k, 3) == QLatin1String("!--");
            const qsizetype fin = comentario ? html.indexOf(QLatin1String("-->"), k + 3) : html.indexOf(u'>', k);
            if (fin < 0)
                break;
            i = fin;
            continue;
        }
        const bool cierra = k < n && html[k] == u'/';
        if (cierra)
            k = espacios(k + 1);
        QString nombre;
        // A name stops at whitespace, "=", "<", ">" or "/>"; only its first 32 characters are
        // kept, in lower case.
        while (k < n && html[k] != u'>' && html[k] != u'<' && html[k] != u'=' && !html[k].isSpace() &&
               !(html[k] == u'/' && k + 1 < n && html[k + 1] == u'>')) {
            if (nombre.size() < 32)
                nombre += html[k].toLower();
            ++k;
        }
        // The end of the tag, past quoted attribute values.
        QChar comilla;
        while (k < n && html[k] != u'<' && (html[k] != u'>' || !comilla.isNull())) {
            if (comilla.isNull() && (html[k] == u'"' || html[k] == u'\''))
                comilla = html[k];
            else if (html[k] == comilla)
                comilla = QChar();
            ++k;
        }
        // A tag that ends in "/>" closes itself and opens nothing.
        const bool cerrada = k < n && html[k] == u'>' && html[k - 1] == u'/';
        // A "<" inside an unfinished tag starts the next one.
        i = k < n && html[k] == u'<' ? k - 1 : k;
        if (nombre.isEmpty())
            continue;
        if (cierra) {
            // A closing tag also pops every element opened after its latest match, so "<b><i></b>"
            // leaves nothing open. A closing tag that matches nothing is ignored.
            for (auto it = abiertos.rbegin(); it != abiertos.rend(); ++it) {
                if (*it == nombre) {
                    abiertos.erase(std::prev(it.base()), abiertos.end());
                    break;
                }
            }
            continue;
        }
        if (cerrada || vacios.contains(nombre))
            continue;
        if (!abiertos.empty() && abiertos.back() == nombre && sinAnidar.contains(nombre))
            abiertos.pop_back();
        abiertos.push_back(nombre);
        maxima = std::max(maxima, static_cast<int>(abiertos.size()));
        if (maxima > tope)
            return tope + 1;
    }
    return maxima;
}

TTextoHtml ConvierteTexto(const QString& texto, FormatoTexto formato, bool enUnaLinea)
{
    TTextoHtml medido;
    // The length is checked first, in UTF-16 units as QString counts them, before any parsing.
    if (texto.size() > LargoTextoMaximo) {
        medido.fallo = "the text is " + std::to_string(texto.size()) + " characters long, more than the " +
                       std::to_string(LargoTextoMaximo) + " a text may have here";
        return medido;
    }
    // Plain text is exempt because it is escaped below and cannot nest.
    if (formato != FormatoTexto::Plano && ProfundidadHtml(texto) > ProfundidadHtmlMaxima) {
        medido.fallo = "the text nests HTML elements more than " + std::to_string(ProfundidadHtmlMaxima) +
                       " deep, the most a text may have here";
        return medido;
    }
    QTextDocument documento;
    // Without an application object the document's font has no size, and
    // Qt says so on standard error for every text.
    QFont letra;
    letra.setPointSize(12);
    documento.setDefaultFont(letra);
    switch (formato) {
    case FormatoTexto::Html:
        documento.setHtml(SinLetraFija(texto));
        break;
    case FormatoTexto::Moodle:
        documento.setHtml(HtmlDeMoodle(SinLetraFija(texto)));
        break;
    case FormatoTexto::Markdown:
        // Its HTML goes through the same reader.
        documento.setMarkdown(SinLetraFija(texto));
        break;
    case FormatoTexto::Plano:
        // Plain text is escaped and then read as Moodle text, so its line ends and empty lines
        // become breaks and paragraphs.
        documento.setHtml(HtmlDeMoodle(texto.toHtmlEscaped()));
        break;
    }
    Escritor escritor(enUnaLinea);
    escritor.Marco(documento.rootFrame());
    return escritor.Resultado();
}

// Works on code points, so a character beyond the BMP becomes one reference and not two halves.
// Control characters other than tab become spaces. For example, U+2192 becomes "&#8594;", while
// U+20AC stays as the character itself.
QString EscapaHtml(const QString& texto)
{
    QString salida;
    salida.reserve(texto.size());
    for (const char32_t c : texto.toUcs4()) {
        switch (c) {
        case U'&':
            salida += QStringLiteral("&amp;");
            break;
        case U'<':
            salida += QStringLiteral("&lt;");
            break;
        case U'>':
            salida += QStringLiteral("&gt;");
            break;
        case 0xA0:
            salida += QStringLiteral("&nbsp;");
            break;
        default:
            if (c < 0x20 && c != U'\t')
                salida += u' ';
            else if (En1252(c))
                salida += QString::fromUcs4(&c, 1);
            else
                salida += QStringLiteral("&#%1;").arg(static_cast<unsigned>(c));
        }
    }
    return salida;
}
