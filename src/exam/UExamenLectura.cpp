// The reading aids of the exam window: the reading-text panel with its
// colour and size buttons, the picture with the screen laid out around it,
// the audio clip's button (its plays are the flow's), and the two one-time
// balloons that point at the text and picture buttons. The right-hand area
// shows one of three things at a time: the grid, the reading text or the
// picture.
#include "exam/UExamen.h"

#include "controls/TBtnCool.h"
#include "controls/TImagen.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TMediaPlayer.h"
#include "controls/TNmalla.h"
#include "controls/TShape.h"
#include "controls/ThtmlLite.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QTimer>

#include <initializer_list>

namespace {

// The two faces of the reading text: the window's slate, or a light page.
const QColor Pizarra(0x51, 0x60, 0x73);
const QColor FondoClaro(0xEA, 0xEA, 0xEA);

}  // namespace

void TFExamen::MuestraTexto()
{
    Nmalla1->hide();
    VisorTexto->show();
    MuestraBotonesColorTextoExecute();
}

void TFExamen::OcultaTexto()
{
    OcultaGlobo();
    VisorTexto->hide();
    EscondeBotonesColorTextoExecute();
    Nmalla1->show();
}

void TFExamen::AlternaTexto()
{
    if (!VisorTexto->isHidden())
        OcultaTexto();
    else
        MuestraTexto();
}

void TFExamen::MuestraBotonesColorTextoExecute()
{
    if (!GloboTextoDado) {
        ControlGlobo = BtnTexto;
        ProgramaGlobo({0, 0, 0, 0, "Presiona este boton para ocultar o mostrar el texto."});
        GloboTextoDado = true;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ColorTexto1Btn, ColorTexto2Btn, ColorTexto3Btn,
                                                      ColorTexto4Btn, Shape3})
        w->show();
    Shape3->stackUnder(ColorTexto1Btn);
}

void TFExamen::EscondeBotonesColorTextoExecute()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ColorTexto1Btn, ColorTexto2Btn, ColorTexto3Btn,
                                                      ColorTexto4Btn, Shape3})
        w->hide();
}

void TFExamen::ColorTextoLargoBtnClick(QObject* Sender)
{
    const bool grandes = sesion_.FuentesGrandes();
    QColor fondo, letra;
    ThtmlLite::TScrollStyle barras;
    if (Sender == ColorTexto1Btn) {
        fondo = Pizarra, letra = Qt::white, barras = ThtmlLite::ssVertical, TamanoTexto = grandes ? "3" : "4";
    } else if (Sender == ColorTexto2Btn) {
        fondo = Pizarra, letra = Qt::white, barras = ThtmlLite::ssNone, TamanoTexto = "2";
    } else if (Sender == ColorTexto3Btn) {
        fondo = FondoClaro, letra = Qt::black, barras = ThtmlLite::ssVertical, TamanoTexto = grandes ? "3" : "4";
    } else if (Sender == ColorTexto4Btn) {
        fondo = FondoClaro, letra = Qt::black, barras = ThtmlLite::ssNone, TamanoTexto = "2";
    } else {
        // The long caption button only names what the four "A" buttons do.
        return;
    }
    VisorTexto->SetDefBackground(fondo);
    VisorTexto->SetDefFontColor(letra);
    VisorTexto->SetScrollBars(barras);
    VisorTexto->LoadFromString("<FONT SIZE=" + TamanoTexto + ">" + TextoLectura + "</FONT>");
    VisorTexto->setFocus();
}

void TFExamen::AlternaImagen()
{
    OcultaGlobo();
    ImagenR->setVisible(ImagenR->isHidden());
    Nmalla1->setVisible(Nmalla1->isHidden());
    AcomodaImagen();
}

void TFExamen::AcomodaImagen()
{
    const int w = ImagenR->width();
    const int h = ImagenR->height();
    const int arriba = h < 400 ? 10 + (400 - h) / 2 : 10;
    int izquierda = 367 + (254 - w) / 2;
    if (ImagenR->isHidden()) {
        MuestraFondo(FondoClasico);
        Visor->resize(310, Visor->height());
        for (ThtmlLite* v : VOpc)
            v->resize(274, v->height());
        Shape1->hide();
        Shape2->hide();
    } else if (w < 200) {
        Shape1->show();
        Shape2->hide();
    } else if (w == 200) {
        Shape1->hide();
        Shape2->hide();
        izquierda = 366;
    } else {
        MuestraFondo(FondoAncho);
        Visor->resize(274, Visor->height());
        for (ThtmlLite* v : VOpc)
            v->resize(238, v->height());
        Shape1->hide();
        Shape2->show();
        izquierda = w < 300 ? 325 + (300 - w) / 2 : 325;
    }
    ImagenR->move(izquierda, arriba);
    ImagenR->raise();
}

// Every counted press plays the clip from its start (a press while it
// plays starts it over): a press that is counted is always heard.
void TFExamen::TocaAudio()
{
    try {
        // The grid's current cell, as the visit has always been counted on.
        const int actual = Nmalla1->Actual();
        if (flujo_.ToquesRestantes(actual) > 0) {
            Control->Play();
            flujo_.CuentaToque(actual);
            Nmalla1->CuentaVisita(actual);
        } else {
            BtnAudio->setEnabled(false);
        }
    } catch (const std::exception&) {
        ShowMessage("No se localiza archivo de audio ", TipoMensaje::Simple);
    }
}

void TFExamen::OcultaGlobo()
{
    if (!GloboVisible)
        return;
    RelojGlobo->stop();
    LMDMessageHint1->HideMessage();
    GloboVisible = false;
}

void TFExamen::ProgramaGlobo(const THintInfoRec& info)
{
    RelojGlobo->stop();
    TextoGlobo = info.HintStr;
    GloboVisible = false;
    if (!TextoGlobo.empty()) {
        RelojGlobo->setInterval(300);
        RelojGlobo->start();
    }
}

void TFExamen::CambiaGlobo()
{
    RelojGlobo->stop();
    if (GloboVisible) {
        GloboVisible = false;
        LMDMessageHint1->HideMessage();
        return;
    }
    LMDMessageHint1->ShowControlMessage(AQString(TextoGlobo), ControlGlobo);
    GloboVisible = true;
    RelojGlobo->setInterval(DuracionGlobo);
    RelojGlobo->start();
}
