// What a screen reader finds in the grid, the round buttons and the HTML
// views, and what it is told when they change.
#include "controls/Accesible.h"

#include "ApoyoControles.h"
#include "controls/TBtnCool.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "datafiles/Texto1252.h"
#include "support/ArbolAccesible.h"
#include "support/PlataformaFalsa.h"
#include "support/TirasPrueba.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own 400 by 400 top-level window, which parents the controls it makes, so
// destroying the window at the end of the test also destroys those controls.
class AccesibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before any widget is made, since Qt needs the application object to exist first.
        AplicacionControles();
        ventana = std::make_unique<QWidget>();
        ventana->resize(400, 400);
    }
    // Qt's accessibility interface for a widget; the tests compare these pointers to tell whether
    // two lookups reach the same interface.
    static QAccessibleInterface* De(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

    // Declared before `ventana`, so it is constructed before the window and destroyed after the
    // window and its children are gone.
    PlataformaFalsa plataforma;
    std::unique_ptr<QWidget> ventana;
};

// A grid of 6 cells in 3 columns with only 5 enabled, shown and painted once, and then given one
// cell in each state.
class MallaAccesible : public AccesibleTest {
protected:
    void SetUp() override
    {
        AccesibleTest::SetUp();
        // Parented to the window, which owns it, so the fixture keeps only a raw pointer.
        malla = new TNmalla(ventana.get());
        malla->SetBotones(TiraMallaPrueba());
        // Six cells in three columns make two rows, which the table test expects.
        malla->SetNoBotones(6);
        malla->SetColumnas(3);
        // Only cells 1 to 5 are enabled, so cell 6 reads as disabled without any mark being
        // cleared.
        malla->SetHabilitados(5);
        ventana->show();
        // The image is discarded; the grid has painted once before its states are set and checked.
        Foto(malla);
        // 1 answered "b", 2 visited, 3 current, 4 its mark off, 5 plain, 6
        // beyond the enabled cells.
        for (int n = 1; n <= 5; ++n)
            malla->Marca(n, n != 4);
        // Value 2 reads as "b"; the other tests show the same mapping, with 3 as "c", 4 as "d" and
        // 5 as "e".
        malla->AsignaValor(1, 2);
        malla->CuentaVisita(2);
        malla->SetActual(3);
    }
    // Null when the grid offers no table interface; the tests assert on it before they use it.
    QAccessibleTableInterface* Tabla() { return De(malla)->tableInterface(); }

    TNmalla* malla = nullptr;
};

TEST_F(MallaAccesible, EsUnaTablaDeCeldasPreguntaN)
{
    QAccessibleInterface* iface = De(malla);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->childCount(), 6);
    ASSERT_NE(Tabla(), nullptr);
    // Six cells at three per row give two rows, so row 2 (0-based) is past the end and `cellAt(2,
    // 0)` below is null.
    EXPECT_EQ(Tabla()->rowCount(), 2);
    EXPECT_EQ(Tabla()->columnCount(), 3);
    // Cell 4 is child index 3, which falls at row 1, column 0, because three cells fill each row.
    QAccessibleInterface* cuarta = Tabla()->cellAt(1, 0);
    ASSERT_NE(cuarta, nullptr);
    EXPECT_EQ(cuarta->role(), QAccessible::Cell);
    EXPECT_EQ(cuarta->text(QAccessible::Name), QStringLiteral("Pregunta 4"));
    EXPECT_EQ(cuarta, iface->child(3)) << "one interface per cell";
    EXPECT_EQ(iface->indexOfChild(cuarta), 3);
    EXPECT_EQ(cuarta->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(cuarta->tableCellInterface()->columnIndex(), 0);
    EXPECT_EQ(Tabla()->cellAt(2, 0), nullptr);
    // `SetActual(3)` in the fixture makes 0-based child 2 the focused child.
    EXPECT_EQ(iface->focusChild(), iface->child(2));
    // The cell's rectangle is in widget coordinates, while `childAt` takes screen coordinates,
    // hence the mapping.
    const QPoint centro = malla->mapToGlobal(malla->Geometria().Celda(5).center());
    EXPECT_EQ(iface->childAt(centro.x(), centro.y()), iface->child(4));
}

