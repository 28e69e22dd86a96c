// The results window: at the end of the exam it scores the sheet, shows the
// report and the legend, prints the character page and writes the one-line
// result file (TResultados does the work); closing it ends the program.
//
// It is created hidden at start-up. The program's entry wires the exam
// window's MuestraResultados to Muestra, which fills the window and shows it
// modally until the applicant closes it with "Cerrar", a key or the window
// system's close command (Alt+F4) (Tab and
// Shift+Tab only move the focus between the report, or the history's table
// in its place, and "Cerrar"); then the
// window asks for the end of the program (FinDelPrograma), which the entry
// wires to the sign-in window, the program's main window.
//
// With a results store (PonAlmacen) every scored attempt is also kept there,
// whatever becomes of the printing and the result file. A store that fails
// never holds the window up; with ALMACEN/AVISA_FALLA the applicant is told
// once, in a plain message, when the results are on the screen.
//
// With RESULTADOS/REVISION the window also offers "Revisar" (button, or the
// key R): it steps aside (hidden, its modal wait still running) and asks for
// the review of the scored sheet (Revisar), which the entry wires to the exam
// window; VuelveDeRevision brings it back when the review ends.
//
// With RESULTADOS/HISTORIA and a store, once the attempt is kept the window
// reads the applicant's attempts at this exam back from the store on a
// thread of its own (a lab's server may be slow or away) and, when there are
// any, offers the history (a square button left of the others, or the key
// H): the history panel takes the report's place until the button or H
// again brings the report back. A
// store that is off, empty or cannot be read offers nothing and says
// nothing; the results never wait for it.
#pragma once

#include "results/Resultados.h"

#include <QWidget>

#include <memory>
#include <set>
#include <vector>

class QEventLoop;
class QLabel;
class QThread;
class TBotonHistoria;
class TPanelHistoria;
struct TIntento;
class TLMDSpeedButton;
class TPermuta;
class TServicioAlmacen;
class ThtmlLite;
struct TSesion;

class TFResult : public QWidget {
    Q_OBJECT
public:
    explicit TFResult(TSesion& sesion, QWidget* parent = nullptr);
    ~TFResult() override;

    // The store each scored attempt is kept in; none until it is given.
    void PonAlmacen(TServicioAlmacen& almacen) { almacen_ = &almacen; }

    // What the window worked out when it was last shown.
    const TResultados& Resultados() const { return resultados_; }

public slots:
    // Scores `hoja`, fills the two views and, as the settings say, prints
    // and writes the result file; then shows the window modally, centred,
    // until it closes.
    void Muestra(const TPermuta& hoja);

    // The review has ended: the window shows again, modal as before.
    void VuelveDeRevision();

signals:
    // The window was closed: the program is to end.
    void FinDelPrograma();
    // The applicant asked to review the sheet just scored.
    void Revisar(const TCalificacion& calificacion);
    // The history of the attempt just kept has been read: `intentos`
    // attempts, none when the store had none or could not be read.
    void HistoriaLeida(int intentos);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The parts of the constructor: the three buttons, and the order Tab
    // takes through the controls.
    void ConstruyeBotones();
    void OrdenDeTeclado();
    // Connects `boton` to `manejador`; a failure that escapes it is shown
    // as the default error report shows it.
    void AlPulsar(TLMDSpeedButton* boton, void (TFResult::*manejador)());
    void FormCreate();
    // Scores, fills the two views and, as the settings say, prints and
    // writes the result file. A scoring failure or a result file that cannot
    // be written stops it without a message; printing reports its own
    // failures and the result file is written after it in any case.
    void MuestraResultados();
    // Keeps the scored attempt in the store; a failure becomes the message
    // shown once the window is up (with AVISA_FALLA).
    void GuardaIntento();
    // Starts reading the history of the attempt just kept.
    void LeeHistoria(const TIntento& intento);
    void PonHistoria(const std::vector<TIntento>& intentos);
    void EsperaLectura();
    void HistoriaBtnClick();
    void LMDButton1Click();
    void RevisarBtnClick();
    void FormKeyUp(int tecla);
    void TerminaPrograma();
    // True when the key event ended the program.
    bool Tecla(QKeyEvent* e);

    TSesion& sesion_;
    const TPermuta* hoja_ = nullptr;
    TResultados resultados_;
    TServicioAlmacen* almacen_ = nullptr;
    std::string avisoAlmacen_;

    // Controls, named as in the layout.
    QLabel* const Image1;
    ThtmlLite* const VisorResult;
    ThtmlLite* const VisorLeyenda;
    TLMDSpeedButton* const SalirExamenBtn;
    TLMDSpeedButton* const RevisarBtn;
    TBotonHistoria* const HistoriaBtn;
    TPanelHistoria* const PanelHistoria;

    std::unique_ptr<QThread> lector_;
    // Only the last reading started may fill the panel.
    int lectura_ = 0;

    QEventLoop* bucle_ = nullptr;
    // The end of the program has been asked for: it is asked once.
    bool terminando_ = false;
    // Keys pressed while this window was showing: only their release closes
    // it, not the release of a key that was pressed to dismiss the box
    // before it.
    std::set<int> oprimidas_;
};
