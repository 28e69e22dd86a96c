/*
 * Tests TNmalla, a grid of numbered answer cells. It covers how properties clamp or refuse values,
 * how arrow keys and Enter move and select, how mouse presses work, and which frame of a
 * five-frame strip, or which 3-D box when there is no strip, each cell shows. MallaTest makes a
 * grid under a parent with a fixed font and colour and gathers its refusal messages; Prepara sets
 * the strip first, then the count, the columns and the enabled cells in that order, and paints
 * once, because the grid ignores input until its first paint. Tables drive parameterized cases.
 * Further tests cover flags, tints, red bars, rebuilds after a change of look, a grid taller than
 * its frame that scrolls, and drawing on a 1.25-scaled screen.
 */
#include "controls/TNmalla.h"

#include "ApoyoControles.h"
#include "controls/CargaJpeg.h"
#include "datafiles/Texto1252.h"
#include "support/EscalaPrueba.h"
#include "support/TirasPrueba.h"
#include "support/PlataformaFalsa.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStaticText>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The font colour; it tells the number on an empty cell apart from the black number on an answered
// one.
const QColor plata(192, 192, 192);

class MallaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionControles();
        padre = std::make_unique<QWidget>();
        malla = new TNmalla(padre.get());
        QFont letra(QStringLiteral("DejaVu Sans"));
        letra.setPixelSize(11);
        malla->setFont(letra);
        malla->SetFontColor(plata);
        // Each refusal is recorded in the order it arrives; the grid sends these instead of
        // showing a box itself.
        QObject::connect(malla, &TNmalla::OnValorRechazado, [this](const std::string& t) { rechazos.push_back(t); });
    }

    // A grid that has had its first paint, so it is no longer busy.
    void Prepara(int celdas, int columnas, int habilitados, bool conTira = true)
    {
        // Without a strip, cells are drawn as 3-D boxes.
        if (conTira)
            malla->SetBotones(TiraMallaPrueba());
        // The order matters: columns are checked against the current count, and the enabled cells
        // must not exceed it.
        malla->SetNoBotones(celdas);
        malla->SetColumnas(columnas);
        malla->SetHabilitados(habilitados);
        // Foto renders the grid, and that first paint ends the time when keys and the mouse are
        // ignored.
        Foto(malla);
    }

    // Cell rectangles are in the grid's own layout coordinates.
    QRect Celda(int n) const { return malla->Geometria().Celda(n); }
    QPoint Centro(int n) const { return Celda(n).center(); }
    // A pixel of the cell that neither its number nor the red bar covers.
    QColor Fondo(const QImage& img, int n) const { return PixelEn(img, Celda(n).left() + 1, Celda(n).top() + 1); }
    // Takes a fresh picture every call, so it shows whatever the grid has drawn up to now.
    QColor Fondo(int n) { return Fondo(Foto(malla), n); }

    // Any message box would land here; the property tests require that none appears.
    PlataformaFalsa plataforma;
    // What the grid told its window it refused.
    std::vector<std::string> rechazos;
    std::unique_ptr<QWidget> padre;
    TNmalla* malla = nullptr;
};

TEST_F(MallaTest, EmpiezaComoLaEsperaLaVentanaDelExamen)
{
    // The defaults are 100 cells in 10 columns of 25x20, so 250x200; Seleccionada 0 means nothing
    // is selected, while Actual starts at 1.
    EXPECT_EQ(malla->NoBotones(), 100);
    EXPECT_EQ(malla->Habilitados(), 100);
    EXPECT_EQ(malla->Columnas(), 10);
    EXPECT_EQ(malla->AnchoBoton(), 25);
    EXPECT_EQ(malla->LargoBoton(), 20);
    EXPECT_EQ(malla->size(), QSize(250, 200));
    EXPECT_EQ(malla->Seleccionada(), 0);
    EXPECT_EQ(malla->Actual(), 1);
    EXPECT_TRUE(malla->Botones().isNull());
    EXPECT_EQ(malla->Color(), malla->palette().color(QPalette::Button));
    EXPECT_EQ(malla->focusPolicy(), Qt::NoFocus);
}

// Property assignments: accepted values, refused ones, and the two messages.

struct Asignacion {
    const char* nombre;
    std::function<void(TNmalla&)> hace;
    int noBotones, habilitados, columnas, ancho, largo, xdist, ydist;
    QSize tamano;
    // An empty string means no refusal is expected.
    const char* mensaje;  // UTF-8; empty when none
};

// The two messages differ in their lower bound: the count accepts 0, while the enabled cells need
// at least 1.
const char* const fuera0a1000 = "Sólo se permiten valores entre 0 y 1000";
const char* const fuera1a1000 = "Sólo se permiten valores entre 1 y 1000";

// A plain strip used only for size rules: cell width is the strip's width / 5, rounded, and height
// is its height; 13/5 = 2.6 gives 3, 12/5 = 2.4 gives 2, 2/5 rounds to 0 and is kept out, and
// 300/5 = 60 passes the 50 limit of SetAnchoBoton.
QImage Lienzo(int ancho, int alto)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    return img;
}

