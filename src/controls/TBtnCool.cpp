#include "controls/TBtnCool.h"

#include "controls/Accesible.h"

#include "controls/Fuentes.h"
#include "platform/PlataformaQt.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

TBtnCool::TBtnCool(QWidget* parent) : QWidget(parent)
{
    accesible::Instala();
    setFocusPolicy(Qt::TabFocus);
    // The design's controls report every move over them, pressed or not.
    setMouseTracking(true);
    resize(25, 25);
}

void TBtnCool::SetCaption(const std::string& texto)
{
    if (texto == caption_)
        return;
    caption_ = texto;
    Redibuja();
}

void TBtnCool::SetSelected(bool v)
{
    // EstadoGuardado stays: a disabled button that is given a selection
    // shows it until Enabled changes, and then goes back to what it showed
    // before it was disabled.
    estado_ = v ? Seleccionado : Normal;
    const bool cambio = selected_ != v;
    selected_ = v;
    Redibuja();
    if (cambio && selectable_) {
        QAccessible::State marcado;
        marcado.checked = true;
        QAccessibleStateChangeEvent aviso(this, marcado);
        accesible::Anuncia(&aviso);
    }
}

void TBtnCool::SetEsquema(const TEsquema& e)
{
    if (e == esquema_)
        return;
    esquema_ = e;
    Redibuja();
}

void TBtnCool::Pulsa()
{
    QPointer<TBtnCool> vivo(this);
    Presiona(Qt::LeftButton, Qt::NoModifier, rect().center());
    if (vivo)
        Suelta(Qt::LeftButton, Qt::NoModifier, rect().center(), true);
}

void TBtnCool::SetxText(int x)
{
    if (x == xText_)
        return;
    xText_ = x;
    Redibuja();
}

void TBtnCool::SetyText(int y)
{
    if (y == yText_)
        return;
    yText_ = y;
    Redibuja();
}

QColor TBtnCool::FontColor() const
{
    // Always the active colour: a disabled button shows no caption, and one
    // whose selection was assigned while disabled shows it in its colour.
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void TBtnCool::SetFontColor(const QColor& c)
{
    if (c == FontColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

bool TBtnCool::ParentFont() const
{
    return !testAttribute(Qt::WA_SetFont);
}

void TBtnCool::SetParentFont(bool v)
{
    if (v == ParentFont())
        return;
    if (v) {
        setFont(QFont());
    } else {
        QFont propia = font();
        propia.setResolveMask(QFont::AllPropertiesResolved);
        setFont(propia);
    }
}

void TBtnCool::SetBotones(const QImage& tira)
{
    tira_ = TiraCuadros(tira);
    if (!tira_.Vacia())
        resize(tira_.Ancho() / TiraCuadros::Cuadros, tira_.Alto());
    Redibuja();
}

void TBtnCool::Redibuja()
{
    redibujar_ = true;
    update();
}

void TBtnCool::Compone()
{
    redibujar_ = false;
    if (size().isEmpty()) {
        imagen_ = QImage();
        return;
    }
    if (imagen_.size() != size())
        imagen_ = QImage(size(), TiraCuadros::Formato);
    imagen_.fill(Qt::transparent);
    QPainter p(&imagen_);
    if (esquema_.Activo()) {
        ComponeLiso(p);
        return;
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, tira_.Cuadro(estado_, size()));
    if (estado_ != Deshabilitado && !caption_.empty()) {
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setFont(font());
        p.setPen(FontColor());
        const QFontMetrics medidas(font());
        // A symbol font's letters stand for the symbols they draw ("J" a smiling face).
        p.drawText(QPoint(xText_, yText_ + medidas.ascent()), TextoParaFuente(AQString(caption_), font()));
    }
}

// The flat look of a scheme: a disc in the background colour ringed in the
// text colour, the caption in the text colour; selected or pressed, the two
// swapped. A disabled button shows its dotted ring only, as the strip shows
// no caption on one.
void TBtnCool::ComponeLiso(QPainter& p)
{
    const double escala = width() / 42.0;
    const QRectF disco = QRectF(rect()).adjusted(5 * escala, 5 * escala, -5 * escala, -5 * escala);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lleno = estado_ == Seleccionado || estado_ == Presionado;
    const QColor cara = lleno ? esquema_.Texto : esquema_.Fondo;
    const QColor tinta = lleno ? esquema_.Fondo : esquema_.Texto;
    p.setPen(QPen(esquema_.Texto, 2 * escala, estado_ == Deshabilitado ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(cara);
    p.drawEllipse(disco);
    if (estado_ == Deshabilitado || caption_.empty())
        return;
    p.setFont(font());
    p.setPen(tinta);
    const QFontMetrics medidas(font());
    p.drawText(QPoint(xText_, yText_ + medidas.ascent()), TextoParaFuente(AQString(caption_), font()));
}

void TBtnCool::paintEvent(QPaintEvent*)
{
    if (redibujar_)
        Compone();
    if (imagen_.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, imagen_);
    if (hasFocus() && esquema_.Activo()) {
        // A second ring outside the disc, in the text colour.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(esquema_.Texto, 2 * width() / 42.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    } else if (hasFocus()) {
        // The rim of the strip's fifth frame, over whatever state shows.
        const double escala = width() / 42.0;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x4F, 0xE6, 0xFF), 2.4 * escala));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).center(), 18.6 * escala, 18.6 * height() / 42.0);
    }
}

