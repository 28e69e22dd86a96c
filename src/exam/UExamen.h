// The exam window: one question at a time (stem, five options in the
// applicant's order, the recorded answer), the grid of positions, the
// reading text, picture and audio clip of an item, the clock with its
// periodic saves and time limit, and the way out through the exit dialog.
//
// It is created hidden at start-up, after the sign-in window, takes the
// whole screen and centres its 639 x 513 panel. It reads the folders, the
// settings and the applicant from the session, and takes the sheet and the
// item bank over from the exam start (IniciaExamen); it owns the grid.
//
// What the program's entry wires: IniciaExamen (from the sign-in window),
// the exit dialog (PonDialogoSalida), and the two signals. Everything else
// is the window's own; its controls carry their layout names as objectName.
//
// What the exam decides (the position on screen, answering, what a key
// means, media and their plays, the clock, flags, struck options, breaks,
// the review) is TFlujoExamen's: this window shows what the flow says and
// hands it the applicant's keys and clicks. A question reaches the screen
// in one place, MuestraPosicion; a key in one place, DespachaTecla.
//
// UExamen.cpp: set-up, question presentation, answering and navigation.
// UExamenLectura.cpp: the reading aids (text, picture, audio, balloons).
// UExamenReloj.cpp: the clock, saving, and the end of the exam.
// UExamenAyudas.cpp: the applicant's aids, the review, struck options and
// breaks.
#pragma once

#include "exam/FlujoExamen.h"
#include "exam/InicioExamen.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class TCalificacion;
class QTimer;
class TBtnCool;
class TFSalir;
class TImagen;
class TLMDButton;
class TLecturaExamen;
class TLMDMessageHint;
class TLMDSpeedButton;
class TMediaPlayer;
class TGrabadorHoja;
class TNmalla;
class TPermuta;
class TReactivo;
class TShape;
class ThtmlLite;
struct TSesion;

// The hint record of a balloon; only the text is read.
struct THintInfoRec {
    int HintPosX = 0;
    int HintPosY = 0;
    int HintMaxWidth = 0;
    int HintWindowClass = 0;
    std::string HintStr;
};

class TFExamen : public QWidget {
    Q_OBJECT
public:
    explicit TFExamen(TSesion& sesion, QWidget* parent = nullptr);
    ~TFExamen() override;

    // The exit confirmation this window asks before the applicant leaves.
    void PonDialogoSalida(TFSalir& dialogo);

    // The sheet of the exam taken over by IniciaExamen; nullptr before.
    const TPermuta* Hoja() const { return flujo_.Hoja(); }

    // The clock's one-second step and the hint balloon's step, which their
    // timers ("Reloj", "RelojGlobo") run; a test runs them to move time
    // without waiting for it.
    void RelojTimer();
    void CambiaGlobo();

    // N as decimal text, with "0" in front when that text has one character.
    static std::string DosDigitos(int n);

public slots:
    // Takes the exam over from the exam start: the sheet, the items, the
    // grid sized for the sheet (with its recorded answers when it was taken
    // up, the taken-over positions locked), the applicant number and the
    // clock; then the window takes the screen with its start text, waiting
    // for the first question.
    void IniciaExamen(const TExamenListo& examen);
    // Read-only review of the ended exam's sheet, as scored in
    // `calificacion`: every position coloured right, wrong or not answered
    // on the grid, each question with the applicant's answer and the right
    // one marked, a summary per section above the panel. Escape (or "Salir
    // de la guía") ends it. The review never records an answer or saves.
    void Revisa(const TCalificacion& calificacion);

signals:
    // The window has taken the screen: the sign-in window is to be hidden.
    void Iniciado();
    // The exam has ended with RESULTADOS/MUESTRA on: the results of `hoja`
    // are to be shown, modally; the program ends when they close.
    void MuestraResultados(const TPermuta& hoja);
    // The review has ended: the results are to be shown again.
    void FinRevision();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // The controls' properties beyond their layout, and the wiring of their
    // events to the handlers.
    void PreparaControles();
    void Conecta();
    void FormCreate();
    void FormActivate();
    void FormDestroy();

    // Question presentation.
    void Nmalla1SelCelda(QObject* Sender, int Numero, int Valor);
    // The one place a position reaches the screen, with everything it brings.
    void MuestraPosicion(int Numero);
    void MuestraOpciones(bool grandes);
    void MuestraLectura(bool grandes);
    void MuestraMedio();
    // Sizes the grid for n items: whole rows, the cells after n disabled.
    void AjustaMalla(int n);
    static bool CargaArchivoImagen(QImage& destino, const std::string& ruta);
    static void CargaImagen(QImage& destino, const std::string& nombre);

    // Answering and navigation.
    void NOpc1MouseUp(QObject* Sender, Qt::MouseButton Button);
    void MarcaOpcion(int k);
    void HabilitaOpciones(bool on);
    // The one way in of a key pressed on the window or its reading text;
    // true when it was handled.
    bool DespachaTecla(const QKeyEvent& e);
    // True when the key was handled.
    bool FormKeyPress(QChar tecla, bool control = false);
    bool FormKeyDown(int teclaQt);
    void PregAntBtnClick();
    void PregSigBtnClick();