// Worked rules: 23 cells in 10 columns make two full rows of 20, so 40 high; an accepted count
// also resets the enabled cells to it; columns must divide the count (7 does not divide 100) and
// may not exceed it; widths run from 1 to 50; Xdist must stay below the width in force, so 12 is
// refused after the width becomes 10.
const Asignacion asignaciones[] = {
    {"NoBotones1001Rechazado", [](TNmalla& m) { m.SetNoBotones(1001); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, fuera0a1000},
    {"NoBotonesNegativoRechazado", [](TNmalla& m) { m.SetNoBotones(-1); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, fuera0a1000},
    {"NoBotones0Aceptado", [](TNmalla& m) { m.SetNoBotones(0); }, 0, 0, 10, 25, 20, 0, 0, {250, 0}, ""},
    {"NoBotones1000Aceptado", [](TNmalla& m) { m.SetNoBotones(1000); }, 1000, 1000, 10, 25, 20, 0, 0, {250, 2000}, ""},
    {"NoBotones23DejaFueraLaFilaIncompleta", [](TNmalla& m) { m.SetNoBotones(23); }, 23, 23, 10, 25, 20, 0, 0, {250, 40}, ""},
    {"Habilitados0Rechazado", [](TNmalla& m) { m.SetHabilitados(0); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, fuera1a1000},
    {"HabilitadosSobreNoBotonesRechazado", [](TNmalla& m) { m.SetNoBotones(30); m.SetHabilitados(31); }, 30, 30, 10, 25, 20, 0, 0, {250, 60}, fuera1a1000},
    {"Habilitados23De30Aceptado", [](TNmalla& m) { m.SetNoBotones(30); m.SetHabilitados(23); }, 30, 23, 10, 25, 20, 0, 0, {250, 60}, ""},
    {"Columnas7De100Ignorado", [](TNmalla& m) { m.SetColumnas(7); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"Columnas0Ignorado", [](TNmalla& m) { m.SetColumnas(0); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"ColumnasSobreNoBotonesIgnorado", [](TNmalla& m) { m.SetColumnas(200); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"Columnas20Aceptado", [](TNmalla& m) { m.SetColumnas(20); }, 100, 100, 20, 25, 20, 0, 0, {500, 100}, ""},
    {"AnchoBoton0Ignorado", [](TNmalla& m) { m.SetAnchoBoton(0); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"AnchoBoton51Ignorado", [](TNmalla& m) { m.SetAnchoBoton(51); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"AnchoBoton50Aceptado", [](TNmalla& m) { m.SetAnchoBoton(50); }, 100, 100, 10, 50, 20, 0, 0, {500, 200}, ""},
    {"LargoBoton51Ignorado", [](TNmalla& m) { m.SetLargoBoton(51); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"LargoBoton1Aceptado", [](TNmalla& m) { m.SetLargoBoton(1); }, 100, 100, 10, 25, 1, 0, 0, {250, 10}, ""},
    {"XdistIgualAlAnchoIgnorado", [](TNmalla& m) { m.SetXdist(25); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"Xdist24Aceptado", [](TNmalla& m) { m.SetXdist(24); }, 100, 100, 10, 25, 20, 24, 0, {250, 200}, ""},
    {"XdistNegativoAceptado", [](TNmalla& m) { m.SetXdist(-3); }, 100, 100, 10, 25, 20, -3, 0, {250, 200}, ""},
    {"XdistSeRevisaContraElNuevoAncho", [](TNmalla& m) { m.SetAnchoBoton(10); m.SetXdist(12); }, 100, 100, 10, 10, 20, 0, 0, {100, 200}, ""},
    {"YdistIgualAlLargoIgnorado", [](TNmalla& m) { m.SetYdist(20); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"Ydist19Aceptado", [](TNmalla& m) { m.SetYdist(19); }, 100, 100, 10, 25, 20, 0, 19, {250, 200}, ""},
    {"Tira125x20DaCeldasDe25x20", [](TNmalla& m) { m.SetAnchoBoton(10); m.SetBotones(TiraMallaPrueba()); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"LosTamanosDeLaTiraSaltanElLimiteDe50", [](TNmalla& m) { m.SetBotones(Lienzo(300, 60)); }, 100, 100, 10, 60, 60, 0, 0, {600, 600}, ""},
    {"ElAnchoDeLaTiraRedondeaHaciaArriba", [](TNmalla& m) { m.SetBotones(Lienzo(13, 7)); }, 100, 100, 10, 3, 7, 0, 0, {30, 70}, ""},
    {"ElAnchoDeLaTiraRedondeaHaciaAbajo", [](TNmalla& m) { m.SetBotones(Lienzo(12, 7)); }, 100, 100, 10, 2, 7, 0, 0, {20, 70}, ""},
    {"UnaTiraVaciaConservaElTamanoDeCelda", [](TNmalla& m) { m.SetBotones(QImage()); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
    {"UnaTiraDemasiadoAngostaConservaElTamanoDeCelda", [](TNmalla& m) { m.SetBotones(Lienzo(2, 9)); }, 100, 100, 10, 25, 20, 0, 0, {250, 200}, ""},
};

class AsignacionTest : public MallaTest, public ::testing::WithParamInterface<Asignacion> {};

TEST_P(AsignacionTest, AplicaLaReglaDeLaPropiedad)
{
    const Asignacion& a = GetParam();
    // Applies the assignments, then checks every property against the table, including the size
    // they lead to.
    a.hace(*malla);
    EXPECT_EQ(malla->NoBotones(), a.noBotones);
    EXPECT_EQ(malla->Habilitados(), a.habilitados);
    EXPECT_EQ(malla->Columnas(), a.columnas);
    EXPECT_EQ(malla->AnchoBoton(), a.ancho);
    EXPECT_EQ(malla->LargoBoton(), a.largo);
    EXPECT_EQ(malla->Xdist(), a.xdist);
    EXPECT_EQ(malla->Ydist(), a.ydist);
    EXPECT_EQ(malla->size(), a.tamano);
    // The grid shows no box itself: it tells the window, which does.
    EXPECT_TRUE(plataforma.mensajes.empty());
    // A non-empty mensaje expects exactly one refusal, compared after W.
    if (*a.mensaje)
        EXPECT_EQ(rechazos, std::vector<std::string>{W(a.mensaje)});
    else
        EXPECT_TRUE(rechazos.empty());
}

INSTANTIATE_TEST_SUITE_P(Malla, AsignacionTest, ::testing::ValuesIn(asignaciones),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, CuentasRechazadasDejanLasCeldasComoEstaban)
{
    Prepara(30, 10, 30);
    malla->PonValor(4, 2);
    malla->Marca(6, false);
    malla->SetActual(9);
    malla->SetSeleccionada(9);

    // Both values are out of range, so both are refused and no cell changes.
    malla->SetNoBotones(1001);
    malla->SetHabilitados(31);
    EXPECT_EQ(malla->Valor(4), 2);
    EXPECT_FALSE(malla->Marcada(6));
    EXPECT_EQ(malla->Actual(), 9);
    EXPECT_EQ(malla->Seleccionada(), 9);
    // One message is recorded for each refused value.
    EXPECT_EQ(rechazos.size(), 2u);

    // An accepted count starts every cell afresh.
    malla->SetHabilitados(30);
    // Value cleared, block lifted (Marcada true), current back to 1, nothing selected.
    EXPECT_EQ(malla->Valor(4), 0);
    EXPECT_TRUE(malla->Marcada(6));
    EXPECT_EQ(malla->Actual(), 1);
    EXPECT_EQ(malla->Seleccionada(), 0);
}

TEST_F(MallaTest, LasOperacionesDeCeldaSoloActuanEnCeldasHabilitadas)
{
    Prepara(30, 10, 23);
    // With 23 of 30 cells enabled, 0, -1, 24, 30 and 31 all lie outside 1..23, so every operation
    // ignores them.
    for (int n : {0, -1, 24, 30, 31}) {
        malla->AsignaValor(n, 3);
        malla->PonValor(n, 3);
        malla->Marca(n, false);
        malla->CuentaVisita(n);
        EXPECT_EQ(malla->Valor(n), 0) << n;
        EXPECT_EQ(malla->Visitas(n), 0) << n;
    }
    // The refused Marca left cell 24 unblocked.
    EXPECT_TRUE(malla->Marcada(24));
    malla->CuentaVisita(23);
    malla->CuentaVisita(23);
    EXPECT_EQ(malla->Visitas(23), 2);
    EXPECT_EQ(malla->Visitas(22), 0);
}

// Keys: a grid of 30 cells in 10 columns.

struct MovimientoTecla {
    const char* nombre;
    int habilitados;
    // Blocked by Marca(n, false).
    int bloqueada;  // 0: none
    int desde;
    int tecla;
    // When set, this cell is given value 4, so the signal can be checked to carry that value.
    int hasta;  // 0: no move
};

// With 10 columns: down from 25 would reach 35 > 30; up from 5 would reach -5; right from 10 wraps
// to 11; a blocked target stops the move; with 23 enabled, down from 14 would reach 24, while down
// from 13 reaches 23; 65 is not a move key.
const MovimientoTecla movimientos[] = {
    {"DerechaDesdeLaUltimaCeldaHabilitada", 30, 0, 30, TNmalla::TeclaDerecha, 0},
    {"AbajoPasadoElFinal", 30, 0, 25, TNmalla::TeclaAbajo, 0},
    {"ArribaDesdeLaFila1", 30, 0, 5, TNmalla::TeclaArriba, 0},
    {"IzquierdaDesdeLaCelda1", 30, 0, 1, TNmalla::TeclaIzquierda, 0},
    {"DerechaCruzandoElFinDeUnaFila", 30, 0, 10, TNmalla::TeclaDerecha, 11},
    {"IzquierdaCruzandoElInicioDeUnaFila", 30, 0, 11, TNmalla::TeclaIzquierda, 10},
    {"AbajoUnaFila", 30, 0, 5, TNmalla::TeclaAbajo, 15},
    {"ArribaUnaFila", 30, 0, 15, TNmalla::TeclaArriba, 5},
    {"ArribaHastaLaCelda1", 30, 0, 11, TNmalla::TeclaArriba, 1},
    {"DerechaSobreUnaCeldaBloqueada", 30, 12, 11, TNmalla::TeclaDerecha, 0},
    {"AbajoSobreUnaCeldaBloqueada", 30, 21, 11, TNmalla::TeclaAbajo, 0},
    {"DerechaPasadaLaUltimaCeldaHabilitada", 23, 0, 23, TNmalla::TeclaDerecha, 0},
    {"AbajoPasadaLaUltimaCeldaHabilitada", 23, 0, 14, TNmalla::TeclaAbajo, 0},
    {"AbajoHastaLaUltimaCeldaHabilitada", 23, 0, 13, TNmalla::TeclaAbajo, 23},
    {"IzquierdaDesdeMasAllaDeLasCeldasHabilitadas", 23, 0, 26, TNmalla::TeclaIzquierda, 0},
    {"CualquierOtraTecla", 30, 0, 5, 65, 0},
};

class TeclaTest : public MallaTest, public ::testing::WithParamInterface<MovimientoTecla> {};

TEST_P(TeclaTest, SeMueveDentroDeLasCeldasHabilitadas)
{
    const MovimientoTecla& m = GetParam();
    Prepara(30, 10, m.habilitados);
    if (m.bloqueada)
        malla->Marca(m.bloqueada, false);
    if (m.hasta)
        malla->PonValor(m.hasta, 4);
    // Actual and Seleccionada start on the same cell, so a move must update both.
    malla->SetActual(m.desde);
    malla->SetSeleccionada(m.desde);
    const QImage antes = Foto(malla);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);

    malla->MueveTecla(m.tecla);

    if (!m.hasta) {
        EXPECT_EQ(malla->Actual(), m.desde);
        EXPECT_EQ(malla->Seleccionada(), m.desde);
        EXPECT_EQ(sel.count(), 0);
        // A refused move leaves the picture unchanged to the pixel.
        EXPECT_EQ(Foto(malla), antes);
        return;
    }
    EXPECT_EQ(malla->Actual(), m.hasta);
    EXPECT_EQ(malla->Seleccionada(), m.hasta);
    ASSERT_EQ(sel.count(), 1);
    // The arguments are the sender, the cell number and that cell's value.
    EXPECT_EQ(sel[0][0].value<QObject*>(), malla);
    EXPECT_EQ(sel[0][1].toInt(), m.hasta);
    EXPECT_EQ(sel[0][2].toInt(), 4);
    const QImage despues = Foto(malla);
    // The cell left behind goes back to the raised frame 0, and the new one shows the current-cell
    // frame 2.
    EXPECT_EQ(Fondo(despues, m.desde), ColorMallaPrueba(0));
    EXPECT_EQ(Fondo(despues, m.hasta), ColorMallaPrueba(2));
}

INSTANTIATE_TEST_SUITE_P(Malla, TeclaTest, ::testing::ValuesIn(movimientos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, LasTeclasDeQtCorrespondenASusCodigosVirtuales)
{
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Return), TNmalla::TeclaEnter);
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Enter), TNmalla::TeclaEnter);
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Left), TNmalla::TeclaIzquierda);
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Up), TNmalla::TeclaArriba);
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Right), TNmalla::TeclaDerecha);
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Down), TNmalla::TeclaAbajo);
    // '%' has the code of Left among the virtual keys; it must not move.
    EXPECT_EQ(TNmalla::TeclaVirtual(Qt::Key_Percent), 0);
}

// With nothing selected, Enter selects Actual and signals again on every press, not just the
// first.
TEST_F(MallaTest, EnterSinNadaSeleccionadoAvisaActualCadaVez)
{
    Prepara(30, 10, 30);
    malla->PonValor(7, 2);
    malla->SetActual(7);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);

    malla->MueveTecla(TNmalla::TeclaEnter);
    malla->MueveTecla(TNmalla::TeclaEnter);

    ASSERT_EQ(sel.count(), 2);
    for (const auto& args : sel) {
        EXPECT_EQ(args[1].toInt(), 7);
        EXPECT_EQ(args[2].toInt(), 2);
    }
    EXPECT_EQ(malla->Seleccionada(), 7);
    EXPECT_EQ(malla->Actual(), 7);
}

// When a selection exists, Enter reports it, even if Actual points at another cell.
TEST_F(MallaTest, EnterAvisaLaCeldaSeleccionadaAntesQueActual)
{
    Prepara(30, 10, 30);
    malla->SetActual(7);
    malla->SetSeleccionada(3);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);
    malla->MueveTecla(TNmalla::TeclaEnter);
    ASSERT_EQ(sel.count(), 1);
    EXPECT_EQ(sel[0][1].toInt(), 3);
}

