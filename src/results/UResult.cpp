#include "results/UResult.h"

#include "controls/CargaJpeg.h"
#include "controls/Esquema.h"
#include "controls/Pantalla.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "datafiles/Texto1252.h"
#include "platform/PlataformaQt.h"
#include "results/BotonHistoria.h"
#include "results/IntentoTerminado.h"
#include "results/PanelHistoria.h"
#include "session/Sesion.h"
#include "store/ServicioAlmacen.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);

QFont Fuente(const QString& nombre, int pixeles, bool negrita)
{
    QFont f(nombre);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

// The results frame; when the program carries no picture of it, a white page
// in a slate border with the tab at the bottom right behind the button.
QPixmap Marco()
{
    QImage imagen = Arte(arte::MarcoResultados);
    if (imagen.isNull()) {
        imagen = QImage(540, 460, QImage::Format_RGB32);
        imagen.fill(Pizarra);
        QPainter p(&imagen);
        p.fillRect(QRect(12, 12, 516, 436), Qt::white);
        p.fillRect(QRect(404, 406, 130, 50), Pizarra);
    }
    return QPixmap::fromImage(imagen);
}

// Both views: white, black text, Arial and Courier New at the viewer's base
// size, no pictures, no border, the text-beam pointer.
ThtmlLite* Vista(QWidget* padre, const char* nombre, QRect r, ThtmlLite::TScrollStyle barras, bool noSelect)
{
    auto* v = new ThtmlLite(padre);
    v->setObjectName(QString::fromLatin1(nombre));
    v->setGeometry(r);
    v->SetDefBackground(Qt::white);
    v->SetDefFontColor(Qt::black);
    v->SetDefFontName(QStringLiteral("Arial"));
    v->SetDefPreFontName(QStringLiteral("Courier New"));
    v->SetDefFontSize(12);
    v->SetViewImages(false);
    v->SetBorderStyle(ThtmlLite::htNone);
    v->SetScrollBars(barras);
    v->SetNoSelect(noSelect);
    v->SetCursor(QCursor(Qt::IBeamCursor));
    return v;
}

class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

}

TFResult::TFResult(TSesion& sesion, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      sesion_(sesion),
      resultados_(sesion),
      Image1(new QLabel(this)),
      VisorResult(Vista(this, "VisorResult", QRect(19, 20, 502, 382), ThtmlLite::ssVertical, true)),
      VisorLeyenda(Vista(this, "VisorLeyenda", QRect(19, 402, 381, 39), ThtmlLite::ssNone, false)),
      SalirExamenBtn(new TLMDSpeedButton(QStringLiteral("Cerrar"), this)),
      RevisarBtn(new TLMDSpeedButton(QStringLiteral("Revisar"), this)),
      HistoriaBtn(new TBotonHistoria(this)),
      PanelHistoria(new TPanelHistoria(this))
{
    setObjectName(QStringLiteral("FResult"));
    setWindowTitle(QStringLiteral("Resultados"));
    setFixedSize(540, 460);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 540, 460);
    Image1->setPixmap(Marco());
    Image1->lower();

    ConstruyeBotones();
    PanelHistoria->setGeometry(VisorResult->geometry());
    PanelHistoria->hide();
    PanelHistoria->Tabla()->setFocusPolicy(Qt::StrongFocus);
    OrdenDeTeclado();

    // Key preview: the window sees every key of its views first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FormCreate();
}

void TFResult::AlPulsar(TLMDSpeedButton* boton, void (TFResult::*manejador)())
{
    connect(boton, &TLMDSpeedButton::OnClick, this, [this, manejador] {
        try {
            (this->*manejador)();
        } catch (const std::exception& e) {
            MuestraExcepcion(e);
        }
    });
}

void TFResult::ConstruyeBotones()
{
    SalirExamenBtn->setObjectName(QStringLiteral("SalirExamenBtn"));
    SalirExamenBtn->setGeometry(411, 415, 116, 36);
    SalirExamenBtn->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    SalirExamenBtn->SetFace(QColor(0xFF, 0x00, 0x00), Qt::white, Qt::black);
    AlPulsar(SalirExamenBtn, &TFResult::LMDButton1Click);

    RevisarBtn->setObjectName(QStringLiteral("RevisarBtn"));
    RevisarBtn->setGeometry(289, 415, 116, 36);
    RevisarBtn->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    RevisarBtn->SetFace(QColor(0xFF, 0xFF, 0x00), Qt::black, Qt::white);
    RevisarBtn->setAccessibleName(QStringLiteral("Revisar"));
    RevisarBtn->setAccessibleDescription(
        QString::fromUtf8("Revisa cada pregunta con tu respuesta y la correcta; tecla R"));
    RevisarBtn->hide();
    AlPulsar(RevisarBtn, &TFResult::RevisarBtnClick);

    HistoriaBtn->setObjectName(QStringLiteral("HistoriaBtn"));
    HistoriaBtn->setGeometry(369, 415, 36, 36);
    HistoriaBtn->SetFace(Pizarra, Qt::white, Qt::black);
    HistoriaBtn->hide();
    AlPulsar(HistoriaBtn, &TFResult::HistoriaBtnClick);
}

