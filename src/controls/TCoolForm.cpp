#include "controls/TCoolForm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QtEndian>

#include <cstdint>

namespace {

constexpr std::uint32_t TamanoCabecera = 32;
constexpr std::uint32_t TipoRectangulos = 1;
constexpr std::uint32_t TamanoRect = 16;
// Every coordinate of a region lies within +-Limite. A window and its screen
// are far smaller, and within it no union of rectangles can reach a width,
// a height or an area (the region's own arithmetic multiplies the two) that
// overflows an int. Reader and writer keep the same limit, so whatever the
// writer produces, the reader accepts.
constexpr std::int32_t Limite = 16384;

bool DentroDelLimite(std::int64_t v) { return v >= -Limite && v <= Limite; }

std::uint32_t Palabra(const char* p) { return qFromLittleEndian<std::uint32_t>(p); }
std::int32_t Entero(const char* p) { return qFromLittleEndian<std::int32_t>(p); }

void Agrega(QByteArray& datos, std::uint32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    datos.append(b, 4);
}

}  // namespace

TCoolForm::TCoolForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TCoolForm"));
    SeColocaEnVentana();
}

void TCoolForm::SetPicture(const QImage& imagen)
{
    picture_ = imagen;
    Acomoda();
    update();
}

void TCoolForm::SetMask2(const QByteArray& datos)
{
    mask2_ = datos;
    QRegion region;
    if (!LeeRegion(datos, region))
        region = QRegion();
    region_ = region;
    AplicaRegion();
}

bool TCoolForm::LeeRegion(const QByteArray& datos, QRegion& region)
{
    const qsizetype total = datos.size();
    if (total < 4)
        return false;
    const char* p = datos.constData();
    const std::uint32_t n = Palabra(p);
    if (n == 0) {
        region = QRegion();
        return true;
    }
    if (n < TamanoCabecera || qsizetype(n) > total - 4)
        return false;
    const char* cabecera = p + 4;
    const std::uint32_t tamano = Palabra(cabecera);
    const std::uint32_t tipo = Palabra(cabecera + 4);
    const std::uint32_t cuenta = Palabra(cabecera + 8);
    if (tamano != TamanoCabecera || tipo != TipoRectangulos)
        return false;
    if (cuenta > (n - TamanoCabecera) / TamanoRect)
        return false;
    QRegion leida;
    const char* r = cabecera + TamanoCabecera;
    for (std::uint32_t i = 0; i < cuenta; ++i, r += TamanoRect) {
        const std::int32_t izquierda = Entero(r), arriba = Entero(r + 4);
        const std::int32_t derecha = Entero(r + 8), abajo = Entero(r + 12);
        if (derecha <= izquierda || abajo <= arriba)
            return false;
        if (!DentroDelLimite(izquierda) || !DentroDelLimite(arriba) || !DentroDelLimite(derecha) ||
            !DentroDelLimite(abajo))
            return false;
        leida += QRect(izquierda, arriba, derecha - izquierda, abajo - arriba);
    }
    region = leida;
    return true;
}

QByteArray TCoolForm::DatosRegion(const QRegion& region)
{
    QByteArray datos;
    if (region.isEmpty()) {
        Agrega(datos, 0);
        return datos;
    }
    const QRect b = region.boundingRect();
    if (!DentroDelLimite(b.left()) || !DentroDelLimite(b.top()) || !DentroDelLimite(std::int64_t(b.right()) + 1) ||
        !DentroDelLimite(std::int64_t(b.bottom()) + 1))
        return {};
    const std::uint32_t cuenta = std::uint32_t(region.rectCount());
    Agrega(datos, TamanoCabecera + cuenta * TamanoRect);
    Agrega(datos, TamanoCabecera);
    Agrega(datos, TipoRectangulos);
    Agrega(datos, cuenta);
    Agrega(datos, cuenta * TamanoRect);
    for (int v : {b.left(), b.top(), b.right() + 1, b.bottom() + 1})
        Agrega(datos, std::uint32_t(v));
    for (const QRect& r : region)
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            Agrega(datos, std::uint32_t(v));
    return datos;
}

void TCoolForm::SeColocaEnVentana()
{
    if (padreVigilado_)
        padreVigilado_->removeEventFilter(this);
    padreVigilado_ = parentWidget();
    if (!padreVigilado_)
        return;
    padreVigilado_->installEventFilter(this);
    // The picture is the window's background: every other control lies on it.
    lower();
    Acomoda();
    QWidget* ventana = window();
    if (!ventana->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const bool visible = ventana->isVisible();
        ventana->setWindowFlag(Qt::FramelessWindowHint, true);
        if (visible)
            ventana->show();
    }
    AplicaRegion();
}

// From the window's top-left corner, over its whole width and as far down
// as the picture goes.
void TCoolForm::Acomoda()
{
    if (!padreVigilado_)
        return;
    const QSize area = padreVigilado_->size();
    const int alto = picture_.isNull() ? area.height() : std::min(area.height(), picture_.height());
    setGeometry(0, 0, area.width(), alto);
}

void TCoolForm::AplicaRegion()
{
    if (!padreVigilado_)
        return;
    QWidget* ventana = window();
    if (region_.isEmpty())
        ventana->clearMask();
    else
        ventana->setMask(region_.translated(mapTo(ventana, QPoint(0, 0))));
}

bool TCoolForm::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange)
        SeColocaEnVentana();
    return QWidget::event(e);
}

bool TCoolForm::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == padreVigilado_ && e->type() == QEvent::Resize)
        Acomoda();
    return QWidget::eventFilter(objeto, e);
}

void TCoolForm::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TCoolForm::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The press is ours: the window never sees it, as with a title bar.
    e->accept();
    QWidget* ventana = window();
    QWindow* nativa = ventana->windowHandle();
    const bool sistema = nativa && nativa->startSystemMove();
    // Where the window system cannot move the window itself (no window
    // manager, or one that refuses), the window follows the mouse.
    arrastrando_ = !sistema;
    agarre_ = e->globalPosition().toPoint() - ventana->pos();
    emit OnArrastre(sistema);
}

void TCoolForm::mouseMoveEvent(QMouseEvent* e)
{
    if (!arrastrando_) {
        e->ignore();
        return;
    }
    window()->move(e->globalPosition().toPoint() - agarre_);
}

void TCoolForm::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    arrastrando_ = false;
}