// No Prepara: the grid has not been painted yet.
TEST_F(MallaTest, RatonYTeclasEsperanElPrimerDibujo)
{
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);
    QSignalSpy abajo(malla, &TNmalla::OnMouseDown);
    malla->MueveTecla(TNmalla::TeclaDerecha);
    malla->MueveTecla(TNmalla::TeclaEnter);
    QTest::mousePress(malla, Qt::LeftButton, {}, Centro(5));
    EXPECT_EQ(malla->Actual(), 1);
    EXPECT_EQ(malla->Seleccionada(), 0);
    EXPECT_EQ(sel.count(), 0);
    EXPECT_EQ(abajo.count(), 0);
    // The release clears the press left over from the ignored input.
    QTest::mouseRelease(malla, Qt::LeftButton, {}, Centro(5));

    // Redibuja also ends the wait, because right after it a key moves the cell and signals.
    malla->Redibuja();
    malla->MueveTecla(TNmalla::TeclaDerecha);
    EXPECT_EQ(malla->Actual(), 2);
    EXPECT_EQ(sel.count(), 1);
}

// What each cell shows, by a pixel of its frame's flat colour.

struct ModoCelda {
    const char* nombre;
    std::function<void(TNmalla&)> prepara;
    int celda;
    // Index of the frame in the strip, compared by one flat pixel.
    int cuadro;
    bool numero;
};

