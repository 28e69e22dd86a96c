/*
 * Applies a two-colour scheme (text and background) to a window and keeps it there. AplicaEsquema
 * stores the colours as dynamic properties on the window, creates or updates one Guardian child,
 * and has it walk the window's whole object tree, setting palettes, label fonts and each custom
 * control's own scheme. The Guardian stays installed as an event filter on every object it visits,
 * so it handles later children, palette resets and backdrop painting with the same colours.
 * EsquemaDe reads the scheme back from the nearest ancestor that holds the properties, and
 * PintaBotonLiso draws a flat button in it.
 */
#include "controls/Esquema.h"

#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TNmalla.h"
#include "controls/TShape.h"
#include "controls/ThtmlLite.h"

#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace {

// Dynamic property names set on the scheme's window; EsquemaDe finds them by walking up the
// ancestors.
const char* const PropiedadTexto = "quentilEsquemaTexto";
const char* const PropiedadFondo = "quentilEsquemaFondo";

// In all three colour groups, every background-like role gets Fondo and every foreground-like
// role, including Highlight, gets Texto. HighlightedText gets Fondo, so highlighted text reads
// inverted.
QPalette PaletaDe(const TEsquema& e, QPalette p)
{
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto rol : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                               QPalette::ToolTipBase, QPalette::Light, QPalette::Midlight})
            p.setColor(grupo, rol, e.Fondo);
        for (const auto rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                               QPalette::BrightText, QPalette::Link, QPalette::LinkVisited, QPalette::Highlight,
                               QPalette::PlaceholderText, QPalette::Dark, QPalette::Mid, QPalette::Shadow})
            p.setColor(grupo, rol, e.Texto);
        p.setColor(grupo, QPalette::HighlightedText, e.Fondo);
    }
    return p;
}

// Compares only four active roles. It lets setPalette be skipped when the palette is already
// right, so the PaletteChange that setPalette sends does not set the palette again and again.
bool PaletaAlDia(const QWidget* w, const TEsquema& e)
{
    const QPalette& p = w->palette();
    return p.color(QPalette::Active, QPalette::WindowText) == e.Texto &&
           p.color(QPalette::Active, QPalette::Window) == e.Fondo &&
           p.color(QPalette::Active, QPalette::Text) == e.Texto && p.color(QPalette::Active, QPalette::Base) == e.Fondo;
}

// A picture the window shows behind its controls (a skin, a backdrop, a
// coloured strip) is drawn as the plain background: its own colours would
// sit under the scheme's text.
bool EsFondoPintado(const QObject* o)
{
    if (qobject_cast<const TCoolForm*>(o) || qobject_cast<const TShape*>(o))
        return true;
    const auto* l = qobject_cast<const QLabel*>(o);
    return l && !l->pixmap().isNull();
}

// Keeps a window in its scheme: controls added later get it when they are
// first shown, a control whose palette is set again gets the scheme's back,
// and backdrops are painted plain.
class Guardian : public QObject {
public:
    // Parented to the window, so it is deleted with the window. AplicaEsquema finds it again by
    // this object name.
    Guardian(QWidget* ventana, const TEsquema& e) : QObject(ventana), esquema_(e)
    {
        setObjectName(QStringLiteral("quentilEsquema"));
    }

    // Changes only the stored colours; the caller then runs Aplica again.
    void Pon(const TEsquema& e) { esquema_ = e; }

