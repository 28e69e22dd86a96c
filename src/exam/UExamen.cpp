/*
 * The exam window. It builds a fixed 639×513 panel of widgets centred on a full-screen frameless
 * window: a grid of positions, five option buttons with their views, a question view, a
 * reading-text view, a picture, an audio player and two timers. Exam logic stays with the flow
 * object `flujo_`. `IniciaExamen` starts the flow, sizes the grid and shows the window. Choosing a
 * cell runs `MuestraPosicion`, which loads the question, the options, the reading text and the
 * media for that position. Answers come from clicks or keys and pass through `flujo_.Responde`
 * before the buttons and grid change. Every handler runs inside `Protegido`, and all keys,
 * including those aimed at the reading view, go through `DespachaTecla`.
 */
#include "exam/UExamen.h"

#include "controls/CargaJpeg.h"
#include "controls/TBtnCool.h"
#include "controls/TImagen.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TMediaPlayer.h"
#include "controls/TNmalla.h"
#include "controls/TShape.h"
#include "controls/ThtmlLite.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/BuscaArchivo.h"
#include "datafiles/EArchivo.h"
#include "datafiles/Texto1252.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "exam/ULecturaExamen.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// Slate is the background of the window, the panel and every view. `FondoImagen` fills the picture
// frames, and `FranjaBotones` fills the strip under the reading text.
const QColor Pizarra(0x51, 0x60, 0x73);
const QColor FondoImagen(0x39, 0x5A, 0x63);
const QColor FranjaBotones(0x44, 0x51, 0x60);
const QColor ClaroBoton(0xE1, 0xE1, 0xE1);
const QColor Aqua(0x00, 0xFF, 0xFF);

