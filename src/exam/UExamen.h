// The exam window: one question at a time (stem, five options in the
// applicant's order, the recorded answer), the grid of positions, the
// reading text, picture and audio clip of an item, the clock with its
// periodic saves and time limit, and the way out through the exit dialog.
//
// It is created hidden at start-up, after the sign-in window, takes the
// whole screen and centres its 639 x 513 panel. It reads the folders, the
// settings and the applicant from the sign-in window's session and owns the
// sheet (Permuta1), the item bank (Reactivo1) and the grid (Nmalla1).
//
// UExamen.cpp: set-up, question presentation, answering, navigation and the
// reading aids. UExamenReloj.cpp: the clock, saving, and the end of the exam.
#pragma once

#include "datafiles/EncryptIt.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QTimer;
class TBtnCool;
class TImagen;
class TLMDButton;
class TLMDMessageHint;
class TLMDSpeedButton;
class TMediaPlayer;
class TNmalla;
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
    // `entrada` is the sign-in window's session (folders, settings, the
    // applicant), `ventanaEntrada` the window hidden when the exam starts.
    explicit TFExamen(TSesion* entrada = nullptr, QWidget* ventanaEntrada = nullptr, QWidget* parent = nullptr);
    ~TFExamen() override;

    TSesion* Entrada;
    QPointer<QWidget> VentanaEntrada;

    // The data-file key for the sheet and the item bank, handed over by the
    // sign-in window at its first activation.
    void PonLlaveDatos(unsigned llave);

    // Shows the results window modally when the exam ends with results on;
    // set by the program (the results window is built on this one).
    std::function<void()> MuestraResultados;

    // Non-visual parts.
    TPermuta Permuta1;
    TReactivo Reactivo1;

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
    int Tag = 0;

    // Clock fields.
    int RelojHoras = 0;
    int RelojMinutos = 0;
    int RelojSegundos = 0;
    int MinutosSinGrabar = 0;

    void FormCreate();
    void FormActivate();
    void FormDestroy();

    // Question presentation.
    bool AbreHoja();
    void IniciaExamen();
    void Nmalla1SelCelda(QObject* Sender, int Numero, int Valor);
    // Sizes the grid for n items: whole rows, the cells after n disabled.
    void AjustaMalla(int n);
    static bool CargaArchivoImagen(QImage& destino, const std::string& ruta);
    static void CargaImagen(QImage& destino, const std::string& nombre);

    // Answering and navigation.
    void NOpc1MouseUp(QObject* Sender, Qt::MouseButton Button);
    void MarcaOpcion(int k);
    void HabilitaOpciones(bool on);
    // True when the key was handled.
    bool FormKeyPress(QChar tecla);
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
    void CambiaGlobo();
    void CargaFondos();

    // Clock, saving and the end of the exam.
    void RelojTimer();
    static std::string DosDigitos(int n);
    void GrabaPeriodico();
    void GrabaResultados();
    void TerminaExamen();
    bool ConfirmaSalida();
    void SalirExamenBtnClick();
    // True when the key was handled.
    bool FormKeyUp(int teclaQt);
    // Always refuses.
    bool FormCloseQuery();
    // The clock as shown in Lreloj.
    std::string TextoReloj() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Runs a handler; a failure that escapes it goes to the default error report.
    template <class F> void Protegido(F&& f);
    void MuestraFondo(const QImage& fondo);
    void ReportaErrorGrabacion(const std::string& archivo, const std::string& error);
    std::string RutaHoja(const std::string& carpeta) const;
};

extern TFExamen* FExamen;
