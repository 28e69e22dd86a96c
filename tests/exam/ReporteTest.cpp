/*
 * Checks the HTML lines GeneraReporte builds from a scored sheet, and the two number formatters
 * TextoFijo and TextoGeneral, all under locales whose decimal separator is a comma. Each report
 * test writes encrypted norms, sections and sheet files into a temporary folder, reads the sheet
 * with the test key, scores it with TCalificacion and asks for the report with a chosen set of
 * switches. The report is built into a list already holding "previa", so a test sees whether the
 * list was replaced or left alone. Every expected number uses a point whatever the locales say.
 */
#include "exam/Reporte.h"

#include "datafiles/Texto1252.h"
#include "exam/Califica.h"
#include "exam/Permuta.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

namespace {

// A comma for decimals, a point between thousands and groups of three, so any formatting that took
// the global C++ locale would print 1234567.5 as "1.234.567,5" and miss every table below.
struct Coma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Runs every test with a locale whose decimal separator is a comma: the C
// locale of one that is installed, and always a C++ global locale with a
// comma. The report must not notice either.
class ConComa : public ::testing::Test {
protected:
    // Each name is tried in turn and the first that is installed and gives a comma is kept;
    // setlocale returns null for a name that is not installed.
    void SetUp() override
    {
        // The returned text is copied at once because a later setlocale call may overwrite it.
        anteriorC_ = std::setlocale(LC_ALL, nullptr);
        for (const char* nombre : {"de_DE.UTF-8", "es_ES.UTF-8", "de_DE.utf8", "es_ES.utf8", "fr_FR.UTF-8",
                                   "de_DE", "es_ES"}) {
            if (std::setlocale(LC_ALL, nombre) && *std::localeconv()->decimal_point == ',') {
                localeC_ = nombre;
                break;
            }
        }
        // A name that exists but uses a point was already made current by the loop, so the
        // previous C locale is put back when none qualifies.
        if (localeC_.empty())
            std::setlocale(LC_ALL, anteriorC_.c_str());
        // The new locale owns the Coma facet; the previous global locale is kept for TearDown.
        anterior_ = std::locale::global(std::locale(std::locale::classic(), new Coma));
        std::ostringstream prueba;
        prueba << 1.5;
        // A stream made now takes the new global locale, so "1,5" proves the facet is in force
        // before any test runs.
        ASSERT_EQ(prueba.str(), "1,5");
    }
    void TearDown() override
    {
        // The C++ locale goes back first because installing a named one also sets the C locale;
        // restoring the C locale afterwards leaves it exactly as saved.
        std::locale::global(anterior_);
        std::setlocale(LC_ALL, anteriorC_.c_str());
        // avisado_ is shared by every fixture built on ConComa, so the note prints once per run.
        if (localeC_.empty() && !avisado_) {
            avisado_ = true;
            std::printf("[ note ] no installed C locale with a decimal comma; only the C++ one was set\n");
        }
    }

    std::string anteriorC_;
    std::string localeC_;
    std::locale anterior_;
    static inline bool avisado_ = false;
};

class ReporteTest : public ConComa {
protected:
    void SetUp() override
    {
        ConComa::SetUp();
        hoja.SetLlave(LlavePrueba);
    }

    // Heading PARTE UNO, Lectura (7 right, 2 wrong, 1 unknown, 0 omitted)
    // and Matemáticas (12, 6, 1, 1): raw score 17, exam score 540.
    void EjemploResuelto(double promedio = 0)
    {
        // The expected figures fit each wrong answer costing a quarter point: Lectura 7 − 2 × 0.25
        // = 6.50, Matemáticas 12 − 6 × 0.25 = 10.50, together 17. The ten and twenty answers match
        // the sections' second fields.
        Califica({"1,15,5,1,2,3"}, {"1,0,PARTE UNO", "2,10,Lectura", W("3,20,Matemáticas")},
                 Concatena(Respuestas(7, 2, 1, 0), Respuestas(12, 6, 1, 1)), promedio);
    }