// Sizes are in pixels, not points, so text keeps to the panel's pixel layout on any screen
// resolution.
QFont Fuente(const QString& nombre, int pixeles, bool negrita = false)
{
    QFont f(nombre);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

// Builds a label on the panel from Latin-1 text. It is always top-aligned whatever horizontal
// alignment is given, and its background is translucent so the background picture shows through.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, QRect r, Qt::Alignment a, QFont f,
                 const QColor& color)
{
    auto* l = new QLabel(QString::fromLatin1(texto), padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setGeometry(r);
    l->setAlignment(a | Qt::AlignTop);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// Every such button is 42×42 and starts disabled. `MuestraOpciones`, `MuestraLectura` and
// `MuestraMedio` enable them per position. `xt`/`yt` place the caption inside the button.
TBtnCool* Boton(QWidget* padre, const char* nombre, int x, int y, const char* caption, int xt, int yt,
                const QColor& color)
{
    auto* b = new TBtnCool(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(x, y, 42, 42);
    b->SetCaption(caption);
    b->SetxText(xt);
    b->SetyText(yt);
    b->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    b->SetFontColor(color);
    b->setEnabled(false);
    // Every key of the exam goes to the window (letters, arrows, Enter).
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Shapes start hidden. A click on either picture frame toggles the picture (see `Conecta`).
TShape* Forma(QWidget* padre, const char* nombre, QRect r, const QColor& relleno)
{
    auto* s = new TShape(padre);
    s->setObjectName(QString::fromLatin1(nombre));
    s->setGeometry(r);
    s->SetBrushColor(relleno);
    s->hide();
    return s;
}

// Every view of this window: slate background, white text, Arial and
// Courier New at base size 10, not selectable, no scroll bars, no side margins.
ThtmlLite* Vista(QWidget* padre, const char* nombre, QRect r, int margenVertical, bool imagenes)
{
    auto* v = new ThtmlLite(padre);
    v->setObjectName(QString::fromLatin1(nombre));
    v->setGeometry(r);
    v->SetDefBackground(Pizarra);
    v->SetDefFontColor(Qt::white);
    v->SetDefFontName(QStringLiteral("Arial"));
    v->SetDefPreFontName(QStringLiteral("Courier New"));
    v->SetDefFontSize(10);
    v->SetNoSelect(true);
    v->SetScrollBars(ThtmlLite::ssNone);
    v->SetMarginWidth(0);
    // Only the fifth option view is given a vertical margin (8). All other views pass 0.
    v->SetMarginHeight(margenVertical);
    v->SetViewImages(imagenes);
    v->SetBorderStyle(ThtmlLite::htNone);
    v->setFocusPolicy(Qt::NoFocus);
    v->viewport()->setCursor(Qt::ArrowCursor);
    return v;
}

// A flat navigation button. Its face, letter and highlight colours are passed as given.
TLMDSpeedButton* BotonPlano(QWidget* padre, const char* nombre, const QString& texto, QRect r, const QColor& cara,
                            const QColor& letra, const QColor& luz)
{
    auto* b = new TLMDSpeedButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(r);
    b->setFont(Fuente(QStringLiteral("Arial"), 13, true));
    b->SetFace(cara, letra, luz);
    return b;
}

// The text-size buttons start hidden. They appear only while a reading text is shown.
TLMDButton* BotonLetra(QWidget* padre, const char* nombre, const QString& texto, QRect r, int pixeles,
                       const QColor& cara, const QColor& letra)
{
    auto* b = new TLMDButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setGeometry(r);
    b->setFont(Fuente(QStringLiteral("Arial"), pixeles, true));
    b->SetFace(cara, letra);
    b->hide();
    return b;
}

// Joins lines with CRLF and adds no trailing separator. For example, {"a","b"} gives "a\r\nb", and
// an empty list gives an empty string.
std::string Une(const TLineas& lineas)
{
    std::string texto;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (i)
            texto += "\r\n";
        texto += lineas[i];
    }
    return texto;
}

}

TFExamen::TFExamen(TSesion& sesion, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      sesion_(sesion),
      flujo_(sesion),
      Panel1(new QWidget(this)),
      Image1(new QLabel(Panel1)),
      lblSel(Etiqueta(Panel1, "lblSel", "0", QRect(501, 432, 36, 14), Qt::AlignHCenter,
                      Fuente(QStringLiteral("Arial"), 11), Aqua)),
      Lreloj(Etiqueta(Panel1, "Lreloj", "00:00:00", QRect(552, 432, 61, 25), Qt::AlignHCenter,
                      Fuente(QStringLiteral("Arial"), 15), Aqua)),
      LFicha(Etiqueta(Panel1, "LFicha", "0000000000", QRect(512, 451, 99, 22), Qt::AlignRight,
                      Fuente(QStringLiteral("Arial"), 13, true), QColor(0x00, 0xFF, 0x00))),
      Nmalla1(new TNmalla(Panel1)),
      NOpc{Boton(Panel1, "NOpc1", 20, 167, "a", 15, 10, Qt::white),
           Boton(Panel1, "NOpc2", 20, 231, "b", 15, 10, Qt::white),
           Boton(Panel1, "NOpc3", 20, 296, "c", 15, 10, Qt::white),
           Boton(Panel1, "NOpc4", 20, 360, "d", 15, 10, Qt::white),
           Boton(Panel1, "NOpc5", 20, 424, "e", 15, 10, Qt::white)},
      BtnTexto(Boton(Panel1, "BtnTexto", 364, 429, "T", 15, 10, QColor(0xFF, 0xFF, 0x00))),
      BtnImg(Boton(Panel1, "BtnImg", 406, 429, "I", 17, 10, QColor(0xFF, 0xFF, 0x00))),
      BtnAudio(Boton(Panel1, "BtnAudio", 448, 429, "S", 15, 10, QColor(0xFF, 0xFF, 0x00))),
      Shape1(Forma(Panel1, "Shape1", QRect(367, 13, 254, 395), FondoImagen)),
      Shape2(Forma(Panel1, "Shape2", QRect(325, 13, 300, 395), FondoImagen)),
      ImagenR(new TImagen(Panel1)),
      Shape3(Forma(Panel1, "Shape3", QRect(368, 392, 257, 17), FranjaBotones)),
      PregAntBtn(BotonPlano(Panel1, "PregAntBtn", QStringLiteral("< Pregunta anterior"), QRect(16, 480, 161, 25),
                            QColor(0xFF, 0xFF, 0x00), Qt::black, Qt::white)),
      PregSigBtn(BotonPlano(Panel1, "PregSigBtn", QStringLiteral("Siguiente pregunta >"), QRect(184, 480, 161, 25),
                            QColor(0xFF, 0xFF, 0x00), Qt::black, Qt::white)),
      SalirExamenBtn(BotonPlano(Panel1, "SalirExamenBtn", QString::fromUtf8("Salir de la guía"),
                                QRect(400, 480, 185, 25), QColor(0xFF, 0x00, 0x00), Qt::white, Qt::black)),
      VisorTexto(Vista(Panel1, "VisorTexto", QRect(364, 9, 260, 383), 0, false)),
      Visor(Vista(Panel1, "Visor", QRect(27, 10, 310, 159), 0, true)),
      VOpc{Vista(Panel1, "VOpc1", QRect(63, 168, 274, 70), 0, false),
           Vista(Panel1, "VOpc2", QRect(63, 238, 274, 65), 0, false),
           Vista(Panel1, "VOpc3", QRect(63, 302, 274, 64), 0, false),
           Vista(Panel1, "VOpc4", QRect(63, 365, 274, 66), 0, false),
           Vista(Panel1, "VOpc5", QRect(63, 430, 274, 35), 8, false)},
      ColorTexto1Btn(BotonLetra(Panel1, "ColorTexto1Btn", QStringLiteral("A"), QRect(364, 392, 20, 19), 17,
                                QColor(0xC0, 0xC0, 0xC0), Qt::black)),
      ColorTexto2Btn(BotonLetra(Panel1, "ColorTexto2Btn", QStringLiteral("A"), QRect(384, 392, 22, 19), 12,
                                QColor(0xC0, 0xC0, 0xC0), Qt::black)),
      ColorTexto3Btn(BotonLetra(Panel1, "ColorTexto3Btn", QStringLiteral("A"), QRect(406, 392, 20, 19), 17,
                                ClaroBoton, Qt::black)),
      ColorTexto4Btn(BotonLetra(Panel1, "ColorTexto4Btn", QStringLiteral("A"), QRect(426, 392, 22, 19), 12,
                                ClaroBoton, Qt::black)),
      ColorTextoLargoBtn(BotonLetra(Panel1, "ColorTextoLargoBtn",
                                    QString::fromUtf8("Cambiar color y tamaño de texto"), QRect(448, 392, 177, 18),
                                    10, Pizarra, QColor(0xFF, 0xFF, 0x00))),
      Control(new TMediaPlayer(this)),
      Reloj(new QTimer(this)),
      LMDMessageHint1(new TLMDMessageHint(this)),
      RelojGlobo(new QTimer(this))
{
    // Controls are set up before they are connected, and `Lectura` is built after both.
    // `FormCreate` runs last because it copies the button art that `PreparaControles` loads.
    PreparaControles();
    Conecta();
    // The reading text may take the focus; the window still sees its keys first.
    VisorTexto->installEventFilter(this);
    // `Lectura` receives the session, this window, the panel, the question view, the option views
    // and the reading view it works with.
    Lectura = new TLecturaExamen(sesion_, this, Panel1, Visor, VOpc, VisorTexto);
    CreaAyudas();
    FormCreate();
}

TFExamen::~TFExamen()
{
    // The hints are ended before the background pictures are released.
    TerminaAyudas();
    FormDestroy();
}

void TFExamen::PreparaControles()
{
    setObjectName(QStringLiteral("FExamen"));
    setWindowTitle(QStringLiteral("Zuvo Dorizuv"));
    // The window itself takes keyboard focus, so exam keys reach `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, Pizarra);
    setPalette(p);
    setAutoFillBackground(true);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The panel has a fixed size. `FormActivate` centres it on the screen.
    Panel1->setGeometry(0, 0, 639, 513);
    Panel1->setPalette(p);
    Panel1->setAutoFillBackground(true);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 640, 480);
    // The background takes no input, as a disabled picture; a disabled
    // QLabel would also paint its picture washed out, so it only lets the
    // mouse through.
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->lower();

    Nmalla1->setObjectName(QStringLiteral("Nmalla1"));
    Nmalla1->setFont(Fuente(QStringLiteral("MS Sans Serif"), 11));
    Nmalla1->SetFontColor(QColor(0xC0, 0xC0, 0xC0));
    Nmalla1->SetColor(palette().color(QPalette::Button));
    Nmalla1->SetBotones(Arte(arte::TiraMalla));
    Nmalla1->setGeometry(369, 11, 250, 200);
    // The background's right frame holds 20 rows of cells below the grid's
    // top; a longer exam scrolls them inside it.
    Nmalla1->SetAltoMaximo(400);
    Nmalla1->SetXdist(0);
    Nmalla1->SetYdist(0);
    // Ten cells per row. `AjustaMalla` rounds the number of rows up by this count.
    Nmalla1->SetColumnas(10);

    // Each button's tag is its option place, 1 to 5. `NOpc1MouseUp` reads the tag back as the
    // answer.
    for (int k = 0; k < 5; ++k) {
        NOpc[k]->SetTag(k + 1);
        NOpc[k]->SetSelectable(true);
    }
    NOpc[0]->SetBotones(Arte(arte::TiraBoton));

    ImagenR->setObjectName(QStringLiteral("ImagenR"));
    ImagenR->setGeometry(367, 13, 250, 200);
    ImagenR->hide();
    VisorTexto->hide();
    VisorTexto->setFocusPolicy(Qt::ClickFocus);
    // The option views are disabled in the design: they take no mouse input,
    // but keep their colours (a disabled Qt view would grey its text).
    for (ThtmlLite* v : VOpc) {
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The fourth view ends at 365+66 = 431 and the fifth starts at 430, so raising the fifth keeps
    // it on top where they overlap.
    VOpc[4]->raise();
    for (TLMDButton* b : {ColorTexto1Btn, ColorTexto2Btn, ColorTexto3Btn, ColorTexto4Btn})
        b->setToolTip(QString::fromUtf8("Cambiar el color y tamaño del texto"));

    Reloj->setObjectName(QStringLiteral("Reloj"));
    // Ticks once per second once started. It is not started here.
    Reloj->setInterval(1000);
    LMDMessageHint1->setObjectName(QStringLiteral("LMDMessageHint1"));
    RelojGlobo->setObjectName(QStringLiteral("RelojGlobo"));
    // Repeats, calling `CambiaGlobo` on each tick until stopped.
    RelojGlobo->setSingleShot(false);
    Control->setObjectName(QStringLiteral("Control"));
}

void TFExamen::Conecta()
{
    // Turns a no-argument callable into a slot that ignores whatever arguments the signal carries
    // and runs the callable inside `Protegido`. A `std::exception` thrown by a handler then ends
    // in a message and does not travel back through the Qt event loop.
    auto protegido = [this](auto f) { return [this, f](auto&&...) { Protegido(f); }; };
    // A value the grid rejects is shown as a message directly, outside `Protegido`.
    connect(Nmalla1, &TNmalla::OnValorRechazado, this, [](const std::string& texto) { ShowMessage(texto); });
    connect(Nmalla1, &TNmalla::OnSelCelda, this, [this](QObject* s, int n, int v) {
        Protegido([&] { Nmalla1SelCelda(s, n, v); });
    });
    // All five option buttons share one handler, which tells them apart by their tag.
    for (TBtnCool* b : NOpc)
        connect(b, &TBtnCool::OnMouseUp, this,
                [this](QObject* s, Qt::MouseButton boton) { Protegido([&] { NOpc1MouseUp(s, boton); }); });
    connect(BtnTexto, &TBtnCool::OnMouseUp, this, protegido([this] { AlternaTexto(); }));
    connect(BtnImg, &TBtnCool::OnMouseUp, this, protegido([this] { AlternaImagen(); }));
    connect(BtnAudio, &TBtnCool::OnMouseUp, this, protegido([this] { TocaAudio(); }));
    connect(ImagenR, &TImagen::OnMouseUp, this, protegido([this] { AlternaImagen(); }));
    connect(Shape1, &TShape::OnMouseUp, this, protegido([this] { AlternaImagen(); }));
    connect(Shape2, &TShape::OnMouseUp, this, protegido([this] { AlternaImagen(); }));
    connect(VisorTexto, &ThtmlLite::OnMouseUp, this, protegido([this] { OcultaTexto(); }));
    connect(PregAntBtn, &TLMDSpeedButton::OnClick, this, protegido([this] { PregAntBtnClick(); }));
    connect(PregSigBtn, &TLMDSpeedButton::OnClick, this, protegido([this] { PregSigBtnClick(); }));
    connect(SalirExamenBtn, &TLMDSpeedButton::OnClick, this, protegido([this] { SalirExamenBtnClick(); }));
    // All five text-colour buttons share one handler, which receives the button that sent the
    // click.
    for (TLMDButton* b : {ColorTexto1Btn, ColorTexto2Btn, ColorTexto3Btn, ColorTexto4Btn, ColorTextoLargoBtn})
        connect(b, &TLMDButton::OnClick, this, [this](QObject* s) { Protegido([&] { ColorTextoLargoBtnClick(s); }); });
    connect(Reloj, &QTimer::timeout, this, protegido([this] { RelojTimer(); }));
    connect(RelojGlobo, &QTimer::timeout, this, protegido([this] { CambiaGlobo(); }));
    // The player's notification only sets its `Notify` field.
    connect(Control, &TMediaPlayer::OnNotify, this, [this] { Control->Notify = true; });
    // A press already counted whose clip the sound server then could not
    // play says so, as a press that fails at once does.
    connect(Control, &TMediaPlayer::OnError, this,
            [] { ShowMessage("No se localiza archivo de audio ", TipoMensaje::Simple); });
}

// Keeps only the address. The window does not own the dialog.
void TFExamen::PonDialogoSalida(TFSalir& dialogo) { salir_ = &dialogo; }

// Only `std::exception` and its subclasses are caught; any other thrown type passes on to the
// caller.
template <class F> void TFExamen::Protegido(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

void TFExamen::FormCreate()
{
    // Fills the primary screen. With no primary screen, the geometry stays as it was.
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->geometry());
    for (TBtnCool* b : {NOpc[1], NOpc[2], NOpc[3], NOpc[4], BtnTexto, BtnImg, BtnAudio})
        b->SetBotones(NOpc[0]->Botones());
    // Resetting these flags lets each one-time hint be shown once for this window.
    GloboImagenDado = false;
    GloboTextoDado = false;
    GloboVisible = false;
    RelojGlobo->stop();
    CargaFondos();
    MuestraFondo(FondoClasico);
}

void TFExamen::FormActivate()
{
    // Runs on show and on every activation, but places the panel only the first time.
    if (panelColocado_)
        return;
    panelColocado_ = true;
    Image1->move(0, 0);
    QSize pantalla = size();
    if (QScreen* s = QGuiApplication::primaryScreen())
        pantalla = s->geometry().size();
    // Centres on the screen by fixed offsets. On a 1920×1080 screen the panel goes to (1920/2−320,
    // 1080/2−270) = (640, 270).
    Panel1->move(pantalla.width() / 2 - 320, pantalla.height() / 2 - 270);
    Panel1->show();
}

void TFExamen::FormDestroy()
{
    // Releases both background pictures.
    FondoClasico = QImage();
    FondoAncho = QImage();
}

void TFExamen::CargaFondos()
{
    CargaImagen(FondoClasico, arte::FondoClasico);
    CargaImagen(FondoAncho, arte::FondoAncho);
}

void TFExamen::MuestraFondo(const QImage& fondo)
{
    Image1->setPixmap(QPixmap::fromImage(fondo));
}

// The folder is joined to the applicant's number as it stands, so it must already end with a
// separator. For example, "hojas/" with "0000000123" gives "hojas/0000000123.dat".
std::string TFExamen::RutaHoja(const std::string& carpeta) const { return carpeta + sesion_.Ficha + ".dat"; }

// Rows are n divided by the column count, rounded up. With 10 columns and n = 23: 23/10 = 2, and
// 2.3−2 > 0 gives 3 rows, so 30 cells with 23 enabled. With no columns, the grid has no cells.
void TFExamen::AjustaMalla(int n)
{
    const int k = Nmalla1->Columnas();
    int filas = k > 0 ? n / k : 0;
    if (k > 0 && static_cast<double>(n) / k - filas > 0)
        ++filas;
    Nmalla1->SetNoBotones(k * filas);
    Nmalla1->SetHabilitados(n);
}

void TFExamen::IniciaExamen(const TExamenListo& examen)
{
    // The flow must start first, because the recorder, the grid size and the clock all read from
    // it.
    flujo_.Inicia(examen.Hoja, examen.Banco, examen.RelojHoras, examen.RelojMinutos);
    // Uses the recorder that comes with the exam. Otherwise it makes one for the flow's sheet.
    // Recording errors go to `ReportaErrorGrabacion` either way.
    grabador_ = examen.Grabador ? examen.Grabador : std::make_shared<TGrabadorHoja>(*flujo_.Hoja());
    grabador_->OnErrorGrabacion = [this](const std::string& archivo, const std::string& error) {
        ReportaErrorGrabacion(archivo, error);
    };
    const int total = flujo_.Total();
    AjustaMalla(total);
    // A resumed exam puts each saved answer back into its cell before the grid is shown.
    if (examen.Retomada) {
        for (int p = 1; p <= total; ++p)
            Nmalla1->PonValor(p, flujo_.Respuesta(p));
        Nmalla1->Redibuja();
        Nmalla1->show();
    }
    LFicha->setText(AQString(examen.Ficha));
    if (examen.Tomado) {
        // The first position after the block, but never past the last one:
        // Enter would otherwise report a cell that has no question.
        Nmalla1->SetActual(std::min(examen.UltimoTomado + 1, total));
        // Each cell from `PrimeroTomado` to `UltimoTomado` gets `Marca(c, false)`.
        for (int c = examen.PrimeroTomado; c <= examen.UltimoTomado; ++c)
            Nmalla1->Marca(c, false);
        Nmalla1->Redibuja();
    }
    // The grid answers keys and clicks only once drawn; draw it now (this
    // keeps its values) so that the applicant's first key is never lost.
    Nmalla1->Redibuja();
    // The window is shown before `Iniciado` is emitted. `showEvent` already places the panel, so
    // the explicit `FormActivate` call then does nothing.
    show();
    emit Iniciado();
    FormActivate();
    repaint();
    activateWindow();
    setFocus();
    Visor->LoadFromString(
        "<p></p><p></p><p><center><b>Para iniciar, presiona uno de los botones de la derecha o presiona la tecla "
        "&lt;Enter&gt; (Intro) en tu teclado para mostrar la primer pregunta.</b></center></p>");
    Lreloj->setText(QString::fromStdString(flujo_.TextoReloj()));
    IniciaAyudas(examen);
    AplicaPresentacion();
}

void TFExamen::Nmalla1SelCelda(QObject*, int Numero, int)
{
    // A cell chosen before a sheet exists shows nothing.
    if (flujo_.Hoja())
        MuestraPosicion(Numero);
}

void TFExamen::MuestraPosicion(int Numero)
{
    // The flow moves first, because every later step reads the new position from it.
    flujo_.Muestra(Numero);
    SigueReloj();
    lblSel->setText(QString::number(Numero));
    const bool grandes = sesion_.FuentesGrandes();
    TLineas L = flujo_.Pregunta();
    // With large fonts, a question whose first line has 200 or more characters is set at size 2;
    // shorter ones are set at size 3.
    if (grandes) {
        const bool largo = !L.empty() && L.front().size() >= 200;
        L.insert(L.begin(), largo ? "<FONT SIZE=\"2\">" : "<FONT SIZE=\"3\">");
        L.push_back("</FONT>");
    }
    Visor->LoadFromLines(L);
    MuestraOpciones(grandes);

    // Place 0 matches no button, so every selected button is cleared before the saved answer is
    // selected again below.
    MarcaOpcion(0);
    OcultaGlobo();
    BtnTexto->setEnabled(false);
    BtnImg->setEnabled(false);
    BtnAudio->setEnabled(false);
    // The clip of the question being left is not heard over the next one.
    Control->Close();
    Nmalla1->show();

    const int r = flujo_.Respuesta(Numero);
    // A saved answer from 1 to 5 selects that button in black. Zero or any other value leaves none
    // selected.
    if (r > 0 && r <= 5) {
        NOpc[r - 1]->SetSelected(true);
        NOpc[r - 1]->SetFontColor(Qt::black);
    }
    // The revision mark is applied before `MuestraMarca` runs.
    if (flujo_.EnRevision())
        MarcaRevision(Numero);
    MuestraMarca();
    MuestraLectura(grandes);
    MuestraMedio();
    // `Lectura` is told whether this position has a reading file.
    Lectura->Muestra(!flujo_.ArchivoTexto().empty());
}

void TFExamen::MuestraOpciones(bool grandes)
{
    TLineas L;
    std::string tamano = "3";
    // One size is used for all five options. If any option's first line reaches 70 characters (an
    // 80-character line, for example), all of them drop to size 2.
    for (int k = 1; grandes && k <= 5; ++k) {
        if (flujo_.Opcion(k, L) && !L.empty() && L.front().size() >= 70) {
            tamano = "2";
            break;
        }
    }
    // All five buttons are enabled first, then each one is disabled below when the bank has no
    // option at that place.
    HabilitaOpciones(true);
    for (int k = 1; k <= 5; ++k) {
        // A place beyond the exam's option count stays empty: it has no
        // option to show, and choosing it would record an answer that is no
        // option at all.
        NOpc[k - 1]->setEnabled(flujo_.OpcionBanco(flujo_.Posicion(), k) >= 0);
        // A place with no option gets an empty view, which clears what the previous question left
        // there.
        if (!flujo_.Opcion(k, L)) {
            VOpc[k - 1]->LoadFromLines({});
            continue;
        }
        TLineas vista = L;
        if (grandes) {
            vista.insert(vista.begin(), "<FONT SIZE=\"" + tamano + "\">");
            vista.push_back("</FONT>");
        }
        VOpc[k - 1]->LoadFromLines(vista);
        MuestraEliminada(k);
    }
}

void TFExamen::MuestraLectura(bool grandes)
{
    // Positions without a reading file leave the grid and the reading view as they were.
    if (flujo_.ArchivoTexto().empty())
        return;
    Nmalla1->hide();
    VisorTexto->show();
    MuestraBotonesColorTextoExecute();
    TLineas L = flujo_.LeeLectura();
    TextoLectura = Une(L);
    // The size is chosen only once, from the font mode. After that, it carries over to every later
    // reading text.
    if (TamanoTexto.empty())
        TamanoTexto = grandes ? "2" : "3";
    L.insert(L.begin(), "<FONT SIZE=\"" + TamanoTexto + "\">");
    L.push_back("</FONT>");
    VisorTexto->LoadFromLines(L);
    BtnTexto->setEnabled(true);
}

void TFExamen::MuestraMedio()
{
    using Tipo = TFlujoExamen::TMedio::Tipo;
    const TFlujoExamen::TMedio medio = flujo_.Medio();
    // A clip enables the S button and opens the file. It shows no picture, and the grid stays
    // visible.
    if (medio.Forma == Tipo::Clip) {
        Control->FileName = medio.Nombre;
        BtnAudio->setEnabled(true);
        Control->Open();
        return;
    }
    if (medio.Forma == Tipo::Ninguno)
        return;
    Nmalla1->hide();
    QImage imagen;
    // A picture the program carries is loaded silently. A picture file that cannot be read throws
    // `EArchivo`, which the calling handler's `Protegido` reports.
    if (medio.Forma == Tipo::ImagenDelPrograma) {
        CargaImagen(imagen, medio.Nombre);
    } else if (!CargaArchivoImagen(imagen, medio.Nombre)) {
        throw EArchivo(medio.Nombre, "no se puede leer la imagen");
    }
    ImagenR->SetPicture(imagen);
    BtnImg->setEnabled(true);
    // The hint about the picture button is scheduled only for the first program picture shown by
    // this window.
    if (medio.Forma == Tipo::ImagenDelPrograma && !GloboImagenDado) {
        ControlGlobo = BtnImg;
        THintInfoRec info{BtnImg->x(), BtnImg->y(), 0, 0, "Presiona este boton para ocultar o mostrar la imagen."};
        ProgramaGlobo(info);
        GloboImagenDado = true;
    }
    ImagenR->show();
    AcomodaImagen();
}

bool TFExamen::CargaArchivoImagen(QImage& destino, const std::string& ruta)
{
    return ::CargaArchivoImagen(RutaAQString(ruta), destino);
}

void TFExamen::CargaImagen(QImage& destino, const std::string& nombre)
{
    // A picture the program does not carry leaves the bitmap as it was.
    ::CargaImagen(QString::fromStdString(nombre), destino);
}

void TFExamen::MarcaOpcion(int k)
{
    for (int lugar = 1; lugar <= 5; ++lugar) {
        TBtnCool* b = NOpc[lugar - 1];
        if (!b->Selected())
            continue;
        if (lugar == k) {
            b->SetFontColor(Qt::black);
        } else {
            b->SetSelected(false);
            b->SetFontColor(Qt::white);
        }
    }
}

void TFExamen::HabilitaOpciones(bool on)
{
    for (TBtnCool* b : NOpc)
        b->setEnabled(on);
}

void TFExamen::NOpc1MouseUp(QObject* Sender, Qt::MouseButton)
{
    auto* boton = qobject_cast<TBtnCool*>(Sender);
    if (!boton)
        return;
    const int k = boton->Tag();
    // Nothing changes on screen unless the flow accepts the answer.
    if (!flujo_.Responde(k))
        return;
    MarcaOpcion(k);
    Nmalla1->AsignaValor(flujo_.Posicion(), k);
}

bool TFExamen::FormKeyPress(QChar tecla, bool control)
{
    using TOrden = TFlujoExamen::TOrden;
    // Upper-cases the key and narrows it to Latin-1. A character outside Latin-1 becomes 0 and
    // reaches the flow as such.
    const char c = static_cast<char>(tecla.toUpper().toLatin1());
    const TFlujoExamen::TTecla orden = flujo_.Tecla(c, control, Nmalla1->Seleccionada());
    switch (orden.Orden) {
    case TOrden::Ninguna:
        return false;
    case TOrden::Consumida:
        return true;
    case TOrden::Responde:
        if (flujo_.Responde(orden.Lugar)) {
            MarcaOpcion(orden.Lugar);
            // `MarcaOpcion` never selects a button, so a key answer selects its button here, as a
            // click would.
            NOpc[orden.Lugar - 1]->SetSelected(true);
            NOpc[orden.Lugar - 1]->SetFontColor(Qt::black);
            Nmalla1->PonValor(flujo_.Posicion(), orden.Lugar);
        }
        return true;
    case TOrden::Elimina:
        AlternaEliminada(orden.Lugar);
        return true;
    case TOrden::Imagen:
        // The Image, Audio and Text keys act only when this position has that medium, but they are
        // consumed either way.
        if (BtnImg->isEnabled())
            AlternaImagen();
        return true;
    case TOrden::Audio:
        if (BtnAudio->isEnabled())
            TocaAudio();
        return true;
    case TOrden::Texto:
        if (BtnTexto->isEnabled())
            AlternaTexto();
        return true;
    case TOrden::Marca:
        AlternaMarca();
        return true;
    case TOrden::Pausa:
        AlternaPausa();
        return true;
    }
    return false;
}

bool TFExamen::FormKeyDown(int teclaQt)
{
    // During a break the question and the grid are away: nothing moves.
    if (flujo_.EnPausa())
        return false;
    const bool flecha = teclaQt == Qt::Key_Left || teclaQt == Qt::Key_Up || teclaQt == Qt::Key_Right ||
                        teclaQt == Qt::Key_Down;
    const bool enter = teclaQt == Qt::Key_Return || teclaQt == Qt::Key_Enter;
    if (teclaQt == Qt::Key_F9)
        return Lectura->Alterna();
    // Up and Down scroll the reading text while it is shown with a vertical scroll bar, and do not
    // move the grid.
    if ((teclaQt == Qt::Key_Up || teclaQt == Qt::Key_Down) && !VisorTexto->isHidden() &&
        VisorTexto->ScrollBars() == ThtmlLite::ssVertical) {
        VisorTexto->setFocus();
        if (teclaQt == Qt::Key_Up)
            VisorTexto->LineaArriba();
        else
            VisorTexto->LineaAbajo();
        return true;
    }
    if (!flecha && !enter)
        return false;
    const bool textoVisible = !VisorTexto->isHidden();
    const bool imagenVisible = !ImagenR->isHidden();
    EscondeBotonesColorTextoExecute();
    VisorTexto->hide();
    ImagenR->hide();
    Nmalla1->show();
    AcomodaImagen();
    // An arrow always moves the grid. Enter acts on the grid only when neither text nor picture
    // was showing, so a first Enter just closes them.
    if (flecha || (!textoVisible && !imagenVisible))
        Nmalla1->MueveTecla(enter ? TNmalla::TeclaEnter : TNmalla::TeclaVirtual(teclaQt));
    return true;
}

void TFExamen::PregAntBtnClick()
{
    // The button sends a Left key through the window's own key path, so it behaves exactly as the
    // arrow does, pause check included. Focus then returns to the window.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &tecla);
    setFocus();
}

void TFExamen::PregSigBtnClick()
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &tecla);
    setFocus();
}

bool TFExamen::DespachaTecla(const QKeyEvent& e)
{
    bool manejada = false;
    Protegido([&] {
        // On release, only non-repeated releases reach `FormKeyUp`.
        if (e.type() == QEvent::KeyRelease) {
            manejada = !e.isAutoRepeat() && FormKeyUp(e.key());
            return;
        }
        manejada = FormKeyDown(e.key());
        // Ctrl with a letter brings a control character, which no key of the
        // exam ever matched: the letter itself goes to the flow instead.
        const Qt::KeyboardModifiers otros = Qt::AltModifier | Qt::MetaModifier;
        if (!manejada && (e.modifiers() & Qt::ControlModifier) && !(e.modifiers() & otros)) {
            // Qt codes for A to Z equal the ASCII capitals, so the key code serves as the letter.
            if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z)
                manejada = FormKeyPress(QChar(static_cast<char16_t>(e.key())), true);
            return;
        }
        // The remaining keys go to `FormKeyPress` only when they produce exactly one character. If
        // a handler throws, the key counts as handled only when `manejada` was already set.
        if (!manejada && e.text().size() == 1)
            manejada = FormKeyPress(e.text().front());
    });
    return manejada;
}

void TFExamen::keyPressEvent(QKeyEvent* e)
{
    // Keys the exam does not use fall back to the default `QWidget` handling.
    if (!DespachaTecla(*e))
        QWidget::keyPressEvent(e);
}

void TFExamen::keyReleaseEvent(QKeyEvent* e)
{
    if (!DespachaTecla(*e))
        QWidget::keyReleaseEvent(e);
}

bool TFExamen::eventFilter(QObject* objeto, QEvent* evento)
{
    // Key preview: the window handles the keys of the reading text first.
    if (objeto == VisorTexto && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease))
        return DespachaTecla(*static_cast<QKeyEvent*>(evento));
    // All other events of the reading view, and events of any other object, take the default path.
    return QWidget::eventFilter(objeto, evento);
}

void TFExamen::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // Each activation calls `FormActivate`, but only the first call places the panel.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFExamen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    FormActivate();
}

void TFExamen::closeEvent(QCloseEvent* e)
{
    // The window closes only when `FormCloseQuery` allows it.
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}