// Frames: 0 raised, 1 sunken, 2 current, 3 raised with a value, 4 pressed with a value. A blocked
// cell shows 1, or 4 when it has a value, and no number. A value of 10 still counts. Without
// Redibuja, or with Redibuja after RedibujaCelda, no cell looks current.
const ModoCelda modos[] = {
    {"RealzadaSinValor", [](TNmalla& m) { m.Redibuja(); }, 3, 0, true},
    {"ReconstruirNoResaltaNingunaCelda", [](TNmalla&) {}, 1, 0, true},
    {"RedibujaNoResaltaActual", [](TNmalla& m) { m.SetActual(6); m.RedibujaCelda(6); m.Redibuja(); }, 6, 0, true},
    {"RealzadaConValor", [](TNmalla& m) { m.PonValor(3, 2); m.Redibuja(); }, 3, 3, true},
    {"ElValorDiezCuentaComoValor", [](TNmalla& m) { m.PonValor(3, 10); m.Redibuja(); }, 3, 3, true},
    {"CeldaDeshabilitadaHundidaSinNumero", [](TNmalla& m) { m.Redibuja(); }, 25, 1, false},
    {"CeldaBloqueadaHundidaSinNumero", [](TNmalla& m) { m.Marca(4, false); }, 4, 1, false},
    {"CeldaBloqueadaConValor", [](TNmalla& m) { m.PonValor(4, 1); m.Marca(4, false); }, 4, 4, false},
    {"ActualSinValor", [](TNmalla& m) { m.SetActual(6); m.RedibujaCelda(6); }, 6, 2, true},
    {"ActualConValor", [](TNmalla& m) { m.PonValor(6, 3); m.SetActual(6); m.RedibujaCelda(6); }, 6, 2, true},
    {"PresionadaSinValor", [](TNmalla& m) { QTest::mousePress(&m, Qt::LeftButton, {}, m.Geometria().Celda(8).center()); }, 8, 1, true},
    {"PresionadaConValor", [](TNmalla& m) { m.PonValor(8, 2); QTest::mousePress(&m, Qt::LeftButton, {}, m.Geometria().Celda(8).center()); }, 8, 4, true},
};

class ModoTest : public MallaTest, public ::testing::WithParamInterface<ModoCelda> {};

TEST_P(ModoTest, MuestraElCuadroDeSuModo)
{
    const ModoCelda& m = GetParam();
    // 23 of 30 enabled, so cell 25 is a disabled cell.
    Prepara(30, 10, 23);
    m.prepara(*malla);
    const QImage img = Foto(malla);
    const QColor cuadro = ColorMallaPrueba(m.cuadro);
    EXPECT_EQ(Fondo(img, m.celda), cuadro);
    const QRect tinta = Tinta(img, Celda(m.celda), cuadro);
    // Ink is searched for against the frame's own colour; a cell without a number must show none.
    EXPECT_EQ(!tinta.isEmpty(), m.numero) << "ink at " << tinta.x() << "," << tinta.y();
    if (m.numero) {
        // The number is black on an answered cell's frame, in the font's
        // colour on the others.
        const bool conValor = malla->Valor(m.celda) != 0;
        EXPECT_TRUE(Cercano(MasMarcado(img, tinta, cuadro), conValor ? QColor(Qt::black) : plata));
    }
}

