// The applicant's aids on the exam window. Each is switched by its setting,
// all off by default, so that without them the window is what it always was:
//   CONTROL/MUESTRA_RESTANTE  with a time limit, LRestante shows the time left
//                             ("Quedan 01:14:59") beside the elapsed clock;
//   CONTROL/AVISOS            with a time limit, a balloon at each of these
//                             minutes left, once per attempt: on a resumed
//                             sheet the minutes already past count as given;
//   CONTROL/MARCAS            "M" and MarcaBtn flag the position on screen for
//                             review; the grid shows the flag, and the flags go
//                             beside every sheet copy in "<ficha>.mrc";
//   CONTROL/AYUDA_TECLAS      F1 shows the keys in a balloon.
// With MARCAS or MUESTRA_RESTANTE the exit dialog also says what is still
// unanswered (and, with MARCAS, flagged).
//
// The review (RESULTADOS/REVISION, asked for by the results window) is this
// window's own presentation in a read-only mode: the grid colours each
// position by what its answer counts as, each question shows the applicant's
// answer and the right one (bank option 1) marked in the option views, and a
// summary per section stands above the panel. In review the clock never
// starts, letters and clicks record nothing and nothing is saved.
//
// Balloons never take the keyboard: the applicant goes on answering.
#include "exam/UExamen.h"
#include "exam/ULecturaExamen.h"

#include "controls/TBtnCool.h"
#include "controls/TImagen.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/Califica.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QLabel>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

const QColor Aqua(0x00, 0xFF, 0xFF);

// How long a warning of the time left stays up.
constexpr int DuracionAviso = 6000;
// How long the key help stays up.
constexpr int DuracionAyuda = 10000;

// The review's colours: right, wrong, and "no sé" or not answered.
const QColor Acierto(0x00, 0xA0, 0x00);
const QColor Error(0xD0, 0x00, 0x00);
const QColor SinPunto(0x90, 0x90, 0x90);

std::string Cuadro(const QColor& c)
{
    return "<FONT COLOR=\"" + c.name().toUpper().toStdString() + "\">&#9632;</FONT>";
}

// What an answer of bank option `banco` (0-based; -1 for none) counts as, in
// the review's colours: the first is the right one, the last is "no sé".
const QColor& ColorDeRespuesta(int banco)
{
    if (banco == 0)
        return Acierto;
    return banco >= 1 && banco <= 3 ? Error : SinPunto;
}

std::string TextoAviso(int minutos)
{
    if (minutos == 1)
        return "Queda 1 minuto de examen.";
    return "Quedan " + std::to_string(minutos) + " minutos de examen.";
}

}  // namespace

void TFExamen::CreaAyudas()
{
    LRestante = new QLabel(Panel1);
    LRestante->setObjectName(QStringLiteral("LRestante"));
    LRestante->setGeometry(476, 394, 144, 17);
    LRestante->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    LRestante->setFont(f);
    QPalette p = LRestante->palette();
    p.setColor(QPalette::WindowText, Aqua);
    LRestante->setPalette(p);
    LRestante->setAttribute(Qt::WA_TranslucentBackground);
    // Named by its text, so a screen reader reads the value ("Quedan 00:29:59").
    LRestante->setAccessibleDescription(QStringLiteral("Tiempo restante"));
    LRestante->hide();

    MarcaBtn = new TLMDSpeedButton(QStringLiteral("M"), Panel1);
    MarcaBtn->setObjectName(QStringLiteral("MarcaBtn"));
    MarcaBtn->setGeometry(352, 480, 40, 25);
    QFont fb(QStringLiteral("Arial"));
    fb.setPixelSize(13);
    fb.setBold(true);
    MarcaBtn->setFont(fb);
    MarcaBtn->SetFace(QColor(0xFF, 0x8C, 0x00), Qt::black, Qt::white);
    MarcaBtn->setFocusPolicy(Qt::NoFocus);
    // Checked while the position on screen is flagged (a screen reader says
    // so); the click itself changes nothing until the flag does.
    MarcaBtn->setCheckable(true);
    MarcaBtn->setToolTip(QStringLiteral("Marcar o desmarcar la pregunta para revisarla (tecla M)"));
    MarcaBtn->setAccessibleName(QStringLiteral("Marcar para revisar"));
    MarcaBtn->setAccessibleDescription(QStringLiteral("Marca o desmarca la pregunta en pantalla; tecla M"));
    MarcaBtn->hide();
    connect(MarcaBtn, &TLMDSpeedButton::OnClick, this, [this] {
        try {
            AlternaMarca();
        } catch (const std::exception& e) {
            MuestraExcepcion(e);
        }
        // The click toggled the button's own check; the flag decides it.
        MuestraMarca();
        setFocus();
    });
    CreaPausa();
}

