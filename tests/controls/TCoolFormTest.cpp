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
    int presiones = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            ++presiones;
        return false;
    }
};

std::uint32_t Palabra(const QByteArray& d, int posicion)
{
    return qFromLittleEndian<std::uint32_t>(d.constData() + posicion);
}

void PonPalabra(QByteArray& d, int posicion, std::uint32_t v)
{
    qToLittleEndian(v, d.data() + posicion);
}

class VentanaEntrada : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        ventana = std::make_unique<QWidget>();
        ventana->setFixedSize(637, 490);
        piel = new TCoolForm(ventana.get());
        piel->SetPicture(Arte(arte::PielEntrada));
        piel->SetMask2(Mask2Entrada());
    }

    std::unique_ptr<QWidget> ventana;
    TCoolForm* piel = nullptr;
};

TEST_F(VentanaEntrada, LaPielCubreLaParteDeArribaYQuitaElBorde)
{
    EXPECT_EQ(piel->geometry(), QRect(0, 0, 637, 480));
    EXPECT_TRUE(ventana->windowFlags().testFlag(Qt::FramelessWindowHint));
    // A hidden window hears of its new size when it is shown.
    ventana->setFixedSize(700, 400);
    ventana->show();
    EXPECT_EQ(piel->geometry(), QRect(0, 0, 700, 400));
}

TEST_F(VentanaEntrada, LosDatosDeLaRegionSiguenElFormatoGuardado)
{
    const QByteArray d = Mask2Entrada();
    ASSERT_EQ(d.size(), 4 + 32 + 44 * 16);
    EXPECT_EQ(Palabra(d, 0), 32u + 44u * 16u);
    EXPECT_EQ(Palabra(d, 4), 32u);       // header size
    EXPECT_EQ(Palabra(d, 8), 1u);        // rectangles
    EXPECT_EQ(Palabra(d, 12), 44u);      // count
    EXPECT_EQ(Palabra(d, 16), 44u * 16u);
    EXPECT_EQ(Palabra(d, 20), 7u);       // bounding rectangle
    EXPECT_EQ(Palabra(d, 24), 5u);
    EXPECT_EQ(Palabra(d, 28), 634u);
    EXPECT_EQ(Palabra(d, 32), 473u);
    EXPECT_EQ(Palabra(d, 36 + 8), 486u);   // first band: the rounded top
    EXPECT_EQ(Palabra(d, 36 + 12), 6u);
}

TEST_F(VentanaEntrada, LaVentanaTomaLaFormaDeCuarentaYCuatroBandas)
{
    const QRegion mascara = ventana->mask();
    EXPECT_EQ(mascara.rectCount(), 44);
    EXPECT_EQ(mascara.boundingRect(), QRect(QPoint(7, 5), QPoint(633, 472)));
    EXPECT_EQ(piel->Region(), mascara);
}

struct PuntoBorde {
    const char* caso;
    int x, y;
    bool dentro;
};

TEST_F(VentanaEntrada, ElBordeDiagonalDelAla)
{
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

TEST_F(VentanaEntrada, LaPielEsMagentaJustoFueraDeLaRegion)
{
    const QImage imagen = Arte(arte::PielEntrada).convertToFormat(QImage::Format_RGB32);
    const QRegion mascara = ventana->mask();
    int errores = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            const bool magenta = imagen.pixel(x, y) == qRgb(255, 0, 255);
            if (magenta == mascara.contains(QPoint(x, y)) && ++errores < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(errores, 0);
}

struct DatosMalos {
    const char* caso;
    QByteArray datos;
};

TEST_F(VentanaEntrada, DatosMalFormadosNoDanForma)
{
    const QByteArray buenos = Mask2Entrada();
    const auto Cambia = [&](int posicion, std::uint32_t v) {
        QByteArray d = buenos;
        PonPalabra(d, posicion, v);
        return d;
    };
    const DatosMalos casos[] = {
        {"empty", QByteArray()},
        {"count cut short", buenos.left(3)},
        {"count beyond the data", buenos.left(buenos.size() - 1)},
        {"count shorter than a header", Cambia(0, 20)},
        {"header size", Cambia(4, 40)},
        {"type", Cambia(8, 2)},
        {"more rectangles than bytes", Cambia(12, 45)},
        {"huge rectangle count", Cambia(12, 0xFFFFFFFFu)},
        {"empty rectangle", Cambia(36 + 8, 19)},
        {"upside-down rectangle", Cambia(36 + 12, 2)},
    };
    for (const DatosMalos& c : casos) {
        piel->SetMask2(Mask2Entrada());
        ASSERT_FALSE(ventana->mask().isEmpty());
        QRegion region(1, 1, 1, 1);
        EXPECT_FALSE(TCoolForm::LeeRegion(c.datos, region)) << c.caso;
        piel->SetMask2(c.datos);
        EXPECT_TRUE(ventana->mask().isEmpty()) << c.caso;
        EXPECT_TRUE(piel->Region().isEmpty()) << c.caso;
    }
}

TEST_F(VentanaEntrada, UnaRegionSeLeeComoSeEscribio)
{
    const QRegion forma = QRegion(0, 0, 10, 10) + QRegion(5, 10, 20, 4);
    QRegion leida;
    ASSERT_TRUE(TCoolForm::LeeRegion(TCoolForm::DatosRegion(forma), leida));
    EXPECT_EQ(leida, forma);
    ASSERT_TRUE(TCoolForm::LeeRegion(TCoolForm::DatosRegion(QRegion()), leida));
    EXPECT_TRUE(leida.isEmpty());
}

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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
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
    QSignalSpy arrastres(piel, &TCoolForm::OnArrastre);
    const QPoint antes = ventana->pos();
    QTest::mousePress(piel, Qt::LeftButton, {}, QPoint(40, 10));
    ASSERT_EQ(arrastres.count(), 1);
    EXPECT_EQ(espia.presiones, 0);
    if (!arrastres.at(0).at(0).toBool()) {
        // No window manager took the move: the window follows the mouse.
        QTest::mouseMove(piel, QPoint(52, 17));
        EXPECT_EQ(ventana->pos(), antes + QPoint(12, 7));
    }
    QTest::mouseRelease(piel, Qt::LeftButton, {}, QPoint(52, 17));
    const QPoint despues = ventana->pos();
    QTest::mouseMove(piel, QPoint(60, 30));
    EXPECT_EQ(ventana->pos(), despues) << "released: the window stays";
    EXPECT_EQ(espia.presiones, 0);
}

TEST_F(Arrastre, OtrosBotonesNoArrastran)
{
    QSignalSpy arrastres(piel, &TCoolForm::OnArrastre);
    QTest::mouseClick(piel, Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_EQ(arrastres.count(), 0);
    EXPECT_EQ(espia.presiones, 1);
}

}  // namespace
