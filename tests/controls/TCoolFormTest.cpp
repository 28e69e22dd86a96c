/*
 * Tests a skin widget that lays a picture over the top of its window and shapes the window from a
 * region stored as bytes. The Piel fixture builds a window with a skin and a two-band region
 * passed through DatosRegion, so every check there goes through the stored byte layout. Those
 * tests check the skin's geometry, the exact words of the layout, that the window takes the mask,
 * and that malformed data leaves no mask at all. IdaYVuelta sends regions through the writer
 * DatosRegion and the reader LeeRegion, and also through data built by hand in DatosDe. Arrastre
 * checks that a left press starts a move through OnArrastre and never reaches the window itself.
 */
#include "controls/TCoolForm.h"

#include "support/AplicacionQt.h"
#include "controls/CargaJpeg.h"

#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Counts the mouse presses that reach the window itself.
class EspiaPresiones : public QObject {
public:
    // Counts both presses and double clicks that the filter sees on the window.
    int presiones = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            ++presiones;
        // Returning false lets every event go on to the window, so the filter only watches.
        return false;
    }
};

// Reads the 32-bit little-endian word that starts at byte posicion; the caller keeps posicion + 4
// within d.
std::uint32_t Palabra(const QByteArray& d, int posicion)
{
    return qFromLittleEndian<std::uint32_t>(d.constData() + posicion);
}

// Writes v in place as a little-endian word; d.data() detaches a shared copy, so only this array
// changes.
void PonPalabra(QByteArray& d, int posicion, std::uint32_t v)
{
    qToLittleEndian(v, d.data() + posicion);
}

// A window of the sign-in window's size with a skin cut to a small shape of
// two bands.
class Piel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt needs the application object before any QWidget is created.
        AplicacionDePrueba();
        ventana = std::make_unique<QWidget>();
        // The window is 10 pixels taller than the 637x480 picture, so the skin's size shows
        // whether it follows the picture or the window.
        ventana->setFixedSize(637, 490);
        piel = new TCoolForm(ventana.get());
        QImage imagen(637, 480, QImage::Format_RGB32);
        imagen.fill(Qt::darkGray);
        piel->SetPicture(imagen);
        // The mask is applied from the serialized bytes, so these tests exercise both the writer
        // and the reader.
        piel->SetMask2(TCoolForm::DatosRegion(Forma));
    }

    // Two rectangles of different widths, x 7..486 over rows 5..14 and x 7..626 over rows 15..414,
    // cannot merge, so the region keeps two bands whose bounding box runs from (7,5) to (627,415),
    // right and bottom exclusive.
    const QRegion Forma = QRegion(7, 5, 480, 10) + QRegion(7, 15, 620, 400);
    std::unique_ptr<QWidget> ventana;
    TCoolForm* piel = nullptr;
};

TEST_F(Piel, LaPielCubreLaParteDeArribaYQuitaElBorde)
{
    // While hidden, the skin takes the picture's 637x480 and not the window's 490 height.
    EXPECT_EQ(piel->geometry(), QRect(0, 0, 637, 480));
    EXPECT_TRUE(ventana->windowFlags().testFlag(Qt::FramelessWindowHint));
    // A hidden window hears of its new size when it is shown.
    ventana->setFixedSize(700, 400);
    ventana->show();
    EXPECT_EQ(piel->geometry(), QRect(0, 0, 700, 400));
}

TEST_F(Piel, LosDatosDeLaRegionSiguenElFormatoGuardado)
{
    const QByteArray d = TCoolForm::DatosRegion(Forma);
    // A 4-byte count word, a 32-byte header and 16 bytes for each of the two bands: 68 bytes.
    ASSERT_EQ(d.size(), 4 + 32 + 2 * 16);
    // The count word gives the bytes that follow it: 32 + 32 = 64.
    EXPECT_EQ(Palabra(d, 0), 32u + 2u * 16u);
    EXPECT_EQ(Palabra(d, 4), 32u);      // header size
    EXPECT_EQ(Palabra(d, 8), 1u);       // rectangles
    EXPECT_EQ(Palabra(d, 12), 2u);      // count
    EXPECT_EQ(Palabra(d, 16), 2u * 16u);
    EXPECT_EQ(Palabra(d, 20), 7u);      // bounding rectangle, right and bottom exclusive
    EXPECT_EQ(Palabra(d, 24), 5u);
    EXPECT_EQ(Palabra(d, 28), 627u);
    EXPECT_EQ(Palabra(d, 32), 415u);
    // The first band begins at byte 36, after the count and the header; +8 is its right edge, 7 +
    // 480 = 487, and +12 its bottom edge, 5 + 10 = 15.
    EXPECT_EQ(Palabra(d, 36 + 8), 487u);  // first band
    EXPECT_EQ(Palabra(d, 36 + 12), 15u);
}

