// What the end of an exam leaves besides the screen, without the window: the
// scores of the sheet, the report's lines, the result file, and the printed
// character page on a file, a device or the default printer.
#include "results/Resultados.h"

#include "ResultadosDePrueba.h"

#include "platform/PlataformaQt.h"

#include <cstdlib>

namespace {

class Resultados : public ResultadosDePrueba {
protected:
    // Scores the sheet and prints the page, as the end of the exam does.
    void Imprime()
    {
        ASSERT_TRUE(r.Califica(hoja));
        r.ImprimeResultados();
    }

    TResultados r{sesion};
};

TEST_F(Resultados, ElArchivoDeResultadoLlevaLosTreceValores)
{
    ASSERT_TRUE(r.Califica(hoja));
    r.GrabaResultado();
    // The record holds thirteen comma-separated values and ends in CR LF. The sixth field is empty
    // and the seventh is 0 because this test leaves POSICION_CALIF unset; the next test sets it
    // for comparison.
    EXPECT_EQ(LeeBytes(Rra()), W("4711,ANA PÉREZ,A,MEDICINA,560,,0,560,15/12/2026,0,30,8,28.000\r\n"));
    EXPECT_EQ(r.ArchivoResultado(), Rra());
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Resultados, ElArchivoDeResultadoConPromedio)
{
    // With 6, the average 8.5 fills the sixth field. The seventh and eighth fields change from 0
    // and 560 to 550 and 542.
    sesion.Ajustes.POSICION_CALIF = 6;
    sesion.Promedio = 8.5;
    // Two omitted answers replace the two unknown ones. They show as 2 in the tenth field, and the
    // last field keeps three decimals (26.750).
    Hoja(Respuestas(29, 9, 0, 2));
    ASSERT_TRUE(r.Califica(hoja));
    r.GrabaResultado();
    // Raw 26.75 gives 535; the average 550; the final (535 + 550) / 2 = 542.5 -> 542.
    EXPECT_EQ(LeeBytes(Rra()), W("4711,ANA PÉREZ,A,MEDICINA,535,8.5,550,542,15/12/2026,2,29,9,26.750\r\n"));
}

TEST_F(Resultados, ElArchivoDeResultadoReemplazaAUnoAnterior)
{
    // Five hundred bytes of filler, longer than the new record, so a write that did not truncate
    // the file would leave trailing x's.
    EscribeBytes(Rra(), std::string(500, 'x'));
    ASSERT_TRUE(r.Califica(hoja));
    r.GrabaResultado();
    EXPECT_EQ(LeeBytes(Rra()).substr(0, 5), "4711,");
    // 63 is the length of the record in the first test, counting É as one byte. So nothing of the
    // 500 old bytes remains.
    EXPECT_EQ(LeeBytes(Rra()).size(), 63u);
}

TEST_F(Resultados, UnArchivoDeResultadoQueNoSePuedeEscribirLanza)
{
    // The path sits under a folder that does not exist. Here the write throws and, unlike a failed
    // print, tells the user nothing through the platform.
    sesion.CarpetaResultados = carpeta / "no-existe/";
    ASSERT_TRUE(r.Califica(hoja));
    EXPECT_THROW(r.GrabaResultado(), std::exception);
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Resultados, UnaFichaQueNoEsNombreDeArchivoNoEscribeNada)
{
    // Each ficha is empty, a dot name, a path leaving the results folder, a backslash path or a
    // name holding a control character. Every one must throw before any file is made.
    for (const char* ficha : {"../x", "..", ".", "", "a\\..\\x", "x\x01", "x\t"}) {
        sesion.PonAspirante(std::string(ficha) + ",ANA,07,A");
        ASSERT_TRUE(r.Califica(hoja));
        EXPECT_THROW(r.GrabaResultado(), std::invalid_argument) << ficha;
    }
    // This is where "../x" would have landed, one level above the results folder.
    EXPECT_FALSE(Existe(carpeta / "x.rra"));
    EXPECT_TRUE(std::filesystem::is_empty(sesion.CarpetaResultados));
}

TEST_F(Resultados, UnValorQueRomperiaLaLineaNoEscribeNada)
{
    // A CR LF inside a field would end the record early and start a second record that begins with
    // another ficha.
    sesion.NombreEnlace = "MEDICINA\r\n4712,FALSO";
    ASSERT_TRUE(r.Califica(hoja));
    EXPECT_THROW(r.GrabaResultado(), std::invalid_argument);
    EXPECT_FALSE(Existe(Rra()));
}

TEST_F(Resultados, ElReporteVaEnSuEnvolturaDeTamano)
{
    ASSERT_TRUE(r.Califica(hoja));
    const TLineas lineas = r.Reporte();
    ASSERT_GT(lineas.size(), 2u);
    EXPECT_EQ(lineas.front(), "<FONT SIZE=2>");
    EXPECT_EQ(lineas.back(), "</FONT>");
    std::string html;
    for (const std::string& l : lineas)
        html += l;
    // The lines are joined with nothing between them, so the search runs on the concatenation. The
    // accented letter is written as an HTML entity.
    EXPECT_NE(html.find("<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>560.00</TD>"), std::string::npos);
    EXPECT_TRUE(r.Calificacion().Calificado());
}

TEST_F(Resultados, SinTablasNoSeCalificaNiHayReporte)
{
    // Without this table Califica fails. The report is then empty, without even its wrapper.
    std::filesystem::remove(carpeta / "veldrix3.exf");
    EXPECT_FALSE(r.Califica(hoja));
    EXPECT_FALSE(r.Calificacion().Calificado());
    EXPECT_TRUE(r.Reporte().empty());
}

TEST_F(Resultados, UnRenglonDeImpresionYSuCopiaEnCadaRenglonDeLaPagina)
{
    ImprimeEnArchivo();
    // The fields are label, column, row and type. Type 1 appends the ficha, as the Tipo table
    // below shows.
    sesion.Ajustes.L[0] = "Ficha: ,10,2,1";
    Imprime();
    // INCX 53 from SetUp repeats each placement 53 columns to the right (10 + 53 = 63) on the same
    // row, since INCY is 0.
    const auto esperada = PaginaCon(91, 22, {{2, 10, "Ficha: 4711"}, {2, 63, "Ficha: 4711"}});
    EXPECT_EQ(LeeBytes(carpeta / "pagina.txt"), Bytes(esperada));
    EXPECT_EQ(esperada.size(), 22u);
    EXPECT_EQ(esperada[0].size(), 91u);
    // TextoPagina gives the same bytes that reach the file, with CR LF after every row.
    EXPECT_EQ(r.TextoPagina(), Bytes(esperada));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

struct FilaPagina {
    const char* nombre;
    std::vector<std::string> l;  // L1, L2, ...
    int incx, incy;
    std::vector<Colocacion> esperado;
};

class Pagina : public Resultados, public ::testing::WithParamInterface<FilaPagina> {};

TEST_P(Pagina, Colocacion)
{
    const FilaPagina& f = GetParam();
    // Only the first f.l.size() print lines are set; the rest keep what SetUp left.
    for (std::size_t i = 0; i < f.l.size(); ++i)
        sesion.Ajustes.L[i] = f.l[i];
    sesion.Ajustes.INCX = f.incx;
    sesion.Ajustes.INCY = f.incy;
    ImprimeEnArchivo();
    Imprime();
    EXPECT_EQ(r.Pagina(), PaginaCon(91, 22, f.esperado));
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// Worked cases: ABCDEFGHIJ at column 85 keeps columns 85 to 91, seven letters, and its copy at 138
// is lost. Hola's copy would start at 93, past 91, and is dropped whole. XYZ at -1 covers columns
// -1, 0 and 1, so only Z lands. Rows 0 and 23 fall outside 1 to 22. INCY 2 moves the copy from row
// 1 to row 3. BB at column 3 over AAAAA gives AABBA.
INSTANTIATE_TEST_SUITE_P(
    Filas, Pagina,
    ::testing::Values(
        FilaPagina{"SeCortaEnLaUltimaColumna", {"ABCDEFGHIJ,85,1,0"}, 53, 0, {{1, 85, "ABCDEFG"}}},
        FilaPagina{"LaCopiaPasadaLaUltimaColumnaSeDescarta", {"Hola,40,1,0"}, 53, 0, {{1, 40, "Hola"}}},
        FilaPagina{"AntesDeLaPrimeraColumnaSeDescarta", {"XYZ,-1,3,0"}, 0, 0, {{3, 1, "Z"}}},
        FilaPagina{"LosRenglonesFueraDeLaPaginaSeDescartan", {"Arriba,1,0,0", "Abajo,1,23,0"}, 0, 0, {}},
        FilaPagina{"CopiaEnOtroRenglon", {"Hola,5,1,0"}, 0, 2, {{1, 5, "Hola"}, {3, 5, "Hola"}}},
        FilaPagina{"LoPosteriorSobreescribeLoAnterior", {"AAAAA,1,1,0", "BB,3,1,0"}, 0, 0, {{1, 1, "AABBA"}}},
        FilaPagina{"UnTipoMayorQueTreceNoColocaNada", {"Nada,1,1,14", "Tampoco,1,2,-1"}, 0, 0, {}},
        FilaPagina{"LosAjustesVaciosSeSaltan", {"", "", "Tercera,1,4,0"}, 0, 0, {{4, 1, "Tercera"}}},
        FilaPagina{"EtiquetaSinCamposDeValor", {"Solo,2,5,0,extra"}, 0, 0, {{5, 2, "Solo"}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct FilaTipo {
    int tipo;
    int posicionCalif;
    const char* texto;  // UTF-8
};

class Tipo : public Resultados, public ::testing::WithParamInterface<FilaTipo> {};

TEST_P(Tipo, TextoColocado)
{
    sesion.Ajustes.POSICION_CALIF = GetParam().posicionCalif;
    // The label goes at column 1, row 1, and INCX 53 from SetUp puts its copy at column 54.
    sesion.Ajustes.L[0] = "Et: ,1,1," + std::to_string(GetParam().tipo);
    ImprimeEnArchivo();
    Imprime();
    const std::string texto = W(GetParam().texto);
    ASSERT_EQ(r.Pagina().size(), 22u);
    // Only row 1 is compared, against row 1 of a one-row page built the same way.
    EXPECT_EQ(r.Pagina()[0], PaginaCon(91, 1, {{1, 1, texto}, {1, 54, texto}})[0]);
    // TextoLineaImpresion gives the text for a label and type without placing it on the page.
    EXPECT_EQ(r.TextoLineaImpresion("Et: ", GetParam().tipo), texto);
}

// Type 0 adds nothing after the label, and types 10 and 12 both give 560 here. Type 13 wraps a
// value in parentheses: empty for POSICION_CALIF 0 or -1, and 8.5, the sixth field of the
// applicant line, for 6.
INSTANTIATE_TEST_SUITE_P(Filas, Tipo,
                         ::testing::Values(FilaTipo{0, 0, "Et: "}, FilaTipo{1, 0, "Et: 4711"},
                                           FilaTipo{2, 0, "Et: ANA PÉREZ"}, FilaTipo{3, 0, "Et: 07"},
                                           FilaTipo{4, 0, "Et: A"}, FilaTipo{5, 0, "Et: 30"}, FilaTipo{6, 0, "Et: 8"},
                                           FilaTipo{7, 0, "Et: 28"}, FilaTipo{8, 0, "Et: 15/12/2026"},
                                           FilaTipo{9, 0, "Et: MEDICINA"}, FilaTipo{10, 0, "Et: 560"},
                                           FilaTipo{11, 0, "Et: 0"}, FilaTipo{12, 0, "Et: 560"},
                                           FilaTipo{13, 0, "Et: ()"}, FilaTipo{13, -1, "Et: ()"},
                                           FilaTipo{13, 6, "Et: (8.5)"}),
                         [](const auto& info) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // adding 1 turns -1 into Campo0 instead of a minus sign.
                             return "Tipo" + std::to_string(info.param.tipo) + "Campo" +
                                    std::to_string(info.param.posicionCalif + 1);
                         });

TEST_F(Resultados, LasPaginasDeMasDeDoscientasColumnasOCienRenglonesSeAcotan)
{
    ImprimeEnArchivo();
    sesion.Ajustes.COLS = 250;
    sesion.Ajustes.ROWS = 150;
    // Column 199, row 100 lies inside the clamped 200 by 100 page. "Fin" keeps two letters in
    // columns 199 and 200, and its copy at 252 is dropped.
    sesion.Ajustes.L[0] = "Fin,199,100,0";
    Imprime();
    EXPECT_EQ(LeeBytes(carpeta / "pagina.txt"), Bytes(PaginaCon(200, 100, {{100, 199, "Fi"}})));
}

TEST_F(Resultados, UnRenglonDeImpresionQueNoSonNumerosDiceLaSalidaYNoImprime)
{
    ImprimeEnArchivo();
    // "diez" is not a column number. The whole page is refused, no file is opened, and one Error
    // message names the output.
    sesion.Ajustes.L[0] = "Hola,diez,1,0";
    Imprime();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: " + carpeta / "pagina.txt");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_FALSE(Existe(carpeta / "pagina.txt"));
}

TEST_F(Resultados, UnaSalidaQueNoSePuedeAbrirSeAvisa)
{
    ImprimeEnArchivo();
    sesion.Ajustes.ARCH_IMP = carpeta / "no-existe/pagina.txt";
    Imprime();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: " + carpeta / "no-existe/pagina.txt");
}

TEST_F(Resultados, UnDispositivoDeSalidaTomaLaPaginaTalCual)
{
    ImprimeEnArchivo();
    // A device rather than a regular file; it must take the page without any message.
    sesion.Ajustes.ARCH_IMP = "/dev/null";
    Imprime();
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Resultados, SinImpresoraPredeterminadaSeAvisa)
{
    sesion.Ajustes.IMPRIME = true;
    sesion.Ajustes.IMP_DEFAULT = true;
    // With no default printer the message carries an empty name, and ARCH_IMP stays as SetUp set
    // it.
    plataforma.impresora = "";
    Imprime();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: ");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, "LPT1:");
}

TEST_F(Resultados, UnaImpresoraQueRechazaElTrabajoSeAvisaPorSuNombre)
{
    sesion.Ajustes.IMPRIME = true;
    // A printer that rejects the job: ARCH_IMP takes its name, and the message names it.
    plataforma.impresora = "quentil-no-existe";
    Imprime();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.Textos()[0], "No se puede imprimir a: quentil-no-existe");
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, "quentil-no-existe");
}

// The real printing service: scripts/run-tests.sh starts a private scheduler
// whose default printer writes each job to QUENTIL_TEST_PRINT_OUT.
TEST_F(Resultados, LaPaginaLlegaALaImpresoraPredeterminadaByteAByte)
{
    const char* salida = std::getenv("QUENTIL_TEST_PRINT_OUT");
    ASSERT_TRUE(salida && *salida) << "QUENTIL_TEST_PRINT_OUT is not set: run the tests through "
                                      "scripts/run-tests.sh, which starts a private print scheduler";
    // Removes earlier output so the size check below waits for this job only.
    std::filesystem::remove(salida);
    // The real platform asks the scheduler for its default printer, and the fake platform is then
    // given the same name.
    const std::string impresora = PlataformaQt().ImpresoraPredeterminada();
    ASSERT_NE(impresora, "") << "the test scheduler has no default printer";
    plataforma.impresora = impresora;
    sesion.Ajustes.IMPRIME = true;
    sesion.Ajustes.L[0] = W("Ficha: ,10,2,1");
    // Type 10 appends the exam score. The ó goes through W just as in the expected text.
    sesion.Ajustes.L[1] = W("Puntuación: ,10,4,10");
    Imprime();
    EXPECT_TRUE(plataforma.mensajes.empty()) << plataforma.Textos().front();
    EXPECT_EQ(sesion.Ajustes.ARCH_IMP, impresora);
    const std::string esperado = Bytes(PaginaCon(91, 22,
                                                 {{2, 10, "Ficha: 4711"},
                                                  {2, 63, "Ficha: 4711"},
                                                  {4, 10, W("Puntuación: 560")},
                                                  {4, 63, W("Puntuación: 560")}}));
    // qWaitFor keeps processing events while it polls, for up to 20 seconds, because the job
    // arrives after Imprime returns.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            std::error_code ec;
            // The error_code overload does not throw while the file is still missing. Matching the
            // size first keeps the byte check from reading a half-written file.
            return std::filesystem::file_size(salida, ec) == esperado.size() && !ec;
        },
        20000))
        << "the printed page did not arrive in " << salida;
    EXPECT_EQ(LeeBytes(salida), esperado);
}

}