void TFResult::OrdenDeTeclado()
{
    // Tab goes from the report (where the focus starts, so that a screen
    // reader reads it first) through the buttons shown ("Revisar", the
    // history's, "Cerrar") and back; the legend and the picture take no
    // focus.
    VisorResult->setFocusPolicy(Qt::StrongFocus);
    VisorLeyenda->setFocusPolicy(Qt::NoFocus);
    for (QWidget* b : std::initializer_list<QWidget*>{RevisarBtn, HistoriaBtn, SalirExamenBtn})
        b->setFocusPolicy(Qt::TabFocus);
    setTabOrder(VisorResult, RevisarBtn);
    setTabOrder(RevisarBtn, HistoriaBtn);
    setTabOrder(HistoriaBtn, SalirExamenBtn);
    setTabOrder(SalirExamenBtn, PanelHistoria->Tabla());
}

TFResult::~TFResult()
{
    if (bucle_)
        bucle_->quit();
    EsperaLectura();
}

void TFResult::FormCreate() { VisorResult->SetPalette(Image1->palette()); }

void TFResult::MuestraResultados()
{
    CursorEspera espera;
    if (!hoja_)
        return;
    const TAjustes& a = sesion_.Ajustes;
    // The review needs a scored sheet; the legend makes room for its button.
    RevisarBtn->hide();
    // So does the history's, as soon as a store may have one: the legend
    // keeps one size while the history is read.
    const bool historia = a.HISTORIA && almacen_ && almacen_->Almacen();
    ++lectura_;
    HistoriaBtn->hide();
    PanelHistoria->hide();
    VisorResult->show();
    HistoriaBtn->PonVolverAlInforme(false);
    HistoriaBtn->move((a.REVISION ? RevisarBtn->x() : SalirExamenBtn->x()) - 6 - HistoriaBtn->width(), HistoriaBtn->y());
    // The legend ends 5 pixels before the leftmost button beside "Cerrar".
    const int boton = historia ? HistoriaBtn->x() : a.REVISION ? RevisarBtn->x() : 0;
    VisorLeyenda->resize(boton ? boton - 5 - VisorLeyenda->x() : 381, VisorLeyenda->height());
    try {
        if (!resultados_.Califica(*hoja_))
            return;
        // The attempt is kept before anything else follows from it, the
        // result file above all: a program killed after writing that file
        // still has the attempt, and delivers it at its next start.
        GuardaIntento();
        RevisarBtn->setVisible(a.REVISION);
        VisorResult->LoadFromLines(resultados_.Reporte());
        VisorLeyenda->LoadFromLines(TLineas{a.LETRERO3});
        if (a.IMPRIME)
            resultados_.ImprimeResultados();
        if (a.GRABA_RESULT_RAPIDO)
            resultados_.GrabaResultado();
    } catch (const std::exception&) {
        // The window shows what it holds; the exam sheet is already saved,
        // so the results can be worked out again from it.
    }
}

void TFResult::GuardaIntento()
{
    avisoAlmacen_.clear();
    if (!almacen_ || !resultados_.Calificacion().Calificado())
        return;
    const TIntento intento =
        IntentoTerminado(sesion_, *hoja_, resultados_.Calificacion(), std::chrono::system_clock::now());
    const std::string error = almacen_->Registra(intento);
    // Read after the write, so the attempt just ended is in it.
    LeeHistoria(intento);
    if (error.empty())
        return;
    qWarning("results store: the attempt of %s was not kept: %s", intento.Ficha.c_str(), error.c_str());
    if (!sesion_.Ajustes.AVISA_FALLA)
        return;
    // The store's reason is UTF-8; the message box shows Windows-1252.
    avisoAlmacen_ = W("No se pudo guardar este intento en el almacén de resultados: ") +
                    DeQString(QString::fromStdString(error));
}

void TFResult::LeeHistoria(const TIntento& intento)
{
    if (!sesion_.Ajustes.HISTORIA || !almacen_ || !almacen_->Almacen())
        return;
    EsperaLectura();
    auto leidos = std::make_shared<std::vector<TIntento>>();
    lector_.reset(QThread::create(
        [almacen = *almacen_->Almacen(), ficha = intento.Ficha, examen = intento.Examen, leidos] {
            try {
                *leidos = almacen.Historial(ficha, examen);
            } catch (const std::exception& e) {
                qWarning("results store: the history of %s could not be read: %s", ficha.c_str(), e.what());
            }
        }));
    connect(lector_.get(), &QThread::finished, this, [this, leidos, turno = lectura_] {
        if (turno != lectura_)
            return;
        PonHistoria(*leidos);
        emit HistoriaLeida(static_cast<int>(leidos->size()));
    });
    lector_->start();
}