void TFExamen::IniciaAyudas(const TExamenListo& examen)
{
    const TAjustes& a = sesion_.Ajustes;
    LRestante->setVisible(flujo_.MuestraRestante());
    ActualizaRestante();
    PausaBtn->setVisible(sesion_.Adaptaciones.Pausas);

    marcasGrabables_ = true;
    MarcaBtn->setVisible(a.MARCAS);
    if (!flujo_.GuardaMarcas())
        return;
    const std::string archivo = TMarcas::ArchivoDe(RutaHoja(sesion_.CarpetaResultados));
    try {
        if (examen.Retomada) {
            flujo_.Marcas().Lee(archivo, flujo_.Hoja()->Llave(), flujo_.Total());
        } else if (std::filesystem::exists(archivo)) {
            // The flags of a sheet that is no longer there: kept aside,
            // never taken for the new sheet's.
            TMarcas::Aparta(archivo);
        }
    } catch (const std::exception& e) {
        marcasGrabables_ = false;
        MuestraExcepcion(e);
    }
    if (!a.MARCAS)
        return;
    for (int p : flujo_.Marcas().Posiciones())
        Nmalla1->PonBandera(p, true);
    Nmalla1->Redibuja();
}

void TFExamen::TerminaAyudas()
{
    // A break still going on when the window goes counts up to now.
    flujo_.CierraPausa();
    for (const auto& g : grabacionesMarcas_) {
        if (g.valid())
            g.wait();
    }
    grabacionesMarcas_.clear();
}

void TFExamen::ActualizaRestante(int aviso)
{
    if (!LRestante->isHidden())
        LRestante->setText(AQString(flujo_.TextoRestante()));
    if (aviso > 0)
        MuestraGlobo(TextoAviso(aviso), LRestante->isHidden() ? static_cast<QWidget*>(Lreloj) : AnclaAviso(),
                     DuracionAviso);
}

QWidget* TFExamen::AnclaAviso()
{
    // The balloon stands above and to the left of its control's centre; on
    // the label itself it would hide "Quedan" and the time it warns about.
    // It points instead at a point just above the text's top-left corner.
    if (!anclaAviso_) {
        anclaAviso_ = new QWidget(Panel1);
        anclaAviso_->setObjectName(QStringLiteral("AnclaAviso"));
        anclaAviso_->setAttribute(Qt::WA_TransparentForMouseEvents);
        anclaAviso_->resize(1, 1);
    }
    const int ancho = LRestante->fontMetrics().horizontalAdvance(LRestante->text());
    anclaAviso_->move(LRestante->x() + std::max(0, LRestante->width() - ancho), LRestante->y());
    anclaAviso_->show();
    return anclaAviso_;
}

void TFExamen::AlternaMarca()
{
    if (!flujo_.AlternaMarca())
        return;
    Nmalla1->PonBandera(flujo_.Posicion(), flujo_.Marcada());
    MuestraMarca();
}

