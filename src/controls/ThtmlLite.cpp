/*
 * Shows formatted text: the source string is kept as loaded, and each display rebuilds the
 * QTextDocument from it through NormalizaHtml, then lays the scheme colours, the magnification and
 * the margins over the result. Property setters only store a value and then call the steps they
 * affect: Aplica for the palette, fonts, scroll bars and interaction; AplicaBorde for the frame;
 * Rehace for a rebuild that keeps the scroll position. Link hover highlighting keeps the original
 * character formats so they can be put back. Mouse releases from the viewport and from the frame
 * both end in one OnMouseUp signal, in widget coordinates.
 */
#include "controls/ThtmlLite.h"

#include "controls/Accesible.h"
#include "controls/NormalizadorHtml.h"
#include "platform/PlataformaQt.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

ThtmlLite::ThtmlLite(QWidget* parent) : QTextBrowser(parent)
{
    accesible::Instala();
    // Links inside the text move within it; nothing else is opened.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &ThtmlLite::SigueEnlace);
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, &ThtmlLite::ResaltaEnlace);
    document()->setUndoRedoEnabled(false);
    // The default colours come from the button palette; Aplica then runs before any load, so an
    // empty view already shows them.
    defBackground_ = palette().color(QPalette::Button);
    defFontColor_ = palette().color(QPalette::ButtonText);
    Aplica();
    AplicaBorde();
}

void ThtmlLite::LoadFromLines(const TLineas& lineas)
{
    if (lineas.empty())
        return;
    std::string texto;
    // Lines {"a", "b"} become "a\r\nb", with no break after the last line.
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (i)
            texto += "\r\n";
        texto += lineas[i];
    }
    // A list of empty lines is still a text: it blanks the view.
    fuente_ = std::move(texto);
    cargado_ = true;
    MuestraYAnuncia();
}

void ThtmlLite::LoadFromString(const std::string& texto)
{
    if (texto.empty())
        return;
    fuente_ = texto;
    cargado_ = true;
    MuestraYAnuncia();
}

void ThtmlLite::MuestraYAnuncia()
{
    // The old plain text is taken before Muestra replaces the document, so the update event
    // carries both the old and the new text.
    const QString antes = toPlainText();
    Muestra();
    // A screen reader hears the new text (a view named by its text speaks
    // the new name).
    QAccessibleTextUpdateEvent texto(this, 0, antes, toPlainText());
    accesible::Anuncia(&texto);
    // A view with no accessibleName is named by its text, so new text also means a new name.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent nombre(this, QAccessible::NameChanged);
        accesible::Anuncia(&nombre);
    }
}

