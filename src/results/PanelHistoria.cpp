/*
 * Builds the history panel at fixed pixel positions: a title, a read-only three-column table and
 * the score chart below it, with 8-pixel side margins on the 502-pixel width. Muestra fills the
 * table with one row per attempt and gives the chart the same final scores in the same order, so
 * the chart's left-to-right order matches the table's top-to-bottom order. The panel paints the
 * table's border itself in paintEvent, in the colour scheme's text colour or ColorBorde.
 */
#include "results/PanelHistoria.h"

#include "controls/Esquema.h"

#include "results/GraficaHistoria.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);

// Sizes the font in pixels rather than points, matching the fixed pixel layout below.
QFont Arial(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

// The flags leave out ItemIsEditable, so cells can be selected but never edited; vertical centring
// is added to whatever alignment is asked for.
QTableWidgetItem* Celda(const QString& texto, Qt::Alignment alineacion)
{
    auto* c = new QTableWidgetItem(texto);
    c->setTextAlignment(alineacion | Qt::AlignVCenter);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return c;
}

}

const QColor TPanelHistoria::ColorBorde(0x9A, 0xA3, 0xAE);

// Parses the stored ISO text and converts it to local time; for example, 09:30Z read on a machine
// six hours behind UTC shows 03:30. Text that does not parse comes back unchanged.
QString FechaHistoria(const std::string& iso)
{
    const QString texto = QString::fromStdString(iso);
    QDateTime fecha = QDateTime::fromString(texto, Qt::ISODate);
    if (!fecha.isValid())
        return texto;
    return fecha.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

TPanelHistoria::TPanelHistoria(QWidget* parent)
    : QWidget(parent),
      TituloHistoria(new QLabel(QString::fromUtf8("Tus intentos en este examen"), this)),
      TablaHistoria(new QTableWidget(0, 3, this)),
      GraficaHistoria(new TGraficaHistoria(this))
{
    setObjectName(QStringLiteral("PanelHistoria"));
    setAccessibleName(QString::fromUtf8("Historia de tus intentos"));
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    // The children stack inside this size: the title spans y 4 to 28, the table 32 to 172 and the
    // chart 178 to 376, each 486 wide at x 8.
    resize(502, 382);

    TituloHistoria->setObjectName(QStringLiteral("TituloHistoria"));
    TituloHistoria->setGeometry(8, 4, 486, 24);
    TituloHistoria->setFont(Arial(16, true));
    QPalette titulo = TituloHistoria->palette();
    titulo.setColor(QPalette::WindowText, Pizarra);
    TituloHistoria->setPalette(titulo);

    TablaHistoria->setObjectName(QStringLiteral("TablaHistoria"));
    TablaHistoria->setGeometry(8, 32, 486, 140);
    // The panel draws the table's border (paintEvent): the style's frame,
    // drawn for the layout's pixels, lost its left and bottom lines on a
    // scaled screen.
    TablaHistoria->setFrameShape(QFrame::NoFrame);
    TablaHistoria->setFont(Arial(12, false));
    TablaHistoria->setHorizontalHeaderLabels(
        {QStringLiteral("Intento"), QStringLiteral("Fecha"), QString::fromUtf8("Puntuación final")});
    TablaHistoria->horizontalHeader()->setFont(Arial(12, true));
    // Stretch splits the 486 pixels evenly among the three columns whatever their text.
    TablaHistoria->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TablaHistoria->verticalHeader()->hide();
    // Hiding the vertical header removes the row numbers, since the first column already numbers
    // the attempts.
    TablaHistoria->verticalHeader()->setDefaultSectionSize(20);
    TablaHistoria->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TablaHistoria->setSelectionBehavior(QAbstractItemView::SelectRows);
    TablaHistoria->setSelectionMode(QAbstractItemView::SingleSelection);
    TablaHistoria->setAccessibleName(QString::fromUtf8("Intentos en este examen"));
    TablaHistoria->setAccessibleDescription(
        QString::fromUtf8("Número, fecha y puntuación final de cada intento, el último es este"));

    GraficaHistoria->setObjectName(QStringLiteral("GraficaHistoria"));
    GraficaHistoria->setGeometry(8, 178, 486, 198);
}

void TPanelHistoria::Muestra(const std::vector<TIntento>& intentos)
{
    // clearContents deletes the items but keeps the row count, so setRowCount then sizes the table
    // to exactly this list, dropping rows left from a longer earlier list.
    TablaHistoria->clearContents();
    TablaHistoria->setRowCount(static_cast<int>(intentos.size()));
    std::vector<int> puntuaciones;
    for (std::size_t k = 0; k < intentos.size(); ++k) {
        const TIntento& i = intentos[k];
        const int fila = static_cast<int>(k);
        // A copy still waiting for the lab's server has no number yet.
        const QString numero = i.Pendiente ? QStringLiteral("por enviar") : QString::number(i.Numero);
        TablaHistoria->setItem(fila, 0, Celda(numero, Qt::AlignCenter));
        TablaHistoria->setItem(fila, 1, Celda(FechaHistoria(i.Inicio), Qt::AlignCenter));
        TablaHistoria->setItem(fila, 2, Celda(QString::number(i.PuntuacionFinal), Qt::AlignCenter));
        // Collected in row order.
        puntuaciones.push_back(i.PuntuacionFinal);
    }
    // The attempt just ended is the current row: it is what the focus (and
    // a screen reader) lands on.
    if (!intentos.empty())
        TablaHistoria->setCurrentCell(static_cast<int>(intentos.size()) - 1, 0);
    GraficaHistoria->PonPuntuaciones(puntuaciones);
}

void TPanelHistoria::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // With the table hidden there is nothing to frame.
    if (TablaHistoria->isHidden())
        return;
    // One screen pixel wide at any scale (a cosmetic pen), just outside the
    // table on all four sides.
    QPainter p(this);
    const TEsquema esquema = EsquemaDe(this);
    // Pen width 0 is cosmetic. When a colour scheme is active, its text colour replaces the fixed
    // grey so the border follows the scheme.
    p.setPen(QPen(esquema.Activo() ? esquema.Texto : ColorBorde, 0));
    p.setBrush(Qt::NoBrush);
    const QRectF tabla(TablaHistoria->geometry());
    // The table's QRect (8, 32, 486, 140) becomes x 8 to 494 as a QRectF. Widening it by half a
    // pixel centres the lines at 7.5 and 494.5, so at scale 1 they fill pixel columns 7 and 494,
    // just outside columns 8 to 493.
    p.drawRect(tabla.adjusted(-0.5, -0.5, 0.5, 0.5));
}
