/*
 * Tests ThtmlLite, an HTML view that fills a QTextDocument: each test loads markup with
 * LoadFromString or LoadFromLines and then inspects the document the view built, or shows the view
 * and checks pixels, scroll positions or mouse signals. The helpers walk that document: Tablas
 * gathers its tables, TextoCelda reads one cell, FormatoDe finds the format of the fragment
 * holding a text and HayImagen looks for image fragments. Each fixture declares app_ before any
 * view, so the application exists before the widget is built. Parameterised suites take their
 * cases from tables here or from CasosHtml.h, and use each case's nombre as the test name.
 */
#include "controls/ThtmlLite.h"

#include "CasosHtml.h"
#include "datafiles/Texto1252.h"
#include "support/AplicacionQt.h"

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Visits the frames depth-first: a table is pushed before the tables nested inside it, and
// siblings keep document order. This is why index 0 in the tests is the first table in the text.
std::vector<QTextTable*> Tablas(QTextFrame* marco)
{
    std::vector<QTextTable*> tablas;
    for (QTextFrame* hijo : marco->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(hijo))
            tablas.push_back(t);
        for (QTextTable* t : Tablas(hijo))
            tablas.push_back(t);
    }
    return tablas;
}

std::vector<QTextTable*> Tablas(const ThtmlLite& v) { return Tablas(v.document()->rootFrame()); }