void TFResult::EsperaLectura()
{
    if (lector_)
        lector_->wait();
    lector_.reset();
}

void TFResult::PonHistoria(const std::vector<TIntento>& intentos)
{
    if (intentos.empty())
        return;
    PanelHistoria->Muestra(intentos);
    HistoriaBtn->show();
}

void TFResult::HistoriaBtnClick()
{
    if (HistoriaBtn->isHidden())
        return;
    const bool aHistoria = PanelHistoria->isHidden();
    PanelHistoria->setVisible(aHistoria);
    VisorResult->setVisible(!aHistoria);
    HistoriaBtn->PonVolverAlInforme(aHistoria);
    if (aHistoria)
        PanelHistoria->Tabla()->setFocus(Qt::OtherFocusReason);
    else
        VisorResult->setFocus(Qt::OtherFocusReason);
}

void TFResult::Muestra(const TPermuta& hoja)
{
    if (bucle_)
        return;
    hoja_ = &hoja;
    terminando_ = false;
    const TColoresContraste colores = ColoresDe(sesion_.Adaptaciones.Contraste);
    AplicaEsquema(this, EsquemaDeColores(colores.Texto, colores.Fondo));
    MuestraResultados();
    CentraEnPantalla(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (!avisoAlmacen_.empty()) {
        // Once the results are on the screen, inside the window's own loop.
        QTimer::singleShot(0, this, [this] {
            const std::string aviso = std::move(avisoAlmacen_);
            avisoAlmacen_.clear();
            ShowMessage(aviso, TipoMensaje::Simple);
        });
    }
    VisorResult->setFocus(Qt::ActiveWindowFocusReason);
    QPointer<TFResult> vivo(this);
    QEventLoop bucle;
    bucle_ = &bucle;
    bucle.exec(QEventLoop::DialogExec);
    if (vivo) {
        bucle_ = nullptr;
        hoja_ = nullptr;
    }
}

void TFResult::TerminaPrograma()
{
    if (terminando_)
        return;
    terminando_ = true;
    QPointer<TFResult> vivo(this);
    emit FinDelPrograma();
    if (vivo)
        close();
}

void TFResult::LMDButton1Click() { TerminaPrograma(); }

void TFResult::RevisarBtnClick()
{
    if (!bucle_ || RevisarBtn->isHidden())
        return;
    hide();
    emit Revisar(resultados_.Calificacion());
}

void TFResult::VuelveDeRevision()
{
    if (!bucle_ || isVisible())
        return;
    show();
    raise();
    activateWindow();
}

void TFResult::FormKeyUp(int tecla)
{
    // Space or Enter on a button reached with Tab is that button's click;
    // on "Cerrar", as any other key, it ends the program.
    if (tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        for (TLMDSpeedButton* b : {RevisarBtn, static_cast<TLMDSpeedButton*>(HistoriaBtn)})
            if (b->hasFocus() && b->isVisible()) {
                b->setDown(false);
                b->click();
                return;
            }
    }
    if (tecla == Qt::Key_R && !RevisarBtn->isHidden()) {
        RevisarBtnClick();
        return;
    }
    if (tecla == Qt::Key_H && !HistoriaBtn->isHidden()) {
        HistoriaBtnClick();
        return;
    }
    TerminaPrograma();
}

bool TFResult::Tecla(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return false;
    // Tab and Shift+Tab move the focus between the report (or the history's
    // table in its place) and "Cerrar":
    // neither they nor the Shift held for them end the program.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        if (e->type() == QEvent::KeyPress)
            for (int modificador : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta})
                oprimidas_.erase(modificador);
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        oprimidas_.insert(e->key());
        return false;
    }
    if (e->type() != QEvent::KeyRelease || oprimidas_.erase(e->key()) == 0)
        return false;
    try {
        FormKeyUp(e->key());
    } catch (const std::exception& ex) {
        MuestraExcepcion(ex);
    }
    return true;
}

bool TFResult::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        if (Tecla(static_cast<QKeyEvent*>(evento)))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFResult::keyPressEvent(QKeyEvent* e)
{
    Tecla(e);
    QWidget::keyPressEvent(e);
}

void TFResult::keyReleaseEvent(QKeyEvent* e)
{
    if (!Tecla(e))
        QWidget::keyReleaseEvent(e);
}

void TFResult::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    oprimidas_.clear();
}

void TFResult::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The window system's close (Alt+F4) ends the program as "Cerrar" does:
    // left behind, the ended exam window would take Escape and score the
    // same sitting again.
    if (bucle_ && !terminando_) {
        QPointer<TFResult> vivo(this);
        TerminaPrograma();
        if (!vivo)
            return;
    }
    if (bucle_)
        bucle_->quit();
}