INSTANTIATE_TEST_SUITE_P(Malla, ModoTest, ::testing::ValuesIn(modos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A flag for review shows over the cell in every mode, and leaves the
// frame's own look around it.
class BanderaTest : public MallaTest, public ::testing::WithParamInterface<ModoCelda> {};

TEST_P(BanderaTest, SeVeEnLaEsquinaSobreElCuadroDeSuModo)
{
    const ModoCelda& m = GetParam();
    Prepara(30, 10, 23);
    // The flag is set before the mode's steps, so the later drawing has to keep it.
    malla->PonBandera(m.celda, true);
    m.prepara(*malla);
    const QImage img = Foto(malla);
    const QRect r = Celda(m.celda);
    // A cell past the enabled ones takes no flag.
    const bool habilitada = m.celda <= malla->Habilitados();
    EXPECT_EQ(PixelEn(img, r.right() - 2, r.top() + 2) == TNmalla::ColorBandera, habilitada);
    EXPECT_EQ(Fondo(img, m.celda), ColorMallaPrueba(m.cuadro));
    // Its neighbour, unflagged, shows no flag.
    const QRect vecina = Celda(m.celda == 1 ? 2 : m.celda - 1);
    EXPECT_NE(PixelEn(img, vecina.right() - 2, vecina.top() + 2), TNmalla::ColorBandera);
}

INSTANTIATE_TEST_SUITE_P(Malla, BanderaTest, ::testing::ValuesIn(modos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, LaBanderaSeDibujaAlPonerlaSeQuitaYSobreviveLaReconstruccion)
{
    Prepara(30, 10, 23, false);
    const QRect r = Celda(5);
    auto esquina = [&] { return PixelEn(Foto(malla), r.right() - 2, r.top() + 2); };
    malla->PonBandera(5, true);
    EXPECT_EQ(esquina(), TNmalla::ColorBandera);
    EXPECT_TRUE(malla->Bandera(5));
    // A change of colour makes the grid rebuild, and the flag must survive that.
    malla->SetColor(QColor(10, 20, 30));
    EXPECT_EQ(esquina(), TNmalla::ColorBandera);
    malla->PonBandera(5, false);
    EXPECT_NE(esquina(), TNmalla::ColorBandera);
    // Only enabled cells take a flag.
    malla->PonBandera(25, true);
    EXPECT_FALSE(malla->Bandera(25));
}

TEST_F(MallaTest, ElTinteLlenaLaCeldaDentroDeSuCuadro)
{
    Prepara(30, 10, 23);
    // Cell 25 is disabled, so its tint is refused; cell 3 is filled inside its frame while the
    // frame pixel keeps frame 0.
    malla->PonTinte(3, QColor(0, 160, 0));
    malla->PonTinte(25, QColor(0, 160, 0));
    malla->Redibuja();
    const QImage img = Foto(malla);
    const QRect r = Celda(3);
    EXPECT_EQ(PixelEn(img, r.left() + 3, r.top() + 3), QColor(0, 160, 0));
    EXPECT_EQ(Fondo(img, 3), ColorMallaPrueba(0));
    EXPECT_FALSE(malla->Tinte(25).isValid());
    // The untinted neighbour shows the plain frame there.
    EXPECT_EQ(PixelEn(img, Celda(4).left() + 3, Celda(4).top() + 3), ColorMallaPrueba(0));
}

// A value of 5 draws a red bar over the cell in every mode.

struct BarraRoja {
    const char* nombre;
    bool conTira;
    std::function<void(TNmalla&)> prepara;
};

const BarraRoja barras[] = {
    {"Realzada", true, [](TNmalla& m) { m.Redibuja(); }},
    {"Actual", true, [](TNmalla& m) { m.SetActual(5); m.RedibujaCelda(5); }},
    {"Bloqueada", true, [](TNmalla& m) { m.Marca(5, false); }},
    {"Presionada", true, [](TNmalla& m) { QTest::mousePress(&m, Qt::LeftButton, {}, m.Geometria().Celda(5).center()); }},
    {"CajaSinTira", false, [](TNmalla& m) { m.Redibuja(); }},
    {"CajaActualSinTira", false, [](TNmalla& m) { m.SetActual(5); m.RedibujaCelda(5); }},
};

class BarraRojaTest : public MallaTest, public ::testing::WithParamInterface<BarraRoja> {};

// For a cell 25 wide the bar spans x offsets 3..20 over rows 2 and 3; the checks just outside it
// prove its edges.
TEST_P(BarraRojaTest, CubreLasFilas2Y3DeLaCelda)
{
    Prepara(30, 10, 30, GetParam().conTira);
    malla->PonValor(5, 5);
    GetParam().prepara(*malla);
    const QImage img = Foto(malla);
    const QRect r = Celda(5);
    const QColor rojo(Qt::red);
    for (int y : {r.top() + 2, r.top() + 3})
        for (int x = r.left() + 3; x <= r.left() + r.width() - 5; ++x)
            EXPECT_EQ(PixelEn(img, x, y), rojo) << x << "," << y;
    EXPECT_NE(PixelEn(img, r.left() + 2, r.top() + 2), rojo);
    EXPECT_NE(PixelEn(img, r.left() + r.width() - 4, r.top() + 2), rojo);
    EXPECT_NE(PixelEn(img, r.left() + 10, r.top() + 1), rojo);
    EXPECT_NE(PixelEn(img, r.left() + 10, r.top() + 4), rojo);
    // A value of 4 has no bar.
    EXPECT_NE(PixelEn(img, Celda(4).left() + 10, Celda(4).top() + 2), rojo);
}

INSTANTIATE_TEST_SUITE_P(Malla, BarraRojaTest, ::testing::ValuesIn(barras),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Without a strip every cell is a 3-D box.

struct Caja {
    const char* nombre;
    std::function<void(TNmalla&)> prepara;
    int celda;
    // Shown as the fill colour of the box.
    QPalette::ColorRole relleno;  // NoRole: the grid's Color; Base: grey #808080
    // Shown as the number's colour.
    QPalette::ColorRole tinta;    // NoRole: the font's colour; Base: no number
    bool hundida;
};

const Caja cajas[] = {
    {"RealzadaSinValor", [](TNmalla& m) { m.Redibuja(); }, 3, QPalette::NoRole, QPalette::NoRole, false},
    {"RealzadaConValor", [](TNmalla& m) { m.PonValor(3, 1); m.Redibuja(); }, 3, QPalette::Highlight, QPalette::HighlightedText, false},
    {"HundidaDeshabilitada", [](TNmalla& m) { m.Redibuja(); }, 25, QPalette::NoRole, QPalette::Base, true},
    {"HundidaBloqueadaConValor", [](TNmalla& m) { m.PonValor(4, 2); m.Marca(4, false); }, 4, QPalette::Highlight, QPalette::Base, true},
    {"ActualSinValor", [](TNmalla& m) { m.SetActual(6); m.RedibujaCelda(6); }, 6, QPalette::Base, QPalette::HighlightedText, false},
    {"ActualConValor", [](TNmalla& m) { m.PonValor(6, 2); m.SetActual(6); m.RedibujaCelda(6); }, 6, QPalette::Base, QPalette::HighlightedText, false},
};

class CajaTest : public MallaTest, public ::testing::WithParamInterface<Caja> {};

TEST_P(CajaTest, DibujaLaCajaEnSusColores)
{
    const Caja& c = GetParam();
    Prepara(30, 10, 23, false);
    // Redibuja right after SetColor makes the rebuild happen now, so it does not later wipe what
    // prepara sets.
    malla->SetColor(QColor(200, 190, 170));
    malla->Redibuja();
    c.prepara(*malla);
    const QImage img = Foto(malla);
    const QPalette& pal = malla->palette();
    const QRect r = Celda(c.celda);

    // Chooses the expected fill from the table's role: the grid's colour, fixed grey #808080, or
    // the palette colour.
    const QColor relleno = c.relleno == QPalette::NoRole ? QColor(200, 190, 170)
                           : c.relleno == QPalette::Base ? QColor(0x80, 0x80, 0x80)
                                                         : Rgb(pal.color(c.relleno));
    EXPECT_EQ(PixelEn(img, r.left() + 1, r.top() + 1), relleno);

    const QColor sombra = Rgb(pal.color(QPalette::Shadow));
    // A raised box is white at top-left and shadow at bottom-right; a sunken box turns to shadow
    // at top-left and midlight at bottom-right.
    const QColor luz = c.hundida ? sombra : QColor(Qt::white);
    const QColor oscuro = c.hundida ? Rgb(pal.color(QPalette::Midlight)) : sombra;
    EXPECT_EQ(PixelEn(img, r.left(), r.center().y()), luz);
    EXPECT_EQ(PixelEn(img, r.center().x(), r.top()), luz);
    EXPECT_EQ(PixelEn(img, r.right(), r.center().y()), oscuro);
    EXPECT_EQ(PixelEn(img, r.center().x(), r.bottom()), oscuro);

    const QRect dentro = r.adjusted(1, 1, -1, -1);
    // Ink is searched for inside the border, so the border lines are not mistaken for a number.
    const QRect tinta = Tinta(img, dentro, relleno);
    if (c.tinta == QPalette::Base) {
        EXPECT_TRUE(tinta.isEmpty());
    } else {
        ASSERT_FALSE(tinta.isEmpty());
        EXPECT_TRUE(Cercano(MasMarcado(img, tinta, relleno), c.tinta == QPalette::NoRole ? plata : Rgb(pal.color(c.tinta))));
    }
}

INSTANTIATE_TEST_SUITE_P(Malla, CajaTest, ::testing::ValuesIn(cajas),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, LosNumerosVanDondeLosPonenSusCifrasYLosDesplazamientos)
{
    // All 1000 cells are enabled, so numbers of one, two and three digits can be compared.
    Prepara(1000, 10, 1000);
    QImage img = Foto(malla);
    const QColor fondo = ColorMallaPrueba(0);
    auto tinta = [&](int n) {
        return Tinta(img, Celda(n), fondo).translated(-Celda(n).topLeft());
    };
    // The same first digit in each, so only the indent differs: 7, 4 and 3.
    EXPECT_EQ(tinta(8).left() - tinta(88).left(), 3);
    EXPECT_EQ(tinta(88).left() - tinta(888).left(), 1);
    const int izquierda = tinta(8).left();
    const int arriba = tinta(8).top();
    // Cell 1000 shows no ink.
    EXPECT_TRUE(tinta(1000).isEmpty());

    // Xdist and Ydist move every number by that many pixels, once Redibuja has drawn the grid
    // again.
    malla->SetXdist(5);
    malla->SetYdist(-2);
    malla->Redibuja();
    img = Foto(malla);
    EXPECT_EQ(tinta(8).left(), izquierda + 5);
    EXPECT_EQ(tinta(8).top(), arriba - 2);
}

// Real mouse input at computed cell centres.

TEST_F(MallaTest, UnClicSeleccionaLaCeldaPresionadaYLaAvisaAlSoltar)
{
    Prepara(30, 10, 23);
    malla->PonValor(13, 3);
    // Cell 2 starts out drawn as current, so the press must redraw it raised.
    malla->SetActual(2);
    malla->RedibujaCelda(2);
    QSignalSpy abajo(malla, &TNmalla::OnMouseDown);
    QSignalSpy arriba(malla, &TNmalla::OnMouseUp);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);

    QTest::mousePress(malla, Qt::LeftButton, {}, Centro(13));
    EXPECT_EQ(malla->Seleccionada(), 13);
    EXPECT_EQ(malla->Actual(), 13);
    ASSERT_EQ(abajo.count(), 1);
    EXPECT_EQ(abajo[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    // OnMouseDown carries the button and the press point in grid coordinates.
    EXPECT_EQ(abajo[0][3].toInt(), Centro(13).x());
    EXPECT_EQ(abajo[0][4].toInt(), Centro(13).y());
    // Selection is only reported on release.
    EXPECT_EQ(sel.count(), 0);
    QImage img = Foto(malla);
    EXPECT_EQ(Fondo(img, 13), ColorMallaPrueba(4));  // pressed, with value
    EXPECT_EQ(Fondo(img, 2), ColorMallaPrueba(0));   // the old current, raised

    QTest::mouseRelease(malla, Qt::LeftButton, {}, Centro(13));
    ASSERT_EQ(sel.count(), 1);
    EXPECT_EQ(sel[0][1].toInt(), 13);
    EXPECT_EQ(sel[0][2].toInt(), 3);
    EXPECT_EQ(arriba.count(), 1);
    // After the release the pressed cell turns into the current one.
    EXPECT_EQ(Fondo(13), ColorMallaPrueba(2));
}

TEST_F(MallaTest, PresionarUnaCeldaDeshabilitadaLimpiaLaSeleccion)
{
    Prepara(30, 10, 23);
    // Cell 5 becomes selected and current first.
    QTest::mouseClick(malla, Qt::LeftButton, {}, Centro(5));
    QSignalSpy abajo(malla, &TNmalla::OnMouseDown);
    QSignalSpy arriba(malla, &TNmalla::OnMouseUp);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);

    // Cell 27 is past the 23 enabled: the selection clears, Actual stays 5, and the press and
    // release are still reported.
    QTest::mouseClick(malla, Qt::LeftButton, {}, Centro(27));

    EXPECT_EQ(malla->Seleccionada(), 0);
    EXPECT_EQ(malla->Actual(), 5);
    EXPECT_EQ(abajo.count(), 1);
    EXPECT_EQ(arriba.count(), 1);
    EXPECT_EQ(sel.count(), 0);
    EXPECT_EQ(Fondo(27), ColorMallaPrueba(1));
}

TEST_F(MallaTest, PresionarUnaCeldaBloqueadaSeTragaYSoltarConfirmaLaSeleccionOtraVez)
{
    Prepara(30, 10, 30);
    // Cell 7 is blocked before the click on 5.
    malla->Marca(7, false);
    QTest::mouseClick(malla, Qt::LeftButton, {}, Centro(5));
    QSignalSpy abajo(malla, &TNmalla::OnMouseDown);
    QSignalSpy arriba(malla, &TNmalla::OnMouseUp);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);

    // The blocked cell swallows the press: no OnMouseDown, and no change of selection.
    QTest::mousePress(malla, Qt::LeftButton, {}, Centro(7));
    EXPECT_EQ(abajo.count(), 0);
    EXPECT_EQ(malla->Seleccionada(), 5);
    EXPECT_EQ(malla->Actual(), 5);
    EXPECT_EQ(Fondo(7), ColorMallaPrueba(1));

    // The release still reports the earlier selection, cell 5, and redraws it as current.
    QTest::mouseRelease(malla, Qt::LeftButton, {}, Centro(7));
    ASSERT_EQ(sel.count(), 1);
    EXPECT_EQ(sel[0][1].toInt(), 5);
    EXPECT_EQ(arriba.count(), 1);
    EXPECT_EQ(Fondo(5), ColorMallaPrueba(2));
}

TEST_F(MallaTest, OtrosBotonesSoloAvisanPresionYSoltado)
{
    Prepara(30, 10, 30);
    QSignalSpy abajo(malla, &TNmalla::OnMouseDown);
    QSignalSpy arriba(malla, &TNmalla::OnMouseUp);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);
    const QImage antes = Foto(malla);

    // Any button other than left reports its press and release but selects nothing and draws
    // nothing.
    QTest::mouseClick(malla, Qt::RightButton, {}, Centro(9));

    EXPECT_EQ(malla->Seleccionada(), 0);
    EXPECT_EQ(malla->Actual(), 1);
    EXPECT_EQ(sel.count(), 0);
    ASSERT_EQ(abajo.count(), 1);
    EXPECT_EQ(abajo[0][1].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(arriba.count(), 1);
    EXPECT_EQ(Foto(malla), antes);
}

// Stored values show only when their cell is drawn.

struct Guardado {
    const char* nombre;
    bool oculta;
    bool asigna;  // AsignaValor; otherwise PonValor
    bool seVeYa;
};

// Only AsignaValor on a visible grid draws at once; PonValor, or a hidden grid, waits for the
// cell's next draw.
const Guardado guardados[] = {
    {"AsignaValorVisibleMuestraEnSeguida", false, true, true},
    {"PonValorEsperaElSiguienteDibujo", false, false, false},
    {"AsignaValorOcultaEsperaElSiguienteDibujo", true, true, false},
};

class GuardadoTest : public MallaTest, public ::testing::WithParamInterface<Guardado> {};

TEST_P(GuardadoTest, MuestraElValorCuandoSeDibujaLaCelda)
{
    const Guardado& g = GetParam();
    Prepara(30, 10, 30);
    if (g.oculta)
        malla->hide();
    if (g.asigna)
        malla->AsignaValor(4, 2);
    else
        malla->PonValor(4, 2);
    EXPECT_EQ(malla->Valor(4), 2);
    // Frame 3 shows only when the value has already been drawn.
    EXPECT_EQ(Fondo(4), ColorMallaPrueba(g.seVeYa ? 3 : 0));

    malla->show();
    // Drawing the cell again shows the stored value in every case.
    malla->RedibujaCelda(4);
    EXPECT_EQ(Fondo(4), ColorMallaPrueba(3));
}

INSTANTIATE_TEST_SUITE_P(Malla, GuardadoTest, ::testing::ValuesIn(guardados),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, VisibleSigueLaBanderaPropiaDeLaMalla)
{
    // Visible follows the grid's own flag, so it reads true though the parent was never shown.
    EXPECT_TRUE(malla->Visible());  // its window was never shown
    malla->hide();
    EXPECT_FALSE(malla->Visible());
    malla->show();
    EXPECT_TRUE(malla->Visible());
}

// A change of look rebuilds at the next paint and wipes the cells, unless
// Redibuja drew the grid first.

struct Reconstruccion {
    const char* nombre;
    std::function<void(TNmalla&)> cambia;
    // Whether Redibuja runs between the change and the paint.
    bool redibujaAntes;
};

// Colour, font, Xdist and columns all count as changes of look.
const Reconstruccion reconstrucciones[] = {
    {"ColorBorra", [](TNmalla& m) { m.SetColor(Qt::cyan); }, false},
    {"ColorYLuegoRedibujaConserva", [](TNmalla& m) { m.SetColor(Qt::cyan); }, true},
    {"FuenteBorra", [](TNmalla& m) { m.setFont(QFont(QStringLiteral("DejaVu Serif"), 9)); }, false},
    {"FuenteYLuegoRedibujaConserva", [](TNmalla& m) { m.setFont(QFont(QStringLiteral("DejaVu Serif"), 9)); }, true},
    {"XdistBorra", [](TNmalla& m) { m.SetXdist(2); }, false},
    {"ColumnasBorra", [](TNmalla& m) { m.SetColumnas(5); }, false},
    {"ColumnasYLuegoRedibujaConserva", [](TNmalla& m) { m.SetColumnas(5); }, true},
};

class ReconstruccionTest : public MallaTest, public ::testing::WithParamInterface<Reconstruccion> {};

TEST_P(ReconstruccionTest, BorraLosValoresSalvoQueRedibujaCorraAntes)
{
    const Reconstruccion& r = GetParam();
    Prepara(30, 10, 30);
    malla->PonValor(3, 2);
    malla->CuentaVisita(3);
    malla->Marca(8, false);
    malla->SetActual(6);
    malla->SetSeleccionada(6);

    // A pending rebuild resets the values, visits, current cell and selection at the paint that
    // follows.
    r.cambia(*malla);
    if (r.redibujaAntes)
        malla->Redibuja();
    const QImage img = Foto(malla);

    EXPECT_EQ(malla->Valor(3), r.redibujaAntes ? 2 : 0);
    EXPECT_EQ(malla->Visitas(3), r.redibujaAntes ? 1 : 0);
    EXPECT_EQ(malla->Actual(), r.redibujaAntes ? 6 : 1);
    EXPECT_EQ(malla->Seleccionada(), r.redibujaAntes ? 6 : 0);
    EXPECT_EQ(Fondo(img, 3), ColorMallaPrueba(r.redibujaAntes ? 3 : 0));
    // Marks survive a rebuild.
    EXPECT_FALSE(malla->Marcada(8));
    EXPECT_EQ(Fondo(img, 8), ColorMallaPrueba(1));
}

INSTANTIATE_TEST_SUITE_P(Malla, ReconstruccionTest, ::testing::ValuesIn(reconstrucciones),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(MallaTest, RetomarUnaHojaConservaSusRespuestasTrasElPrimerPintado)
{
    // As the exam start does for a saved sheet: size, store, Redibuja, show.
    malla->SetBotones(TiraMallaPrueba());
    malla->SetNoBotones(30);
    malla->SetHabilitados(23);
    malla->PonValor(1, 2);
    malla->PonValor(23, 5);
    // Redibuja before the first show keeps the stored answers from being wiped.
    malla->Redibuja();
    padre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(padre.get()));
    const QImage img = Foto(malla);
    EXPECT_EQ(Fondo(img, 1), ColorMallaPrueba(3));
    EXPECT_EQ(Fondo(img, 23), ColorMallaPrueba(3));
    EXPECT_EQ(malla->Valor(23), 5);
}

// A grid with more rows than its frame: 999 positions in 100 rows of 10,
// a frame of 20 rows, as the exam window gives it.

class MallaLarga : public MallaTest {
protected:
    // A 400-pixel limit holds 20 rows of 20; 1000 cells make 100 rows, with 999 enabled.
    void SetUp() override
    {
        MallaTest::SetUp();
        malla->SetAltoMaximo(400);
        Prepara(1000, 10, 999);
    }

    // The cell's rectangle in widget coordinates after scrolling.
    QRect EnVista(int n) const { return malla->Geometria().CeldaEnVista(n); }
    QColor FondoEnVista(const QImage& img, int n) const
    {
        return PixelEn(img, EnVista(n).left() + 1, EnVista(n).top() + 1);
    }
    void Teclea(int tecla, int veces)
    {
        for (int i = 0; i < veces; ++i)
            malla->MueveTecla(tecla);
    }
    void Rueda(int delta)
    {
        // A vertical wheel step of delta angle units at (100,100), sent straight to the grid.
        QWheelEvent e(QPointF(100, 100), QPointF(malla->mapToGlobal(QPoint(100, 100))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(malla, &e);
    }
};

TEST_F(MallaLarga, SoloOcupaSuMarcoYPintaNadaFueraDeEl)
{
    EXPECT_EQ(malla->size(), QSize(250, 400));
    // The layout stays 2000 high; only the frame is limited to 400.
    EXPECT_EQ(malla->Geometria().Tamano(1000), QSize(250, 2000));
    // On a parent of its own colour, every pixel below the frame is the parent's.
    padre->resize(250, 600);
    QPalette fondo = padre->palette();
    fondo.setColor(QPalette::Window, Qt::magenta);
    padre->setPalette(fondo);
    padre->setAutoFillBackground(true);
    const QImage img = padre->grab().toImage();
    // Inside the frame, the bottom row shows the raised frame.
    EXPECT_EQ(PixelEn(img, 5, 395), ColorMallaPrueba(0));
    for (int y : {400, 450, 599})
        for (int x : {0, 124, 249})
            EXPECT_EQ(PixelEn(img, x, y), QColor(Qt::magenta)) << x << "," << y;
}

TEST_F(MallaLarga, LasTeclasLleganALaUltimaPosicionYLaTraenALaVista)
{
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);
    // 99 rows down from 1 reach 991; 9 to the right reach 999.
    Teclea(TNmalla::TeclaAbajo, 99);
    EXPECT_EQ(malla->Actual(), 991);
    Teclea(TNmalla::TeclaDerecha, 9);
    EXPECT_EQ(malla->Actual(), 999);
    EXPECT_EQ(sel.last()[1].toInt(), 999);
    // The last band is in view, and cell 999 shows there as current.
    EXPECT_EQ(malla->PrimeraFila(), 80);
    EXPECT_TRUE(malla->rect().contains(EnVista(999)));
    EXPECT_EQ(FondoEnVista(Foto(malla), 999), ColorMallaPrueba(2));
    // Going back up, the band follows the current cell one row at a time.
    Teclea(TNmalla::TeclaArriba, 20);
    EXPECT_EQ(malla->Actual(), 799);
    EXPECT_EQ(malla->PrimeraFila(), 79);
    EXPECT_EQ(FondoEnVista(Foto(malla), 799), ColorMallaPrueba(2));
    Teclea(TNmalla::TeclaIzquierda, 798);
    EXPECT_EQ(malla->Actual(), 1);
    EXPECT_EQ(malla->PrimeraFila(), 0);
}

TEST_F(MallaLarga, LaRuedaDesplazaDentroDelMarcoYUnClicDaLaCeldaQueSeVe)
{
    // One notch of −120 scrolls down by the system's wheel lines.
    Rueda(-120);
    EXPECT_EQ(malla->PrimeraFila(), QApplication::wheelScrollLines());
    // The scroll stops at 80, the last first-row that still fills the frame.
    for (int i = 0; i < 60; ++i)
        Rueda(-120);
    EXPECT_EQ(malla->PrimeraFila(), 80);
    // Half notches add up to one.
    Rueda(60);
    EXPECT_EQ(malla->PrimeraFila(), 80);
    Rueda(60);
    EXPECT_EQ(malla->PrimeraFila(), 80 - QApplication::wheelScrollLines());

    malla->SetPrimeraFila(80);
    QSignalSpy sel(malla, &TNmalla::OnSelCelda);
    const QPoint centro = EnVista(995).center();
    QTest::mouseClick(malla, Qt::LeftButton, {}, centro);
    ASSERT_EQ(sel.count(), 1);
    EXPECT_EQ(sel[0][1].toInt(), 995);
    EXPECT_EQ(FondoEnVista(Foto(malla), 995), ColorMallaPrueba(2));
    // Past the last enabled position the view holds no question.
    QTest::mouseClick(malla, Qt::LeftButton, {}, EnVista(1000).center());
    EXPECT_EQ(malla->Seleccionada(), 0);
}

TEST_F(MallaTest, UnaMallaQueCabeEnSuMarcoNoSeDesplaza)
{
    malla->SetAltoMaximo(400);
    // 200 cells make exactly 20 rows, which fit in 400 pixels.
    Prepara(200, 10, 193);
    EXPECT_EQ(malla->size(), QSize(250, 400));
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(malla, &e);
    // The unused wheel event stays unaccepted, so it can pass to the parent.
    EXPECT_FALSE(e.isAccepted());
    EXPECT_EQ(malla->PrimeraFila(), 0);
    malla->MueveTecla(TNmalla::TeclaAbajo);
    EXPECT_EQ(malla->PrimeraFila(), 0);
    // And a smaller one keeps the size of its rows.
    Prepara(100, 10, 100);
    EXPECT_EQ(malla->size(), QSize(250, 200));
}

TEST_F(MallaTest, UnActualPuestoDesdeFueraSeTraeALaVista)
{
    malla->SetAltoMaximo(400);
    Prepara(600, 10, 600);
    malla->SetActual(431);
    // Cell 431 lies in row (431−1)/10 = 43; as the bottom row shown, the first row is 43 − 19 =
    // 24.
    EXPECT_EQ(malla->PrimeraFila(), 43 - 19);
    malla->Redibuja();
    malla->RedibujaCelda(431);
    // x 1 is in column 0, which holds cell 431, and height − 19 falls inside the last visible row.
    EXPECT_EQ(PixelEn(Foto(malla), 1, malla->height() - 19), ColorMallaPrueba(2));
}

// On a screen scaled by 1.25 the grid draws at the screen's pixels: the
// numbers are written at the scaled size, not stretched from a picture of the
// layout's size, and every cell shows its frame the same way wherever it
// falls between two screen pixels.
class MallaEscalada : public MallaTest {
protected:
    static constexpr double Escala = 1.25;
    // Where a cell's layout corner falls on the screen's pixels.
    static QPoint EnPantalla(QPoint logico) { return QPoint(qRound(logico.x() * Escala), qRound(logico.y() * Escala)); }
    QImage Pantalla()
    {
        padre->resize(300, 250);
        padre->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(padre.get()));
        // Checks that the screen really is scaled before the picture is compared.
        EXPECT_EQ(malla->devicePixelRatioF(), Escala);
        return malla->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(MallaEscalada, LosNumerosSeEscribenAlTamanoEscalado)
{
    // The test returns early when EnPantallaEscalada reports false.
    if (!EnPantallaEscalada(Escala, QSize(1280, 1024)))
        return;
    const QColor cara(0x40, 0x48, 0x50);
    malla->SetColor(cara);
    Prepara(10, 10, 10, false);
    const QImage vista = Pantalla();

    // Cell 1 as a raised box drawn straight onto the screen's pixels.
    QImage esperada(vista.size(), QImage::Format_RGB32);
    // The reference image uses the same pixel ratio, so the painter places text at the scaled size
    // just as the grid does.
    esperada.setDevicePixelRatio(Escala);
    esperada.fill(Qt::black);
    {
        QPainter p(&esperada);
        p.fillRect(Celda(1), cara);
        QStaticText numero(QStringLiteral("1"));
        numero.setTextFormat(Qt::PlainText);
        numero.prepare(QTransform(), malla->font());
        p.setFont(malla->font());
        p.setPen(plata);
        // One digit is indented 7 pixels and drawn 5 down, as the grid places it.
        p.drawStaticText(QPoint(Celda(1).left() + 7, Celda(1).top() + 5), numero);
    }
    // The inside of the cell, clear of its edges.
    const QRect dentro(EnPantalla(Celda(1).topLeft() + QPoint(2, 2)), EnPantalla(Celda(1).bottomRight() - QPoint(2, 2)));
    int distintos = 0;
    int tinta = 0;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            distintos += vista.pixel(x, y) != esperada.pixel(x, y);
            tinta += QColor::fromRgb(esperada.pixel(x, y)) != cara;
        }
    // The reference must hold real ink; otherwise an empty cell would match everything.
    EXPECT_GT(tinta, 10);
    // Allows at most 2 pixels of antialiasing difference.
    EXPECT_LE(distintos, 2) << "of " << tinta << " pixels of ink";
}

TEST_F(MallaEscalada, CadaCeldaMuestraSuCuadroIgual)
{
    if (!EnPantallaEscalada(Escala, QSize(1280, 1024)))
        return;
    malla->SetBotones(Arte(arte::TiraMalla));
    malla->SetNoBotones(20);
    malla->SetColumnas(10);
    // 20 cells with 10 enabled, so the whole second row is disabled.
    malla->SetHabilitados(10);
    Foto(malla);
    const QImage vista = Pantalla();
    // The second row: disabled cells, sunken and without numbers.
    const QSize celda(qFloor(malla->AnchoBoton() * Escala), qFloor(malla->LargoBoton() * Escala));
    const QImage primera = vista.copy(QRect(EnPantalla(Celda(11).topLeft()), celda));
    // Cells 12 to 20 must match cell 11 pixel for pixel.
    for (int n = 12; n <= 20; ++n)
        EXPECT_EQ(vista.copy(QRect(EnPantalla(Celda(n).topLeft()), celda)), primera) << "cell " << n;
}

}  // namespace