    // A failed ASSERT here ends only this helper; the calling test then goes on with c left
    // unscored.
    void Califica(const TLineas& normas, const TLineas& secciones, const std::vector<int>& respuestas,
                  double promedio = 0)
    {
        EscribeCifrado(carpeta / "n.exf", normas);
        EscribeCifrado(carpeta / "s.exf", secciones);
        EscribeCifrado(carpeta / "h.dat", LineasHoja(EnOrden(respuestas)));
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "h.dat"));
        ASSERT_TRUE(c.Califica(hoja, carpeta / "n.exf", carpeta / "s.exf", promedio, 8, 1, 50, 50)) << c.Error();
    }

    static std::vector<int> Concatena(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // GeneraReporte receives the list already holding "previa"; when c is scored the list is
    // replaced, otherwise kept.
    TLineas Reporte(bool total, bool secciones, bool nomSecc, bool parcial, const std::string& cabeza = "",
                    const std::string& pie = "")
    {
        TLineas l{"previa"};
        GeneraReporte(c, l, total, secciones, nomSecc, parcial, cabeza, pie);
        return l;
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TPermuta hoja;
    TCalificacion c;
};

// Sizes are compared first, then each line with its 1-based number in the failure message. The
// totals add the sections: 7 + 12 = 19 right, 2 + 6 = 8 wrong, 1 + 1 = 2 no sé, 0 + 1 = 1 omitted,
// and a raw 17 with no decimals.
TEST_F(ReporteTest, ElEjemploRenglonPorRenglon)
{
    EjemploResuelto();
    const TLineas esperadas{
        "",
        "<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>",
        "<TABLE BORDER>",
        "<TD><CENTER><B>SECCI&Oacute;N</CENTER></TD><TD><B>ACIERTOS</TD>",
        "<TD><B>ERRORES</TD><TD><B>NO S&Eacute;</TD><TD><B>OMITIDAS</TD><TD><B>PUNTAJE</TD><TR></B>",
        "<TD><CENTER><B>PARTE UNO</B></CENTER> </TD> <TR>",
        "<TD>Lectura </TD> <TD ALIGN=RIGHT>7</TD><TD ALIGN=RIGHT>2</TD><TD ALIGN=RIGHT>1</TD>"
        "<TD ALIGN=RIGHT>0</TD><TD ALIGN=RIGHT>6.50</TD><TR>",
        W("<TD>Matemáticas </TD> <TD ALIGN=RIGHT>12</TD><TD ALIGN=RIGHT>6</TD><TD ALIGN=RIGHT>1</TD>"
          "<TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>10.50</TD><TR>"),
        "<TD><CENTER>TOTALES</CENTER></TD>",
        "<TD ALIGN=RIGHT>19</TD><TD ALIGN=RIGHT>8</TD><TD ALIGN=RIGHT>",
        "2</TD><TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>17",
        "</TABLE></CENTER>",
        "<CENTER><TABLE BORDER>",
        "<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>540.00</TD>",
        "",
    };
    const TLineas l = Reporte(true, true, true, false);
    ASSERT_EQ(l.size(), esperadas.size());
    for (std::size_t i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i], esperadas[i]) << "line " << i + 1;
}

// c is never scored here, so GeneraReporte leaves the list holding just "previa".
TEST_F(ReporteTest, SinCalificarLaListaQuedaComoEstaba)
{
    EXPECT_EQ(Reporte(true, true, true, true), TLineas{"previa"});
}

// Section rows without names give only the right and wrong columns and the first totals line, with
// no section rows and no score table.
TEST_F(ReporteTest, SeccionesSinNombresDanLaTablaCorta)
{
    EjemploResuelto();
    const TLineas esperadas{"",
                            "<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>",
                            "<TABLE BORDER>",
                            "<TD><CENTER><B></CENTER></TD><TD><B>ACIERTOS</TD><TD><B>ERRORES</TD><TR></B>",
                            "<TD><CENTER>TOTALES</CENTER></TD>",
                            "<TD ALIGN=RIGHT>19</TD><TD ALIGN=RIGHT>8</TD><TD ALIGN=RIGHT>",
                            "</TABLE></CENTER>",
                            ""};
    EXPECT_EQ(Reporte(false, true, false, false), esperadas);
}

// Names without section rows add nothing, yet the list is still replaced: only heading and footer
// remain.
TEST_F(ReporteTest, LosNombresSolosNoAgreganNada)
{
    EjemploResuelto();
    EXPECT_EQ(Reporte(false, false, true, false, "arriba", "abajo"), (TLineas{"arriba", "abajo"}));
}

TEST_F(ReporteTest, TodoApagadoDaSoloEncabezadoYPie)
{
    EjemploResuelto();
    EXPECT_EQ(Reporte(false, false, false, false, "<P>Hola</P>", "<P>Fin</P>"),
              (TLineas{"<P>Hola</P>", "<P>Fin</P>"}));
}

// 30 right and 8 wrong give 30 − 8 × 0.25 = 28; the partial switch alone shows that raw score,
// with two decimals, under the FINAL label.
TEST_F(ReporteTest, ParcialMuestraElPuntajeBrutoBajoLaEtiquetaFinal)
{
    Califica({"1,25,5,1"}, {"1,40,Todo"}, Respuestas(30, 8, 2, 0));
    EXPECT_EQ(Reporte(false, false, false, true),
              (TLineas{"", "<CENTER><TABLE BORDER>", "<TD> PUNTUACI&Oacute;N FINAL : </TD><TD></TD><TD>28.00</TD>",
                       ""}));
}

// The final score is the mean of the exam score and the figure on the average's line: (540 + 550)
// / 2 = 545.
TEST_F(ReporteTest, ElPromedioAgregaSuLineaYElPuntajeFinal)
{
    EjemploResuelto(8.5);
    const TLineas l = Reporte(true, false, false, false);
    EXPECT_EQ(l, (TLineas{"",
                          "<CENTER><TABLE BORDER>",
                          "<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>540.00</TD>",
                          "<TR><TD> PROMEDIO DE APROVECHAMIENTO : </TD><TD>(8.50)</TD><TD>550.00</TD><TR>",
                          "<TD> PUNTUACI&Oacute;N FINAL : </TD><TD></TD><TD>545.00</TD>",
                          "</TABLE></CENTER>",
                          ""}));
}

