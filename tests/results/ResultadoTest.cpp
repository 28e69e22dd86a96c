/*
 * Drives the results window over a sheet of 40 answers built in SetUp: scoring through the exam
 * window's sheet, writing the quick result file, filling the report and legend views, laying out
 * and printing the page to a file, a device or a printer, and closing on a click or a key. Tests
 * change sesion.Ajustes after the window is built, so settings take effect when MuestraResultados
 * runs. A spy widget stands for the sign-in window and counts closes, which is how ending the
 * program is observed, and every message goes to PlataformaFalsa.
 */
#include "results/UResult.h"

#include "ApoyoResultados.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "datafiles/Texto1252.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"
#include "signin/Sesion.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Stands for the sign-in window: counts how often it is closed.
class VentanaEspia : public QWidget {
public:
    // Number of close events received; 1 after the results window ends the program.
    int cerrada = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        ++cerrada;
        // The base handler accepts the event, so the spy closes as a real window would.
        QWidget::closeEvent(e);
    }
};

// A text expected on the page at a row and column that both count from 1.
struct Colocacion {
    int renglon;
    int columna;
    std::string texto;
};

class ResultadoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(carpeta / "Resultados");
        sesion.CarpetaDatos = carpeta.Ruta();
        sesion.CarpetaResultados = carpeta / "Resultados/";
        TAjustes& a = sesion.Ajustes;
        // The defaults a configuration gives.
        a.ARCH_IMP = "LPT1:";
        a.IMP_DEFAULT = true;
        a.COLS = 91;
        a.ROWS = 22;
        a.INCX = 53;
        a.INCY = 0;
        a.MED_PREPA = 8;
        a.DESV_PREPA = 1;
        a.PESO_EXAMEN = 50;
        a.PESO_PROMEDIO = 50;
        a.TOTAL = a.SECCIONES = a.NOMSECC = true;
        a.GRABA_RESULT_RAPIDO = true;
        a.LETRERO3 = W("<B>Práctica</B>");

        // A plain applicants file in Windows-1252, read without deciphering because Encriptado is
        // false.
        EscribeBytes(carpeta / "veldrix2.exf", W("4711,ANA PÉREZ,07,A,12/05/2004,8.5\r\n"));
        sesion.Fichas1.Encriptado = false;
        ASSERT_TRUE(sesion.Fichas1.Busca("4711", carpeta / "veldrix2.exf"));
        sesion.Ficha = "4711";
        sesion.NumExamen = "1";
        sesion.NombreEnlace = "MEDICINA";

        EscribeCifrado(carpeta / "veldrix3.exf", {"1,25,5,1,2,3"});
        EscribeCifrado(carpeta / "veldrix7.exf", {"1,0,PARTE UNO", "2,10,Lectura", "3,30,Matematicas"});

        examen = std::make_unique<TFExamen>(&sesion, nullptr);
        // The key is set before any sheet is read, since Hoja reads with it.
        examen->PonLlaveDatos(LlavePrueba);
        // 30 right, 8 wrong, 2 unknown, none omitted: raw 28, exam score 560.
        Hoja(Respuestas(30, 8, 2, 0));
        // Built last, over the exam window whose sheet it scores and the spy it closes on exit.
        resultado = std::make_unique<TFResult>(&sesion, examen.get(), &espia);
    }

    void Hoja(const std::vector<int>& respuestas)
    {
        // Rewriting 4711.dat and reading it again replaces the sheet that MuestraResultados
        // scores.
        EscribeCifrado(carpeta / "4711.dat", LineasHoja(EnOrden(respuestas)));
        ASSERT_TRUE(examen->Permuta1.LeeHoja(carpeta / "4711.dat"));
    }

    // Printing to a file, to look at the page.
    void ImprimeEnArchivo()
    {
        sesion.Ajustes.IMPRIME = true;
        // With IMP_DEFAULT off the page goes to ARCH_IMP rather than to the default printer.
        sesion.Ajustes.IMP_DEFAULT = false;
        sesion.Ajustes.ARCH_IMP = carpeta / "pagina.txt";
    }

    std::string Rra() const { return carpeta / "Resultados/4711.rra"; }

    // Builds an expected page of spaces and writes each text at its place; PaginaCon(5, 1, {{1, 2,
    // "ab"}}) gives " ab  ".
    static std::vector<std::string> PaginaCon(int columnas, int renglones, const std::vector<Colocacion>& textos)
    {
        std::vector<std::string> p(static_cast<std::size_t>(renglones), std::string(static_cast<std::size_t>(columnas), ' '));
        for (const Colocacion& c : textos)
            p[static_cast<std::size_t>(c.renglon - 1)].replace(static_cast<std::size_t>(c.columna - 1), c.texto.size(),
                                                               c.texto);
        return p;
    }

    // Every row, the last included, ends with CR LF, as the printed file does.
    static std::string Bytes(const std::vector<std::string>& pagina)
    {
        std::string b;
        for (const std::string& l : pagina)
            b += l + "\r\n";
        return b;
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TSesion sesion;
    VentanaEspia espia;
    std::unique_ptr<TFExamen> examen;
    std::unique_ptr<TFResult> resultado;
};