TEST_F(MallaAccesible, CadaCeldaDiceSuRespuestaYSuEstado)
{
    struct Caso {
        int n;
        const char* valor;
        const char* descripcion;
        bool respondida, visitada, actual, bloqueada;
    };
    // Cell 4 is disabled because its mark was cleared, and cell 6 because it lies beyond the five
    // enabled cells; both read "bloqueada".
    const Caso casos[] = {
        {1, "b", "respondida", true, false, false, false},
        {2, "", "visitada", false, true, false, false},
        {3, "", "actual", false, false, true, false},
        {4, "", "bloqueada", false, false, false, true},
        {5, "", "", false, false, false, false},
        {6, "", "bloqueada", false, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.n);
        QAccessibleInterface* celda = De(malla)->child(c.n - 1);
        ASSERT_NE(celda, nullptr);
        EXPECT_EQ(celda->text(QAccessible::Value), QString::fromLatin1(c.valor));
        EXPECT_EQ(celda->text(QAccessible::Description), QString::fromLatin1(c.descripcion));
        const QAccessible::State s = celda->state();
        EXPECT_EQ(bool(s.checked), c.respondida);
        EXPECT_EQ(bool(s.traversed), c.visitada);
        EXPECT_EQ(bool(s.focused), c.actual);
        EXPECT_EQ(bool(s.disabled), c.bloqueada);
    }
    // A later answer reads at once, several states together.
    malla->PonValor(3, 5);
    EXPECT_EQ(De(malla)->child(2)->text(QAccessible::Value), QStringLiteral("e"));
    EXPECT_EQ(De(malla)->child(2)->text(QAccessible::Description), QStringLiteral("respondida, actual"));
}

// Only events raised after the recorder is made are counted, so the fixture's own changes do not
// show up here.
TEST_F(MallaAccesible, MoverLaCeldaActualYContestarSeAnuncian)
{
    GrabadoraAccesible grabadora;
    malla->SetActual(5);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::Focus, QStringLiteral("Pregunta 5")), 1);
    // Both ways of setting a value announce a change, here "c" and then "d", in call order.
    malla->AsignaValor(5, 3);
    malla->PonValor(5, 4);
    std::vector<QString> valores;
    for (const auto& e : grabadora.eventos)
        if (e.tipo == QAccessible::ValueChanged && e.nombre == QStringLiteral("Pregunta 5"))
            valores.push_back(e.valor);
    EXPECT_EQ(valores, (std::vector<QString>{QStringLiteral("c"), QStringLiteral("d")}));
    // A cell that is no cell tells nothing.
    const std::size_t antes = grabadora.eventos.size();
    // Cell 6 exists but lies beyond the enabled cells, and 0 is not a cell number; neither call
    // may add an event.
    malla->AsignaValor(6, 1);
    malla->PonValor(0, 1);
    EXPECT_EQ(grabadora.eventos.size(), antes);
}

// The review flag joins the description after any answer. After the flag is set and cleared, with
// an answer in between, the description-change count ends at two.
TEST_F(MallaAccesible, UnaCeldaMarcadaParaRevisarLoDiceYSeAnuncia)
{
    GrabadoraAccesible grabadora;
    malla->PonBandera(5, true);
    EXPECT_EQ(De(malla)->child(4)->text(QAccessible::Description), QStringLiteral("marcada para revisar"));
    EXPECT_EQ(grabadora.Cuenta(QAccessible::DescriptionChanged, QStringLiteral("Pregunta 5")), 1);
    malla->PonValor(5, 2);
    EXPECT_EQ(De(malla)->child(4)->text(QAccessible::Description),
              QStringLiteral("respondida, marcada para revisar"));
    malla->PonBandera(5, false);
    EXPECT_EQ(De(malla)->child(4)->text(QAccessible::Description), QStringLiteral("respondida"));
    EXPECT_EQ(grabadora.Cuenta(QAccessible::DescriptionChanged, QStringLiteral("Pregunta 5")), 2);
}

// Thirty cells in three columns make ten rows, and the height cap shows three of them, so cell 30
// starts off screen.
TEST_F(MallaAccesible, UnaCeldaFueraDelMarcoNoSeVeParaElLector)
{
    malla->SetNoBotones(30);
    malla->SetColumnas(3);
    malla->SetAltoMaximo(3 * malla->LargoBoton());
    // Painting again lets the grid lay itself out under the new height cap before visibility is
    // read.
    Foto(malla);
    QAccessibleInterface* iface = De(malla);
    EXPECT_FALSE(iface->child(0)->state().invisible);
    EXPECT_TRUE(iface->child(29)->state().invisible);
    // Making cell 30 current brings its row into view and pushes the first row out of it.
    malla->SetActual(30);
    EXPECT_FALSE(iface->child(29)->state().invisible);
    EXPECT_TRUE(iface->child(0)->state().invisible);
}