TEST_F(Piel, LaVentanaTomaLaFormaDeSusDatos)
{
    EXPECT_EQ(ventana->mask(), Forma);
    EXPECT_EQ(piel->Region(), Forma);
}

struct DatosMalos {
    const char* caso;
    QByteArray datos;
};

// Each bad case is one change to good data, so it tests a single rule of the reader.
TEST_F(Piel, DatosMalFormadosNoDanForma)
{
    const QByteArray buenos = TCoolForm::DatosRegion(Forma);
    const auto Cambia = [&](int posicion, std::uint32_t v) {
        QByteArray d = buenos;
        PonPalabra(d, posicion, v);
        return d;
    };
    // Worked limits: a count of 20 is below the 32-byte header; 3 rectangles need 48 bytes where
    // 32 are present; 0xFFFFFFFF rectangles overflow 16 × count; a right edge of 7 equals the left
    // edge of 7; a bottom of 2 lies above the top of 5.
    const DatosMalos casos[] = {
        {"empty", QByteArray()},
        {"count cut short", buenos.left(3)},
        {"count beyond the data", buenos.left(buenos.size() - 1)},
        {"count shorter than a header", Cambia(0, 20)},
        {"header size", Cambia(4, 40)},
        {"type", Cambia(8, 2)},
        {"more rectangles than bytes", Cambia(12, 3)},
        {"huge rectangle count", Cambia(12, 0xFFFFFFFFu)},
        {"empty rectangle", Cambia(36 + 8, 7)},
        {"upside-down rectangle", Cambia(36 + 12, 2)},
    };
    for (const DatosMalos& c : casos) {
        // The good mask is restored first, so an empty mask afterwards proves the bad data cleared
        // it and was not just ignored.
        piel->SetMask2(buenos);
        ASSERT_FALSE(ventana->mask().isEmpty());
        QRegion region(1, 1, 1, 1);
        EXPECT_FALSE(TCoolForm::LeeRegion(c.datos, region)) << c.caso;
        piel->SetMask2(c.datos);
        EXPECT_TRUE(ventana->mask().isEmpty()) << c.caso;
        EXPECT_TRUE(piel->Region().isEmpty()) << c.caso;
    }
}

// Builds the layout by hand, apart from DatosRegion, with edges exclusive: QRect(0, 0, 10, 10)
// becomes 0, 0, 10, 10.
QByteArray DatosDe(const std::vector<QRect>& rectangulos)
{
    QByteArray d;
    const auto agrega = [&d](std::int32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        d.append(b, 4);
    };
    const auto cuenta = std::int32_t(rectangulos.size());
    // The leading word is 32 + 16 × count, so two rectangles give 64.
    agrega(32 + 16 * cuenta);
    // Header size, type 1, count, rectangle bytes, then a zero bounding box; the test below shows
    // the reader accepts these zeros whenever the rectangles fit.
    for (std::int32_t v : {32, 1, cuenta, 16 * cuenta, 0, 0, 0, 0})
        agrega(v);
    for (const QRect& r : rectangulos) {
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            agrega(v);
    }
    return d;
}

// What the writer produces, the reader accepts, and it reads back the same
// region; a region the layout cannot hold the writer refuses.
struct Viaje {
    const char* caso;
    std::vector<QRect> rectangulos;
    // Whether the layout can hold the region; when false, the writer must return empty data.
    bool cabe;
};

// Lets gtest print a parameter by its case name.
void PrintTo(const Viaje& v, std::ostream* os) { *os << v.caso; }

class IdaYVuelta : public ::testing::TestWithParam<Viaje> {};

TEST_P(IdaYVuelta, LoQueElEscritorDaElLectorLoToma)
{
    AplicacionDePrueba();
    const Viaje& v = GetParam();
    QRegion forma;
    for (const QRect& r : v.rectangulos)
        forma += r;
    const QByteArray datos = TCoolForm::DatosRegion(forma);
    QRegion leida(1, 1, 1, 1);
    if (!v.cabe) {
        EXPECT_TRUE(datos.isEmpty());
        EXPECT_FALSE(TCoolForm::LeeRegion(datos, leida));
        // Nor does the reader take those rectangles from data of its own.
        EXPECT_FALSE(TCoolForm::LeeRegion(DatosDe(v.rectangulos), leida));
        return;
    }
    ASSERT_TRUE(TCoolForm::LeeRegion(datos, leida));
    EXPECT_EQ(leida, forma);
    ASSERT_TRUE(TCoolForm::LeeRegion(DatosDe(v.rectangulos), leida));
    EXPECT_EQ(leida, forma);
    // Writing the region that was read yields the same bytes, so the writer's output depends only
    // on the region.
    EXPECT_EQ(TCoolForm::DatosRegion(leida), datos);
}