void TFExamen::MuestraMarca()
{
    const bool marcada = flujo_.Marcada();
    MarcaBtn->setChecked(marcada);
    // Flagged, the button is lit the other way round (the letter in orange on
    // a dark face); a position without a flag shows the plain orange face.
    if (marcada)
        MarcaBtn->SetFace(QColor(0x5A, 0x2E, 0x00), QColor(0xFF, 0xB0, 0x40), Qt::black);
    else
        MarcaBtn->SetFace(QColor(0xFF, 0x8C, 0x00), Qt::black, Qt::white);
    MarcaBtn->setAccessibleName(marcada ? QStringLiteral("Marcada para revisar") : QStringLiteral("Marcar para revisar"));
}

void TFExamen::GrabaMarcasJunto(const std::string& hoja)
{
    if (!flujo_.GuardaMarcas() || !marcasGrabables_ || !flujo_.Hoja())
        return;
    std::erase_if(grabacionesMarcas_, [](const std::shared_future<void>& g) {
        return !g.valid() || g.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    grabacionesMarcas_.push_back(flujo_.Marcas().Graba(
        TMarcas::ArchivoDe(hoja), flujo_.Hoja()->Llave(), flujo_.Total(), this,
        [this](const std::string& archivo, const std::string& error) { ReportaErrorGrabacion(archivo, error); }));
}

void TFExamen::MuestraAyudaTeclas()
{
    std::string texto = W("a - e: elegir la respuesta\n"
                          "Flechas: ir a otra pregunta\n"
                          "Enter: mostrar la pregunta o cerrar el texto o la imagen\n"
                          "T: texto de lectura    I: imagen    S: sonido\n");
    if (sesion_.Ajustes.MARCAS)
        texto += W("M: marcar la pregunta para revisarla\n");
    const TAdaptaciones& adaptaciones = sesion_.Adaptaciones;
    if (adaptaciones.Lectura != TLectura::No)
        texto += W("F9: leer en voz alta o dejar de leer\n");
    if (adaptaciones.Eliminador)
        texto += W("Ctrl+letra: tachar o recuperar una opción\n");
    if (adaptaciones.Pausas)
        texto += W("P: pausar o continuar\n");
    texto += W("Escape: salir del examen");
    MuestraGlobo(texto, SalirExamenBtn, DuracionAyuda);
}

void TFExamen::Revisa(const TCalificacion& calificacion)
{
    if (!flujo_.Hoja() || flujo_.EnRevision())
        return;
    flujo_.PonRevision(true);
    MuestraPausa();
    SigueReloj();
    if (!lblRevision) {
        lblRevision = new QLabel(this);
        lblRevision->setObjectName(QStringLiteral("lblRevision"));
        lblRevision->setWordWrap(true);
        lblRevision->setTextFormat(Qt::RichText);
        lblRevision->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        lblRevision->setFont(f);
        QPalette p = lblRevision->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        lblRevision->setPalette(p);
        lblRevision->setAccessibleName(QStringLiteral("Resumen de la revisión"));
    }
    std::string resumen;
    for (const TRegSeccion& s : calificacion.Secciones()) {
        if (s.Tipo != 1)
            continue;
        if (!resumen.empty())
            resumen += " &middot; ";
        resumen += "<B>" + s.Nombre + ":</B> " + std::to_string(s.Aciertos) + " bien, " +
                   std::to_string(s.Errores) + " mal, " + std::to_string(s.NoSe) + W(" no sé, ") +
                   std::to_string(s.Omitidas) + " sin responder";
    }
    const std::string leyenda = Cuadro(Acierto) + " correcta &nbsp; " + Cuadro(Error) + " incorrecta &nbsp; " +
                                Cuadro(SinPunto) + W(" no sé o sin responder &nbsp; Escape: volver a los resultados");
    lblRevision->setText(AQString(resumen + "<BR>" + leyenda));
    AcomodaRevision();
    lblRevision->show();
    lblRevision->raise();
    SalirExamenBtn->setText(QStringLiteral("Volver a resultados"));
    // Time left and flagging have no meaning once the exam has ended.
    LRestante->hide();
    MarcaBtn->hide();
    PausaBtn->hide();

    for (int p = 1; p <= flujo_.Total(); ++p) {
        const int r = flujo_.Respuesta(p);
        Nmalla1->PonTinte(p, ColorDeRespuesta(r > 0 ? flujo_.OpcionBanco(p, r) : -1));
    }
    Nmalla1->Redibuja();
    show();
    raise();
    activateWindow();
    setFocus();
    // As Enter does in the exam: open panels close, then the question shows.
    EscondeBotonesColorTextoExecute();
    VisorTexto->hide();
    ImagenR->hide();
    Nmalla1->show();
    AcomodaImagen();
    Nmalla1->SetSeleccionada(0);
    Nmalla1->SetActual(1);
    Nmalla1->MueveTecla(TNmalla::TeclaEnter);
}

void TFExamen::AcomodaRevision()
{
    // Below the panel: the screen always keeps more room there than above
    // it (the panel stands 27 pixels above the middle, and no scale leaves
    // less than the layouts' height), and nothing of the panel (the stem,
    // the reading text's title, the grid's first row) is ever covered.
    const int arriba = Panel1->y() + Panel1->height() + 2;
    const int alto = std::max(0, height() - arriba - 2);
    const int ancho = std::min(width(), std::max(Panel1->width(), 640));
    const int izquierda = std::max(0, Panel1->x() + (Panel1->width() - ancho) / 2);
    // The largest letters whose lines all fit; the smallest still readable
    // otherwise, its last lines then cut rather than laid over the panel.
    QFont f = lblRevision->font();
    for (int pixeles = 13; pixeles >= 9; --pixeles) {
        f.setPixelSize(pixeles);
        lblRevision->setFont(f);
        if (lblRevision->heightForWidth(ancho) <= alto)
            break;
    }
    lblRevision->setGeometry(izquierda, arriba, ancho, alto);
}

void TFExamen::MarcaRevision(int p)
{
    const int r = flujo_.Respuesta(p);
    for (int k = 1; k <= 5; ++k) {
        const int banco = flujo_.OpcionBanco(p, k);
        if (banco < 0)
            continue;
        std::string marca;
        if (banco == 0)
            marca += Cuadro(Acierto) + " <B><FONT COLOR=\"00FF00\">[Correcta]</FONT></B> ";
        if (k == r) {
            // The applicant's answer in the legend's colour of what it counts
            // as; the lit (green) button is kept for a right answer, so that
            // green never stands for a wrong one.
            const QColor& color = ColorDeRespuesta(banco);
            if (banco != 0) {
                NOpc[k - 1]->SetSelected(false);
                NOpc[k - 1]->SetFontColor(color);
                marca += Cuadro(color) + " ";
            }
            // The words in a light shade of it, readable on the slate.
            const QColor letra = color == Acierto ? QColor(0x00, 0xFF, 0x00) : color.lighter(150);
            marca += "<B><FONT COLOR=\"" + letra.name().toUpper().toStdString() + "\">[Tu respuesta]</FONT></B> ";
        }
        if (marca.empty())
            continue;
        TLineas L;
        flujo_.Opcion(k, L);
        L.insert(L.begin(), marca);
        VOpc[k - 1]->LoadFromLines(L);
    }
}

void TFExamen::TerminaRevision()
{
    if (!flujo_.EnRevision())
        return;
    flujo_.PonRevision(false);
    for (int p = 1; p <= Nmalla1->Habilitados(); ++p)
        Nmalla1->PonTinte(p, QColor());
    Nmalla1->Redibuja();
    if (lblRevision)
        lblRevision->hide();
    SalirExamenBtn->setText(QString::fromUtf8("Salir de la guía"));
    const TAjustes& a = sesion_.Ajustes;
    LRestante->setVisible(flujo_.MuestraRestante());
    MarcaBtn->setVisible(a.MARCAS);
    PausaBtn->setVisible(sesion_.Adaptaciones.Pausas);
    emit FinRevision();
}

void TFExamen::MuestraGlobo(const std::string& texto, QWidget* control, int duracion)
{
    RelojGlobo->stop();
    ControlGlobo = control;
    TextoGlobo = texto;
    LMDMessageHint1->ShowControlMessage(AQString(texto), control);
    GloboVisible = true;
    RelojGlobo->setInterval(duracion);
    RelojGlobo->start();
}

void TFExamen::AlternaEliminada(int k)
{
    if (flujo_.AlternaEliminada(k))
        MuestraEliminada(k);
}

void TFExamen::MuestraEliminada(int k)
{
    ThtmlLite* vista = VOpc[k - 1];
    const bool eliminada = flujo_.Eliminada(k) && !flujo_.EnRevision();
    QTextCursor todo(vista->document());
    todo.select(QTextCursor::Document);
    QTextCharFormat tachado;
    tachado.setFontStrikeOut(eliminada);
    todo.mergeCharFormat(tachado);
    // A screen reader reads the option's text with its letter, and hears
    // first that it is struck through.
    const QString texto = vista->toPlainText().simplified();
    NOpc[k - 1]->setAccessibleDescription(eliminada ? QStringLiteral("eliminada: ") + texto : texto);
}

void TFExamen::CreaPausa()
{
    PausaBtn = new TLMDSpeedButton(QStringLiteral("P"), Panel1);
    PausaBtn->setObjectName(QStringLiteral("PausaBtn"));
    PausaBtn->setGeometry(592, 480, 40, 25);
    PausaBtn->setFont(MarcaBtn->font());
    PausaBtn->SetFace(QColor(0x00, 0xC0, 0xC0), Qt::black, Qt::white);
    PausaBtn->setFocusPolicy(Qt::NoFocus);
    PausaBtn->setToolTip(QStringLiteral("Pausa: detiene el reloj (tecla P)"));
    PausaBtn->setAccessibleName(QStringLiteral("Pausa"));
    PausaBtn->hide();
    connect(PausaBtn, &TLMDSpeedButton::OnClick, this, [this] {
        try {
            AlternaPausa();
        } catch (const std::exception& e) {
            MuestraExcepcion(e);
        }
        setFocus();
    });

    PanelPausa = new QLabel(QStringLiteral("Pausa - pulse P para continuar"), Panel1);
    PanelPausa->setObjectName(QStringLiteral("PanelPausa"));
    // Everything above the bottom row of buttons: the question, the options,
    // the grid and the reading aids; the clock stays in view above it.
    PanelPausa->setGeometry(0, 0, 639, 478);
    PanelPausa->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(22);
    f.setBold(true);
    PanelPausa->setFont(f);
    QPalette p = PanelPausa->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Window));
    p.setColor(QPalette::WindowText, Qt::white);
    PanelPausa->setPalette(p);
    PanelPausa->setAutoFillBackground(true);
    PanelPausa->hide();
}

void TFExamen::AlternaPausa()
{
    if (flujo_.AlternaPausa())
        MuestraPausa();
}

void TFExamen::MuestraPausa()
{
    const bool pausa = flujo_.EnPausa();
    if (pausa == PanelPausa->isVisible())
        return;
    if (pausa) {
        OcultaGlobo();
        // A break silences the reading of the question it puts away.
        Lectura->Calla();
        // Hidden, not only covered: a screen reader does not read what a
        // break puts away either.
        ocultosEnPausa_.clear();
        for (QWidget* w : Panel1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w == Image1 || w == Lreloj || w == LRestante || w == PausaBtn || w == SalirExamenBtn ||
                w == PanelPausa || w->isHidden())
                continue;
            ocultosEnPausa_.push_back(w);
            w->hide();
        }
        PanelPausa->show();
        PanelPausa->raise();
        Lreloj->raise();
        LRestante->raise();
        PausaBtn->setAccessibleName(QStringLiteral("Continuar"));
    } else {
        PanelPausa->hide();
        for (QWidget* w : ocultosEnPausa_)
            w->show();
        ocultosEnPausa_.clear();
        PausaBtn->setAccessibleName(QStringLiteral("Pausa"));
    }
}