// Selects from the cell's first to its last cursor position and trims the result, so a cell
// written as "<TD>Lectura </TD>" compares equal to "Lectura".
QString TextoCelda(QTextTable* t, int fila, int columna)
{
    const QTextTableCell celda = t->cellAt(fila, columna);
    QTextCursor c = celda.firstCursorPosition();
    c.setPosition(celda.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText().trimmed();
}

// The character format of the text fragment that holds `texto`.
QTextCharFormat FormatoDe(const QTextDocument* doc, const QString& texto)
{
    // Returns the first fragment in document order whose text contains texto. A one-letter search
    // such as "a" therefore depends on that letter's first fragment being the one meant.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(texto))
                return it.fragment().charFormat();
    // The test is marked failed but keeps running with an empty format, so later checks on that
    // format fail as ordinary expectations.
    ADD_FAILURE() << "no fragment holds " << texto.toStdString();
    return {};
}

// The test with "no-existe.png" expects true, so a fragment with an image format counts even when
// its file was never found.
bool HayImagen(const QTextDocument* doc)
{
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
    return false;
}

// The literals in this file are UTF-8 source text; converting them gives QStrings that compare
// against the document's characters.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

class VistaHtml : public ::testing::Test {
protected:
    // Members are built in declaration order, so this runs before vista is constructed.
    QApplication* app_ = AplicacionDePrueba();
    ThtmlLite vista;

    // toRawText keeps paragraph breaks as QChar::ParagraphSeparator, which is why
    // EnlaceBajoElPunteroCambiaDeColor compares against one.
    QString Texto() const { return vista.document()->toRawText(); }

    // Showing the view and flushing events gives the viewport a real size. Scroll ranges, grabbed
    // pixels and mouse positions depend on that size.
    void Muestra(int ancho, int alto)
    {
        vista.resize(ancho, alto);
        vista.show();
        QCoreApplication::processEvents();
    }
};

// The results report as the results window hands it to its view: the
// report's lines with "<FONT SIZE=2>" before and "</FONT>" after.
TLineas InformeDeEjemplo()
{
    // The markup ends rows with <TR> instead of opening them and misplaces its closing tags. The
    // TOTALES row is left open until </TABLE>. Counted by <TR>: header, PARTE UNO, Lectura,
    // Matemáticas, then TOTALES closed by </TABLE>, giving the 5 rows and 6 columns expected
    // below.
    return {
        "<FONT SIZE=2>",
        "",
        "<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>",
        "<TABLE BORDER>",
        "<TD><CENTER><B>SECCI&Oacute;N</CENTER></TD><TD><B>ACIERTOS</TD>",
        "<TD><B>ERRORES</TD><TD><B>NO S&Eacute;</TD><TD><B>OMITIDAS</TD><TD><B>PUNTAJE</TD><TR></B>",
        "<TD><CENTER><B>PARTE UNO</B></CENTER> </TD> <TR>",
        "<TD>Lectura </TD> <TD ALIGN=RIGHT>7</TD><TD ALIGN=RIGHT>2</TD><TD ALIGN=RIGHT>1</TD><TD "
        "ALIGN=RIGHT>0</TD><TD ALIGN=RIGHT>6.50</TD><TR>",
        W("<TD>Matemáticas </TD> <TD ALIGN=RIGHT>12</TD><TD ALIGN=RIGHT>6</TD><TD ALIGN=RIGHT>1</TD><TD "
          "ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>10.50</TD><TR>"),
        "<TD><CENTER>TOTALES</CENTER></TD>",
        "<TD ALIGN=RIGHT>19</TD><TD ALIGN=RIGHT>8</TD><TD ALIGN=RIGHT>",
        "2</TD><TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>17",
        "</TABLE></CENTER>",
        "<CENTER><TABLE BORDER>",
        "<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>540.00</TD>",
        "",
        "</FONT>",
    };
}

TEST_F(VistaHtml, InformeDeResultadosDaSusDosTablas)
{
    vista.LoadFromLines(InformeDeEjemplo());

    const auto tablas = Tablas(vista);
    // The second <TABLE BORDER> opens after </TABLE></CENTER>, so it is a sibling of the first
    // table, not nested inside it.
    ASSERT_EQ(tablas.size(), 2u);
    QTextTable* secciones = tablas[0];
    EXPECT_EQ(secciones->rows(), 5);
    EXPECT_EQ(secciones->columns(), 6);
    EXPECT_GT(secciones->format().border(), 0);
    EXPECT_EQ(TextoCelda(secciones, 0, 0), U("SECCIÓN"));
    EXPECT_EQ(TextoCelda(secciones, 0, 3), U("NO SÉ"));
    EXPECT_EQ(TextoCelda(secciones, 0, 5), "PUNTAJE");
    EXPECT_EQ(TextoCelda(secciones, 1, 0), "PARTE UNO");
    EXPECT_EQ(TextoCelda(secciones, 2, 0), "Lectura");
    EXPECT_EQ(TextoCelda(secciones, 2, 5), "6.50");
    EXPECT_EQ(TextoCelda(secciones, 3, 0), U("Matemáticas"));
    EXPECT_EQ(TextoCelda(secciones, 4, 0), "TOTALES");
    EXPECT_EQ(TextoCelda(secciones, 4, 3), "2");
    EXPECT_EQ(TextoCelda(secciones, 4, 5), "17");
    // ALIGN=RIGHT on a <TD> reaches the alignment of the cell's first block. "Lectura", in a plain
    // <TD>, keeps its default alignment.
    EXPECT_TRUE(secciones->cellAt(2, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight);
    EXPECT_FALSE(secciones->cellAt(2, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignRight);

    QTextTable* puntuacion = tablas[1];
    EXPECT_EQ(puntuacion->rows(), 1);
    EXPECT_EQ(puntuacion->columns(), 3);
    EXPECT_GT(puntuacion->format().border(), 0);
    EXPECT_EQ(TextoCelda(puntuacion, 0, 2), "540.00");

    // Bold stays in the header row; the look around the tables reaches
    // their cells (size step 1 of a 12-point base, Arial).
    EXPECT_TRUE(FormatoDe(vista.document(), "ACIERTOS").font().bold());
    // The header row's </B> comes only after its <TR>, and still "Lectura" in the next data row is
    // not bold.
    EXPECT_FALSE(FormatoDe(vista.document(), "Lectura").font().bold());
    EXPECT_TRUE(FormatoDe(vista.document(), "PARTE UNO").font().bold());
    EXPECT_DOUBLE_EQ(FormatoDe(vista.document(), "Lectura").font().pointSizeF(), 8.0);
    EXPECT_EQ(FormatoDe(vista.document(), "Lectura").font().families().value(0), "ARIAL");
    EXPECT_DOUBLE_EQ(FormatoDe(vista.document(), "540.00").font().pointSizeF(), 8.0);
    // Cells left empty, and those a short row lacks, take that size too, so
    // such a row is no taller than the others.
    EXPECT_DOUBLE_EQ(secciones->cellAt(1, 3).firstCursorPosition().charFormat().font().pointSizeF(), 8.0);
    EXPECT_DOUBLE_EQ(puntuacion->cellAt(0, 1).firstCursorPosition().charFormat().font().pointSizeF(), 8.0);
}

// Each CasosFilas case gives markup with one table and the rows and columns that table must end up
// with.
class FilasDeTabla : public ::testing::TestWithParam<CasoFilas> {
protected:
    QApplication* app_ = AplicacionDePrueba();
};

TEST_P(FilasDeTabla, CadaTrCierraSuFilaSinDejarUnaVacia)
{
    ThtmlLite vista;
    vista.LoadFromString(GetParam().html);
    const auto tablas = Tablas(vista);
    ASSERT_EQ(tablas.size(), 1u);
    EXPECT_EQ(tablas[0]->rows(), GetParam().filas);
    EXPECT_EQ(tablas[0]->columns(), GetParam().columnas);
}

INSTANTIATE_TEST_SUITE_P(Casos, FilasDeTabla, ::testing::ValuesIn(CasosFilas),
                         [](const auto& info) { return std::string(info.param.nombre); });

// One way of writing BORDER, paired with whether the table must get a border wider than zero.
struct CasoBorde {
    const char* nombre;
    const char* html;
    bool conBorde;
};

class BordeDeTabla : public ::testing::TestWithParam<CasoBorde> {
protected:
    QApplication* app_ = AplicacionDePrueba();
};

TEST_P(BordeDeTabla, BorderSoloLlevaBorde)
{
    ThtmlLite vista;
    vista.LoadFromString(GetParam().html);
    const auto tablas = Tablas(vista);
    ASSERT_EQ(tablas.size(), 1u);
    if (GetParam().conBorde)
        EXPECT_GT(tablas[0]->format().border(), 0);
    else
        EXPECT_EQ(tablas[0]->format().border(), 0);
}

// BORDER with no value or with an empty quoted value counts as on, like BORDER=1. Only BORDER=0 or
// a missing attribute gives a zero border.
INSTANTIATE_TEST_SUITE_P(
    Casos, BordeDeTabla,
    ::testing::Values(CasoBorde{"BorderSolo", "<TABLE BORDER><TD>x</TD></TABLE>", true},
                      CasoBorde{"BorderVacio", "<TABLE BORDER=\"\"><TD>x</TD></TABLE>", true},
                      CasoBorde{"BorderUno", "<TABLE BORDER=1><TD>x</TD></TABLE>", true},
                      CasoBorde{"BorderCero", "<TABLE BORDER=0><TD>x</TD></TABLE>", false},
                      CasoBorde{"SinBorder", "<TABLE><TD>x</TD></TABLE>", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Bare hex digits, quoted or not and in any letter case, are read as #RRGGBB. A colour name such
// as "blue" still works, and BGCOLOR on a <TD> becomes the cell's background brush.
TEST_F(VistaHtml, ColorSinAlmohadillaSeAplica)
{
    vista.LoadFromString(
        "<FONT COLOR=\"00FF01\">verde</FONT> <FONT COLOR=ff0000>rojo</FONT> <FONT COLOR=\"blue\">azul</FONT>"
        "<TABLE><TD BGCOLOR=\"FFFF00\">celda</TD></TABLE>");
    EXPECT_EQ(FormatoDe(vista.document(), "verde").foreground().color(), QColor("#00FF01"));
    EXPECT_EQ(FormatoDe(vista.document(), "rojo").foreground().color(), QColor("#FF0000"));
    EXPECT_EQ(FormatoDe(vista.document(), "azul").foreground().color(), QColor("blue"));
    const auto tablas = Tablas(vista);
    ASSERT_EQ(tablas.size(), 1u);
    EXPECT_EQ(tablas[0]->cellAt(0, 0).format().background().color(), QColor("#FFFF00"));
}

TEST_F(VistaHtml, DatosDelAspiranteConTitulosEnVerde)
{
    // The applicant's data lines: the title bold and green, the value in
    // the view's own look after the out-of-order " </B></FONT>".
    vista.LoadFromLines({W("<B><FONT COLOR=\"00FF01\">Nombre </B></FONT>JUAN PÉREZ<BR></FONT>"),
                         "<B><FONT COLOR=\"00FF01\">Carrera </B></FONT>MEDICINA<BR>"});
    // Each title is closed by its own </B></FONT>. The extra </FONT> at the end of the first line
    // must not undo anything in the second line.
    const QTextDocument* doc = vista.document();
    for (const char* titulo : {"Nombre", "Carrera"}) {
        EXPECT_EQ(FormatoDe(doc, titulo).foreground().color(), QColor("#00FF01")) << titulo;
        EXPECT_TRUE(FormatoDe(doc, titulo).font().bold()) << titulo;
    }
    // The value must carry no foreground brush at all, so it is drawn in the view's default colour
    // rather than in green or in an explicit black. The search uses the ASCII start of the name.
    for (const char* valor : {"JUAN P", "MEDICINA"}) {
        EXPECT_FALSE(FormatoDe(doc, U(valor)).hasProperty(QTextFormat::ForegroundBrush)) << valor;
        EXPECT_FALSE(FormatoDe(doc, U(valor)).font().bold()) << valor;
    }
    // The accented letter in the name must come through in the raw text.
    EXPECT_TRUE(Texto().contains(U("JUAN PÉREZ")));
}

// atributo is pasted as written right after "SIZE=", quotes included; puntos is the expected point
// size with the default base of 12.
struct CasoTamano {
    const char* nombre;
    const char* atributo;
    double puntos;
};

class TamanoDeLetra : public ::testing::TestWithParam<CasoTamano> {
protected:
    QApplication* app_ = AplicacionDePrueba();
};

TEST_P(TamanoDeLetra, PasosAlrededorDeLaBase)
{
    ThtmlLite vista;
    vista.LoadFromString(std::string("a<FONT SIZE=") + GetParam().atributo + ">texto</FONT>");
    EXPECT_DOUBLE_EQ(FormatoDe(vista.document(), "texto").font().pointSizeF(), GetParam().puntos);
}

// Sizes 1 to 7 give 8, 10, 12, 14, 18, 24 and 36 points. Signed values step from 3, the 12-point
// base, so "-2" gives 1 and 8 points, and "+1" gives 4 and 14 points. Results outside 1 to 7 are
// clamped: "+9" and 9 give 36, while 0 and -5 give 8.
INSTANTIATE_TEST_SUITE_P(
    Casos, TamanoDeLetra,
    ::testing::Values(CasoTamano{"Uno", "1", 8}, CasoTamano{"Dos", "2", 10}, CasoTamano{"DosEntreComillas", "\"2\"", 10},
                      CasoTamano{"Tres", "3", 12}, CasoTamano{"Cuatro", "\"4\"", 14}, CasoTamano{"Cinco", "5", 18},
                      CasoTamano{"Seis", "6", 24}, CasoTamano{"Siete", "7", 36},
                      CasoTamano{"MenosDos", "\"-2\"", 8}, CasoTamano{"MenosUno", "-1", 10},
                      CasoTamano{"MasUno", "+1", 14}, CasoTamano{"MasDeSiete", "\"+9\"", 36},
                      CasoTamano{"Nueve", "9", 36}, CasoTamano{"Cero", "0", 8},
                      CasoTamano{"MenosCinco", "-5", 8}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A base of 10 scales the whole table by 10/12. SIZE=2 becomes 10*10/12 ≈ 8.33 and size 1 becomes
// 8*10/12 ≈ 6.67, while SIZE=3 is exactly the base. The tolerance covers fractional point sizes.
TEST_F(VistaHtml, TamanosSiguenLaBaseDeLaVista)
{
    vista.SetDefFontSize(10);
    vista.LoadFromString("<FONT SIZE=2>a<FONT SIZE=\"-2\">b</FONT>c</FONT>d<FONT SIZE=3>e</FONT>");
    const QTextDocument* doc = vista.document();
    EXPECT_NEAR(FormatoDe(doc, "a").font().pointSizeF(), 10 * 10 / 12.0, 0.01);
    EXPECT_NEAR(FormatoDe(doc, "b").font().pointSizeF(), 8 * 10 / 12.0, 0.01);
    EXPECT_NEAR(FormatoDe(doc, "c").font().pointSizeF(), 10 * 10 / 12.0, 0.01);
    EXPECT_DOUBLE_EQ(FormatoDe(doc, "e").font().pointSizeF(), 10);
    // The document's default font follows the base too, so text outside any FONT tag uses it.
    EXPECT_EQ(doc->defaultFont().pointSize(), 10);
}

// NAME alone sets the font family. When FACE is also given, FACE wins.
TEST_F(VistaHtml, NameDeFontEsLaFamilia)
{
    vista.LoadFromString("<FONT NAME=\"ARIAL\">uno</FONT> <FONT FACE=\"Courier New\" NAME=\"ARIAL\">dos</FONT>");
    EXPECT_EQ(FormatoDe(vista.document(), "uno").font().families().value(0), "ARIAL");
    EXPECT_EQ(FormatoDe(vista.document(), "dos").font().families().value(0), "Courier New");
}

// Each CasosDesorden case pairs markup with tangled tags with the texts that must all still appear
// in the raw text.
class EtiquetasDesordenadas : public ::testing::TestWithParam<CasoDesorden> {
protected:
    QApplication* app_ = AplicacionDePrueba();
};

TEST_P(EtiquetasDesordenadas, NoSePierdeTexto)
{
    ThtmlLite vista;
    vista.LoadFromString(GetParam().html);
    const QString texto = vista.document()->toRawText();
    for (const char* t : GetParam().textos)
        EXPECT_TRUE(texto.contains(QString::fromLatin1(t))) << t << " missing from: " << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, EtiquetasDesordenadas, ::testing::ValuesIn(CasosDesorden),
                         [](const auto& info) { return std::string(info.param.nombre); });

// In "<B><I>uno</B>dos</I>tres", closing B first ends bold but keeps italic for "dos", and the
// later </I> ends italic before "tres".
TEST_F(VistaHtml, CierreCruzadoSigueComoLosNavegadores)
{
    vista.LoadFromString("<B><I>uno</B>dos</I>tres");
    const QTextDocument* doc = vista.document();
    EXPECT_TRUE(FormatoDe(doc, "uno").font().bold());
    EXPECT_TRUE(FormatoDe(doc, "uno").font().italic());
    EXPECT_FALSE(FormatoDe(doc, "dos").font().bold());
    EXPECT_TRUE(FormatoDe(doc, "dos").font().italic());
    EXPECT_FALSE(FormatoDe(doc, "tres").font().italic());
}

struct CasoEntidad {
    const char* nombre;
    std::string fuente;  // Windows-1252
    const char* muestra;  // UTF-8
};

class Entidades : public ::testing::TestWithParam<CasoEntidad> {
protected:
    QApplication* app_ = AplicacionDePrueba();
};

// The brackets around each case show that nothing is added or lost on either side of the decoded
// character.
TEST_P(Entidades, SeMuestraElCaracter)
{
    ThtmlLite vista;
    vista.LoadFromString("[" + GetParam().fuente + "]");
    EXPECT_EQ(vista.document()->toRawText(), U("[") + U(GetParam().muestra) + U("]"));
}

// The cases cover named entities with and without ';', decimal and hex references, and a numeric
// reference read through Windows-1252. Unknown entities and a lone '&' stay as written. Raw high
// bytes are decoded as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Casos, Entidades,
    ::testing::Values(CasoEntidad{"Oacute", "&Oacute;", "Ó"}, CasoEntidad{"Eacute", "&Eacute;", "É"},
                      CasoEntidad{"MenorMayor", "&lt;B&gt;", "<B>"}, CasoEntidad{"Amp", "AT&amp;T", "AT&T"},
                      CasoEntidad{"AmpSuelto", "AT&T", "AT&T"}, CasoEntidad{"SinPuntoYComa", "caf&eacute", "café"},
                      CasoEntidad{"Nbsp", "a&nbsp;b", "a\u00a0b"}, CasoEntidad{"Pi", "&pi;", "π"},
                      CasoEntidad{"Numerica", "&#241;", "ñ"}, CasoEntidad{"Hexadecimal", "&#x41;", "A"},
                      CasoEntidad{"Numerica1252", "&#150;", "–"}, CasoEntidad{"Desconocida", "&foo;", "&foo;"},
                      CasoEntidad{"ByteOacute", "\xD3", "Ó"}, CasoEntidad{"ByteEuro", "\x80", "€"},
                      CasoEntidad{"ByteEnie", "\xF1", "ñ"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// An empty list and an empty string both leave the previous document and its Fuente in place. A
// list of lines is kept in Fuente joined by "\r\n", and that break shows as a space in the text.
TEST_F(VistaHtml, CargaVaciaConservaElDocumento)
{
    vista.LoadFromString("<B>uno</B>");
    vista.LoadFromLines({});
    EXPECT_EQ(Texto(), "uno");
    vista.LoadFromString("");
    EXPECT_EQ(Texto(), "uno");
    EXPECT_EQ(vista.Fuente(), "<B>uno</B>");

    vista.LoadFromLines({"dos", "tres"});
    EXPECT_EQ(Texto(), "dos tres");
    EXPECT_EQ(vista.Fuente(), "dos\r\ntres");

    // A list of one empty line is a text, an empty one.
    vista.LoadFromLines({""});
    EXPECT_EQ(Texto(), "");
}

// After a load the scroll bar goes back to 0, even when the new text only adds a paragraph to the
// old one.
TEST_F(VistaHtml, CadaCargaSeMuestraDesdeArriba)
{
    Muestra(200, 100);
    std::string largo;
    // Eighty paragraphs in a view 100 pixels high give a scroll range; the ASSERT below confirms
    // it before the position is tested.
    for (int i = 0; i < 80; ++i)
        largo += "<P>renglon " + std::to_string(i) + "</P>";
    vista.LoadFromString(largo);
    QScrollBar* barra = vista.verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    barra->setValue(barra->maximum());
    vista.LoadFromString(largo + "<P>otro</P>");
    EXPECT_EQ(barra->value(), 0);
}

// The single step equals the line spacing of 12-point Arial, the default look, so LineaAbajo moves
// exactly one line. LineaArriba at 0 stays at 0.
TEST_F(VistaHtml, LineaAbajoYArribaMuevenUnRenglon)
{
    Muestra(200, 100);
    std::string largo;
    for (int i = 0; i < 80; ++i)
        largo += "renglon " + std::to_string(i) + "<BR>";
    vista.LoadFromString(largo);
    QScrollBar* barra = vista.verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    QFont base("Arial");
    base.setPointSize(12);
    EXPECT_EQ(barra->singleStep(), QFontMetrics(base).lineSpacing());

    vista.LineaAbajo();
    EXPECT_EQ(barra->value(), barra->singleStep());
    vista.LineaAbajo();
    EXPECT_EQ(barra->value(), 2 * barra->singleStep());
    vista.LineaArriba();
    vista.LineaArriba();
    EXPECT_EQ(barra->value(), 0);
    vista.LineaArriba();
    EXPECT_EQ(barra->value(), 0);
}

TEST_F(VistaHtml, ColoresYBarrasPuestosAntesDeRecargarValenParaEsaCarga)
{
    // The reading-text panel: colours and scroll bar set, read back and the
    // text reloaded at once.
    Muestra(200, 120);
    vista.LoadFromString("<FONT SIZE=3>texto anterior</FONT>");
    const QColor fondo(0x51, 0x5F, 0x73);
    vista.SetDefBackground(fondo);
    vista.SetDefFontColor(Qt::white);
    vista.SetScrollBars(ThtmlLite::ssVertical);
    EXPECT_EQ(vista.DefBackground(), fondo);
    EXPECT_EQ(vista.ScrollBars(), ThtmlLite::ssVertical);
    vista.LoadFromString("<FONT SIZE=3>HHHH HHHH</FONT>");
    QCoreApplication::processEvents();

    // ssVertical maps to a vertical bar shown only when needed and no horizontal bar. Setting
    // ssNone afterwards turns the vertical bar off too.
    EXPECT_EQ(vista.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(vista.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QImage foto = vista.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(foto.pixel(2, 2)), fondo);  // the margin
    bool tintaBlanca = false;
    // Looks for at least one pure white pixel in the top-left 120×40 area, where the first line of
    // "HHHH" is drawn.
    for (int y = 0; y < 40 && !tintaBlanca; ++y)
        for (int x = 0; x < 120 && !tintaBlanca; ++x)
            tintaBlanca = QColor(foto.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(tintaBlanca);

    vista.SetScrollBars(ThtmlLite::ssNone);
    EXPECT_EQ(vista.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(VistaHtml, DeshabilitadaMuestraSusColores)
{
    // The option views are disabled and still show white on their colour.
    const QColor fondo(0x51, 0x60, 0x73);
    vista.SetDefBackground(fondo);
    vista.SetDefFontColor(Qt::white);
    // The view is disabled before it is shown, and it must still paint the set background and
    // white text instead of the palette's disabled colours.
    vista.setEnabled(false);
    Muestra(200, 60);
    vista.LoadFromString("<FONT SIZE=5>HHHH</FONT>");
    QCoreApplication::processEvents();
    const QImage foto = vista.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(QColor(foto.pixel(2, 2)), fondo);
    bool tintaBlanca = false;
    for (int y = 0; y < foto.height() && !tintaBlanca; ++y)
        for (int x = 0; x < foto.width() && !tintaBlanca; ++x)
            tintaBlanca = QColor(foto.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(tintaBlanca);
}

// With htFocused, a border is drawn only while the view has focus. Pixel (0,20) on the left edge
// is white with focus and the background colour without it.
TEST_F(VistaHtml, BordeSoloConElFoco)
{
    const QColor fondo(0x21, 0x21, 0x29);
    vista.SetDefBackground(fondo);
    vista.SetDefFontColor(Qt::white);
    vista.SetBorderStyle(ThtmlLite::htFocused);
    Muestra(120, 40);
    vista.LoadFromString("x");
    auto borde = [&] { return QColor(vista.grab().toImage().pixel(0, 20)); };

    // The window is made active so that setFocus takes effect. The focus change is then awaited,
    // since it may arrive through events.
    QApplication::setActiveWindow(&vista);
    vista.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vista.hasFocus(); }));
    EXPECT_EQ(borde(), QColor(Qt::white));

    vista.clearFocus();
    ASSERT_FALSE(vista.hasFocus());
    EXPECT_EQ(borde(), fondo);
}

// Properties set after a load rebuild the text from its stored source. SetDefFontSize(20) makes
// SIZE=3 text 20 points, SetViewImages(false) removes the image but keeps the words, and the
// margins become the root frame's margins.
TEST_F(VistaHtml, PropiedadesPuestasDespuesDeCargarRehacenElTexto)
{
    vista.LoadFromString("<IMG SRC=\"no-existe.png\"><FONT SIZE=3>grande</FONT> normal");
    EXPECT_TRUE(HayImagen(vista.document()));

    vista.SetDefFontSize(20);
    EXPECT_DOUBLE_EQ(FormatoDe(vista.document(), "grande").font().pointSizeF(), 20);
    EXPECT_EQ(vista.document()->defaultFont().pointSize(), 20);

    vista.SetViewImages(false);
    EXPECT_FALSE(HayImagen(vista.document()));
    EXPECT_TRUE(Texto().contains("grande normal"));

    vista.SetMarginWidth(0);
    vista.SetMarginHeight(7);
    const QTextFrameFormat marco = vista.document()->rootFrame()->frameFormat();
    EXPECT_EQ(marco.leftMargin(), 0);
    EXPECT_EQ(marco.topMargin(), 7);

    // And they hold for the next load too.
    vista.LoadFromString("<IMG SRC=\"otra.png\">otra");
    EXPECT_FALSE(HayImagen(vista.document()));
    EXPECT_EQ(vista.document()->rootFrame()->frameFormat().topMargin(), 7);
}

// On its own the view has a base size of 12, both scroll bars, margins of 10 on the sides and 5
// above and below, and images shown. It also allows selection, has no border and takes its colours
// from the palette's Button and ButtonText roles.
TEST_F(VistaHtml, ValoresDeLaPaqueteria)
{
    EXPECT_EQ(vista.DefFontSize(), 12);
    EXPECT_EQ(vista.ScrollBars(), ThtmlLite::ssBoth);
    EXPECT_EQ(vista.MarginHeight(), 5);
    EXPECT_EQ(vista.MarginWidth(), 10);
    EXPECT_TRUE(vista.ViewImages());
    EXPECT_FALSE(vista.NoSelect());
    EXPECT_EQ(vista.BorderStyle(), ThtmlLite::htNone);
    EXPECT_EQ(vista.DefBackground(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(vista.DefFontColor(), QApplication::palette().color(QPalette::ButtonText));
    vista.LoadFromString("x");
    const QTextFrameFormat marco = vista.document()->rootFrame()->frameFormat();
    EXPECT_EQ(marco.leftMargin(), 10);
    EXPECT_EQ(marco.rightMargin(), 10);
    EXPECT_EQ(marco.topMargin(), 5);
    EXPECT_EQ(marco.bottomMargin(), 5);
}

TEST_F(VistaHtml, NoSelectImpideSeleccionarConElRaton)
{
    Muestra(300, 100);
    vista.LoadFromString("<FONT SIZE=5>texto que se puede arrastrar</FONT>");
    // The drag is a press, a move event that carries the held left button, and a release at the
    // far point. Without that button state the move would not extend a selection.
    auto arrastra = [&] {
        QTest::mousePress(vista.viewport(), Qt::LeftButton, {}, QPoint(12, 12));
        QMouseEvent mover(QEvent::MouseMove, QPointF(200, 14), vista.viewport()->mapToGlobal(QPointF(200, 14)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vista.viewport(), &mover);
        QTest::mouseRelease(vista.viewport(), Qt::LeftButton, {}, QPoint(200, 14));
    };
    arrastra();
    EXPECT_TRUE(vista.textCursor().hasSelection());

    // Turning NoSelect on clears the selection the first drag made, and the second drag makes
    // none.
    vista.SetNoSelect(true);
    EXPECT_FALSE(vista.textCursor().hasSelection());
    arrastra();
    EXPECT_FALSE(vista.textCursor().hasSelection());
}

// While the pointer is over a link, the link is drawn in the DefOverLinkColor and stays an anchor.
// Moving away restores its old colour, and the text itself never changes.
TEST_F(VistaHtml, EnlaceBajoElPunteroCambiaDeColor)
{
    vista.SetDefOverLinkColor(QColor("lime"));
    Muestra(300, 100);
    vista.LoadFromString("texto <A HREF=\"#fin\">enlace</A> texto<P><A NAME=\"fin\">fin</A>");
    const QColor antes = FormatoDe(vista.document(), "enlace").foreground().color();
    QTextCursor c(vista.document());
    // The cursor is placed two characters into "enlace", so the centre of its rectangle lies over
    // the link.
    c.setPosition(int(vista.document()->toRawText().indexOf("enlace")) + 2);
    auto mueve = [&](QPoint p) {
        QMouseEvent m(QEvent::MouseMove, p, vista.viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(vista.viewport(), &m);
    };
    mueve(vista.cursorRect(c).center());
    EXPECT_EQ(FormatoDe(vista.document(), "enlace").foreground().color(), QColor("lime"));
    EXPECT_TRUE(FormatoDe(vista.document(), "enlace").isAnchor());

    // (290, 90) is the lower-right corner of the 300×100 view, away from the one line of text.
    mueve(QPoint(290, 90));
    EXPECT_EQ(FormatoDe(vista.document(), "enlace").foreground().color(), antes);
    EXPECT_EQ(Texto(), QString("texto enlace texto") + QChar::ParagraphSeparator + "fin");
}

TEST_F(VistaHtml, EnlaceInternoLlevaASuMarca)
{
    Muestra(300, 100);
    std::string texto = "<A HREF=\"#fin\">ir al final</A>";
    for (int i = 0; i < 60; ++i)
        texto += "<P>relleno</P>";
    texto += "<P><A NAME=\"fin\">fin</A></P>";
    vista.LoadFromString(texto);
    QTextCursor c(vista.document());
    // Position 3 falls inside "ir al final", the first text in the document, so a click there
    // lands on the link.
    c.setPosition(3);
    const QPoint enlace = vista.cursorRect(c).center();
    QTest::mousePress(vista.viewport(), Qt::LeftButton, {}, enlace);
    QTest::mouseRelease(vista.viewport(), Qt::LeftButton, {}, enlace);
    EXPECT_GT(vista.verticalScrollBar()->value(), 0);
    EXPECT_EQ(vista.Fuente(), texto);  // nothing else was loaded
}

TEST_F(VistaHtml, OnMouseUpAlSoltarSobreLaVista)
{
    vista.SetBorderStyle(ThtmlLite::htFocused);  // a frame: viewport and view differ
    Muestra(200, 100);
    vista.LoadFromString("texto");
    // OnMouseUp reports the button, the modifiers and x and y. The position is in the view's own
    // coordinates, not the viewport's.
    QSignalSpy soltado(&vista, &ThtmlLite::OnMouseUp);

    QTest::mouseRelease(vista.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 7));
    ASSERT_EQ(soltado.count(), 1);
    // The frame offsets the viewport, so mapping gives a point different from (5,7); the next
    // check confirms this, so the test can tell the two systems apart.
    const QPoint esperado = vista.viewport()->mapTo(&vista, QPoint(5, 7));
    EXPECT_NE(esperado, QPoint(5, 7));
    EXPECT_EQ(soltado[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(soltado[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(soltado[0][2].toInt(), esperado.x());
    EXPECT_EQ(soltado[0][3].toInt(), esperado.y());

    // On the frame, outside the viewport.
    QTest::mouseRelease(&vista, Qt::RightButton, {}, QPoint(0, 30));
    // A release on the frame outside the viewport also emits, and its coordinates pass through
    // unchanged as (0,30).
    ASSERT_EQ(soltado.count(), 2);
    EXPECT_EQ(soltado[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(soltado[1][2].toInt(), 0);
    EXPECT_EQ(soltado[1][3].toInt(), 30);
}

}  // namespace