    void Aplica(QObject* o)
    {
        if (auto* v = qobject_cast<ThtmlLite*>(o))
            v->SetEsquema(esquema_);
        else if (auto* b = qobject_cast<TBtnCool*>(o))
            b->SetEsquema(esquema_);
        else if (auto* m = qobject_cast<TNmalla*>(o))
            m->SetEsquema(esquema_);
        else if (auto* b = qobject_cast<TLMDButton*>(o))
            b->SetEsquema(esquema_);
        else if (auto* b = qobject_cast<TLMDSpeedButton*>(o))
            b->SetEsquema(esquema_);
        else if (auto* g = qobject_cast<TLMDMessageHint*>(o))
            g->SetEsquema(esquema_);
        // A label that already has NoAntialias is left alone, so its font is not set again on each
        // pass.
        if (auto* l = qobject_cast<QLabel*>(o); l && !(l->font().styleStrategy() & QFont::NoAntialias)) {
            // Crisp text: a thin glyph's anti-aliased pixels would sit
            // between the two colours and lose the scheme's contrast.
            QFont f = l->font();
            f.setStyleStrategy(QFont::NoAntialias);
            l->setFont(f);
        }
        if (o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (!PaletaAlDia(w, esquema_))
                w->setPalette(PaletaDe(esquema_, w->palette()));
        }
        // Removed before installing, so an object visited more than once holds this guardian only
        // once.
        o->removeEventFilter(this);
        o->installEventFilter(this);
        // The guardian is itself a child of the window; it is skipped.
        for (QObject* hijo : o->children())
            if (hijo != this)
                Aplica(hijo);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::ChildPolished:
            // A child added later gets the scheme when it is polished, before it is first shown.
            Aplica(static_cast<QChildEvent*>(e)->child());
            break;
        case QEvent::PaletteChange: {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !PaletaAlDia(w, esquema_))
                w->setPalette(PaletaDe(esquema_, w->palette()));
            break;
        }
        case QEvent::Paint:
            // Returning true suppresses the widget's own painting, so its picture is replaced by
            // the plain background.
            if (EsFondoPintado(o)) {
                auto* w = static_cast<QWidget*>(o);
                QPainter p(w);
                p.fillRect(w->rect(), esquema_.Fondo);
                // A skinned window's picture is its outline too: over a
                // window of the same colours it needs a frame to be seen.
                if (qobject_cast<TCoolForm*>(w)) {
                    p.setPen(QPen(esquema_.Texto, 2));
                    // A 2-pixel pen inset by 1 keeps the whole frame inside the widget.
                    p.drawRect(QRectF(w->rect()).adjusted(1, 1, -1, -1));
                }
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    TEsquema esquema_;
};

}  // namespace

TEsquema EsquemaDeColores(unsigned texto, unsigned fondo)
{
    // Equal text and background colours would hide the text, so a default-constructed scheme is
    // returned instead. Otherwise each value is read as a QRgb, e.g. 0xFFFFFF is white.
    if (texto == fondo)
        return {};
    return {QColor::fromRgb(QRgb(texto)), QColor::fromRgb(QRgb(fondo))};
}

void AplicaEsquema(QWidget* ventana, const TEsquema& esquema)
{
    if (!ventana || !esquema.Activo())
        return;
    ventana->setProperty(PropiedadTexto, esquema.Texto);
    ventana->setProperty(PropiedadFondo, esquema.Fondo);
    // Only a direct child is reused. Calling again updates that guardian's colours instead of
    // adding a second filter.
    auto* guardian = ventana->findChild<Guardian*>(QStringLiteral("quentilEsquema"), Qt::FindDirectChildrenOnly);
    if (guardian)
        guardian->Pon(esquema);
    else
        guardian = new Guardian(ventana, esquema);
    // Makes the window fill its background with the palette's Window colour, which is now Fondo.
    ventana->setAutoFillBackground(true);
    guardian->Aplica(ventana);
    ventana->update();
}

TEsquema EsquemaDe(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        const QVariant texto = w->property(PropiedadTexto);
        if (texto.isValid())
            return {texto.value<QColor>(), w->property(PropiedadFondo).value<QColor>()};
    }
    return {};
}

// A pressed button swaps the two colours. The border is drawn one pixel in from the right and
// bottom so it stays inside r, and the focus mark is a dotted rectangle inset by 2 pixels.
void PintaBotonLiso(QPainter& p, const QRect& r, const QString& texto, bool abajo, bool foco, const TEsquema& e)
{
    p.fillRect(r, abajo ? e.Texto : e.Fondo);
    p.setPen(e.Texto);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(abajo ? e.Fondo : e.Texto);
    p.drawText(r, Qt::AlignCenter, texto);
    if (foco) {
        p.setPen(QPen(abajo ? e.Fondo : e.Texto, 1, Qt::DotLine));
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}
