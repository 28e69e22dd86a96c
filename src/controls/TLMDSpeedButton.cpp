/*
 * Paints a push button in one of two looks and adds Enter as a keyboard click. Under an active
 * scheme PintaBotonLiso draws it; otherwise it gets a bevelled face in its own colours. Every
 * clicked signal, from the mouse, Space or Enter, goes out again as OnClick with the button as
 * sender.
 */
#include "controls/TLMDSpeedButton.h"

#include <QKeyEvent>
#include <QPainter>

TLMDSpeedButton::TLMDSpeedButton(const QString& texto, QWidget* parent) : QPushButton(texto, parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Enter's release path below calls click(), so it reaches OnClick through this same
    // connection.
    connect(this, &QPushButton::clicked, this, [this] { emit OnClick(this); });
}

void TLMDSpeedButton::SetFace(const QColor& cara, const QColor& texto, const QColor& luz)
{
    cara_ = cara;
    texto_ = texto;
    luz_ = luz;
    update();
}

void TLMDSpeedButton::SetEsquema(const TEsquema& e)
{
    esquema_ = e;
    update();
}

void TLMDSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // The scheme path returns at once, so the face, text and light colours play no part while a
    // scheme is active.
    if (esquema_.Activo()) {
        PintaBotonLiso(p, r, text(), isDown(), hasFocus(), esquema_);
        return;
    }
    const bool abajo = isDown();
    p.fillRect(r, cara_);
    // A classic raised bevel, pressed in while the button is down.
    p.setPen(abajo ? cara_.darker(200) : cara_.lighter(160));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(abajo ? cara_.lighter(160) : cara_.darker(200));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setFont(font());
    // While pressed, the text moves one pixel right and down along with the inverted bevel.
    const QRect texto = r.translated(abajo ? 1 : 0, abajo ? 1 : 0);
    // Sunken text: the light colour one pixel below and right of the text.
    p.setPen(luz_);
    p.drawText(texto.translated(1, 1), Qt::AlignCenter, text());
    // Disabled text takes the face darkened by 150 instead of the text colour.
    p.setPen(isEnabled() ? texto_ : cara_.darker(150));
    p.drawText(texto, Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(texto_, 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void TLMDSpeedButton::keyPressEvent(QKeyEvent* e)
{
    // Enter acts as Space does on any push button: down on the press.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        // Auto-repeats are skipped, so holding Enter presses the button only once.
        setDown(true);
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void TLMDSpeedButton::keyReleaseEvent(QKeyEvent* e)
{
    // Only a release while the button is still down clicks it; it is raised first, then click()
    // emits clicked.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat() && isDown()) {
        setDown(false);
        e->accept();
        click();
        return;
    }
    QPushButton::keyReleaseEvent(e);
}
