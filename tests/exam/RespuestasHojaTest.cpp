// The responses of a scored sheet: the bank option read back through each
// position's option order, "no sé" and omitted told apart, the item named
// by its section and bank number whatever position and version showed it,
// and the flags of the flags file.
#include "exam/RespuestasHoja.h"

#include "exam/Califica.h"
#include "exam/Marcas.h"
#include "exam/Permuta.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

namespace {

// A heading, then "Lectura" with bank items 1..3 and "Matemáticas"
// (Windows-1252) with 4..6; bank item 7 lies in no section.
const std::vector<TRegSeccion> Secciones = {
    {0, 0, "PARTE UNO", 0, 0, 0, 0, 0, 0},
    {1, 3, "Lectura", 0, 0, 0, 0, 0, 1},
    {4, 6, "Matem\xE1ticas", 0, 0, 0, 0, 0, 1},
};

struct Caso {
    Posicion posicion;
    // What is kept for it: section, number in the item file, name, choice.
    const char* seccion;
    int reactivo;
    const char* elemento;
    const char* eleccion;
};

TEST(RespuestasHoja, CadaPosicionDaLaOpcionDelBancoQueEligio)
{
    const Caso casos[] = {
        // Place 2 shows bank option 1: right, whatever the place.
        {{3, {2, 1, 3, 4, 5}, 2}, "Lectura", 3, "Lectura/3", "1"},
        // Place 1 shows bank option 4.
        {{5, {4, 3, 1, 2, 5}, 1}, "Matem\xE1ticas", 2, "Matem\xE1ticas/5", "4"},
        // Bank option 5 is "no sé".
        {{1, {1, 2, 3, 4, 5}, 5}, "Lectura", 1, "Lectura/1", "N"},
        // No answer.
        {{6, {2, 3, 4, 1, 5}, 0}, "Matem\xE1ticas", 3, "Matem\xE1ticas/6", ""},
        {{2, {3, 2, 1, 4, 5}, 3}, "Lectura", 2, "Lectura/2", "1"},
        {{4, {2, 3, 4, 1, 5}, 1}, "Matem\xE1ticas", 1, "Matem\xE1ticas/4", "2"},
    };
    std::vector<Posicion> posiciones;
    for (const Caso& c : casos)
        posiciones.push_back(c.posicion);
    // A position whose item no section takes: scoring counts it nowhere.
    posiciones.push_back({7, {1, 2, 3, 4, 5}, 1});

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    EscribeCifrado(carpeta / "4711.dat", LineasHoja(posiciones));
    TPermuta hoja;
    hoja.SetLlave(LlavePrueba);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "4711.dat"));

    const std::vector<TRespuestaHoja> r = RespuestasHoja(hoja, Secciones, {2, 4});
    ASSERT_EQ(r.size(), std::size(casos));
    for (std::size_t n = 0; n < r.size(); ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(r[n].Posicion, static_cast<int>(n) + 1);
        EXPECT_EQ(r[n].Seccion, casos[n].seccion);
        EXPECT_EQ(r[n].Version, 1);
        EXPECT_EQ(r[n].Reactivo, casos[n].reactivo);
        EXPECT_EQ(r[n].Elemento, casos[n].elemento);
        EXPECT_EQ(r[n].Eleccion, casos[n].eleccion);
        EXPECT_EQ(r[n].Marcada, n + 1 == 2 || n + 1 == 4);
        EXPECT_EQ(r[n].Segundos, -1);
    }
}

TEST(RespuestasHoja, LasMarcasSalenDelArchivoJuntoALaHoja)
{
    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    EscribeCifrado(carpeta / "4711.dat", LineasHoja(EnOrden(Respuestas(3, 1, 1, 1))));
    TPermuta hoja;
    hoja.SetLlave(LlavePrueba);
    ASSERT_TRUE(hoja.LeeHoja(carpeta / "4711.dat"));

    EXPECT_TRUE(MarcasDeHoja(carpeta / "4711.dat", hoja).empty());
    EscribeCifrado(carpeta / "4711.mrc", {TMarcas::Cabecera, "6", "2", "5"});
    EXPECT_EQ(MarcasDeHoja(carpeta / "4711.dat", hoja), (std::set<int>{2, 5}));
    // Flags of another sheet (7 positions): none, and the file is set aside.
    EscribeCifrado(carpeta / "4711.mrc", {TMarcas::Cabecera, "7", "2"});
    EXPECT_TRUE(MarcasDeHoja(carpeta / "4711.dat", hoja).empty());
    EXPECT_TRUE(Existe(carpeta / "4711.mrc.ilegible"));
}

}
