// The texts of foreign item banks in the HTML the program's view renders:
// paragraphs, line breaks, bold, italic, sub- and superscript, tables. The
// bank's HTML is read by Qt's own HTML reader (as a text document) and
// written out again with only those elements, so whatever the bank's editor
// wrote (styles, spans, classes, fonts) never reaches an item. Pictures are
// taken out and listed: an item shows its picture beside the text.
//
// Every character Windows-1252 cannot hold is written as a numeric character
// reference ("&#960;" for pi), so the text builds into an installation and
// the view shows the character.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

// How a bank's text is written.
enum class FormatoTexto {
    Html,
    Moodle,    // HTML where a line end is a line break and an empty line starts a paragraph
    Markdown,
    Plano,     // text, nothing in it is markup
};

// Moodle XML's names (html, moodle_auto_format, markdown, plain_text) and
// GIFT's markers (html, moodle, markdown, plain). False for another name.
bool FormatoPorNombre(const QString& nombre, FormatoTexto& formato);

struct TTextoHtml {
    QStringList lineas;
    QStringList imagenes;  // the reference of every picture, in order
    // Why the text was not read (too long, nested too deep); then lineas
    // and imagenes are empty.
    std::string fallo;
};

// Qt's HTML reader slows down far worse than linearly with the depth of
// nested elements (200,000 nested <b> take it over ten minutes), and keeps
// several copies of a text in memory. A text is measured first, with a
// cheap scan of its tags, and not read when it passes either limit: no
// editor nests a question's text this deep, and no question or reading
// text is this long.
inline constexpr int ProfundidadHtmlMaxima = 100;
inline constexpr qsizetype LargoTextoMaximo = 1 << 20;  // characters

// The deepest nesting of elements in an HTML text, counted as Qt's reader
// nests them (<br>, <img>, <hr> and <meta> hold nothing; a <p> or <li>
// opened right inside another closes it), never less; a number just above
// `tope` as soon as the scan passes it.
int ProfundidadHtml(const QString& html, int tope = ProfundidadHtmlMaxima);

// With `enUnaLinea` false (a stem) every paragraph and table row is a line
// of its own; with it true (an option) the text is one line, paragraphs
// joined by line breaks.
TTextoHtml ConvierteTexto(const QString& texto, FormatoTexto formato, bool enUnaLinea);

// Plain text as HTML text: "&", "<" and ">" escaped, a no-break space as
// "&nbsp;", characters Windows-1252 cannot hold as "&#N;".
QString EscapaHtml(const QString& texto);