TEST_F(ResultadoTest, ResultFileHoldsTheThirteenValues)
{
    resultado->MuestraResultados();
    // Thirteen comma-separated values and CR LF; the raw score has three decimals, and the empty
    // sixth field is the average when field 6 is not in use.
    EXPECT_EQ(LeeBytes(Rra()), W("4711,ANA PÉREZ,A,MEDICINA,560,,0,560,15/12/2026,0,30,8,28.000\r\n"));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ResultadoTest, ResultFileWithAGradeAverage)
{
    sesion.Ajustes.POSICION_CALIF = 6;
    sesion.Promedio = 8.5;
    // The two omitted answers appear as the tenth value, and the 8.5 fills the sixth.
    Hoja(Respuestas(29, 9, 0, 2));
    resultado->MuestraResultados();
    // Raw 26.75 gives 535; the average 550; the final (535 + 550) / 2 = 542.5 -> 542.
    EXPECT_EQ(LeeBytes(Rra()), W("4711,ANA PÉREZ,A,MEDICINA,535,8.5,550,542,15/12/2026,2,29,9,26.750\r\n"));
}

TEST_F(ResultadoTest, ResultFileReplacesAnEarlierOne)
{
    EscribeBytes(Rra(), std::string(500, 'x'));
    resultado->MuestraResultados();
    EXPECT_EQ(LeeBytes(Rra()).substr(0, 5), "4711,");
    // 63 bytes is the new line alone, so the earlier 500 were dropped, not overwritten from the
    // start.
    EXPECT_EQ(LeeBytes(Rra()).size(), 63u);
}

TEST_F(ResultadoTest, ResultFileIsOnlyWrittenWhenAskedFor)
{
    sesion.Ajustes.GRABA_RESULT_RAPIDO = false;
    resultado->MuestraResultados();
    EXPECT_FALSE(Existe(Rra()));
}

TEST_F(ResultadoTest, ResultFileThatCannotBeWrittenIsNotReported)
{
    // A missing folder fails silently: no message, and the report is still shown.
    sesion.CarpetaResultados = carpeta / "no-existe/";
    resultado->MuestraResultados();
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_NE(resultado->VisorResult->Fuente(), "");
}

