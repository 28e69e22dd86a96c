// The history panel on a scaled screen: the table's border is drawn at the
// screen's pixels on all four sides.
#include "results/PanelHistoria.h"

#include "support/AplicacionQt.h"
#include "support/EscalaPrueba.h"

#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PanelHistoria, LaTablaConservaSusCuatroBordesALaEscala125)
{
    constexpr double escala = 1.25;
    if (!EnPantallaEscalada(escala, QSize(1280, 1024)))
        return;
    AplicacionDePrueba();
    TPanelHistoria panel;
    TIntento uno;
    uno.Numero = 1;
    uno.Inicio = "2026-12-15T09:30:00Z";
    uno.PuntuacionFinal = 520;
    TIntento dos = uno;
    dos.Numero = 2;
    dos.PuntuacionFinal = 610;
    panel.Muestra({uno, dos});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_EQ(panel.devicePixelRatioF(), escala);
    const QImage vista = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect tabla = panel.Tabla()->geometry();

    // Is there a pixel of the border's colour among the screen pixels that
    // lie over the layout's pixels from `a` to `b` (across) at `en` (along)?
    auto borde = [&](bool vertical, int a, int b, int en) {
        for (int d = static_cast<int>(std::floor(a * escala)); d <= static_cast<int>(std::ceil(b * escala)); ++d) {
            const QPoint p = vertical ? QPoint(d, qRound(en * escala)) : QPoint(qRound(en * escala), d);
            if (vista.rect().contains(p) && vista.pixelColor(p) == TPanelHistoria::ColorBorde)
                return true;
        }
        return false;
    };
    const int medioY = tabla.center().y();
    const int medioX = tabla.center().x();
    EXPECT_TRUE(borde(true, tabla.left() - 1, tabla.left(), medioY)) << "left";
    EXPECT_TRUE(borde(true, tabla.right(), tabla.right() + 1, medioY)) << "right";
    EXPECT_TRUE(borde(false, tabla.top() - 1, tabla.top(), medioX)) << "top";
    EXPECT_TRUE(borde(false, tabla.bottom(), tabla.bottom() + 1, medioX)) << "bottom";
}

}  // namespace
