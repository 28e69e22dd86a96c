// The sign-in window, the program's main window: closing it ends the program.
// While it is created it resolves the session's four folders and reads the
// whole configuration into the session; at its first activation it hands the
// data-file key to the components that read enciphered files. It looks an
// applicant up or registers one, and on "continue" runs the exam start
// (TInicioExamen) and hands what it answers to the exam window through
// ExamenListo, or shows the message that stopped it.
//
// What the program's entry wires: the session given at construction, and the
// ExamenListo signal. Everything else is the window's own; its controls carry
// their layout names as objectName.
//
// The window leaves every applicant state in the session: the exam number
// and linking name of the applicant shown, and at the exam start the record
// line of the applicant who starts.
#pragma once

#include "datafiles/Lineas.h"
#include "exam/InicioExamen.h"
#include "signin/Acceso.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class TBtnCool;
class TCoolForm;
class TEtiqueta;
class ThtmlLite;
struct TSesion;

class TFEntrada : public QWidget {
    Q_OBJECT
public:
    // `sesion` comes loaded (TSesion::Carga); `errorDeCarga` is what its
    // loading answered.
    TFEntrada(TSesion& sesion, const std::string& errorDeCarga, QWidget* parent = nullptr);
    ~TFEntrada() override;

    // True once the first activation has run: the data-file key handed out,
    // the settings applied to the window and the instructions shown. A test
    // waits on it after showing the window.
    bool Activada() const { return Tag != 0; }
    // True when the configuration the session loaded was accepted; otherwise
    // the first activation shows why and ends the program.
    bool ConfiguracionAceptada() const { return MensajeError.empty(); }

signals:
    // The exam start succeeded: the exam window is to take the exam over.
    void ExamenListo(const TExamenListo& examen);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    // The parts of the constructor, each the building of one group of
    // controls, in the order they run.
    void ConstruyeVentana();
    void ConstruyeBusqueda();
    void ConstruyeVistas();
    void ConstruyeRegistro();
    void ConstruyeBotones();
    void ConstruyePiel();
    void Conecta();
    void OrdenDeTeclado();
    void NombresAccesibles();
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    // The configuration's captions and title, from the loaded session.
    void MuestraLeyendas();
    void VaciaIni();

    // Handlers of the layout.
    void edtFichaChange();
    // True when the key is swallowed.
    bool edtFichaKeyPress(QChar tecla);
    void edtNombreChange();
    void BtnBuscaMouseUp();
    void BtnIniciaMouseUp();
    void BtnTutorMouseUp();
    void BtnSalirMouseUp();

    // Operations of the sign-in screen.
    void BuscaFicha();
    void MuestraDatos();
    void IniciaRegistro();
    void Registra();
    void Continua();
    // Runs the exam start for the applicant shown.
    void ComienzaExamen();

    bool TutorVisible() const;
    void CierraTutor();
    void DevuelveCaptions();
    void LimpiaFicha();
    void LimpiaNombre();
    // The characters the number field swallows as keys.
    static bool CaracterVedado(QChar c);
    // A character Windows-1252 stores as a printable one.
    static bool Imprimible1252(QChar c);
    // What each field may hold, typed, pasted, dropped or set; anything
    // else is dropped.
    static bool CaracterDeFicha(QChar c);
    static bool CaracterDeNombre(QChar c);
    // Drops from the field what `admite` refuses (and a leading "#" when
    // asked), keeping the cursor after the same kept characters.
    static void Filtra(QLineEdit* campo, bool (*admite)(QChar), bool sinAlmohadillaInicial);
    // Runs a handler; a failure that escapes it goes to the default error report.
    template <class F> void Protegido(F&& f);

    TSesion& sesion_;
    // The data-file key, handed out at the first activation.
    std::uint16_t llaveDatos_ = 0;
    // Empty when the configuration was read without error; otherwise the
    // message that ends the program at the first activation.
    std::string MensajeError;
    // 0 until the first activation.
    int Tag = 0;

    // Hidden line buffers of the layout.
    TLineas Mtrabajo{"Mtrabajo"};

    // The search and the registration of applicants.
    TAcceso acceso_;

    // Controls, named as in the layout.
    TCoolForm* const image1;
    QLineEdit* const edtFicha;
    TBtnCool* const BtnBusca;
    ThtmlLite* const Visor;
    TEtiqueta* const lblNombre;
    QLineEdit* const edtNombre;
    TEtiqueta* const lblCarrera;
    QComboBox* const cbCarrera;
    ThtmlLite* const VisorInst;
    ThtmlLite* const Visor1;
    ThtmlLite* const Visor2;
    TEtiqueta* const lblContinuar;
    TBtnCool* const BtnInicia;
    TEtiqueta* const LblTutor;
    TBtnCool* const BtnTutor;
    TEtiqueta* const lblSalir;
    TBtnCool* const BtnSalir;
    TEtiqueta* const Label1;

    // Saved when a registration begins.
    QString captionContinuar_;
    QString captionSalir_;

    bool centrada_ = false;
    // Set once the program is ending because of a configuration error.
    bool cerrando_ = false;
    // Saved when the tutor text opens.
    struct {
        bool lblContinuar = false, LblTutor = false, lblSalir = false;
        bool BtnInicia = false, BtnTutor = false, BtnSalir = false;
        QString captionSalir;
        QPointer<QWidget> foco;
    } antesDelTutor_;
};
