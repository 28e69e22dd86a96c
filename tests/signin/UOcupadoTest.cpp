// The busy window shown while the main windows are created: its layout, its
// caption and its running animation.
#include "signin/UOcupado.h"

#include "controls/Fuentes.h"
#include "support/AplicacionQt.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct Fila {
    const char* nombre;
    int x, y, w, h;
};

std::ostream& operator<<(std::ostream& os, const Fila& c) { return os << c.nombre; }

class DisenoOcupado : public ::testing::TestWithParam<Fila> {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        RegistraFuentes();
        ventana = std::make_unique<TFOcupado>();
    }
    std::unique_ptr<TFOcupado> ventana;
};

const Fila ControlesOcupado[] = {
    {"Label1", 4, 5, 151, 13},
    {"Animate1", 40, 24, 80, 50},
};

TEST_P(DisenoOcupado, ElControlEstaDondeLoPoneElDiseno)
{
    const Fila& c = GetParam();
    auto* w = ventana->findChild<QWidget*>(QString::fromLatin1(c.nombre));
    ASSERT_NE(w, nullptr) << c.nombre;
    EXPECT_EQ(w->parentWidget(), ventana.get());
    EXPECT_EQ(w->geometry(), QRect(c.x, c.y, c.w, c.h));
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(w->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(w->font().pixelSize(), 11);
}

INSTANTIATE_TEST_SUITE_P(Ocupado, DisenoOcupado, ::testing::ValuesIn(ControlesOcupado),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Ocupado, EsUnDialogoDe159Por64SinBotonesQueAnimaYDiceQueEsperes)
{
    AplicacionDePrueba();
    RegistraFuentes();
    TFOcupado ventana;
    EXPECT_EQ(ventana.size(), QSize(159, 64));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("   "));
    const Qt::WindowFlags banderas = ventana.windowFlags();
    EXPECT_TRUE(banderas.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(banderas.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(banderas.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(banderas.testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(ventana.Label1->text(), QStringLiteral("Espera un momento por favor ..."));
    // The whole caption fits its 151 pixels.
    EXPECT_LE(ventana.Label1->fontMetrics().horizontalAdvance(ventana.Label1->text()), 151);
    EXPECT_TRUE(ventana.Animate1->Activa());
    ventana.show();
    EXPECT_EQ(ventana.size(), QSize(159, 64));
    // The animation reaches below the window's edge in the layout; its
    // drawing stays inside the part that shows: the window's last rows are
    // bare background.
    const QImage vista = ventana.grab().toImage();
    const QColor fondo = ventana.palette().color(QPalette::Window);
    for (int y = 62; y < 64; ++y)
        for (int x = 0; x < 159; ++x)
            ASSERT_EQ(vista.pixelColor(x, y), fondo) << x << "," << y;
}

TEST(Ocupado, SuAnimacionEstaEnMarcha)
{
    AplicacionDePrueba();
    TFOcupado ocupado;
    EXPECT_TRUE(ocupado.Animate1->Activa());
    // The animation loops: frames advance and wrap after the last one.
    const int inicio = ocupado.Animate1->Cuadro();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ocupado.Animate1->Cuadro() != inicio; }, 5000));
}

}
