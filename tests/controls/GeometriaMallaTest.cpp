// The geometry of the grid that painting and hit-testing share.
#include "controls/GeometriaMalla.h"

#include <gtest/gtest.h>

namespace {

// Cells are numbered from 1, row by row, over four rows. The top-left, bottom-right and centre
// pixels of every cell must hit-test back to that cell.
TEST(GeometriaMalla, LaCeldaBajoCadaPixelDeUnaCeldaEsEsaCelda)
{
    for (const GeometriaMalla g : {GeometriaMalla{10, 25, 20}, GeometriaMalla{7, 3, 50}, GeometriaMalla{1, 42, 42}}) {
        const int celdas = g.columnas * 4;
        for (int n = 1; n <= celdas; ++n) {
            const QRect r = g.Celda(n);
            for (const QPoint p : {r.topLeft(), r.bottomRight(), r.center()})
                ASSERT_EQ(g.CeldaEn(p, celdas), n) << g.columnas << " columns, cell " << n;
        }
        // The whole grid is the column count times the cell width, by four rows of cell height.
        EXPECT_EQ(g.Tamano(celdas), QSize(g.columnas * g.ancho, 4 * g.largo));
    }
}

TEST(GeometriaMalla, LosPuntosFueraDeLasCeldasNoSonNingunaCelda)
{
    const GeometriaMalla g{10, 25, 20};
    EXPECT_EQ(g.CeldaEn({-1, 5}, 30), 0);
    EXPECT_EQ(g.CeldaEn({5, -1}, 30), 0);
    EXPECT_EQ(g.CeldaEn({250, 5}, 30), 0);  // right of the last column
    EXPECT_EQ(g.CeldaEn({5, 60}, 30), 0);   // below the last row
    // With 25x20 cells, cell 30 is row 3, column 10, and covers x 225..249 and y 40..59, so this
    // is its bottom-right pixel.
    EXPECT_EQ(g.CeldaEn({249, 59}, 30), 30);
    EXPECT_EQ(g.Celda(11), QRect(0, 20, 25, 20));
}

TEST(GeometriaMalla, UnaBandaDesplazadaDaLasCeldasQueMuestra)
{
    GeometriaMalla g{10, 25, 20};
    // Rows 80..99 are shown, so cell 801 (row 80, column 1) is drawn at the origin and cell 999
    // (row 99, column 9) is drawn at (200, 380).
    g.filasVisibles = 20;
    g.primeraFila = 80;
    EXPECT_EQ(g.CeldaEnVista(801), QRect(0, 0, 25, 20));
    EXPECT_EQ(g.CeldaEnVista(999), QRect(200, 380, 25, 20));
    EXPECT_EQ(g.CeldaEnVista(791).bottom(), -1);  // the row above the band
    for (int n : {801, 855, 999, 1000})
        EXPECT_EQ(g.CeldaEn(g.CeldaEnVista(n).center(), 1000), n) << n;
    // The band is 20 rows of 20 pixels, so y=400 lies just below it.
    EXPECT_EQ(g.CeldaEn({5, 400}, 1000), 0);  // below the band
    EXPECT_EQ(g.TamanoVista(1000), QSize(250, 400));
    // With only 150 cells there are 15 rows, so the view is 300 high rather than 400.
    EXPECT_EQ(g.TamanoVista(150), QSize(250, 300));
}

}