void ThtmlLite::Muestra()
{
    // The stored positions belong to the document about to be replaced, so they are dropped rather
    // than restored.
    resaltados_.clear();
    // setHtml builds a whole new document, so Adapta and the margins must come after it; Adapta
    // scales sizes by multiplying, so it only ever runs on a freshly built document and never
    // compounds.
    setHtml(NormalizaHtml(AQString(fuente_), defFontSize_, viewImages_));
    Adapta();
    AplicaMargenes();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// A property that changes the text's look: the text shown is built again
// from its source, keeping the place the reader had scrolled to.
void ThtmlLite::Rehace()
{
    // Before the first load there is nothing to rebuild; the new property takes effect with the
    // first load.
    if (!cargado_)
        return;
    const int v = verticalScrollBar()->value();
    const int h = horizontalScrollBar()->value();
    resaltados_.clear();
    setHtml(NormalizaHtml(AQString(fuente_), defFontSize_, viewImages_));
    Adapta();
    AplicaMargenes();
    verticalScrollBar()->setValue(v);
    horizontalScrollBar()->setValue(h);
}

void ThtmlLite::Aplica()
{
    // Every colour group alike: a disabled view (the option views are)
    // shows its text as an enabled one does.
    QPalette p = palette();
    p.setColor(QPalette::Base, Fondo());
    p.setColor(QPalette::Window, Fondo());
    p.setColor(QPalette::Text, Letra());
    if (esquema_.Activo()) {
        p.setColor(QPalette::Link, Letra());
        p.setColor(QPalette::LinkVisited, Letra());
    } else if (visitedLink_.isValid())
        p.setColor(QPalette::LinkVisited, visitedLink_);
    setPalette(p);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);

    QFont f(defFontName_);
    f.setPointSize(defFontSize_ > 0 ? defFontSize_ : 12);
    document()->setDefaultFont(f);
    QString pre = defPreFontName_;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again; the font name cannot end the CSS string early.
    pre.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    document()->setDefaultStyleSheet(QStringLiteral("pre, tt, code, kbd, samp { font-family: \"%1\"; }").arg(pre));

    // Above 100 percent a view with no scroll bars still gets a vertical one as needed, because
    // the magnified text may no longer fit.
    setVerticalScrollBarPolicy(scrollBars_ == ssNone && aumento_ <= 100 ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(scrollBars_ == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A line of the scroll message is a line of the base text.
    QFont linea = f;
    // A 12-point base at 200 percent gives a 24-point font, so one scroll step is a line of the
    // magnified text; std::max keeps the step at least 1.
    linea.setPointSizeF(f.pointSizeF() * aumento_ / 100.0);
    verticalScrollBar()->setSingleStep(std::max(1, QFontMetrics(linea).lineSpacing()));

    // With NoSelect set, only links react to the mouse and the keyboard; text cannot be selected.
    setTextInteractionFlags(noSelect_ ? Qt::TextInteractionFlags(Qt::LinksAccessibleByMouse |
                                                                 Qt::LinksAccessibleByKeyboard)
                                      : Qt::TextInteractionFlags(Qt::TextBrowserInteraction));
}

void ThtmlLite::AplicaMargenes()
{
    QTextFrame* raiz = document()->rootFrame();
    QTextFrameFormat f = raiz->frameFormat();
    f.setLeftMargin(marginWidth_);
    f.setRightMargin(marginWidth_);
    f.setTopMargin(marginHeight_);
    f.setBottomMargin(marginHeight_);
    raiz->setFrameFormat(f);
}

// htFocused draws a thin border while the view has the focus; the frame is
// always there (in the background colour otherwise) so the text does not
// move when the focus comes and goes.
void ThtmlLite::AplicaBorde()
{
    if (borderStyle_ == htNone) {
        setFrameStyle(QFrame::NoFrame);
        return;
    }
    // The frame colour is the text colour while focused and the background colour otherwise; this
    // is set through WindowText.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, hasFocus() ? Letra() : Fondo());
    setPalette(p);
}

void ThtmlLite::SetEsquema(const TEsquema& e)
{
    if (e == esquema_)
        return;
    esquema_ = e;
    Aplica();
    AplicaBorde();
    // Rehace is needed because scheme colours are written into the document itself, so taking a
    // scheme away means building the document again from its source.
    Rehace();
}

void ThtmlLite::SetAumento(int porciento)
{
    // For example, 50 becomes 100 and 500 becomes 400; a value that clamps to the current one
    // changes nothing.
    porciento = std::clamp(porciento, 100, 400);
    if (porciento == aumento_)
        return;
    aumento_ = porciento;
    Aplica();
    Rehace();
}

// Texts set their own colours and sizes (FONT COLOR, BGCOLOR, tables, CSS):
// the scheme and the magnification are laid over the built document, so
// that nothing the HTML says escapes them.
void ThtmlLite::Adapta()
{
    const bool colores = esquema_.Activo();
    if (!colores && aumento_ == 100)
        return;
    QTextDocument* d = document();
    const double factor = aumento_ / 100.0;
    const double base = d->defaultFont().pointSizeF();
    struct Trozo {
        int inicio, largo;
        QTextCharFormat formato;
    };
    // The new formats are collected first and applied in a second pass, so the fragment iteration
    // never walks a document that is being changed under it.
    std::vector<Trozo> trozos;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        if (colores && b.blockFormat().hasProperty(QTextFormat::BackgroundBrush)) {
            QTextBlockFormat bf = b.blockFormat();
            bf.clearBackground();
            QTextCursor(b).setBlockFormat(bf);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat c = f.charFormat();
            if (colores) {
                c.setForeground(esquema_.Texto);
                c.clearBackground();
                if (c.underlineStyle() != QTextCharFormat::NoUnderline)
                    c.setUnderlineColor(esquema_.Texto);
            }
            if (factor != 1.0) {
                // A pixel size of 20 at 150 percent becomes 30 pixels. A fragment with no point
                // size of its own (fontPointSize() is 0) scales the default font size instead: 12
                // at 150 percent gives 18.
                if (c.hasProperty(QTextFormat::FontPixelSize))
                    c.setProperty(QTextFormat::FontPixelSize, qRound(c.intProperty(QTextFormat::FontPixelSize) * factor));
                else
                    c.setFontPointSize((c.fontPointSize() > 0 ? c.fontPointSize() : base) * factor);
            }
            trozos.push_back({f.position(), f.length(), c});
        }
    }
    for (const Trozo& t : trozos) {
        QTextCursor c(d);
        c.setPosition(t.inicio);
        c.setPosition(t.inicio + t.largo, QTextCursor::KeepAnchor);
        c.setCharFormat(t.formato);
    }
    if (!colores)
        return;
    // Frames are visited depth first with an explicit stack, so tables nested inside tables or
    // frames are reached as well.
    std::vector<QTextFrame*> marcos{d->rootFrame()};
    while (!marcos.empty()) {
        QTextFrame* m = marcos.back();
        marcos.pop_back();
        for (QTextFrame* hijo : m->childFrames())
            marcos.push_back(hijo);
        if (auto* tabla = qobject_cast<QTextTable*>(m)) {
            QTextTableFormat tf = tabla->format();
            tf.clearBackground();
            tf.setBorderBrush(esquema_.Texto);
            // An outset border would draw lighter and darker shades of it.
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tabla->setFormat(tf);
            // Every cell is given the scheme colour for its border, and its own background is
            // removed.
            for (int fila = 0; fila < tabla->rows(); ++fila)
                for (int col = 0; col < tabla->columns(); ++col) {
                    QTextTableCell celda = tabla->cellAt(fila, col);
                    QTextTableCellFormat f = celda.format().toTableCellFormat();
                    f.clearBackground();
                    f.setBorderBrush(esquema_.Texto);
                    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    celda.setFormat(f);
                }
        } else if (m->frameFormat().hasProperty(QTextFormat::BackgroundBrush)) {
            QTextFrameFormat ff = m->frameFormat();
            ff.clearBackground();
            m->setFrameFormat(ff);
        }
    }
}

void ThtmlLite::SetDefBackground(const QColor& c)
{
    if (c == defBackground_)
        return;
    defBackground_ = c;
    // Only the palette changes; the document needs no rebuild for a default colour.
    Aplica();
    AplicaBorde();
}

void ThtmlLite::SetDefFontColor(const QColor& c)
{
    if (c == defFontColor_)
        return;
    defFontColor_ = c;
    Aplica();
    AplicaBorde();
}

void ThtmlLite::SetDefFontName(const QString& n)
{
    if (n == defFontName_)
        return;
    defFontName_ = n;
    Aplica();
    Rehace();
}

void ThtmlLite::SetDefPreFontName(const QString& n)
{
    if (n == defPreFontName_)
        return;
    defPreFontName_ = n;
    Aplica();
    Rehace();
}

void ThtmlLite::SetDefFontSize(int puntos)
{
    // Sizes of zero or below are ignored, so the font size is always positive.
    if (puntos == defFontSize_ || puntos <= 0)
        return;
    defFontSize_ = puntos;
    Aplica();
    Rehace();
}

void ThtmlLite::SetNoSelect(bool v)
{
    if (v == noSelect_)
        return;
    noSelect_ = v;
    // The selection is cleared before the selecting flags go, so no selection is left on screen
    // that can no longer be changed.
    if (noSelect_) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
    Aplica();
}

void ThtmlLite::SetScrollBars(TScrollStyle s)
{
    if (s == scrollBars_)
        return;
    scrollBars_ = s;
    Aplica();
}

void ThtmlLite::SetMarginHeight(int m)
{
    // Negative margins are ignored. Only the root frame changes, with no rebuild; Muestra and
    // Rehace apply the margin again after each build.
    if (m == marginHeight_ || m < 0)
        return;
    marginHeight_ = m;
    AplicaMargenes();
}

void ThtmlLite::SetMarginWidth(int m)
{
    if (m == marginWidth_ || m < 0)
        return;
    marginWidth_ = m;
    AplicaMargenes();
}

void ThtmlLite::SetViewImages(bool v)
{
    if (v == viewImages_)
        return;
    viewImages_ = v;
    Rehace();
}

void ThtmlLite::SetBorderStyle(TBorderStyle b)
{
    if (b == borderStyle_)
        return;
    borderStyle_ = b;
    AplicaBorde();
}

void ThtmlLite::SetDefVisitedLinkColor(const QColor& c)
{
    visitedLink_ = c;
    Aplica();
}

// Only stored; the next hover uses it.
void ThtmlLite::SetDefOverLinkColor(const QColor& c) { overLink_ = c; }

void ThtmlLite::SetCursor(const QCursor& c)
{
    setCursor(c);
    viewport()->setCursor(c);
}

// The step size is the line spacing set in Aplica.
void ThtmlLite::LineaArriba() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }
void ThtmlLite::LineaAbajo() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