void TBtnCool::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Redibuja();
}

void TBtnCool::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        if (isEnabled()) {
            estado_ = estadoGuardado_;
        } else {
            estadoGuardado_ = estado_;
            estado_ = Deshabilitado;
        }
        Redibuja();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        Redibuja();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void TBtnCool::Presiona(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint p)
{
    estadoGuardado_ = estado_;
    estado_ = Presionado;
    Redibuja();
    emit OnMouseDown(this, boton, teclas, p.x(), p.y());
}

bool TBtnCool::Suelta(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint p, bool clic)
{
    if (clic) {
        QPointer<TBtnCool> vivo(this);
        emit OnClick(this);
        if (!vivo)
            return false;
    }
    // Any button, released anywhere: a selectable button ends selected even
    // when the pointer left it before the release.
    estado_ = selectable_ ? Seleccionado : Normal;
    selected_ = selectable_;
    estadoGuardado_ = estado_;
    Redibuja();
    emit OnMouseUp(this, boton, teclas, p.x(), p.y());
    return true;
}

void TBtnCool::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        clicIzquierdo_ = true;
    Presiona(e->button(), e->modifiers(), e->position().toPoint());
}

void TBtnCool::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click: the double click is reported
    // first, then the press as any other; its release is no click.
    if (e->button() == Qt::LeftButton) {
        clicIzquierdo_ = false;
        QPointer<TBtnCool> vivo(this);
        emit OnDblClick(this);
        if (!vivo)
            return;
    }
    Presiona(e->button(), e->modifiers(), e->position().toPoint());
}

void TBtnCool::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    emit OnMouseMove(this, e->modifiers(), p.x(), p.y());
}

void TBtnCool::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    bool clic = false;
    if (e->button() == Qt::LeftButton) {
        clic = clicIzquierdo_ && rect().contains(p);
        clicIzquierdo_ = false;
    }
    Suelta(e->button(), e->modifiers(), p, clic);
}

bool TBtnCool::TeclaDeAccion(int tecla)
{
    return tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

void TBtnCool::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaDeAccion(e->key()) || e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    if (e->isAutoRepeat() || teclaPresionada_ != 0)
        return;
    teclaPresionada_ = e->key();
    Presiona(Qt::LeftButton, Qt::NoModifier, rect().center());
}

void TBtnCool::keyReleaseEvent(QKeyEvent* e)
{
    if (teclaPresionada_ == 0 || e->key() != teclaPresionada_) {
        QWidget::keyReleaseEvent(e);
        return;
    }
    e->accept();
    if (e->isAutoRepeat())
        return;
    teclaPresionada_ = 0;
    Suelta(Qt::LeftButton, Qt::NoModifier, rect().center(), true);
}

void TBtnCool::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    update();
}

void TBtnCool::focusOutEvent(QFocusEvent* e)
{
    // A key that was holding the button down no longer acts on it.
    if (teclaPresionada_ != 0) {
        teclaPresionada_ = 0;
        estado_ = estadoGuardado_;
        Redibuja();
    }
    QWidget::focusOutEvent(e);
    update();
}