TEST_F(AccesibleTest, ElBotonSeLlamaComoSuTextoYDescribeLaOpcion)
{
    auto* opcion = new TBtnCool(ventana.get());
    opcion->setObjectName(QStringLiteral("opcion"));
    opcion->SetCaption("a");
    opcion->SetSelectable(true);
    opcion->setAccessibleDescription(QStringLiteral("La capital es Lima"));
    auto* simbolo = new TBtnCool(ventana.get());
    simbolo->setObjectName(QStringLiteral("simbolo"));
    simbolo->SetCaption("J");
    // In Qt, a buddy label gives the widget its accessible name, so the button is named
    // "Registrar" rather than by its caption "J".
    auto* rotulo = new QLabel(QStringLiteral("Registrar"), ventana.get());
    rotulo->setBuddy(simbolo);
    ventana->show();

    QAccessibleInterface* a = De(opcion);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("a"));
    EXPECT_EQ(a->text(QAccessible::Description), QStringLiteral("La capital es Lima"));
    EXPECT_EQ(a->role(), QAccessible::RadioButton) << "one answer of a group";
    EXPECT_FALSE(a->state().checked);
    EXPECT_TRUE(a->state().focusable);
    EXPECT_EQ(De(simbolo)->role(), QAccessible::Button);
    EXPECT_EQ(De(simbolo)->text(QAccessible::Name), QStringLiteral("Registrar")) << "the label, not the picture's letter";

    GrabadoraAccesible grabadora;
    opcion->SetSelected(true);
    EXPECT_TRUE(a->state().checked);
    ASSERT_EQ(grabadora.Cuenta(QAccessible::StateChanged, QStringLiteral("a")), 1);
    opcion->SetSelected(true);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::StateChanged, QStringLiteral("a")), 1) << "no change, no event";

    // A screen reader's press clicks the button as the keys do.
    QSignalSpy clics(simbolo, &TBtnCool::OnClick);
    ASSERT_TRUE(De(simbolo)->actionInterface());
    EXPECT_TRUE(De(simbolo)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    De(simbolo)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clics.count(), 1);
    // A disabled button no longer offers the press action at all.
    simbolo->setEnabled(false);
    EXPECT_FALSE(De(simbolo)->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(AccesibleTest, LaVistaHtmlEsTextoDeSoloLecturaConSuTextoComoNombre)
{
    auto* vista = new ThtmlLite(ventana.get());
    vista->setGeometry(0, 0, 300, 200);
    ventana->show();
    GrabadoraAccesible grabadora;
    // The markup has tags and a CRLF line break; the name that comes out has the tags removed and
    // the break read as a single space.
    vista->LoadFromString(W("<P><B>¿Cuánto</B> es\r\n2 + 2?</P>"));
    QAccessibleInterface* v = De(vista);
    EXPECT_EQ(v->role(), QAccessible::StaticText);
    EXPECT_TRUE(v->state().readOnly);
    const QString texto = QString::fromUtf8("¿Cuánto es 2 + 2?");
    EXPECT_EQ(v->text(QAccessible::Name), texto);
    EXPECT_EQ(v->childCount(), 0);
    QAccessibleTextInterface* t = v->textInterface();
    ASSERT_NE(t, nullptr);
    // Compared after `simplified()`, so any difference in whitespace between the full text and the
    // name does not count.
    EXPECT_EQ(t->text(0, t->characterCount()).simplified(), texto);
    // Character 0 is "¿", so the range from 1 to 7 covers the six letters of "Cuánto".
    EXPECT_EQ(t->text(1, 7), QString::fromUtf8("Cuánto"));
    // A single load announces the new name once and the text update once.
    EXPECT_EQ(grabadora.Cuenta(QAccessible::NameChanged, texto), 1);
    EXPECT_EQ(grabadora.Cuenta(QAccessible::TextUpdated, texto), 1);

    // A name given by its window wins over the text.
    vista->setAccessibleName(QStringLiteral("Resultados"));
    EXPECT_EQ(v->text(QAccessible::Name), QStringLiteral("Resultados"));
    // Once the window sets a name, the text is still available as the value.
    EXPECT_EQ(v->text(QAccessible::Value).simplified(), texto);
}

}  // namespace
