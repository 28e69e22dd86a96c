/*
 * Shows a text balloon by a control: one frameless tool-tip window, built on the first call and
 * reused, holding a shadowed label. Later calls change only its text and place; colours come from
 * the scheme or a pale yellow default. The destructor deletes the balloon, as it has no parent.
 */
#include "controls/TLMDMessageHint.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

TLMDMessageHint::TLMDMessageHint(QObject* parent) : QObject(parent) {}

TLMDMessageHint::~TLMDMessageHint() { delete globo_; }

void TLMDMessageHint::ShowControlMessage(const QString& texto, QWidget* control)
{
    // A null or hidden control shows nothing and leaves any balloon as it was.
    if (!control || !control->isVisible())
        return;
    if (!globo_) {
        globo_ = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        globo_->setObjectName(QStringLiteral("LMDMessageHint1"));
        globo_->setAttribute(Qt::WA_ShowWithoutActivating);
        auto* capa = new QVBoxLayout(globo_);
        capa->setContentsMargins(8, 6, 8, 6);
        etiqueta_ = new QLabel(globo_);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPixelSize(13);
        etiqueta_->setFont(f);
        capa->addWidget(etiqueta_);
        auto* sombra = new QGraphicsDropShadowEffect(etiqueta_);
        sombra->setBlurRadius(6);
        sombra->setOffset(2, 2);
        etiqueta_->setGraphicsEffect(sombra);
        // Coloured here too, since a SetEsquema before the first call found no balloon to colour.
        Colorea();
    }
    etiqueta_->setText(texto);
    globo_->adjustSize();
    // Above and to the left of the control's centre.
    const QPoint centro = control->mapToGlobal(control->rect().center());
    // The balloon's bottom-right corner sits on the control's centre: a 120 x 30 balloon with
    // centre (400, 300) goes to (280, 270).
    globo_->move(centro - QPoint(globo_->width(), globo_->height()));
    globo_->show();
    globo_->raise();
}

void TLMDMessageHint::HideMessage()
{
    if (globo_)
        globo_->hide();
}

bool TLMDMessageHint::Showing() const { return globo_ && globo_->isVisible(); }

QString TLMDMessageHint::Text() const { return etiqueta_ ? etiqueta_->text() : QString(); }

void TLMDMessageHint::SetEsquema(const TEsquema& e)
{
    esquema_ = e;
    Colorea();
}

void TLMDMessageHint::Colorea()
{
    if (!globo_)
        return;
    const QString fondo = esquema_.Activo() ? esquema_.Fondo.name() : QStringLiteral("#FFFFE1");
    const QString texto = esquema_.Activo() ? esquema_.Texto.name() : QStringLiteral("black");
    // The shadow's blur would sit between a scheme's two colours.
    if (QGraphicsEffect* sombra = etiqueta_->graphicsEffect())
        sombra->setEnabled(!esquema_.Activo());
    // The label rule sets only the text colour; the named selector keeps background and border on
    // the balloon itself.
    globo_->setStyleSheet(QStringLiteral("QWidget#LMDMessageHint1 { background: %1; border: 1px solid %2;"
                                         " border-radius: 6px; } QLabel { color: %2; }")
                              .arg(fondo, texto));
}
