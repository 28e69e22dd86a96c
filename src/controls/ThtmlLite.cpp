#include "controls/ThtmlLite.h"

#include "platform/PlataformaQt.h"

#include <QMouseEvent>
#include <QScrollBar>

ThtmlLite::ThtmlLite(QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    defBackground_ = palette().color(QPalette::Button);
    defFontColor_ = palette().color(QPalette::ButtonText);
    Aplica();
}

void ThtmlLite::LoadFromLines(const TLineas& lineas)
{
    if (lineas.empty())
        return;
    std::string texto;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (i)
            texto += "\r\n";
        texto += lineas[i];
    }
    LoadFromString(texto);
}

void ThtmlLite::LoadFromString(const std::string& texto)
{
    if (texto.empty())
        return;
    fuente_ = texto;
    Muestra();
}

void ThtmlLite::Muestra()
{
    setHtml(NormalizaHtml(AQString(fuente_)));
    verticalScrollBar()->setValue(0);
}

void ThtmlLite::Aplica()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, defBackground_);
    p.setColor(QPalette::Text, defFontColor_);
    setPalette(p);
    QFont f(defFontName_);
    f.setPointSize(defFontSize_);
    document()->setDefaultFont(f);
    document()->setDocumentMargin(0);
    setViewportMargins(marginWidth_, marginHeight_, marginWidth_, marginHeight_);
    setVerticalScrollBarPolicy(scrollBars_ == ssNone ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(scrollBars_ == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(noSelect_ ? Qt::NoTextInteraction : Qt::TextSelectableByMouse);
    setFrameShape(borderStyle_ == htNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void ThtmlLite::SetDefBackground(const QColor& c) { defBackground_ = c; Aplica(); }
void ThtmlLite::SetDefFontColor(const QColor& c) { defFontColor_ = c; Aplica(); }
void ThtmlLite::SetDefFontName(const QString& n) { defFontName_ = n; Aplica(); }
void ThtmlLite::SetDefPreFontName(const QString& n) { defPreFontName_ = n; Aplica(); }
void ThtmlLite::SetDefFontSize(int puntos) { defFontSize_ = puntos; Aplica(); }
void ThtmlLite::SetNoSelect(bool v) { noSelect_ = v; Aplica(); }
void ThtmlLite::SetScrollBars(TScrollStyle s) { scrollBars_ = s; Aplica(); }
void ThtmlLite::SetMarginHeight(int m) { marginHeight_ = m; Aplica(); }
void ThtmlLite::SetMarginWidth(int m) { marginWidth_ = m; Aplica(); }
void ThtmlLite::SetViewImages(bool v) { viewImages_ = v; Aplica(); }
void ThtmlLite::SetBorderStyle(TBorderStyle b) { borderStyle_ = b; Aplica(); }
void ThtmlLite::SetDefVisitedLinkColor(const QColor& c) { visitedLink_ = c; }
void ThtmlLite::SetDefOverLinkColor(const QColor& c) { overLink_ = c; }

void ThtmlLite::LineaArriba() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }
void ThtmlLite::LineaAbajo() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

void ThtmlLite::mouseReleaseEvent(QMouseEvent* e)
{
    QTextBrowser::mouseReleaseEvent(e);
    emit OnMouseUp(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
}

QString NormalizaHtml(const QString& html) { return html; }
