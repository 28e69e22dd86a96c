// The sign-in window, the program's main window: closing it ends the program.
// While it is created it resolves the four folders and reads the whole
// configuration; it holds the folders, every setting and the applicant state
// for the whole run, and the other windows read them from here.
#pragma once

#include "datafiles/EncryptIt.h"
#include "datafiles/Lista.h"
#include "datafiles/StringData.h"
#include "signin/Ajustes.h"
#include "signin/Fichas.h"
#include "signin/Sesion.h"

#include <QWidget>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class TBtnCool;
class TCoolForm;
class TEtiqueta;
class ThtmlLite;

class TFEntrada : public QWidget, public TSesion {
    Q_OBJECT
public:
    explicit TFEntrada(QWidget* parent = nullptr);
    ~TFEntrada() override;

    std::uint16_t LlaveConfiguracion = 0;
    // Empty when the configuration was read without error; otherwise the
    // message that ends the program at the first activation.
    std::string MensajeError;
    // 0 until the first activation.
    int Tag = 0;

    // Hidden line buffers of the layout.
    TLineas Mtrabajo{"Mtrabajo"};
    TLineas mtitulos;
    TLineas Memo1;

    // Non-visual parts.
    TStringData StringData1;
    TFichas Contenedor;
    TFichas Contenedor1;
    TLista Lista1;
    TLista Lista2;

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

    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void ResuelveCarpetas();
    std::string SoloLeeIni();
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
    // The exam start: takes up the applicant's sheet or draws a new one,
    // loads the items, sizes the grid and hands over to the exam window.
    void ComienzaExamen();
    void CreaHoja();
    // The permutation file and the number of items of exam `examen`;
    // returns the error text.
    std::string CuentaReactivos(const std::string& examen, std::string& permutacion, int& reactivos);
    // Loads every item of exam `examen` into the item bank; returns the error text.
    std::string CargaReactivos(const std::string& examen);
    void ListaVersiones(TLineas& lista);

    // The version each bank item is loaded from.
    TLineas VersionesReactivo;

    bool TutorVisible() const;
    bool EnRegistro() const;

    // The characters an applicant number may never hold: typed, pasted,
    // dropped or set, they are dropped.
    static bool CaracterVedado(QChar c);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CierraTutor();
    void DevuelveCaptions();
    void LimpiaFicha();
    void LimpiaNombre();
    // Runs a handler; a failure that escapes it goes to the default error report.
    template <class F> void Protegido(F&& f);

    // Saved when a registration begins.
    QString captionContinuar_;
    QString captionSalir_;

    // Set once the program is ending because of a configuration error.
    bool cerrando_ = false;
    // Saved when the tutor text opens.
    struct {
        bool lblContinuar = false, LblTutor = false, lblSalir = false;
        bool BtnInicia = false, BtnTutor = false, BtnSalir = false;
        QString captionSalir;
    } antesDelTutor_;
};

// The four windows of the run, created in this order at start-up.
extern TFEntrada* FEntrada;
