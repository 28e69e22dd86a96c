#include "exam/USalir.h"

#include "controls/CargaJpeg.h"
#include "controls/Pantalla.h"
#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/ThtmlLite.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);

// The summary's band: its height and where it goes, under the skin's title.
constexpr int AltoFranja = 24;
constexpr int ArribaFranja = 22;

// The question's rows in the skin, between the title and the buttons.
constexpr int ArribaPregunta = 23;
constexpr int AltoPregunta = 24;
// The skin's side borders are narrower than this.
constexpr int Borde = 3;

// The skin with a band opened under its title, for the summary line: the
// skin's first row under the title, borders and all, drawn down the band,
// so that the band is the body with its sides.
QImage PielConFranja(const QImage& piel)
{
    QImage img(piel.width(), piel.height() + AltoFranja, QImage::Format_RGB32);
    QPainter p(&img);
    p.drawImage(QPoint(0, 0), piel, QRect(0, 0, piel.width(), ArribaFranja));
    p.drawImage(QRect(0, ArribaFranja, piel.width(), AltoFranja), piel, QRect(0, ArribaFranja, piel.width(), 1));
    p.drawImage(QPoint(0, ArribaFranja + AltoFranja), piel,
                QRect(0, ArribaFranja, piel.width(), piel.height() - ArribaFranja));
    return img;
}

// The skin without the question painted in it: each row of the question is
// filled with the body's colour of that row (the body shades from top to
// bottom only). The question is written over it by a label, which a scaled
// screen draws at its own size instead of stretching painted letters.
QImage PielSinPregunta(const QImage& piel)
{
    QImage img = piel.convertToFormat(QImage::Format_RGB32);
    const int hasta = std::min(img.height(), ArribaPregunta + AltoPregunta);
    for (int y = ArribaPregunta; y < hasta; ++y) {
        const QRgb cuerpo = img.pixel(Borde, y);
        auto* fila = reinterpret_cast<QRgb*>(img.scanLine(y));
        std::fill(fila + Borde, fila + std::max(Borde, img.width() - Borde), cuerpo);
    }
    return img;
}

QFont Fuente(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

TBtnCool* Boton(QWidget* padre, const char* nombre, int x, const char* caption)
{
    auto* b = new TBtnCool(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(x, 48, 42, 42);
    b->SetCaption(caption);
    b->SetxText(12);
    b->SetyText(12);
    b->setFont(Fuente(13, true));
    b->SetFontColor(QColor(0x00, 0xFF, 0xFF));
    return b;
}

}  // namespace

TFSalir::TFSalir(TFExamen& examen)
    : QDialog(&examen, Qt::Dialog | Qt::FramelessWindowHint),
      co(new TCoolForm(this)),
      BtnTexto(Boton(this, "BtnTexto", 99, "Si")),
      BtnImg(Boton(this, "BtnImg", 149, "No")),
      visor(new ThtmlLite(this)),
      lblPregunta(new QLabel(QString::fromUtf8("¿Seguro(a) de querer salir del examen?"), this)),
      lblResumen(new QLabel(this))
{
    setObjectName(QStringLiteral("FSalir"));
    setWindowTitle(QStringLiteral("FSalir"));
    setFixedSize(279, 92);
    setModal(true);
    // Key preview: the two buttons take the focus with Tab and act on Space
    // and Enter; every other key reaches the window itself, and Enter on
    // "Si", where the focus starts, leaves as it always did. The window
    // itself is no stop of the Tab chain.
    setFocusPolicy(Qt::NoFocus);
    setTabOrder(BtnTexto, BtnImg);

    co->setObjectName(QStringLiteral("co"));
    piel_ = Arte(arte::PielSalir);
    if (piel_.isNull())
        piel_ = PielSencilla();
    piel_ = PielSinPregunta(piel_);
    co->SetPicture(piel_);
    // No outline: the window stays a 279 x 92 rectangle.
    co->SetMask2(QByteArray(4, '\0'));

    visor->setObjectName(QStringLiteral("visor"));
    visor->setGeometry(196, 48, 33, 25);
    visor->SetDefBackground(Pizarra);
    visor->setFocusPolicy(Qt::NoFocus);
    visor->hide();

    lblPregunta->setObjectName(QStringLiteral("lblPregunta"));
    lblPregunta->setGeometry(0, 24, 279, 20);
    lblPregunta->setAlignment(Qt::AlignCenter);
    lblPregunta->setFont(Fuente(13, true));
    QPalette amarillo = lblPregunta->palette();
    amarillo.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    lblPregunta->setPalette(amarillo);
    lblPregunta->setAttribute(Qt::WA_TranslucentBackground);
    // The mouse goes through to the skin, which drags the window.
    lblPregunta->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblResumen->setObjectName(QStringLiteral("lblResumen"));
    lblResumen->setGeometry(0, ArribaFranja + 2, 279, AltoFranja - 4);
    lblResumen->setAlignment(Qt::AlignCenter);
    lblResumen->setFont(Fuente(13, true));
    QPalette pal = lblResumen->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0xFF));
    lblResumen->setPalette(pal);
    lblResumen->setAttribute(Qt::WA_TranslucentBackground);
    lblResumen->setAccessibleName(QStringLiteral("Resumen del examen"));
    lblResumen->hide();

    connect(BtnTexto, &TBtnCool::OnClick, this, [this] { BtnTextoClick(); });
    connect(BtnImg, &TBtnCool::OnClick, this, [this] { BtnImgClick(); });
    FormCreate(examen);
}

