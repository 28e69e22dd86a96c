/*
 * Gives Qt's accessibility layer an interface for each of three painted controls: the grid as a
 * table of cells, the button as a push or radio button, and the HTML view as read-only text with a
 * text interface. Fabrica chooses the interface by class name, and Instala hands Fabrica to Qt
 * once per process. The table interface creates its cell interfaces lazily, registers them with Qt
 * to get ids, and deletes them when it is itself deleted. Anuncia passes each change event to an
 * optional listener set by PonOyente, then to Qt.
 */
#include "controls/Accesible.h"

#include "controls/TBtnCool.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "platform/PlataformaQt.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <map>

namespace accesible {
namespace {

class Malla;

// One cell of the grid. It has no object of its own: the grid's interface
// creates it on first demand, keeps it, and deletes it with itself.
class Celda : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // n_ is the cell's one-based number. The grid is held through a QPointer, so a destroyed grid
    // makes the cell invalid rather than dangling.
    Celda(TNmalla* malla, int n) : malla_(malla), n_(n) {}

    // A grid that shrinks leaves its higher-numbered cells invalid. The text, rect, state and
    // isSelected queries check this first.
    bool isValid() const override { return malla_ && n_ <= malla_->NoBotones(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    // Looked up from the grid widget on each call, so it is whatever interface Qt currently holds
    // for that widget.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(malla_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return TNmalla::NombreCelda(n_);
        case QAccessible::Value:
            return TNmalla::LetraRespuesta(malla_->Valor(n_));
        case QAccessible::Description:
            // Each state word of the cell appears in one string, with ", " between the words.
            return malla_->EstadosCelda(n_).join(QStringLiteral(", "));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The cell's view rectangle, clipped to the grid's own area. A cell scrolled wholly out
        // gives an empty rectangle and is reported as a null QRect, which state() reads as
        // invisible.
        const QRect r = malla_->Geometria().CeldaEnVista(n_).intersected(malla_->rect());
        return r.isEmpty() ? QRect() : QRect(malla_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // The current cell is both selected and focused, so a screen reader follows it. checkable
        // is always set, so an unanswered cell reads as unchecked.
        const TNmalla::TEstadoCelda e = malla_->EstadoCelda(n_);
        s.disabled = e.bloqueada;
        s.checkable = true;
        s.checked = e.respondida;
        s.traversed = e.visitada;
        s.selectable = !e.bloqueada;
        s.selected = e.actual;
        s.focused = e.actual;
        s.invisible = malla_->isHidden() || rect().isNull();
        s.offscreen = s.invisible;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // Only the table-cell interface is offered; there is no base interface to defer other
        // types to.
        return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return isValid() && malla_->EstadoCelda(n_).actual; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Row-major, from the one-based number. With 5 columns, cell 7 gives column (6 % 5) = 1 and
    // row 6 / 5 = 1.
    int columnIndex() const override { return (n_ - 1) % Columnas(); }
    int rowIndex() const override { return (n_ - 1) / Columnas(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Never below 1, even when the grid is gone, so the divisions above cannot divide by zero.
    int Columnas() const { return malla_ ? std::max(1, malla_->Columnas()) : 1; }

    QPointer<TNmalla> malla_;
    const int n_;
};

// Presents the grid as a table whose children are the cells, numbered in row-major order. It owns
// the cell interfaces it creates.
class Malla : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit Malla(TNmalla* w) : QAccessibleWidget(w, QAccessible::Table) {}
    // Each cell was registered with Qt, so it is released through its id, which also removes it
    // from Qt's registry.
    ~Malla() override
    {
        for (const auto& [n, id] : celdas_)
            QAccessible::deleteAccessibleInterface(id);
    }

    TNmalla* malla() const { return static_cast<TNmalla*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return malla()->NoBotones(); }
    QAccessibleInterface* child(int i) const override { return CeldaN(i + 1); }
    // Searches only the cells created so far. A cached cell whose number now exceeds the button
    // count gives -1.
    int indexOfChild(const QAccessibleInterface* hijo) const override
    {
        for (const auto& [n, id] : celdas_)
            if (QAccessible::accessibleInterface(id) == hijo)
                return n <= malla()->NoBotones() ? n - 1 : -1;
        return -1;
    }
    // Tests the point in widget coordinates against each cell in turn. The point must also lie
    // inside the widget, so a scrolled-out part of a cell never matches.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint p = malla()->mapFromGlobal(QPoint(x, y));
        for (int n = 1; n <= malla()->NoBotones(); ++n)
            if (malla()->Geometria().CeldaEnVista(n).contains(p) && malla()->rect().contains(p))
                return CeldaN(n);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int n = malla()->Actual();
        return n >= 1 && n <= malla()->NoBotones() ? CeldaN(n) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        // Used as the name while no accessibleName is set on the widget.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QStringLiteral("Preguntas");
        return QAccessibleWidget::text(t);
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Row-major from one-based numbers. With 4 columns, row 2 and column 1 give 2*4+1+1 = 10.
    // Positions past the last cell of a partial last row give nullptr.
    QAccessibleInterface* cellAt(int fila, int columna) const override
    {
        if (fila < 0 || columna < 0 || columna >= columnCount())
            return nullptr;
        const int n = fila * columnCount() + columna + 1;
        return n <= malla()->NoBotones() ? CeldaN(n) : nullptr;
    }
    // The selection mirrors the focus: only the current cell, or none.
    int selectedCellCount() const override { return focusChild() ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        if (QAccessibleInterface* c = focusChild())
            return {c};
        return {};
    }
    QString columnDescription(int) const override { return {}; }
    int columnCount() const override { return std::max(1, malla()->Columnas()); }
    // Rows and columns are never reported as selected, and these calls select nothing.
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    // A ceiling division. 10 cells in 4 columns give (10+3)/4 = 3 rows.
    int rowCount() const override { return (malla()->NoBotones() + columnCount() - 1) / columnCount(); }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Creates the cell on first request and afterwards returns the same registered interface, so
    // Qt sees one stable object per cell.
    QAccessibleInterface* CeldaN(int n) const
    {
        if (n < 1 || n > malla()->NoBotones())
            return nullptr;
        auto it = celdas_.find(n);
        if (it == celdas_.end()) {
            auto* celda = new Celda(malla(), n);
            it = celdas_.emplace(n, QAccessible::registerAccessibleInterface(celda)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }

    // Keyed by one-based cell number; the ids stay registered until the destructor. It is mutable
    // because the const queries fill it.
    mutable std::map<int, QAccessible::Id> celdas_;
};

class Boton : public QAccessibleWidget {
public:
    explicit Boton(TBtnCool* w) : QAccessibleWidget(w, QAccessible::Button) {}

    TBtnCool* boton() const { return static_cast<TBtnCool*>(widget()); }

    QAccessible::Role role() const override
    {
        // Selectable buttons are the options of one question: one answer,
        // a group of radio buttons under the same parent.
        return boton()->Selectable() ? QAccessible::RadioButton : QAccessible::Button;
    }
    QString text(QAccessible::Text t) const override
    {
        // Its accessibleName or the label whose buddy it is name the button
        // (a caption may be a picture's letter); otherwise its caption.
        QString texto = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && texto.isEmpty())
            texto = AQString(boton()->Caption());
        return texto;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // checkable only for a selectable button, and checked only when it is also selected.
        s.checkable = boton()->Selectable();
        s.checked = boton()->Selectable() && boton()->Selected();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList nombres = QAccessibleWidget::actionNames();
        // The press action is offered, and listed first, only while the widget is enabled.
        if (widget()->isEnabled())
            nombres.prepend(pressAction());
        return nombres;
    }
    void doAction(const QString& accion) override
    {
        // A press on a disabled button falls through to the base handling instead of calling
        // Pulsa.
        if (accion == pressAction() && widget()->isEnabled())
            boton()->Pulsa();
        else
            QAccessibleWidget::doAction(accion);
    }
};

class Texto : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit Texto(ThtmlLite* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    ThtmlLite* visor() const { return static_cast<ThtmlLite*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // The fallback name has its whitespace collapsed by simplified(); Value keeps the plain
        // text unchanged.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return visor()->toPlainText().simplified();
        if (t == QAccessible::Value)
            return visor()->toPlainText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // The views show no children of their own to a screen reader (their
    // scroll bars and viewport are parts of the text).
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The text.
    void selection(int i, int* inicio, int* fin) const override
    {
        const QTextCursor c = visor()->textCursor();
        *inicio = *fin = 0;
        // There is at most one selection, index 0. Any other index, or no selection, reports 0 to
        // 0.
        if (i == 0 && c.hasSelection()) {
            *inicio = c.selectionStart();
            *fin = c.selectionEnd();
        }
    }
    int selectionCount() const override { return visor()->textCursor().hasSelection() ? 1 : 0; }
    // There is only one selection, so adding one replaces the current selection.
    void addSelection(int inicio, int fin) override { setSelection(0, inicio, fin); }
    void removeSelection(int) override
    {
        QTextCursor c = visor()->textCursor();
        c.clearSelection();
        visor()->setTextCursor(c);
    }
    // The index is ignored. The anchor goes to inicio and the cursor to fin, both bounded by
    // Acota, so fin may come before inicio.
    void setSelection(int, int inicio, int fin) override
    {
        QTextCursor c(visor()->document());
        c.setPosition(Acota(inicio));
        c.setPosition(Acota(fin), QTextCursor::KeepAnchor);
        visor()->setTextCursor(c);
    }
    int cursorPosition() const override { return visor()->textCursor().position(); }
    void setCursorPosition(int posicion) override
    {
        QTextCursor c(visor()->document());
        c.setPosition(Acota(posicion));
        visor()->setTextCursor(c);
    }
    QString text(int inicio, int fin) const override
    {
        const QString todo = visor()->toPlainText();
        inicio = std::clamp(inicio, 0, int(todo.size()));
        // A negative fin means to the end, and a fin below inicio gives an empty string. For
        // "hola", inicio 2 and fin -1 give mid(2, 2) = "la".
        fin = fin < 0 ? int(todo.size()) : std::clamp(fin, inicio, int(todo.size()));
        return todo.mid(inicio, fin - inicio);
    }
    int characterCount() const override { return int(visor()->toPlainText().size()); }
    QRect characterRect(int posicion) const override
    {
        QTextCursor c(visor()->document());
        c.setPosition(Acota(posicion));
        QRect r = visor()->cursorRect(c);
        // A cursor rectangle is only a thin bar, so it is widened to the font's average character
        // width, at least 1 pixel, before mapping it from the viewport to the screen.
        r.setWidth(std::max(1, visor()->fontMetrics().averageCharWidth()));
        return QRect(visor()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& punto) const override
    {
        const QPoint p = visor()->viewport()->mapFromGlobal(punto);
        // A point outside the viewport has no offset: the answer is -1.
        if (!visor()->viewport()->rect().contains(p))
            return -1;
        return visor()->cursorForPosition(p).position();
    }
    void scrollToSubstring(int inicio, int fin) override
    {
        // Scrolls by moving the selection, so it replaces the user's current selection.
        setSelection(0, inicio, fin);
        visor()->ensureCursorVisible();
    }
    QString attributes(int posicion, int* inicio, int* fin) const override
    {
        *inicio = 0;
        *fin = characterCount();
        (void)posicion;
        return {};
    }

private:
    int Acota(int posicion) const
    {
        // The upper bound is the last cursor position, one below the document's character count
        // (which includes the final paragraph separator). With a count of 11, -3 becomes 0 and 50
        // becomes 10.
        return std::clamp(posicion, 0, std::max(0, visor()->document()->characterCount() - 1));
    }
};

}  // namespace

QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto)
{
    // Only widgets are accepted, so the static_casts below act on widgets. Any class name other
    // than these three gives nullptr, leaving the object to Qt's other factories.
    if (!objeto || !objeto->isWidgetType())
        return nullptr;
    if (clase == QLatin1String("TNmalla"))
        return new Malla(static_cast<TNmalla*>(objeto));
    if (clase == QLatin1String("TBtnCool"))
        return new Boton(static_cast<TBtnCool*>(objeto));
    if (clase == QLatin1String("ThtmlLite"))
        return new Texto(static_cast<ThtmlLite*>(objeto));
    return nullptr;
}

namespace {
// A single process-wide function pointer, replaced by each PonOyente call. nullptr means no
// listener.
Oyente oyente_ = nullptr;
}

void Anuncia(QAccessibleEvent* evento)
{
    if (oyente_)
        oyente_(evento);
    // Qt is always told, whether or not a listener is set.
    QAccessible::updateAccessibility(evento);
}

void PonOyente(Oyente oyente) { oyente_ = oyente; }

void Instala()
{
    // A function-local static is initialised once, even across threads, so the factory is
    // installed once however many controls call Instala.
    static const bool instalada = [] {
        QAccessible::installFactory(&Fabrica);
        return true;
    }();
    (void)instalada;
}

}  // namespace accesible