// Without the total switch the average is left out: only the partial line shows the raw 17.00, in
// a four-line list.
TEST_F(ReporteTest, ElPromedioNecesitaElInterruptorTotal)
{
    EjemploResuelto(8.5);
    const TLineas l = Reporte(false, false, false, true);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2], "<TD> PUNTUACI&Oacute;N FINAL : </TD><TD></TD><TD>17.00</TD>");
}

// Uno scores 1 − 9 × 0.25 = −1.25 and Dos 29, so the raw total is 27.75; the rows checked are
// Uno's and the two totals lines, where 30 right and 9 wrong are the sums of both sections.
TEST_F(ReporteTest, PuntajeDeSeccionNegativoYPuntajeBrutoFraccionario)
{
    // Uno: 1 right, 9 wrong (-1.25); Dos: 29 right, 0 wrong; raw 27.75.
    Califica({"1,25,5,1,2"}, {"1,10,Uno", "2,30,Dos"},
             Concatena(Respuestas(1, 9, 0, 0), Respuestas(29, 0, 0, 1)));
    const TLineas l = Reporte(false, true, true, false);
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[5], "<TD>Uno </TD> <TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>9</TD><TD ALIGN=RIGHT>0</TD>"
                    "<TD ALIGN=RIGHT>0</TD><TD ALIGN=RIGHT>-1.25</TD><TR>");
    EXPECT_EQ(l[8], "<TD ALIGN=RIGHT>30</TD><TD ALIGN=RIGHT>9</TD><TD ALIGN=RIGHT>");
    EXPECT_EQ(l[9], "0</TD><TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>27.75");
}

struct FilaFijo {
    const char* nombre;
    double valor;
    int decimales;
    const char* texto;
};

class TextoFijoTest : public ConComa, public ::testing::WithParamInterface<FilaFijo> {};

TEST_P(TextoFijoTest, Fijo)
{
    EXPECT_EQ(TextoFijo(GetParam().valor, GetParam().decimales), GetParam().texto);
}

// Rounding follows the value as written and goes half away from zero: 2.675 gives 2.68 though its
// binary value lies just below, −8.125 gives −8.13, a tiny negative gives "0.00" with no sign, and
// 999.995 carries into a fourth integer digit. No thousands separator is added and 1e20 is written
// out whole.
INSTANTIATE_TEST_SUITE_P(
    Filas, TextoFijoTest,
    ::testing::Values(FilaFijo{"Entero", 560, 2, "560.00"}, FilaFijo{"Negativo", -1.25, 2, "-1.25"},
                      FilaFijo{"Cero", 0, 2, "0.00"}, FilaFijo{"SinSeparadorDeMiles", 1234567.5, 2, "1234567.50"},
                      FilaFijo{"MedioLejosDeCero", 8.125, 2, "8.13"},
                      FilaFijo{"MedioLejosDeCeroNegativo", -8.125, 2, "-8.13"},
                      // 2.675 is 2.67499999... in binary; written it is 2.675.
                      FilaFijo{"ComoSeEscribe", 2.675, 2, "2.68"}, FilaFijo{"PequenoRedondeaArriba", 0.005, 2, "0.01"},
                      FilaFijo{"NegativoMinimoEsCero", -0.001, 2, "0.00"},
                      FilaFijo{"AcarreoAUnaNuevaCifra", 999.995, 2, "1000.00"},
                      FilaFijo{"TresDecimales", 28, 3, "28.000"}, FilaFijo{"TresDecimalesCuarto", 27.75, 3, "27.750"},
                      FilaFijo{"SinDecimales", 2.5, 0, "3"}, FilaFijo{"Grande", 1e20, 2, "100000000000000000000.00"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct FilaGeneral {
    const char* nombre;
    double valor;
    const char* texto;
};

class TextoGeneralTest : public ConComa, public ::testing::WithParamInterface<FilaGeneral> {};

// TextoGeneral drops trailing zeros and the point they leave, so 17 shows as "17"; the binary sum
// 0.1 + 0.2, just above 0.3, must still print "0.3".
TEST_P(TextoGeneralTest, General) { EXPECT_EQ(TextoGeneral(GetParam().valor), GetParam().texto); }

INSTANTIATE_TEST_SUITE_P(Filas, TextoGeneralTest,
                         ::testing::Values(FilaGeneral{"Entero", 17, "17"}, FilaGeneral{"Cuarto", 27.75, "27.75"},
                                           FilaGeneral{"Cero", 0, "0"}, FilaGeneral{"QuinceCifras", 0.1 + 0.2, "0.3"},
                                           FilaGeneral{"Miles", 1234567.25, "1234567.25"},
                                           FilaGeneral{"Negativo", -1.5, "-1.5"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}
