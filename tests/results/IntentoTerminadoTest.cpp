// The attempt the results window hands to the store, worked out by hand
// from the shared sheet: 40 answers, 30 right, 8 wrong, 2 "I do not know";
// Lectura takes bank items 1 to 10, Matematicas 11 to 40.
#include "results/IntentoTerminado.h"

#include "ResultadosDePrueba.h"

#include "results/Resultados.h"

#include <regex>

namespace {

class IntentoTerminadoTest : public ResultadosDePrueba {
protected:
    void SetUp() override
    {
        ResultadosDePrueba::SetUp();
        // The installation is expected to come from the folder above Resultados, QUENTIL_DEMO
        // here.
        sesion.CarpetaResultados = carpeta / "QUENTIL_DEMO/Resultados/";
        // Field 6 holds the grade average, so 8.5 counts: it scores 550, and the final is (560 +
        // 550) / 2 = 555.
        sesion.Ajustes.POSICION_CALIF = 6;
        sesion.Promedio = 8.5;
        sesion.Minutos = 75;
        // 2026-12-15 09:30:00 UTC; the end 45 minutes and 10 seconds later.
        sesion.InicioExamen = std::chrono::system_clock::time_point{std::chrono::seconds{1797327000}};
        // The end is 45 minutes and 10 seconds after the start, which the expected Fin reflects.
        fin = sesion.InicioExamen + std::chrono::seconds{45 * 60 + 10};
        // Scoring must succeed here, since every test reads the result through
        // resultados.Calificacion().
        ASSERT_TRUE(resultados.Califica(hoja));
    }

    TResultados resultados{sesion};
    std::chrono::system_clock::time_point fin;
};

TEST_F(IntentoTerminadoTest, LlevaElAspiranteLasPuntuacionesYCadaSeccion)
{
    const TIntento i = IntentoTerminado(sesion, hoja, resultados.Calificacion(), fin);
    // 36 characters of hex digits and dashes: the text form of a UUID.
    EXPECT_TRUE(std::regex_match(i.Id, std::regex("[0-9a-f-]{36}"))) << i.Id;
    EXPECT_EQ(i.Instalacion, "QUENTIL_DEMO");
    EXPECT_EQ(i.Ficha, "4711");
    EXPECT_EQ(i.Nombre, "ANA PÉREZ");
    EXPECT_EQ(i.Examen, 1);
    EXPECT_EQ(i.Numero, 0);
    EXPECT_EQ(i.Inicio, "2026-12-15T09:30:00Z");
    EXPECT_EQ(i.Fin, "2026-12-15T10:15:10Z");
    EXPECT_EQ(i.Minutos, 75);
    EXPECT_EQ(i.Puesto, NombrePuesto());
    EXPECT_EQ(i.PuntuacionExamen, 560);
    EXPECT_EQ(i.Promedio, 8.5);
    EXPECT_EQ(i.PuntuacionPromedio, 550);
    EXPECT_EQ(i.PuntuacionFinal, 555);
    // 30 right less a quarter of 8 wrong gives the raw 28 behind the exam score of 560.
    EXPECT_EQ(i.Puntaje, 28);
    EXPECT_EQ(i.Aciertos, 30);
    EXPECT_EQ(i.Errores, 8);
    EXPECT_EQ(i.NoSe, 2);
    EXPECT_EQ(i.Omitidas, 0);
    EXPECT_EQ(i.Adaptaciones, "");
    EXPECT_EQ(i.MinutosDePausa, 0);
    // One entry per section in table order, including the empty PARTE UNO. Matematicas keeps 20
    // right, 8 wrong and 2 unknown, and its last field is 20 - 8 / 4 = 18, as Lectura's is 10.
    const std::vector<TSeccionIntento> secciones = {{"PARTE UNO", 0, 0, 0, 0, 0, 0},
                                                    {"Lectura", 1, 10, 0, 0, 0, 10},
                                                    {"Matematicas", 1, 20, 8, 2, 0, 18}};
    EXPECT_EQ(i.Secciones, secciones);
}

TEST_F(IntentoTerminadoTest, LlevaLasAdaptacionesQueValieronYLasPausas)
{
    sesion.Adaptaciones.Tiempo = {TTiempoAdaptado::Tipo::Minutos, 1, 30};
    sesion.Adaptaciones.Contraste = TContraste::Gris;
    sesion.Adaptaciones.Pausas = true;
    sesion.MinutosDePausa = 7;
    const TIntento i = IntentoTerminado(sesion, hoja, resultados.Calificacion(), fin);
    // The adaptations are written as NAME=VALUE pairs joined by semicolons, in the order time,
    // contrast, pauses.
    EXPECT_EQ(i.Adaptaciones, "TIEMPO=+30;CONTRASTE=GRIS;PAUSAS=SI");
    EXPECT_EQ(i.MinutosDePausa, 7);
}

TEST_F(IntentoTerminadoTest, CadaIntentoLlevaUnIdNuevo)
{
    // The same inputs still give two different ids, so the id is not derived from the attempt.
    EXPECT_NE(IntentoTerminado(sesion, hoja, resultados.Calificacion(), fin).Id,
              IntentoTerminado(sesion, hoja, resultados.Calificacion(), fin).Id);
}

TEST_F(IntentoTerminadoTest, SinInicioDeLaSesionElIntentoEmpiezaDondeTermina)
{
    // A default time point means the session never recorded its start.
    sesion.InicioExamen = {};
    const TIntento i = IntentoTerminado(sesion, hoja, resultados.Calificacion(), fin);
    EXPECT_EQ(i.Inicio, i.Fin);
}

}