void ThtmlLite::SigueEnlace(const QUrl& url)
{
    // Only marks inside the text itself ("#parte2") are followed: a view
    // with an empty base reference has no other place to go to.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
        scrollToAnchor(url.fragment());
}

void ThtmlLite::ResaltaEnlace(const QUrl& url)
{
    // Any earlier highlight is undone first. Leaving a link reports an empty URL, so this undoes
    // the highlight and returns.
    QuitaResalte();
    if (url.isEmpty() || !overLink_.isValid() || esquema_.Activo())
        return;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat formato = f.charFormat();
            if (formato.isAnchor() && QUrl(formato.anchorHref()) == url)
                resaltados_.push_back({f.position(), f.length(), formato});
        }
    QTextCharFormat color;
    color.setForeground(overLink_);
    for (const Resalte& r : resaltados_) {
        QTextCursor c(document());
        c.setPosition(r.inicio);
        c.setPosition(r.inicio + r.largo, QTextCursor::KeepAnchor);
        c.mergeCharFormat(color);
    }
}

void ThtmlLite::QuitaResalte()
{
    for (const Resalte& r : resaltados_) {
        QTextCursor c(document());
        c.setPosition(r.inicio);
        c.setPosition(r.inicio + r.largo, QTextCursor::KeepAnchor);
        c.setCharFormat(r.formato);
    }
    resaltados_.clear();
}

