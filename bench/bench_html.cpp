// The HTML view's normalising pass, in one run against what Qt itself spends
// on the same text: the results report (a table of 20 section rows, as the
// results window loads it) normalised at 1, 10 and 100 copies, so that the
// time per character shows whether the pass stays linear; a text of tags
// left open and crossed everywhere, the pass's worst kind of input; and
// QTextDocument::setHtml of the normalised report, which every load pays
// anyway. The ratios are printed after the table.
#include "controls/NormalizadorHtml.h"
#include "controls/ThtmlLite.h"

#include <QApplication>
#include <QTextDocument>

#include "Razones.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString Informe()
{
    QString s = QStringLiteral(
        "<FONT SIZE=2>\r\n\r\n<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>\r\n<TABLE BORDER>\r\n"
        "<TD><CENTER><B>SECCI&Oacute;N</CENTER></TD><TD><B>ACIERTOS</TD>\r\n"
        "<TD><B>ERRORES</TD><TD><B>NO S&Eacute;</TD><TD><B>OMITIDAS</TD><TD><B>PUNTAJE</TD><TR></B>\r\n"
        "<TD><CENTER><B>PARTE UNO</B></CENTER> </TD> <TR>\r\n");
    for (int i = 0; i < 20; ++i)
        s += QStringLiteral("<TD>Secci\u00f3n %1 </TD> <TD ALIGN=RIGHT>7</TD><TD ALIGN=RIGHT>2</TD><TD "
                            "ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>0</TD><TD ALIGN=RIGHT>6.50</TD><TR>\r\n")
                 .arg(i);
    s += QStringLiteral(
        "<TD><CENTER>TOTALES</CENTER></TD>\r\n<TD ALIGN=RIGHT>19</TD><TD ALIGN=RIGHT>8</TD><TD ALIGN=RIGHT>\r\n"
        "2</TD><TD ALIGN=RIGHT>1</TD><TD ALIGN=RIGHT>17\r\n</TABLE></CENTER>\r\n<CENTER><TABLE BORDER>\r\n"
        "<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>540.00</TD>\r\n\r\n</FONT>\r\n");
    return s;
}

QString Copias(const QString& s, int n)
{
    QString r;
    r.reserve(s.size() * n);
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

void BM_Normaliza(benchmark::State& state)
{
    const QString texto = Copias(Informe(), int(state.range(0)));
    for (auto _ : state) {
        QString r = NormalizaHtml(texto);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * texto.size() * 2);
}

void BM_NormalizaDesordenado(benchmark::State& state)
{
    QString texto;
    for (int i = 0; i < 2000; ++i)
        texto += QStringLiteral("<B><I><FONT SIZE=2 COLOR=00FF01><TABLE BORDER><TD>x</B><TR>y</FONT></I>");
    for (auto _ : state) {
        QString r = NormalizaHtml(texto);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * texto.size() * 2);
}

void BM_QtSetHtml(benchmark::State& state)
{
    const QString normal = NormalizaHtml(Informe());
    QTextDocument doc;
    for (auto _ : state)
        doc.setHtml(normal);
    benchmark::DoNotOptimize(&doc);
}

BENCHMARK(BM_Normaliza)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NormalizaDesordenado)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtSetHtml)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return CorreConRazones(argc, argv, [](const TReporteRazones& rep) {
        ImprimeRazon("time per character, 10 copies / 1 (linear: about 1)", rep.Tiempo("BM_Normaliza/10") / 10, rep.Tiempo("BM_Normaliza/1"), "us");
        ImprimeRazon("time per character, 100 copies / 1 (linear: about 1)", rep.Tiempo("BM_Normaliza/100") / 100, rep.Tiempo("BM_Normaliza/1"), "us");
        ImprimeRazon("normalising pass / Qt's setHtml of the report", rep.Tiempo("BM_Normaliza/1"), rep.Tiempo("BM_QtSetHtml"), "us");
    });
}
