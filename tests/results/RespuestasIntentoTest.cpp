// The attempt the results window hands to the store carries one response
// per position of the shared sheet (40 answers, 30 right, 8 wrong, 2 "no
// sé"; Lectura bank items 1 to 10, Matematicas 11 to 40), and the flags of
// the exam window when the installation has them.
#include "results/RespuestasIntento.h"

#include "ResultadosDePrueba.h"

#include "exam/Marcas.h"
#include "results/IntentoTerminado.h"
#include "results/Resultados.h"

namespace {

class RespuestasIntentoTest : public ResultadosDePrueba {
protected:
    void SetUp() override
    {
        ResultadosDePrueba::SetUp();
        ASSERT_TRUE(resultados.Califica(hoja));
        EscribeCifrado(carpeta / "Resultados/4711.mrc", {TMarcas::Cabecera, "40", "3", "39"});
    }

    TResultados resultados{sesion};
};

TEST_F(RespuestasIntentoTest, UnaRespuestaPorPosicionConSuSeccionYSuEleccion)
{
    sesion.Ajustes.MARCAS = true;
    const TIntento i = IntentoTerminado(sesion, hoja, resultados.Calificacion(), std::chrono::system_clock::now());
    ASSERT_EQ(i.Respuestas.size(), 40u);
    EXPECT_EQ(i.Respuestas[0], (TRespuestaIntento{1, "Lectura", 1, 1, "Lectura/1", "1", false, -1}));
    EXPECT_EQ(i.Respuestas[2].Marcada, true);
    // Position 31 answered bank option 2; 39 and 40 "no sé".
    EXPECT_EQ(i.Respuestas[30], (TRespuestaIntento{31, "Matematicas", 1, 21, "Matematicas/31", "2", false, -1}));
    EXPECT_EQ(i.Respuestas[38], (TRespuestaIntento{39, "Matematicas", 1, 29, "Matematicas/39", "N", true, -1}));
    int aciertos = 0;
    for (const TRespuestaIntento& r : i.Respuestas)
        aciertos += r.Eleccion == "1";
    EXPECT_EQ(aciertos, i.Aciertos);
}

TEST_F(RespuestasIntentoTest, SinMarcasEnLaInstalacionNingunaPosicionVaMarcada)
{
    sesion.Ajustes.MARCAS = false;
    for (const TRespuestaIntento& r : RespuestasIntento(sesion, hoja, resultados.Calificacion()))
        EXPECT_FALSE(r.Marcada) << r.Posicion;
}

}