    // Reading aids.
    void MuestraTexto();
    void OcultaTexto();
    void AlternaTexto();
    void MuestraBotonesColorTextoExecute();
    void EscondeBotonesColorTextoExecute();
    void ColorTextoLargoBtnClick(QObject* Sender);
    void AlternaImagen();
    void AcomodaImagen();
    void TocaAudio();
    void ProgramaGlobo(const THintInfoRec& info);
    // Takes down the balloon on screen, if any.
    void OcultaGlobo();
    void CargaFondos();

    // Clock, saving and the end of the exam.
    void GrabaPeriodico();
    void GrabaResultados();
    void TerminaExamen();
    bool ConfirmaSalida();
    void SalirExamenBtnClick();
    // True when the key was handled.
    bool FormKeyUp(int teclaQt);
    // Always refuses.
    bool FormCloseQuery();
    // The clock's timer runs while the flow's clock does.
    void SigueReloj();

    // The applicant's aids (UExamenAyudas.cpp), each switched by a setting
    // that is off by default: the time left and its warnings, flags for
    // review with their file, the exit dialog's summary, the key help.
    void CreaAyudas();
    void IniciaAyudas(const TExamenListo& examen);
    void TerminaAyudas();
    // The time-left label, and the balloon of a warning due (minutes; 0 none).
    void ActualizaRestante(int aviso = 0);
    void AlternaMarca();
    // The flag button's look and check follow the position on screen.
    void MuestraMarca();
    // Where a warning of the time left points: clear of the label's text.
    QWidget* AnclaAviso();
    void GrabaMarcasJunto(const std::string& hoja);
    void MuestraAyudaTeclas();
    // Struck options (Ctrl+letter): the flow's decision, the strike drawn
    // over place k's text and told to a screen reader.
    void AlternaEliminada(int k);
    void MuestraEliminada(int k);
    // Breaks (P and PausaBtn): the panel over the question while one lasts.
    void CreaPausa();
    void AlternaPausa();
    void MuestraPausa();
    // The applicant's colour scheme, magnification and Tab stops (UExamenEsquema.cpp).
    void AplicaPresentacion();
    // The review's marks on the options of position p, and its end.
    void MarcaRevision(int p);
    // The review's summary and legend, placed clear of the panel.
    void AcomodaRevision();
    void TerminaRevision();
    // Shows a balloon at once and hides it after `duracion` milliseconds.
    void MuestraGlobo(const std::string& texto, QWidget* control, int duracion);

    // Runs a handler; a failure that escapes it goes to the default error report.
    template <class F> void Protegido(F&& f);
    void MuestraFondo(const QImage& fondo);
    void ReportaErrorGrabacion(const std::string& archivo, const std::string& error);
    std::string RutaHoja(const std::string& carpeta) const;

    TSesion& sesion_;
    TFSalir* salir_ = nullptr;

    // The exam's rules and state, from the exam start on.
    TFlujoExamen flujo_;
    // Saves the sheet in the background; from the exam start (or made here).
    std::shared_ptr<TGrabadorHoja> grabador_;

    // Controls, named as in the layout.
    QWidget* const Panel1;
    QLabel* const Image1;
    QLabel* const lblSel;
    QLabel* const Lreloj;
    QLabel* const LFicha;
    TNmalla* const Nmalla1;
    std::array<TBtnCool*, 5> NOpc;  // NOpc1..NOpc5
    TBtnCool* const BtnTexto;
    TBtnCool* const BtnImg;
    TBtnCool* const BtnAudio;
    TShape* const Shape1;
    TShape* const Shape2;
    TImagen* const ImagenR;
    TShape* const Shape3;
    TLMDSpeedButton* const PregAntBtn;
    TLMDSpeedButton* const PregSigBtn;
    TLMDSpeedButton* const SalirExamenBtn;
    ThtmlLite* const VisorTexto;
    ThtmlLite* const Visor;
    std::array<ThtmlLite*, 5> VOpc;  // VOpc1..VOpc5
    TLMDButton* const ColorTexto1Btn;
    TLMDButton* const ColorTexto2Btn;
    TLMDButton* const ColorTexto3Btn;
    TLMDButton* const ColorTexto4Btn;
    TLMDButton* const ColorTextoLargoBtn;
    TMediaPlayer* const Control;
    QTimer* const Reloj;
    TLMDMessageHint* const LMDMessageHint1;
    QTimer* const RelojGlobo;

    // Window fields of the question view and the reading aids.
    std::string TextoLectura;
    std::string TamanoTexto;
    bool GloboImagenDado = false;
    bool GloboTextoDado = false;
    QImage FondoClasico;
    QImage FondoAncho;
    QWidget* ControlGlobo = nullptr;
    std::string TextoGlobo;
    bool GloboVisible = false;
    int DuracionGlobo = 3000;
    // The panel has been placed on the screen (at the first activation).
    bool panelColocado_ = false;

    // The applicant's aids.
    QLabel* LRestante = nullptr;
    QWidget* anclaAviso_ = nullptr;
    TLMDSpeedButton* MarcaBtn = nullptr;
    TLMDSpeedButton* PausaBtn = nullptr;
    QLabel* PanelPausa = nullptr;
    // What a break hid, shown again when it ends.
    std::vector<QWidget*> ocultosEnPausa_;
    // False when a flags file could not be set aside: it is then never
    // written over.
    bool marcasGrabables_ = true;
    std::vector<std::shared_future<void>> grabacionesMarcas_;
    QLabel* lblRevision = nullptr;
    // Read aloud (F9), when the applicant's accommodations allow it.
    TLecturaExamen* Lectura = nullptr;
};