bool ThtmlLite::viewportEvent(QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease)
        return QTextBrowser::viewportEvent(e);
    // QAbstractScrollArea passes viewport mouse events on to mouseReleaseEvent in viewport
    // coordinates; the flag tells mouseReleaseEvent to map them to the widget.
    desdeViewport_ = true;
    const bool r = QTextBrowser::viewportEvent(e);
    desdeViewport_ = false;
    return r;
}

bool ThtmlLite::event(QEvent* e)
{
    // The scroll area ignores mouse events on itself (its frame): a release
    // there is still a release over the view.
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        Soltado(m, m->position().toPoint());
        return true;
    }
    return QTextBrowser::event(e);
}

void ThtmlLite::mouseReleaseEvent(QMouseEvent* e)
{
    QTextBrowser::mouseReleaseEvent(e);
    QPoint p = e->position().toPoint();
    // A release that comes directly to the widget is already in widget coordinates.
    if (desdeViewport_)
        p = viewport()->mapTo(this, p);
    Soltado(e, p);
}

void ThtmlLite::Soltado(QMouseEvent* e, QPoint p)
{
    e->accept();
    emit OnMouseUp(e->button(), e->modifiers(), p.x(), p.y());
}

void ThtmlLite::focusInEvent(QFocusEvent* e)
{
    QTextBrowser::focusInEvent(e);
    // The border only depends on focus for htFocused; for htNone the frame is already off.
    if (borderStyle_ == htFocused)
        AplicaBorde();
}

void ThtmlLite::focusOutEvent(QFocusEvent* e)
{
    QTextBrowser::focusOutEvent(e);
    if (borderStyle_ == htFocused)
        AplicaBorde();
}
