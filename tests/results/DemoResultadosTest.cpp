// The demo installation's norms and section tables against its exam
// definition: every exam's sections take exactly the items of the exam.
#include "exam/Califica.h"

#include "ApoyoResultados.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"
#include "exam/Permuta.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

namespace {

// The demo installation's data folder, found from the test data folder.
const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/Datos/";

TLineas LeeFuente(const std::string& nombre)
{
    std::string texto;
    // The demo sources are stored as UTF-8 and are converted to Windows-1252, as the program's
    // files are, before being split into lines; a failed conversion is reported but the lines are
    // still returned.
    EXPECT_TRUE(Utf8ACp1252(LeeBytes(Demo + nombre), texto)) << nombre;
    TLineas lineas;
    SplitLines(texto, lineas);
    return lineas;
}

TEST(DemoResultadosTest, EveryExamIsScoredOverAllItsItems)
{
    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    for (const char* nombre : {"veldrix3.exf", "veldrix7.exf"})
        EscribeCifrado(carpeta / nombre, LeeFuente(nombre));
    const TLineas examenes = LeeFuente("veldrix5.exf");
    ASSERT_FALSE(examenes.empty());
    for (std::size_t e = 0; e < examenes.size(); ++e) {
        TMyStringData campos;
        ASSERT_TRUE(campos.Separa(examenes[e], ','));
        int total = 0;
        // The exam's item count is the sum of its even-numbered fields: a line "1,10,A,30" would
        // give 40.
        for (int f = 2; f <= campos.Total(); f += 2)
            total += std::stoi(campos.Campo(f));
        // Every answer right: each section holds its items and nothing is left over.
        std::vector<int> respuestas(static_cast<std::size_t>(total), 1);
        // Exams are numbered from 1 while the lines are indexed from 0, so line e describes exam e
        // + 1.
        EscribeCifrado(carpeta / "h.dat", LineasHoja(EnOrden(respuestas), std::to_string(e + 1)));
        TPermuta hoja;
        hoja.SetLlave(LlavePrueba);
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "h.dat"));
        TCalificacion c;
        ASSERT_TRUE(c.Califica(hoja, carpeta / "veldrix3.exf", carpeta / "veldrix7.exf", 0, 8, 1, 50, 50))
            << "exam " << e + 1 << ": " << c.Error();
        EXPECT_EQ(c.TotalAciertos(), total) << "exam " << e + 1;
        int ultimo = 0;
        for (const TRegSeccion& s : c.Secciones())
            ultimo = std::max(ultimo, s.Ultimo);
        EXPECT_EQ(ultimo, total) << "exam " << e + 1;
        EXPECT_GT(c.PuntajeExamen(), 500) << "exam " << e + 1;
    }
}

}