// Going by these cases, edges from -16384 up to an exclusive 16384 fit: 16383 + 1 fits, while a
// width of 16385 from 0 does not; 1 << 29 is far outside; the last pair unite into a band 2^30 +
// 1000 wide.
INSTANTIATE_TEST_SUITE_P(
    Regiones, IdaYVuelta,
    ::testing::Values(
        Viaje{"Vacia", {}, true},
        Viaje{"DosBandas", {QRect(0, 0, 10, 10), QRect(5, 10, 20, 4)}, true},
        Viaje{"Negativas", {QRect(-40, -30, 10, 10), QRect(-35, -20, 5, 5)}, true},
        // Two rectangles that the region joins into one band as wide as the
        // layout allows: each legal, and so is their union.
        Viaje{"DosQueSeUnenHastaElLimite", {QRect(-16384, 0, 16384, 8), QRect(0, 0, 16384, 8)}, true},
        Viaje{"UnaEsquinaEnCadaLimite", {QRect(-16384, -16384, 1, 1), QRect(16383, 16383, 1, 1)}, true},
        Viaje{"UnPixelMasAllaDelLimite", {QRect(0, 0, 16385, 8)}, false},
        Viaje{"MuyLejos", {QRect(1 << 29, 0, 10, 10)}, false},
        // Once legal to the reader (each narrower than INT_MAX / 2), their
        // union was not.
        Viaje{"DosQueSeUnianMasAnchasQueUnInt",
              {QRect(-(1 << 29), 0, 1 << 29, 1), QRect(0, 0, (1 << 29) + 1000, 1)}, false}),
    [](const auto& info) { return std::string(info.param.caso); });

// A fixed 279x92 window with a region of only a zero count word; the first test shows the window
// then has no mask at all.
class Arrastre : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        ventana = std::make_unique<QWidget>();
        ventana->setFixedSize(279, 92);
        piel = new TCoolForm(ventana.get());
        piel->SetPicture(Arte(arte::PielSalir));
        QByteArray sinRegion(4, '\0');
        piel->SetMask2(sinRegion);
        ventana->move(100, 80);
        ventana->show();
        // Waits for exposure so that the simulated mouse events reach a window that really exists
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        // The filter goes on after the window is shown; TearDown takes it off because espia,
        // declared later, is destroyed before ventana.
        ventana->installEventFilter(&espia);
    }
    void TearDown() override { ventana->removeEventFilter(&espia); }

    std::unique_ptr<QWidget> ventana;
    TCoolForm* piel = nullptr;
    EspiaPresiones espia;
};

TEST_F(Arrastre, LaVentanaDeSalidaSigueRectangular)
{
    EXPECT_TRUE(ventana->mask().isEmpty());
    EXPECT_EQ(ventana->size(), QSize(279, 92));
    EXPECT_EQ(piel->geometry(), QRect(0, 0, 279, 92));
}

TEST_F(Arrastre, UnaPresionIzquierdaMueveLaVentanaYNoLlegaAElla)
{
    // OnArrastre's bool argument tells whether a window manager took over the move.
    QSignalSpy arrastres(piel, &TCoolForm::OnArrastre);
    const QPoint antes = ventana->pos();
    QTest::mousePress(piel, Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_EQ(arrastres.count(), 1);
    EXPECT_EQ(espia.presiones, 0);
    // Only when the move was not handed off does the window follow the mouse, by the pointer's
    // offset: (52,17) − (40,10) = (12,7).
    if (!arrastres.at(0).at(0).toBool()) {
        // No window manager took the move: the window follows the mouse.
        QTest::mouseMove(piel, QPoint(52, 17));
        EXPECT_EQ(ventana->pos(), antes + QPoint(12, 7));
    }
    QTest::mouseRelease(piel, Qt::LeftButton, {}, QPoint(52, 17));
    const QPoint despues = ventana->pos();
    QTest::mouseMove(piel, QPoint(60, 30));
    // After the release, further mouse moves no longer carry the window.
    EXPECT_EQ(ventana->pos(), despues) << "released: the window stays";
    EXPECT_EQ(espia.presiones, 0);
}

TEST_F(Arrastre, OtrosBotonesNoArrastran)
{
    QSignalSpy arrastres(piel, &TCoolForm::OnArrastre);
    QTest::mouseClick(piel, Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(arrastres.count(), 0);
    // The right click goes on to the window: its press is counted once and its release is not
    // counted.
    EXPECT_EQ(espia.presiones, 1);
}

}  // namespace
