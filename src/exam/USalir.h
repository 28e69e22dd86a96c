// The exit confirmation: a small borderless dialog over the exam window that
// asks whether the applicant really wants to leave the exam. It is created
// once at start-up, after the exam window (its two buttons take the strip of
// the exam's first option button), and shown modally by
// TFExamen::ConfirmaSalida each time the applicant asks to leave.
//
// The answer is Tag: 1 leaves the exam, 0 stays. The caller sets 0 before
// showing it. The exam's timers keep running while it is open: exec() runs
// a nested event loop.
#pragma once

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QShowEvent;
class TBtnCool;
class TCoolForm;
class ThtmlLite;

class TFSalir : public QDialog {
    Q_OBJECT
public:
    // `parent` is normally the exam window, whose first option button gives
    // the buttons their strip.
    explicit TFSalir(QWidget* parent = nullptr);
    ~TFSalir() override;

    // The answer: 1 leaves the exam, anything else stays.
    int Tag = 0;

    TCoolForm* const co;
    TBtnCool* const BtnTexto;  // "Si"
    TBtnCool* const BtnImg;    // "No"
    ThtmlLite* const visor;

    void FormCreate();
    void BtnTextoClick();
    void BtnImgClick();
    // True when the key answered the question (the dialog then closes).
    bool FormKeyUp(int teclaQt);

    // The skin used when the carried picture is missing: the title band
    // "Aviso" and the question in yellow bold letters on the slate colour.
    static QImage PielSencilla();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

extern TFSalir* FSalir;
