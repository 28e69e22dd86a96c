// The results window: scores the sheet, shows the report, prints the
// character page and writes the one-line result file; closing it ends the
// program.
//
// It is created hidden at start-up. At the end of the exam the exam window
// calls Muestra, which runs MuestraResultados and then shows the window
// modally until the applicant closes it with "Cerrar" or a key. Closing it
// closes the sign-in window, the program's main window.
//
// The printed page is a grid of COLS x ROWS character cells (at most 200 x
// 100) filled from the print line settings L1..L30; it goes to the system's
// default printer as a raw job or to the file or device ARCH_IMP, one line
// of exactly COLS characters and CR LF per row.
#pragma once

#include "exam/Califica.h"

#include <QPointer>
#include <QWidget>

#include <set>
#include <string>
#include <vector>

class QEventLoop;
class QLabel;
class TFExamen;
class TLMDSpeedButton;
class TPermuta;
class ThtmlLite;
struct TSesion;

class TFResult : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxColumnas = 200;
    static constexpr int MaxRenglones = 100;

    // `entrada` is the sign-in window's session (folders, settings, the
    // applicant), `examen` the exam window whose sheet is scored,
    // `ventanaEntrada` the main window closed when this one closes.
    explicit TFResult(TSesion* entrada = nullptr, TFExamen* examen = nullptr, QWidget* ventanaEntrada = nullptr,
                      QWidget* parent = nullptr);
    ~TFResult() override;

    TSesion* Entrada;
    TFExamen* Examen;
    QPointer<QWidget> VentanaEntrada;
    // The sheet scored: the exam window's Permuta1.
    const TPermuta* Hoja;

    TCalificacion Calificacion;

    // Controls, named as in the layout.
    QLabel* const Image1;
    ThtmlLite* const VisorResult;
    ThtmlLite* const VisorLeyenda;
    TLMDSpeedButton* const SalirExamenBtn;

    void FormCreate();
    // Scores, fills the two views and, as the settings say, prints and
    // writes the result file. A scoring failure or a result file that cannot
    // be written stops it without a message; printing reports its own
    // failures and the result file is written after it in any case.
    void MuestraResultados();
    // MuestraResultados, then the window modally, centred, until it closes.
    void Muestra();

    // Fills and sends the page; false after showing "No se puede imprimir a: "
    // with the output name.
    bool ImprimeResultados();
    // Writes the result file; raises std::exception when it cannot.
    void GrabaResultado();

    // The page as last filled, one text of COLS characters per row.
    const std::vector<std::string>& Pagina() const { return pagina_; }
    // The bytes sent to the printer: every row and CR LF after it.
    std::string TextoPagina() const;
    // The 13 values of the result file joined with "," (without CR LF).
    std::string LineaResultado() const;
    // The result file: the applicant number plus ".rra" in the results folder.
    std::string ArchivoResultado() const;

    // Places `texto` on the page from (columna, renglon) on, one character
    // per cell; whatever falls outside the page is dropped.
    void PonTexto(int columna, int renglon, const std::string& texto);
    // The text a print line setting places (label and value).
    std::string TextoLineaImpresion(const std::string& etiqueta, int tipo) const;

    void LMDButton1Click();
    void FormKeyUp(int tecla);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void BlanqueaPagina();
    void TerminaPrograma();
    // True when the key event ended the program.
    bool Tecla(QKeyEvent* e);

    std::vector<std::string> pagina_;
    int columnas_ = 0;
    int renglones_ = 0;
    QEventLoop* bucle_ = nullptr;
    // Keys pressed while this window was showing: only their release closes
    // it, not the release of a key that was pressed to dismiss the box
    // before it.
    std::set<int> oprimidas_;
};

extern TFResult* FResult;
