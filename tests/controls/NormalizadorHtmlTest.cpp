// The normalising pass of the HTML view on its own: what it writes out for
// the texts of the installations, without any view.
#include "controls/NormalizadorHtml.h"

#include "CasosHtml.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

// The normalised HTML closes every element it opens, in order.
::testing::AssertionResult BienFormado(const QString& html)
{
    // Void elements never get a closing tag, so they are not pushed on the stack of open elements.
    static const QStringList vacias = {"br", "img", "hr", "wbr", "basefont", "meta", "link",
                                       "input", "area", "param", "embed", "source"};
    // Keeps a stack of open tag names: each closing tag must match the top, and the stack must be
    // empty at the end.
    QStringList abiertas;
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        const qsizetype fin = html.indexOf(u'>', i);
        // A '<' with no '>' after it counts as a broken tag.
        if (fin < 0)
            return ::testing::AssertionFailure() << "tag without '>' at " << i;
        const bool cierre = html[i + 1] == u'/';
        QString nombre = html.mid(i + (cierre ? 2 : 1), fin - i - (cierre ? 2 : 1));
        // Keeps only the name, so "td align=\"right\"" becomes "td". Names are compared with their
        // case, so <TD> closed by </td> would fail.
        nombre = nombre.section(u' ', 0, 0);
        if (cierre) {
            if (abiertas.isEmpty() || abiertas.last() != nombre)
                return ::testing::AssertionFailure()
                       << "</" << nombre.toStdString() << "> closes "
                       << (abiertas.isEmpty() ? std::string("nothing") : abiertas.last().toStdString());
            abiertas.removeLast();
        } else if (!vacias.contains(nombre)) {
            abiertas.append(nombre);
        }
        i = fin + 1;
    }
    if (!abiertas.isEmpty())
        return ::testing::AssertionFailure() << "left open: " << abiertas.join(u' ').toStdString();
    return ::testing::AssertionSuccess();
}

class Filas : public ::testing::TestWithParam<CasoFilas> {};

TEST_P(Filas, CadaTablaSaleBienFormada)
{
    // Each table case from CasosHtml must come out well formed, whatever its rows and open cells.
    EXPECT_TRUE(BienFormado(TNormalizadorHtml().Normaliza(QString::fromLatin1(GetParam().html))));
}

INSTANTIATE_TEST_SUITE_P(Casos, Filas, ::testing::ValuesIn(CasosFilas),
                         [](const auto& info) { return std::string(info.param.nombre); });

class Desorden : public ::testing::TestWithParam<CasoDesorden> {};

TEST_P(Desorden, SaleBienFormadoYConTodoSuTexto)
{
    const QString normal = TNormalizadorHtml().Normaliza(QString::fromLatin1(GetParam().html));
    EXPECT_TRUE(BienFormado(normal)) << normal.toStdString();
    for (const char* t : GetParam().textos) {
        // Outside the tags, the pass writes < and > as references.
        QString esperado = QString::fromLatin1(t);
        // For example, the text "3<4" is looked for as "3&lt;4".
        esperado.replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
        EXPECT_TRUE(normal.contains(esperado)) << t << " missing from: " << normal.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Desorden, ::testing::ValuesIn(CasosDesorden),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(NormalizadorHtml, ElTamanoDeFontSiguePasosAlrededorDeLaBase)
{
    // The first constructor argument is the base size. SIZE=3 gives the base itself (10pt on base
    // 10), and SIZE=2 is one step below a base of 12, which also gives 10pt.
    EXPECT_TRUE(TNormalizadorHtml(12, true).Normaliza("<FONT SIZE=2>a</FONT>").contains("10pt"));
    EXPECT_TRUE(TNormalizadorHtml(10, true).Normaliza("<FONT SIZE=3>a</FONT>").contains("10pt"));
}

TEST(NormalizadorHtml, HtmlCorrientePasaSinCambios)
{
    const QString html = "<p align=\"center\">Hola <b>mundo</b> &amp; <i>todos</i></p><br><table border=\"2\">"
                         "<tr><td align=\"right\">1</td></tr></table>";
    // Lowercase, well-formed HTML with quoted attributes comes back unchanged, character for
    // character.
    EXPECT_EQ(TNormalizadorHtml().Normaliza(html), html);
}

TEST(NormalizadorHtml, SinImagenesQuitaImg)
{
    const QString html = "a<IMG SRC=\"foto.jpg\" WIDTH=10>b";
    // With images allowed, the tag is written in lower case with its attribute quoted. With images
    // off, the whole tag goes and only the text around it stays.
    EXPECT_TRUE(TNormalizadorHtml(12, true).Normaliza(html).contains("<img src=\"foto.jpg\""));
    EXPECT_EQ(TNormalizadorHtml(12, false).Normaliza(html), "ab");
}

TEST(NormalizadorHtml, TextoPatologicoQuedaAcotado)
{
    QString html;
    // Twenty thousand unclosed B, TABLE and TD elements, then twenty thousand closings that match
    // nothing: the output must keep the text, be well formed and stay under eight times the input
    // size.
    for (int i = 0; i < 20000; ++i)
        html += "<B><TABLE><TD>";
    html += "fin";
    for (int i = 0; i < 20000; ++i)
        html += "</I></P>";
    const QString normal = TNormalizadorHtml().Normaliza(html);
    EXPECT_TRUE(normal.contains("fin"));
    EXPECT_TRUE(BienFormado(normal));
    EXPECT_LT(normal.size(), 8 * html.size());
}

TEST(NormalizadorHtml, FontsSinCerrarNoSeMultiplicanEnLasCeldas)
{
    // A FONT left open before every table, as the results report does.
    QString html;
    // Each repeat leaves a FONT open before a table. If every cell reopened every earlier FONT,
    // the output would grow with the square of the count and break the bound of eight times the
    // input size.
    for (int i = 0; i < 2000; ++i)
        html += "<FONT SIZE=\"-2\" NAME=\"ARIAL\"><TABLE BORDER><TD>a</TD><TD>b</TD><TR><TD>c</TABLE>";
    const QString normal = TNormalizadorHtml().Normaliza(html);
    EXPECT_TRUE(BienFormado(normal));
    EXPECT_LT(normal.size(), 8 * html.size());
}

TEST(NormalizadorHtml, LaFuncionCortaEsLaDeLaClase)
{
    const QString html = "<TABLE BORDER><TD>a<TR><TD>b</TABLE><IMG SRC=x>";
    // NormalizaHtml with a size and an image flag must give the same result as the class built
    // with those same arguments.
    EXPECT_EQ(NormalizaHtml(html, 10, false), TNormalizadorHtml(10, false).Normaliza(html));
}

}
