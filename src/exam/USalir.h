// The exit confirmation: a small borderless dialog over the exam window that
// asks whether the applicant really wants to leave the exam. It is created
// once at start-up, after the exam window it is given (its two buttons take
// the strip of the exam's first option button), and asked by the exam window
// each time the applicant wants to leave.
//
// The answer is Tag: 1 leaves the exam, 0 stays; Pregunta sets 0 before
// showing the dialog. Each time it shows, the focus is on "Si"; Tab moves it
// to "No" and back, Space or Enter answers with the button that has it.
//
// Given a summary (PonResumen), the dialog grows by a band above its
// question that shows it, the focus starts on "No" and Enter means "No":
// with questions left open, leaving must be a deliberate "S", or Tab to "Si"
// and Enter, or a click on "Si". The exam's
// timers keep running while it is open: exec() runs a nested event loop.
#pragma once

#include <QDialog>
#include <QImage>

#include <string>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QShowEvent;
class TBtnCool;
class TCoolForm;
class TFExamen;
class ThtmlLite;

class TFSalir : public QDialog {
    Q_OBJECT
public:
    // Sits over `examen`, whose first option button gives the buttons their strip.
    explicit TFSalir(TFExamen& examen);
    ~TFSalir() override;

    // Shows the dialog modally until it is answered; true for "Si".
    bool Pregunta();
    // Closes an open dialog as a "No" (the exam ended while it was asking).
    void Descarta();
    // The line shown above the question ("Sin responder: N · Marcadas: M",
    // Windows-1252) at the next Pregunta; empty for the plain dialog.
    void PonResumen(const std::string& resumen);
    // The last answer: 1 leaves the exam, anything else stays.
    int Tag() const { return tag_; }

    // The skin used when the carried picture is missing: the title band
    // "Aviso" and the question in yellow bold letters on the slate colour.
    static QImage PielSencilla();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate(const TFExamen& examen);
    void BtnTextoClick();
    void BtnImgClick();
    // True when the key answered the question (the dialog then closes).
    bool FormKeyUp(int teclaQt);

    int tag_ = 0;
    bool conResumen_ = false;
    QImage piel_;

    TCoolForm* const co;
    TBtnCool* const BtnTexto;  // "Si"
    TBtnCool* const BtnImg;    // "No"
    ThtmlLite* const visor;
    QLabel* const lblPregunta;
    QLabel* const lblResumen;
};
