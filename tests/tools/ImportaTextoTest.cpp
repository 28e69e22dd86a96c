// A bank's texts in the HTML the program's view renders: only paragraphs,
// line breaks, bold, italic, sub- and superscript and tables come through,
// pictures are listed instead of shown, and characters Windows-1252 lacks
// become references.
#include "tools/ImportaTexto.h"

#include <gtest/gtest.h>

namespace {

// One conversion case: the input text, the format it is read in, whether its paragraphs are joined
// into a single line, and the HTML lines and picture sources expected back.
struct Caso {
    const char* nombre;
    const char* texto;
    FormatoTexto formato;
    // When true, paragraphs come back as one line joined by <br>, as the "opcion" case shows: two
    // paragraphs give "uno<br>dos".
    bool enUnaLinea;
    QStringList lineas;
    // Picture sources in the order they appear, kept exactly as written, percent escapes included;
    // the img tag itself is dropped from the text, so "Mira <img> esto" keeps both spaces.
    QStringList imagenes;
};

TEST(ImportaTexto, OnlyTheSubsetTheViewRendersComesThrough)
{
    // Each case checks one rule. A paragraph with only a space, and a script, yield no lines at
    // all. Headings become bold paragraphs, and list items become numbered or bulleted paragraphs.
    // A blank line in Moodle and Markdown text starts a new paragraph, and a single newline
    // becomes <br>.
    const Caso casos[] = {
        {"estilos-fuera", "<div class=\"q\" style=\"font-size:20px\"><span style=\"font-weight:bold\">Lee</span> "
                          "<font color=red>esto</font></div>",
         FormatoTexto::Html, false, {"<p><b>Lee</b> esto</p>"}, {}},
        {"formatos", "<p>H<sub>2</sub>O, x<sup>2</sup>, <strong>a</strong> <em>b</em><br>c</p>", FormatoTexto::Html,
         false, {"<p>H<sub>2</sub>O, x<sup>2</sup>, <b>a</b> <i>b</i><br>c</p>"}, {}},
        {"referencias", "<p>π ≈ 3.14 &amp; €5 &lt;b&gt; &nbsp;ñ</p>", FormatoTexto::Html, false,
         {"<p>&#960; &#8776; 3.14 &amp; €5 &lt;b&gt; &nbsp;ñ</p>"}, {}},
        {"fuera-del-plano-basico", "<p>😀</p>", FormatoTexto::Html, false, {"<p>&#128512;</p>"}, {}},
        {"tabla", "<table><tr><td>a</td><td colspan=2><i>b</i></td></tr><tr><td>c</td><td>d</td><td>e</td></tr></table>",
         FormatoTexto::Html, false,
         {"<table border=1>", "<tr><td>a</td><td colspan=2><i>b</i></td></tr>", "<tr><td>c</td><td>d</td><td>e</td></tr>",
          "</table>"},
         {}},
        {"imagen", "<p>Mira <img src=\"@@PLUGINFILE@@/a%20b.png\"> esto</p><p><img src='c.gif'></p>", FormatoTexto::Html,
         false, {"<p>Mira  esto</p>"}, {"@@PLUGINFILE@@/a%20b.png", "c.gif"}},
        {"lista-y-titulo", "<h3>Datos</h3><ol><li>uno</li><li>dos</li></ol><ul><li>tres</li></ul>", FormatoTexto::Html,
         false, {"<p><b>Datos</b></p>", "<p>1. uno</p>", "<p>2. dos</p>", "<p>&bull; tres</p>"}, {}},
        {"opcion", "<p>uno</p><p>dos</p>", FormatoTexto::Html, true, {"uno<br>dos"}, {}},
        {"moodle", "línea uno\nlínea <b>dos</b>\n\notro párrafo", FormatoTexto::Moodle, false,
         {"<p>línea uno<br>línea <b>dos</b></p>", "<p>otro párrafo</p>"}, {}},
        {"plano", "a <b> c\nd & e", FormatoTexto::Plano, false, {"<p>a &lt;b&gt; c<br>d &amp; e</p>"}, {}},
        {"markdown", "Es **así** y *así*\n\nOtro", FormatoTexto::Markdown, false, {"<p>Es <b>así</b> y <i>así</i></p>", "<p>Otro</p>"},
         {}},
        {"vacio", "<p> </p><script>alert(1)</script>", FormatoTexto::Html, false, {}, {}},
        // Fixed-pitch text, which Qt's reader can only give a font inside a
        // GUI application, reads as text without a tool having one.
        {"letra-fija", "<p><tt>x</tt> y <CODE class=c>z</CODE> <kbd>k</kbd> <samp>s</samp></p>< pre>a  b</pre >",
         FormatoTexto::Html, false, {"<p>x y z k s</p>", "<p>a  b</p>"}, {}},
        {"letra-fija-en-moodle", "<tt>x</tt>", FormatoTexto::Moodle, false, {"<p>x</p>"}, {}},
    };
    for (const Caso& c : casos) {
        // Names the failing case in the output, since every case shares the two checks below.
        SCOPED_TRACE(c.nombre);
        // The literals hold characters outside ASCII, such as π and the emoji, so they are decoded
        // as UTF-8 before conversion.
        const TTextoHtml t = ConvierteTexto(QString::fromUtf8(c.texto), c.formato, c.enUnaLinea);
        EXPECT_EQ(t.lineas, c.lineas);
        EXPECT_EQ(t.imagenes, c.imagenes);
    }
}

TEST(ImportaTexto, FormatNamesOfBothFormats)
{
    // Starting from Html proves that each accepted name really sets the result to Moodle, rather
    // than leaving a value that merely matched.
    FormatoTexto f = FormatoTexto::Html;
    // Matching ignores case, and the auto-format name maps to the same format as "moodle".
    for (const char* n : {"moodle", "moodle_auto_format", "MOODLE"}) {
        EXPECT_TRUE(FormatoPorNombre(QString::fromLatin1(n), f));
        EXPECT_EQ(f, FormatoTexto::Moodle);
    }
    EXPECT_TRUE(FormatoPorNombre(QStringLiteral("plain_text"), f));
    EXPECT_EQ(f, FormatoTexto::Plano);
    // A name outside the known set is reported by returning false.
    EXPECT_FALSE(FormatoPorNombre(QStringLiteral("wiki_like"), f));
}

// The depth a text nests its elements, as Qt's reader would nest them,
// measured before the reader sees it.
TEST(ImportaTexto, DepthCountsOnlyWhatNests)
{
    // Builds a text from n copies of one piece, so wide and deep inputs stay short to write.
    auto veces = [](const char* parte, int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += QString::fromUtf8(parte);
        return t;
    };
    // Each case pairs an HTML text with the deepest nesting it reaches. Siblings never add up.
    // Void and self-closed elements count as zero. An unclosed <p> or <li> is closed by the next
    // one, so 400 open paragraphs stay at depth 1, and a list of 300 open items reaches only 2. A
    // ">" inside a quoted attribute does not end the tag. Anything inside a comment is skipped.
    const struct {
        const char* nombre;
        QString html;
        int profundidad;
    } casos[] = {
        {"anidados", veces("<b>", 7) + QStringLiteral("x") + veces("</b>", 7), 7},
        {"hermanos", veces("<p><b>a</b></p>", 500), 2},
        {"vacios", veces("<br><img src=a.png><hr/>", 300), 0},
        {"parrafos-sin-cerrar", veces("<p>uno", 400), 1},
        {"lista-sin-cerrar", QStringLiteral("<ul>") + veces("<li>a", 300) + QStringLiteral("</ul>"), 2},
        {"mayusculas-y-atributos", QStringLiteral("<DIV class='a>b'><Span title=\">\">x</SPAN></div>"), 2},
        {"comentario", QStringLiteral("<!-- <b><b><b> --><i>x</i>"), 1},
        {"cierre-de-otro", QStringLiteral("<b><i>x</b>y<u>z</u>"), 2},
        {"cerrado-en-si", veces("<span/><b />", 300), 0},
        // Unknown names nest as well, and so does what Qt's reader takes
        // for a tag: any "<", spaces after it allowed.
        {"desconocidos", veces("<option>", 50) + veces("<wbr>", 20), 70},
        {"menor-que-suelto", QStringLiteral("a < b y 3<4"), 2},
    };
    // Only ProfundidadHtml is called here, with no conversion, so these cases check the depth
    // measure alone.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ProfundidadHtml(c.html), c.profundidad);
    }
    // The scan stops as soon as the limit is passed.
    EXPECT_EQ(ProfundidadHtml(veces("<b>", 200000)), ProfundidadHtmlMaxima + 1);
}