TFSalir::~TFSalir() = default;

void TFSalir::FormCreate(const TFExamen& examen)
{
    visor->SetPalette(co->palette());
    // The two answers look like the exam's option buttons.
    if (const auto* opcion = examen.findChild<TBtnCool*>(QStringLiteral("NOpc1"))) {
        BtnTexto->SetBotones(opcion->Botones());
        BtnImg->SetBotones(opcion->Botones());
    }
}

void TFSalir::PonResumen(const std::string& resumen)
{
    conResumen_ = !resumen.empty();
    const int extra = conResumen_ ? AltoFranja : 0;
    setFixedSize(279, 92 + extra);
    co->SetPicture(conResumen_ ? PielConFranja(piel_) : piel_);
    co->setGeometry(0, 0, width(), height());
    BtnTexto->move(BtnTexto->x(), 48 + extra);
    BtnImg->move(BtnImg->x(), 48 + extra);
    lblPregunta->move(0, 24 + extra);
    lblResumen->setText(AQString(resumen));
    lblResumen->setVisible(conResumen_);
    lblResumen->raise();
    setAccessibleDescription(lblResumen->text());
}

bool TFSalir::Pregunta()
{
    tag_ = 0;
    exec();
    return tag_ == 1;
}

void TFSalir::Descarta()
{
    tag_ = 0;
    if (isVisible())
        done(QDialog::Rejected);
}

void TFSalir::BtnTextoClick()
{
    tag_ = 1;
    done(QDialog::Accepted);
}

void TFSalir::BtnImgClick() { done(QDialog::Rejected); }

bool TFSalir::FormKeyUp(int teclaQt)
{
    tag_ = 0;
    switch (teclaQt) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the summary up, Enter is the safe answer.
        if (conResumen_) {
            done(QDialog::Rejected);
            return true;
        }
        tag_ = 1;
        done(QDialog::Accepted);
        return true;
    case Qt::Key_S:
        tag_ = 1;
        done(QDialog::Accepted);
        return true;
    case Qt::Key_Escape:
    case Qt::Key_N:
        done(QDialog::Rejected);
        return true;
    default:
        return false;
    }
}

void TFSalir::keyPressEvent(QKeyEvent* e)
{
    // The dialog answers on the key's release. Were Enter or Escape to close
    // it on their press, the release would reach the exam window, and an
    // Escape released there opens this dialog again.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFSalir::keyReleaseEvent(QKeyEvent* e)
{
    // A release that comes after the answer (the Shift of a capital S) must
    // not take the answer back.
    if (isVisible() && !e->isAutoRepeat() && FormKeyUp(e->key()))
        e->accept();
    else
        QDialog::keyReleaseEvent(e);
}

void TFSalir::closeEvent(QCloseEvent* e)
{
    // The window system's close is a "No".
    tag_ = 0;
    QDialog::closeEvent(e);
}

void TFSalir::showEvent(QShowEvent* e)
{
    CentraEnPantalla(this, false);
    QDialog::showEvent(e);
    activateWindow();
    // With the summary up the focus starts on "No", so that Enter, on the
    // button or on the dialog, is the safe answer.
    (conResumen_ ? BtnImg : BtnTexto)->setFocus(Qt::ActiveWindowFocusReason);
}

QImage TFSalir::PielSencilla()
{
    QImage img(279, 92, QImage::Format_RGB32);
    img.fill(Pizarra);
    QPainter p(&img);
    p.fillRect(QRect(0, 0, 279, 21), QColor(0x1E, 0x25, 0x2E));
    p.setPen(Qt::white);
    p.setFont(Fuente(12, true));
    p.drawText(QRect(8, 0, 200, 21), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Aviso"));
    p.setPen(QColor(0xFF, 0xFF, 0x00));
    p.setFont(Fuente(13, true));
    p.drawText(QRect(0, 24, 279, 20), Qt::AlignCenter, QString::fromUtf8("¿Seguro(a) de querer salir del examen?"));
    return img;
}
