// The outline of the sign-in window: its region data, the 44 bands the
// window takes, the diagonal edge of its wing, and the skin painted magenta
// just outside it.
#include "signin/SiluetaEntrada.h"

#include "controls/CargaJpeg.h"
#include "controls/TCoolForm.h"
#include "support/AplicacionQt.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Reads the 32-bit little-endian word that starts at byte posicion. Nothing here checks bounds, so
// posicion + 4 must not pass d.size(); the first test asserts the size before reading.
std::uint32_t Palabra(const QByteArray& d, int posicion)
{
    return qFromLittleEndian<std::uint32_t>(d.constData() + posicion);
}

// A window of the sign-in window's size dressed in its skin and outline.
class SiluetaEntrada : public ::testing::Test {
protected:
    // Gives the window its fixed 637×490 size and then dresses it in a TCoolForm carrying the skin
    // and the outline data. The tests read the outline back through ventana->mask() and expect it
    // to match what SetMask2 was given.
    void SetUp() override
    {
        AplicacionDePrueba();
        ventana = std::make_unique<QWidget>();
        ventana->setFixedSize(637, 490);
        // The raw pointer is never deleted by the fixture. It is created with ventana as its
        // parent and is used only while ventana exists.
        piel = new TCoolForm(ventana.get());
        piel->SetPicture(Arte(arte::PielEntrada));
        piel->SetMask2(Mask2Entrada());
    }

    std::unique_ptr<QWidget> ventana;
    TCoolForm* piel = nullptr;
};

TEST_F(SiluetaEntrada, SusDatosSonCuarentaYCuatroBandasEnElFormatoGuardado)
{
    const QByteArray d = Mask2Entrada();
    // The layout is one 4-byte size word, a 32-byte header, and 44 rectangles of four 32-bit words
    // each: 4 + 32 + 704 = 740 bytes.
    ASSERT_EQ(d.size(), 4 + 32 + 44 * 16);
    // The leading word counts everything after itself: 32 + 44 × 16 = 736.
    EXPECT_EQ(Palabra(d, 0), 32u + 44u * 16u);
    EXPECT_EQ(Palabra(d, 4), 32u);   // header size
    EXPECT_EQ(Palabra(d, 8), 1u);    // rectangles
    EXPECT_EQ(Palabra(d, 12), 44u);  // count
    EXPECT_EQ(Palabra(d, 16), 44u * 16u);
    // The bounding rectangle is stored as left, top, right, bottom = 7, 5, 634, 473. The next test
    // expects QRect(7,5)–(633,472), so the stored right and bottom are one past the last pixel.
    EXPECT_EQ(Palabra(d, 20), 7u);   // bounding rectangle
    EXPECT_EQ(Palabra(d, 24), 5u);
    EXPECT_EQ(Palabra(d, 28), 634u);
    EXPECT_EQ(Palabra(d, 32), 473u);
    // The first band starts at byte 36. Its third word, the right edge, is 486, and its fourth,
    // the bottom, is 6. With the top at 5 that makes a single row that stops short of the full
    // width.
    EXPECT_EQ(Palabra(d, 36 + 8), 486u);  // first band: the rounded top
    EXPECT_EQ(Palabra(d, 36 + 12), 6u);
}

TEST_F(SiluetaEntrada, LaVentanaTomaLaFormaDeCuarentaYCuatroBandas)
{
    const QRegion mascara = ventana->mask();
    EXPECT_EQ(mascara.rectCount(), 44);
    EXPECT_EQ(mascara.boundingRect(), QRect(QPoint(7, 5), QPoint(633, 472)));
    // The skin's own region and the mask the window took must be the same region, not just the
    // same bounds.
    EXPECT_EQ(piel->Region(), mascara);
}

struct PuntoBorde {
    const char* caso;
    int x, y;
    bool dentro;
};

TEST_F(SiluetaEntrada, ElBordeDiagonalDelAla)
{
    // Each pair sits on either side of the wing's slanted edge. At row 149 the inside ends at x
    // 600, at row 160 at 617, and at row 169 at 631, so the cut moves right as y grows. Rows 148
    // and 170 reach x 633 again.
    const PuntoBorde puntos[] = {
        {"just above the step", 633, 148, true},
        {"step, inside", 600, 149, true},
        {"step, outside", 601, 149, false},
        {"middle, inside", 617, 160, true},
        {"middle, outside", 618, 160, false},
        {"last row, inside", 631, 169, true},
        {"last row, outside", 632, 169, false},
        {"back out", 633, 170, true},
        {"below the wing", 498, 407, false},
        {"panel below the wing", 497, 407, true},
        {"rounded corner", 7, 5, false},
        {"beyond the bottom", 100, 473, false},
    };
    const QRegion mascara = ventana->mask();
    for (const PuntoBorde& p : puntos)
        EXPECT_EQ(mascara.contains(QPoint(p.x, p.y)), p.dentro) << p.caso;
}

TEST_F(SiluetaEntrada, LaPielEsMagentaJustoFueraDeLaRegion)
{
    // Converting to RGB32 makes pixel() return opaque 0xFFRRGGBB, so the comparison with qRgb
    // works whatever format the art was loaded in.
    const QImage imagen = Arte(arte::PielEntrada).convertToFormat(QImage::Format_RGB32);
    const QRegion mascara = ventana->mask();
    int errores = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            // A pixel is wrong when its being magenta agrees with the mask containing it: magenta
            // must appear exactly outside the region. Every error is counted, but only the first
            // four are reported.
            const bool magenta = imagen.pixel(x, y) == qRgb(255, 0, 255);
            if (magenta == mascara.contains(QPoint(x, y)) && ++errores < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(errores, 0);
}

}
