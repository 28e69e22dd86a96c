// Entering a line edit with Tab keeps what it holds.
#include "controls/Teclado.h"

#include "ApoyoControles.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fixture with three line edits stacked in one window, so that Tab from antes lands on campo,
// which starts holding "1234".
class Entrar : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionControles();
        ventana = std::make_unique<QWidget>();
        antes = new QLineEdit(ventana.get());
        campo = new QLineEdit(QStringLiteral("1234"), ventana.get());
        despues = new QLineEdit(ventana.get());
        campo->move(0, 30);
        despues->move(0, 60);
        ventana->show();
        // The focus checks depend on the window being active; if it never becomes active, the test
        // stops here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    }

    std::unique_ptr<QWidget> ventana;
    QLineEdit* antes = nullptr;
    QLineEdit* campo = nullptr;
    QLineEdit* despues = nullptr;
};

// Without EntraSinSeleccionar, entering with Tab selects everything, so the next key typed would
// replace "1234".
TEST_F(Entrar, SinAyudaTabSeleccionaTodoYLaSiguienteTeclaLoBorra)
{
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_TRUE(campo->hasFocus());
    EXPECT_EQ(campo->selectedText(), QStringLiteral("1234"));
}

// After EntraSinSeleccionar, Tab leaves the cursor at 4, the end of "1234", so typing "5" gives
// "12345".
TEST_F(Entrar, TabYShiftTabEntranSinSeleccionarYLoTecleadoSeAgrega)
{
    EntraSinSeleccionar(campo);
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_TRUE(campo->hasFocus());
    EXPECT_FALSE(campo->hasSelectedText());
    EXPECT_EQ(campo->cursorPosition(), 4);
    QTest::keyClicks(campo, QStringLiteral("5"));
    EXPECT_EQ(campo->text(), QStringLiteral("12345"));

    // A selection made before leaving does not come back: Shift+Tab returns with nothing selected
    // and the cursor at 5, the end of "12345".
    campo->setSelection(0, 2);
    QTest::keyClick(campo, Qt::Key_Tab);
    ASSERT_TRUE(despues->hasFocus());
    QTest::keyClick(despues, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(campo->hasFocus());
    EXPECT_FALSE(campo->hasSelectedText());
    EXPECT_EQ(campo->cursorPosition(), 5);
}

}  // namespace