TEST_F(ResultadoTest, AnApplicantNumberThatIsNoFileNameWritesNothing)
{
    // An applicant number holding a path produces no file outside the results folder, and no
    // message either.
    EscribeBytes(carpeta / "veldrix2.exf", "../x,ANA,07,A\r\n");
    ASSERT_TRUE(sesion.Fichas1.Busca("../x", carpeta / "veldrix2.exf"));
    resultado->MuestraResultados();
    EXPECT_FALSE(Existe(carpeta / "x.rra"));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ResultadoTest, ReportAndLegendFillTheViews)
{
    resultado->MuestraResultados();
    const std::string& html = resultado->VisorResult->Fuente();
    // The report opens with its font markup, shows the exam score with two decimals and ends with
    // the closing font tag.
    EXPECT_EQ(html.rfind("<FONT SIZE=2>\r\n\r\n<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>\r\n", 0), 0u);
    EXPECT_NE(html.find("<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>560.00</TD>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 9), "\r\n</FONT>");
    EXPECT_EQ(resultado->VisorLeyenda->Fuente(), W("<B>Práctica</B>"));
    EXPECT_TRUE(resultado->Calificacion.Calificado());
}

TEST_F(ResultadoTest, ScoringFailureShowsNoScoresAndWritesNothing)
{
    // Removing the norms table makes scoring fail: nothing is shown, printed or written, and
    // nothing is reported.
    std::filesystem::remove(carpeta / "veldrix3.exf");
    ImprimeEnArchivo();
    resultado->MuestraResultados();
    EXPECT_EQ(resultado->VisorResult->Fuente(), "");
    EXPECT_EQ(resultado->VisorLeyenda->Fuente(), "");
    EXPECT_FALSE(Existe(carpeta / "pagina.txt"));
    EXPECT_FALSE(Existe(Rra()));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ResultadoTest, PrintLineAndItsCopyOnEveryLineOfThePage)
{
    ImprimeEnArchivo();
    // A print line reads text, column, row, kind: here the label at row 2, column 10, followed by
    // the applicant number, kind 1.
    sesion.Ajustes.L[0] = "Ficha: ,10,2,1";
    resultado->MuestraResultados();
    const auto esperada = PaginaCon(91, 22, {{2, 10, "Ficha: 4711"}, {2, 63, "Ficha: 4711"}});
    EXPECT_EQ(LeeBytes(carpeta / "pagina.txt"), Bytes(esperada));
    EXPECT_EQ(esperada.size(), 22u);
    EXPECT_EQ(esperada[0].size(), 91u);
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_TRUE(Existe(Rra()));
}

struct FilaPagina {
    const char* nombre;
    std::vector<std::string> l;  // L1, L2, ...
    int incx, incy;
    std::vector<Colocacion> esperado;
};

class PaginaTest : public ResultadoTest, public ::testing::WithParamInterface<FilaPagina> {};

// Pagina() gives the laid-out page lines, so placement is checked without reading the output file.
TEST_P(PaginaTest, Placement)
{
    const FilaPagina& f = GetParam();
    for (std::size_t i = 0; i < f.l.size(); ++i)
        sesion.Ajustes.L[i] = f.l[i];
    sesion.Ajustes.INCX = f.incx;
    sesion.Ajustes.INCY = f.incy;
    ImprimeEnArchivo();
    resultado->MuestraResultados();
    EXPECT_EQ(resultado->Pagina(), PaginaCon(91, 22, f.esperado));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// CutAtTheLastColumn keeps the 7 letters from column 85 to 91 and drops the copy at 138. Column -1
// starts XYZ two places before column 1, so only Z lands. Rows 0 and 23 fall outside 1 to 22. With
// INCX and INCY 0 the copy lands on the text itself, so it is seen once. Kinds 14 and -1 place
// nothing, and extra fields after the kind are ignored.
INSTANTIATE_TEST_SUITE_P(
    Filas, PaginaTest,
    ::testing::Values(
        FilaPagina{"CutAtTheLastColumn", {"ABCDEFGHIJ,85,1,0"}, 53, 0, {{1, 85, "ABCDEFG"}}},
        FilaPagina{"CopyPastTheLastColumnIsDropped", {"Hola,40,1,0"}, 53, 0, {{1, 40, "Hola"}}},
        FilaPagina{"BeforeTheFirstColumnIsDropped", {"XYZ,-1,3,0"}, 0, 0, {{3, 1, "Z"}}},
        FilaPagina{"RowsOutsideThePageAreDropped", {"Arriba,1,0,0", "Abajo,1,23,0"}, 0, 0, {}},
        FilaPagina{"CopyOnAnotherRow", {"Hola,5,1,0"}, 0, 2, {{1, 5, "Hola"}, {3, 5, "Hola"}}},
        FilaPagina{"LaterOverwritesEarlier", {"AAAAA,1,1,0", "BB,3,1,0"}, 0, 0, {{1, 1, "AABBA"}}},
        FilaPagina{"KindBeyondThirteenPlacesNothing", {"Nada,1,1,14", "Tampoco,1,2,-1"}, 0, 0, {}},
        FilaPagina{"EmptySettingsAreSkipped", {"", "", "Tercera,1,4,0"}, 0, 0, {{4, 1, "Tercera"}}},
        FilaPagina{"LabelWithoutValueFields", {"Solo,2,5,0,extra"}, 0, 0, {{5, 2, "Solo"}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct FilaTipo {
    int tipo;
    int posicionCalif;
    const char* texto;  // UTF-8
};

class TipoTest : public ResultadoTest, public ::testing::WithParamInterface<FilaTipo> {};

// Kind 0 prints only the label. Kind 13 shows the average in parentheses, filled only when
// POSICION_CALIF is 6.
TEST_P(TipoTest, TextPlaced)
{
    sesion.Ajustes.POSICION_CALIF = GetParam().posicionCalif;
    sesion.Ajustes.L[0] = "Et: ,1,1," + std::to_string(GetParam().tipo);
    ImprimeEnArchivo();
    resultado->MuestraResultados();
    const std::string texto = W(GetParam().texto);
    ASSERT_EQ(resultado->Pagina().size(), 22u);
    // Only the first row is compared: the text at column 1 and its copy at 54.
    EXPECT_EQ(resultado->Pagina()[0], PaginaCon(91, 1, {{1, 1, texto}, {1, 54, texto}})[0]);
}

INSTANTIATE_TEST_SUITE_P(Filas, TipoTest,
                         ::testing::Values(FilaTipo{0, 0, "Et: "}, FilaTipo{1, 0, "Et: 4711"},
                                           FilaTipo{2, 0, "Et: ANA PÉREZ"}, FilaTipo{3, 0, "Et: 07"},
                                           FilaTipo{4, 0, "Et: A"}, FilaTipo{5, 0, "Et: 30"}, FilaTipo{6, 0, "Et: 8"},
                                           FilaTipo{7, 0, "Et: 28"}, FilaTipo{8, 0, "Et: 15/12/2026"},
                                           FilaTipo{9, 0, "Et: MEDICINA"}, FilaTipo{10, 0, "Et: 560"},
                                           FilaTipo{11, 0, "Et: 0"}, FilaTipo{12, 0, "Et: 560"},
                                           FilaTipo{13, 0, "Et: ()"}, FilaTipo{13, -1, "Et: ()"},
                                           FilaTipo{13, 6, "Et: (8.5)"}),
                         [](const auto& info) {
                             // posicionCalif + 1 turns -1 into Field0, keeping a minus sign out of
                             // the test name.
                             return "Kind" + std::to_string(info.param.tipo) + "Field" +
                                    std::to_string(info.param.posicionCalif + 1);
                         });

TEST_F(ResultadoTest, PagesBeyondTwoHundredColumnsOrOneHundredRowsAreClamped)
{
    ImprimeEnArchivo();
    sesion.Ajustes.COLS = 250;
    sesion.Ajustes.ROWS = 150;
    sesion.Ajustes.L[0] = "Fin,199,100,0";
    resultado->MuestraResultados();
    // Columns are limited to 200 and rows to 100, so a text at column 199 keeps just two letters.
    EXPECT_EQ(LeeBytes(carpeta / "pagina.txt"), Bytes(PaginaCon(200, 100, {{100, 199, "Fi"}})));
}

TEST_F(ResultadoTest, PrintLineThatIsNotNumbersReportsTheOutputAndStillWritesTheResult)
{
    ImprimeEnArchivo();
    // A column that is not a number fails the whole print: one message naming the output, no page
    // file, but the result file is still written.
    sesion.Ajustes.L[0] = "Hola,diez,1,0";
    resultado->MuestraResultados();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: " + carpeta / "pagina.txt");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_FALSE(Existe(carpeta / "pagina.txt"));
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(ResultadoTest, OutputThatCannotBeOpenedIsReportedAndTheResultStillWritten)
{
    ImprimeEnArchivo();
    sesion.Ajustes.ARCH_IMP = carpeta / "no-existe/pagina.txt";
    resultado->MuestraResultados();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: " + carpeta / "no-existe/pagina.txt");
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(ResultadoTest, OutputDeviceTakesThePageAsItIs)
{
    ImprimeEnArchivo();
    // A device takes the page without complaint.
    sesion.Ajustes.ARCH_IMP = "/dev/null";
    resultado->MuestraResultados();
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(ResultadoTest, NoDefaultPrinterIsReportedAndTheResultStillWritten)
{
    sesion.Ajustes.IMPRIME = true;
    sesion.Ajustes.IMP_DEFAULT = true;
    // An empty default printer yields a message with an empty name and leaves ARCH_IMP as
    // configured.
    plataforma.impresora = "";
    resultado->MuestraResultados();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: ");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, "LPT1:");
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(ResultadoTest, APrinterThatRefusesTheJobIsReportedByName)
{
    sesion.Ajustes.IMPRIME = true;
    // IMP_DEFAULT is still on from SetUp, so the fake default printer is used, and its name
    // replaces ARCH_IMP even though the job is refused.
    plataforma.impresora = "quentil-no-existe";
    resultado->MuestraResultados();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: quentil-no-existe");
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, "quentil-no-existe");
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(ResultadoTest, PageReachesTheDefaultPrinterByteForByte)
{
    // Names the file where the test print scheduler writes what its printer receives.
    const char* salida = std::getenv("QUENTIL_TEST_PRINT_OUT");
    if (!salida || !*salida)
        GTEST_SKIP() << "QUENTIL_TEST_PRINT_OUT is not set: run through scripts/run-tests.sh, which starts a "
                        "private print scheduler";
    // Removes output from an earlier run, so the wait below sees only this page.
    std::filesystem::remove(salida);
    // The real platform is asked for the default printer, and the fake one is told its name.
    const std::string impresora = PlataformaQt().ImpresoraPredeterminada();
    ASSERT_NE(impresora, "") << "the test scheduler has no default printer";
    plataforma.impresora = impresora;
    sesion.Ajustes.IMPRIME = true;
    sesion.Ajustes.L[0] = W("Ficha: ,10,2,1");
    sesion.Ajustes.L[1] = W("Puntuación: ,10,4,10");
    resultado->MuestraResultados();
    EXPECT_TRUE(plataforma.mensajes.empty()) << plataforma.Textos().front();
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, impresora);
    const std::string esperado = Bytes(PaginaCon(91, 22,
                                                 {{2, 10, "Ficha: 4711"},
                                                  {2, 63, "Ficha: 4711"},
                                                  {4, 10, W("Puntuación: 560")},
                                                  {4, 63, W("Puntuación: 560")}}));
    ASSERT_TRUE(EsperaHasta(
        [&] {
            std::error_code ec;
            // The size is compared first, so a half-written page is not read; on error file_size
            // gives a value that never equals the page size.
            return std::filesystem::file_size(salida, ec) == esperado.size() && !ec;
        },
        20000))
        << "the printed page did not arrive in " << salida;
    EXPECT_EQ(LeeBytes(salida), esperado);
}

TEST_F(ResultadoTest, LayoutOfTheWindow)
{
    TFResult& r = *resultado;
    // The window's size and the children's geometry are fixed, not computed from the screen.
    EXPECT_EQ(r.size(), QSize(540, 460));
    EXPECT_TRUE(r.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Resultados"));
    EXPECT_EQ(r.Image1->geometry(), QRect(0, 0, 540, 460));
    EXPECT_FALSE(r.Image1->pixmap().isNull());
    EXPECT_EQ(r.VisorResult->geometry(), QRect(19, 20, 502, 382));
    EXPECT_EQ(r.VisorResult->ScrollBars(), ThtmlLite::ssVertical);
    EXPECT_TRUE(r.VisorResult->NoSelect());
    EXPECT_FALSE(r.VisorResult->ViewImages());
    EXPECT_EQ(r.VisorResult->DefBackground(), QColor(Qt::white));
    EXPECT_EQ(r.VisorResult->DefFontColor(), QColor(Qt::black));
    EXPECT_EQ(r.VisorLeyenda->geometry(), QRect(19, 402, 381, 39));
    EXPECT_EQ(r.VisorLeyenda->ScrollBars(), ThtmlLite::ssNone);
    EXPECT_FALSE(r.VisorLeyenda->NoSelect());
    EXPECT_EQ(r.SalirExamenBtn->geometry(), QRect(411, 415, 116, 36));
    EXPECT_EQ(r.SalirExamenBtn->text(), QStringLiteral("Cerrar"));
    EXPECT_EQ(r.findChild<ThtmlLite*>(QStringLiteral("VisorResult")), r.VisorResult);
}

TEST_F(ResultadoTest, CerrarEndsTheProgram)
{
    resultado->show();
    // A click on Cerrar closes the sign-in window once and hides the results window.
    QTest::mouseClick(resultado->SalirExamenBtn, Qt::LeftButton);
    EXPECT_EQ(espia.cerrada, 1);
    EXPECT_FALSE(resultado->isVisible());
}

class TeclaTest : public ResultadoTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(TeclaTest, AnyKeyReleasedEndsTheProgram)
{
    resultado->show();
    // keyClick sends a press and then a release; the release is what ends the program.
    QTest::keyClick(resultado.get(), GetParam());
    EXPECT_EQ(espia.cerrada, 1);
    EXPECT_FALSE(resultado->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Teclas, TeclaTest,
                         ::testing::Values(Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Shift,
                                           Qt::Key_F1, Qt::Key_Down));

TEST_F(ResultadoTest, KeysOfTheReportViewReachTheWindowFirst)
{
    resultado->MuestraResultados();
    resultado->show();
    // PageDown sent to the report view still ends the program, so keys reach the window before the
    // view can scroll.
    QTest::keyClick(resultado->VisorResult, Qt::Key_PageDown);
    EXPECT_EQ(espia.cerrada, 1);
}

TEST_F(ResultadoTest, ReleaseOfAKeyPressedBeforeTheWindowOpenedIsIgnored)
{
    // The Enter that dismissed the end-of-exam box is let go over this window.
    resultado->show();
    // A release with no press seen by this window is ignored; the full press and release that
    // follow end the program.
    QTest::keyRelease(resultado.get(), Qt::Key_Return);
    EXPECT_EQ(espia.cerrada, 0);
    EXPECT_TRUE(resultado->isVisible());
    QTest::keyClick(resultado.get(), Qt::Key_Return);
    EXPECT_EQ(espia.cerrada, 1);
}

TEST_F(ResultadoTest, MuestraScoresThenWaitsModallyForAKey)
{
    bool visibleYModal = false;
    // A zero-delay timer runs inside the modal loop that Muestra starts, so it sees the window
    // shown and modal before sending the key.
    QTimer::singleShot(0, resultado.get(), [&] {
        visibleYModal = resultado->isVisible() && resultado->isModal();
        QTest::keyClick(resultado.get(), Qt::Key_X);
    });
    // Only a safety net: a hang would otherwise stop the whole run.
    QTimer::singleShot(10000, resultado.get(), [&] { resultado->close(); });
    // Muestra returns only once the window has closed.
    resultado->Muestra();
    EXPECT_TRUE(visibleYModal);
    EXPECT_EQ(espia.cerrada, 1);
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_TRUE(Existe(Rra()));
}

TEST_F(ResultadoTest, EndOfTheExamShowsTheResultsUntilCerrar)
{
    sesion.Ajustes.MUESTRA = true;
    // With MUESTRA on, ending the exam calls this hook, which shows the results window modally
    // until Cerrar is clicked.
    examen->MuestraResultados = [this] { resultado->Muestra(); };
    QTimer::singleShot(0, resultado.get(), [this] { QTest::mouseClick(resultado->SalirExamenBtn, Qt::LeftButton); });
    QTimer::singleShot(10000, resultado.get(), [this] { resultado->close(); });
    examen->TerminaExamen();
    EXPECT_EQ(espia.cerrada, 1);
    EXPECT_FALSE(resultado->isVisible());
    EXPECT_NE(resultado->VisorResult->Fuente(), "");
    EXPECT_TRUE(Existe(Rra()));
}

}
