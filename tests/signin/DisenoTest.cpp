// The busy window and the sign-in window as they are laid out: every control
// is looked up by its name in a real window and its place, size, visibility
// right after creation and font are read back from it, row by row.
#include "InstalacionPrueba.h"

#include "controls/Fuentes.h"
#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/TEtiqueta.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>
#include <ostream>

namespace {

// One control of a layout. A width of 0 marks a label that takes the size of
// its caption: only its place is fixed. A font size of 0 means the window's
// font (MS Sans Serif, 11 pixels).
struct Control {
    const char* nombre;
    int x, y, w, h;
    bool visible;
    const char* fuente = nullptr;
    int pixeles = 0;
    bool negrita = false;
};

std::ostream& operator<<(std::ostream& os, const Control& c) { return os << c.nombre; }

std::string NombreFila(const ::testing::TestParamInfo<Control>& info) { return info.param.nombre; }

void RevisaControl(QWidget& ventana, const Control& c)
{
    auto* w = ventana.findChild<QWidget*>(QString::fromLatin1(c.nombre));
    ASSERT_NE(w, nullptr) << c.nombre;
    EXPECT_EQ(w->parentWidget(), &ventana);
    EXPECT_EQ(w->pos(), QPoint(c.x, c.y));
    if (c.w > 0) {
        EXPECT_EQ(w->size(), QSize(c.w, c.h));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label sized to its caption never cuts it.
        EXPECT_GE(l->width(), l->sizeHint().width());
        EXPECT_GE(l->height(), l->sizeHint().height());
    }
    EXPECT_EQ(!w->isHidden(), c.visible);
    const QFont f = w->font();
    if (c.pixeles > 0) {
        EXPECT_EQ(f.family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(f.pixelSize(), c.pixeles);
        EXPECT_EQ(f.bold(), c.negrita);
    } else {
        EXPECT_EQ(f.family(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(f.pixelSize(), 11);
    }
}

// The sign-in window of a fresh installation (no configuration yet), as it
// is between its creation and its first activation.
class DisenoEntrada : public InstalacionPrueba, public ::testing::WithParamInterface<Control> {
protected:
    void SetUp() override
    {
        InstalacionPrueba::SetUp();
        ventana = std::make_unique<TFEntrada>();
    }
    std::unique_ptr<TFEntrada> ventana;
};

const Control ControlesEntrada[] = {
    {"image1", 0, 0, 637, 480, true},
    {"edtFicha", 24, 29, 73, 25, true, "Arial", 13},
    {"BtnBusca", 112, 24, 42, 42, true, "Arial", 16, true},
    {"Visor", 19, 72, 462, 113, true},
    {"lblNombre", 68, 80, 0, 0, true},
    {"edtNombre", 68, 100, 370, 21, true},
    {"lblCarrera", 68, 130, 0, 0, true},
    {"cbCarrera", 68, 150, 370, 22, true, "Arial", 11},
    {"VisorInst", 19, 184, 462, 169, true},
    {"Visor1", 19, 352, 462, 104, true},
    {"Visor2", 18, 17, 463, 441, false},
    {"lblContinuar", 503, 184, 75, 19, false, "Arial", 13, true},
    {"BtnInicia", 588, 171, 42, 42, false, "Wingdings", 16},
    {"LblTutor", 503, 224, 75, 19, false, "Arial", 13, true},
    {"BtnTutor", 587, 209, 42, 42, false, "Arial", 15, true},
    {"lblSalir", 503, 260, 75, 19, true, "Arial", 13, true},
    {"BtnSalir", 587, 252, 42, 42, true, "Wingdings", 16},
    {"Label1", 604, 388, 0, 0, true},
};

TEST_P(DisenoEntrada, ElControlEstaDondeLoPoneElDiseno) { RevisaControl(*ventana, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Entrada, DisenoEntrada, ::testing::ValuesIn(ControlesEntrada), NombreFila);

class VentanaEntrada : public InstalacionPrueba {
protected:
    void SetUp() override
    {
        InstalacionPrueba::SetUp();
        ventana = std::make_unique<TFEntrada>();
    }
    std::unique_ptr<TFEntrada> ventana;
};

TEST_F(VentanaEntrada, EsUnaVentanaFijaSinBordeDe637Por490EnColorPizarra)
{
    EXPECT_EQ(ventana->size(), QSize(637, 490));
    EXPECT_EQ(ventana->minimumSize(), QSize(637, 490));
    EXPECT_EQ(ventana->maximumSize(), QSize(637, 490));
    EXPECT_TRUE(ventana->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(ventana->palette().color(QPalette::Window), QColor(0x51, 0x60, 0x73));
    ventana->show();
    EXPECT_EQ(ventana->size(), QSize(637, 490));
}

TEST_F(VentanaEntrada, SuContornoSonLasCuarentaYCuatroBandasDeLaPiel)
{
    const QRegion contorno = ventana->mask();
    EXPECT_EQ(contorno.rectCount(), 44);
    EXPECT_EQ(contorno.boundingRect(), QRect(QPoint(7, 5), QPoint(633, 472)));
    // The outline is the skin's own: the window takes what image1 carries.
    EXPECT_EQ(contorno, ventana->image1->Region());
    // Corners of the window are cut away, the middle of the panel is not.
    EXPECT_FALSE(contorno.contains(QPoint(0, 0)));
    EXPECT_FALSE(contorno.contains(QPoint(636, 489)));
    EXPECT_TRUE(contorno.contains(QPoint(250, 240)));
}

TEST_F(VentanaEntrada, LosCaptionsDeLosBotonesRedondosSonLosDelDiseno)
{
    EXPECT_EQ(ventana->BtnBusca->Caption(), "...");
    EXPECT_EQ(ventana->BtnInicia->Caption(), "J");
    EXPECT_EQ(ventana->BtnTutor->Caption(), "?");
    EXPECT_EQ(ventana->BtnSalir->Caption(), "L");
    EXPECT_EQ(ventana->lblSalir->text(), QStringLiteral("Salir"));
    EXPECT_EQ(ventana->edtFicha->toolTip(), QStringLiteral("No. Ficha"));
    // The three buttons of the right wing share one strip.
    EXPECT_EQ(ventana->BtnTutor->Botones(), ventana->BtnInicia->Botones());
    EXPECT_EQ(ventana->BtnSalir->Botones(), ventana->BtnInicia->Botones());
    EXPECT_FALSE(ventana->BtnInicia->Botones().isNull());
}

// The busy window.
class DisenoOcupado : public ::testing::TestWithParam<Control> {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        RegistraFuentes();
        ventana = std::make_unique<TFOcupado>();
    }
    std::unique_ptr<TFOcupado> ventana;
};

const Control ControlesOcupado[] = {
    {"Label1", 4, 5, 151, 13, true},
    {"Animate1", 40, 24, 80, 50, true},
};

TEST_P(DisenoOcupado, ElControlEstaDondeLoPoneElDiseno) { RevisaControl(*ventana, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Ocupado, DisenoOcupado, ::testing::ValuesIn(ControlesOcupado), NombreFila);

TEST(VentanaOcupado, EsUnDialogoDe159Por64SinBotonesQueAnimaYDiceQueEsperes)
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

}  // namespace