// A text past the limits is not read at all; one just within them is.
TEST(ImportaTexto, TextsPastTheLimitsAreNotRead)
{
    // Wraps "x" in n nested <b> elements, giving a depth of exactly n, so the limit can be hit on
    // the dot and passed by one.
    auto anidado = [](int n) {
        return QStringLiteral("<b>").repeated(n) + QStringLiteral("x") + QStringLiteral("</b>").repeated(n);
    };
    // The message expected for any text nested past the limit, whichever markup format it is read
    // in.
    const QString profundo = "the text nests HTML elements more than " + QString::number(ProfundidadHtmlMaxima) +
                             " deep, the most a text may have here";
    const struct {
        const char* nombre;
        QString texto;
        FormatoTexto formato;
        QString fallo;
    } casos[] = {
        {"profundidad-justa", anidado(ProfundidadHtmlMaxima), FormatoTexto::Html, {}},
        {"un-nivel-de-mas", anidado(ProfundidadHtmlMaxima + 1), FormatoTexto::Html, profundo},
        {"ciento-cuarenta-mil-niveles", anidado(140000), FormatoTexto::Html, profundo},
        {"en-formato-moodle", anidado(ProfundidadHtmlMaxima + 1), FormatoTexto::Moodle, profundo},
        {"en-markdown", anidado(ProfundidadHtmlMaxima + 1), FormatoTexto::Markdown, profundo},
        // In plain text nothing is markup.
        {"texto-plano", anidado(ProfundidadHtmlMaxima + 1), FormatoTexto::Plano, {}},
        {"largo-justo", QString(LargoTextoMaximo, u'a'), FormatoTexto::Html, {}},
        {"un-caracter-de-mas", QString(LargoTextoMaximo + 1, u'a'), FormatoTexto::Plano,
         "the text is " + QString::number(LargoTextoMaximo + 1) + " characters long, more than the " +
             QString::number(LargoTextoMaximo) + " a text may have here"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case here runs with paragraphs kept separate, so only the limits decide the
        // outcome.
        const TTextoHtml t = ConvierteTexto(c.texto, c.formato, false);
        // The failure text is a std::string. An empty one means the text was read.
        EXPECT_EQ(QString::fromStdString(t.fallo), c.fallo);
        // Failure and output exclude each other: a rejected text yields no lines, and every
        // accepted text here yields at least one.
        EXPECT_EQ(t.lineas.isEmpty(), !c.fallo.isEmpty());
    }
}

}
