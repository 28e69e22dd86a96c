#include "signin/UEntrada.h"

#include "controls/CargaJpeg.h"
#include "controls/Pantalla.h"
#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/TEtiqueta.h"
#include "controls/Teclado.h"
#include "controls/ThtmlLite.h"
#include "datafiles/EntradaSegura.h"
#include "datafiles/Texto1252.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"
#include "signin/SiluetaEntrada.h"

#include "AjustesCompilados.h"
#include "VersionPrograma.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);
const QColor FondoVisores(0x21, 0x21, 0x29);

QFont Fuente(const QString& nombre, int pixeles, bool negrita = false)
{
    QFont f(nombre);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

void PonColorTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    w->setPalette(p);
}

TEtiqueta* Etiqueta(QWidget* padre, const char* nombre, const QString& texto)
{
    auto* e = new TEtiqueta(texto, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setAttribute(Qt::WA_TranslucentBackground);
    return e;
}

// The caption labels beside the round buttons: centred, Arial 13 bold lime.
void EtiquetaDeBoton(TEtiqueta* e, int x, int y)
{
    e->setGeometry(x, y, 75, 19);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(Fuente(QStringLiteral("Arial"), 13, true));
    PonColorTexto(e, QColor(0x00, 0xFF, 0x00));
}

TBtnCool* Boton(QWidget* padre, const char* nombre, int x, int y, const char* caption, int xt, int yt)
{
    auto* b = new TBtnCool(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->move(x, y);
    b->resize(42, 42);
    b->SetCaption(caption);
    b->SetxText(xt);
    b->SetyText(yt);
    return b;
}

// The views of this window share one look: dark background, no border, no
// history, Arial and Courier New at base size 10, no scroll bars.
ThtmlLite* Vista(QWidget* padre, const char* nombre, int x, int y, int w, int h)
{
    auto* v = new ThtmlLite(padre);
    v->setObjectName(QString::fromLatin1(nombre));
    v->setGeometry(x, y, w, h);
    v->SetDefBackground(FondoVisores);
    v->SetBorderStyle(ThtmlLite::htNone);
    v->SetDefFontName(QStringLiteral("Arial"));
    v->SetDefPreFontName(QStringLiteral("Courier New"));
    v->SetDefFontSize(10);
    v->SetScrollBars(ThtmlLite::ssNone);
    v->viewport()->setCursor(Qt::ArrowCursor);
    return v;
}

}

TFEntrada::TFEntrada(TSesion& sesion, const std::string& errorDeCarga, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      sesion_(sesion),
      MensajeError(errorDeCarga),
      acceso_(sesion),
      image1(new TCoolForm(this)),
      edtFicha(new QLineEdit(this)),
      BtnBusca(Boton(this, "BtnBusca", 112, 24, "...", 13, 5)),
      Visor(Vista(this, "Visor", 19, 72, 462, 113)),
      lblNombre(Etiqueta(this, "lblNombre", QStringLiteral("Nombre :"))),
      edtNombre(new QLineEdit(this)),
      lblCarrera(Etiqueta(this, "lblCarrera", QStringLiteral("Escuela :"))),
      cbCarrera(new QComboBox(this)),
      VisorInst(Vista(this, "VisorInst", 19, 184, 462, 169)),
      Visor1(Vista(this, "Visor1", 19, 352, 462, 104)),
      Visor2(Vista(this, "Visor2", 18, 17, 463, 441)),
      lblContinuar(Etiqueta(this, "lblContinuar", QStringLiteral("Registrar"))),
      BtnInicia(Boton(this, "BtnInicia", 588, 171, "J", 13, 11)),
      LblTutor(Etiqueta(this, "LblTutor", QStringLiteral("Tutor"))),
      BtnTutor(Boton(this, "BtnTutor", 587, 209, "?", 15, 11)),
      lblSalir(Etiqueta(this, "lblSalir", QStringLiteral("Salir"))),
      BtnSalir(Boton(this, "BtnSalir", 587, 252, "L", 13, 11)),
      Label1(Etiqueta(this, "Label1", QString::fromLatin1(quentil::compilado::Version)))
{
    ConstruyeVentana();
    ConstruyeBusqueda();
    ConstruyeVistas();
    ConstruyeRegistro();
    ConstruyeBotones();
    ConstruyePiel();
    Conecta();
    // The applicant's data covers the registration fields; a registration
    // hides it to uncover them.
    Visor->raise();
    Visor2->raise();
    OrdenDeTeclado();
    NombresAccesibles();
    FormCreate();
}

void TFEntrada::ConstruyeVentana()
{
    setObjectName(QStringLiteral("FEntrada"));
    setFixedSize(637, 490);
    setFont(Fuente(QStringLiteral("MS Sans Serif"), 11));
    QPalette p = palette();
    p.setColor(QPalette::Window, Pizarra);
    setPalette(p);
    setAutoFillBackground(true);
}

void TFEntrada::ConstruyeBusqueda()
{
    edtFicha->setObjectName(QStringLiteral("edtFicha"));
    edtFicha->setGeometry(24, 29, 73, 25);
    edtFicha->setFont(Fuente(QStringLiteral("Arial"), 13));
    edtFicha->setMaxLength(static_cast<int>(LargoFicha));
    edtFicha->setToolTip(QStringLiteral("No. Ficha"));
    BtnBusca->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    BtnBusca->SetFontColor(Qt::white);
    BtnBusca->setToolTip(QStringLiteral("Busca"));
    BtnBusca->SetBotones(Arte(arte::TiraBoton));
}

void TFEntrada::ConstruyeVistas()
{
    Visor->SetDefFontColor(Qt::white);
    Visor->SetViewImages(false);
    VisorInst->SetDefFontColor(Qt::white);
    VisorInst->SetViewImages(false);
    Visor1->SetNoSelect(true);
    Visor2->SetDefPreFontName(QStringLiteral("Arial"));
    Visor2->SetDefFontColor(Qt::black);
    Visor2->SetScrollBars(ThtmlLite::ssVertical);
    Visor2->SetDefVisitedLinkColor(QColor(0x00, 0x00, 0xA0));
    Visor2->SetDefOverLinkColor(QColor(0x00, 0xFF, 0x00));
    Visor2->SetNoSelect(true);
    Visor2->hide();
}

void TFEntrada::ConstruyeRegistro()
{
    lblNombre->move(68, 80);
    lblNombre->adjustSize();
    PonColorTexto(lblNombre, QColor(0xC0, 0xC0, 0xC0));
    edtNombre->setObjectName(QStringLiteral("edtNombre"));
    edtNombre->setGeometry(68, 100, 370, 21);
    edtNombre->setMaxLength(30);
    edtNombre->setEnabled(false);
    lblCarrera->move(68, 130);
    lblCarrera->adjustSize();
    PonColorTexto(lblCarrera, QColor(0xC0, 0xC0, 0xC0));
    cbCarrera->setObjectName(QStringLiteral("cbCarrera"));
    cbCarrera->setGeometry(68, 150, 370, 22);
    cbCarrera->setFont(Fuente(QStringLiteral("Arial"), 11));
    // A flat white list, as the name field above it.
    cbCarrera->setFrame(false);
    {
        QPalette blanca = cbCarrera->palette();
        for (auto rol : {QPalette::Button, QPalette::Base, QPalette::Window})
            blanca.setColor(rol, Qt::white);
        for (auto rol : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
            blanca.setColor(rol, Qt::black);
        cbCarrera->setPalette(blanca);
        // The drop-down is a window of its own and inherits nothing.
        cbCarrera->view()->setPalette(blanca);
    }
    cbCarrera->setEnabled(false);
    // Empty until a registration fills it with the names of its list: the
    // layout's placeholder codes "1" to "0" were only ever read out by a
    // screen reader, never seen.
}

void TFEntrada::ConstruyeBotones()
{
    EtiquetaDeBoton(lblContinuar, 503, 184);
    lblContinuar->hide();
    BtnInicia->setFont(Fuente(QStringLiteral("Wingdings"), 16));
    BtnInicia->SetFontColor(QColor(0x00, 0xFF, 0xFF));
    BtnInicia->SetBotones(Arte(arte::TiraBoton));
    BtnInicia->hide();
    EtiquetaDeBoton(LblTutor, 503, 224);
    LblTutor->hide();
    BtnTutor->setFont(Fuente(QStringLiteral("Arial"), 15, true));
    BtnTutor->SetFontColor(QColor(0x00, 0xFF, 0xFF));
    BtnTutor->hide();
    EtiquetaDeBoton(lblSalir, 503, 260);
    BtnSalir->setFont(Fuente(QStringLiteral("Wingdings"), 16));
    BtnSalir->SetFontColor(QColor(0x00, 0xFF, 0xFF));
    Label1->move(604, 388);
    Label1->adjustSize();
}

void TFEntrada::ConstruyePiel()
{
    // The skin: the window's picture, its outline and the drag by the picture.
    image1->setObjectName(QStringLiteral("image1"));
    image1->SetPicture(Arte(arte::PielEntrada));
    image1->SetMask2(Mask2Entrada());
}

void TFEntrada::Conecta()
{
    edtFicha->installEventFilter(this);
    connect(edtFicha, &QLineEdit::textChanged, this, [this] { Protegido([this] { edtFichaChange(); }); });
    connect(edtNombre, &QLineEdit::textChanged, this, [this] { Protegido([this] { edtNombreChange(); }); });
    connect(cbCarrera, &QComboBox::currentIndexChanged, this,
            [this] { Protegido([this] { edtNombreChange(); }); });
    connect(BtnBusca, &TBtnCool::OnMouseUp, this, [this] { Protegido([this] { BtnBuscaMouseUp(); }); });
    connect(BtnInicia, &TBtnCool::OnMouseUp, this, [this] { Protegido([this] { BtnIniciaMouseUp(); }); });
    connect(lblContinuar, &TEtiqueta::OnMouseUp, this, [this] { Protegido([this] { BtnIniciaMouseUp(); }); });
    connect(LblTutor, &TEtiqueta::OnMouseUp, this, [this] { BtnTutorMouseUp(); });
    connect(BtnTutor, &TBtnCool::OnMouseUp, this, [this] { BtnTutorMouseUp(); });
    connect(lblSalir, &TEtiqueta::OnMouseUp, this, [this] { BtnSalirMouseUp(); });
    connect(BtnSalir, &TBtnCool::OnMouseUp, this, [this] { BtnSalirMouseUp(); });
}

void TFEntrada::OrdenDeTeclado()
{
    // Tab goes through the fields and the round buttons in the order a
    // person reads them; hidden or disabled ones are passed over. The views
    // that only show text take no focus, but the ones a person may select
    // from take it by a click; the tutor text takes it to be scrolled.
    Visor->setFocusPolicy(Qt::ClickFocus);
    VisorInst->setFocusPolicy(Qt::ClickFocus);
    Visor1->setFocusPolicy(Qt::NoFocus);
    Visor2->setFocusPolicy(Qt::StrongFocus);
    QWidget* orden[] = {edtFicha, BtnBusca, edtNombre, cbCarrera, Visor2, BtnInicia, BtnTutor, BtnSalir};
    for (std::size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    EntraSinSeleccionar(edtFicha);
    EntraSinSeleccionar(edtNombre);
}

void TFEntrada::NombresAccesibles()
{
    // What a screen reader calls each control: the captions beside them,
    // and names for the two that have none on screen.
    lblNombre->setBuddy(edtNombre);
    lblCarrera->setBuddy(cbCarrera);
    lblContinuar->setBuddy(BtnInicia);
    LblTutor->setBuddy(BtnTutor);
    lblSalir->setBuddy(BtnSalir);
    edtFicha->setAccessibleName(QStringLiteral("Número de ficha"));
    BtnBusca->setAccessibleName(QStringLiteral("Buscar"));
}

TFEntrada::~TFEntrada() { FormDestroy(); }

void TFEntrada::FormCreate()
{
    Mtrabajo.assign(1, "Mtrabajo");
    // The three round buttons share one strip.
    BtnTutor->SetBotones(BtnInicia->Botones());
    BtnSalir->SetBotones(BtnInicia->Botones());
    MuestraLeyendas();
    // With an error the hourglass stays until the program ends.
    if (!MensajeError.empty())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFEntrada::FormDestroy()
{
    Mtrabajo.clear();
}

void TFEntrada::MuestraLeyendas()
{
    // The session has read the configuration; the window takes its texts.
    const TAjustes& a = sesion_.Ajustes;
    if (!a.LeyendasLeidas)
        return;
    lblNombre->setText(AQString(a.LEYENDA1));
    lblNombre->adjustSize();
    lblCarrera->setText(AQString(a.LEYENDA3));
    lblCarrera->adjustSize();
    lblContinuar->setText(AQString(a.BOTON1));
    LblTutor->setText(AQString(a.BOTON2));
    lblSalir->setText(AQString(a.BOTON3));
    // An unreadable configuration stopped before the data items.
    if (MensajeError != MensajeConfiguracionIlegible()) {
        Mtrabajo.clear();
        Mtrabajo.push_back(a.LEYENDA);
        Visor1->LoadFromLines(Mtrabajo);
    }
}

void TFEntrada::FormActivate()
{
    if (cerrando_)
        return;
    if (!MensajeError.empty()) {
        cerrando_ = true;
        ShowMessage(MensajeError, TipoMensaje::Error);
        close();
        return;
    }
    if (Tag != 0)
        return;
    Tag = 1;
    // The exam start takes the key with it for the sheet and the items.
    llaveDatos_ = static_cast<std::uint16_t>(sesion_.Ajustes.C_3);
    acceso_.PonLlave(llaveDatos_, sesion_.Ajustes.ENCRIPTA_FICHAS);
    try {
        VaciaIni();
        Mtrabajo.clear();
        Mtrabajo.push_back(sesion_.Ajustes.LETRERO1);
        VisorInst->LoadFromLines(Mtrabajo);
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

void TFEntrada::VaciaIni()
{
    if (sesion_.Ajustes.TUTOR) {
        LblTutor->show();
        BtnTutor->show();
        Visor2->LoadFromLines(acceso_.TextoTutor());
    } else {
        LblTutor->hide();
        BtnTutor->hide();
    }
}

bool TFEntrada::TutorVisible() const { return !Visor2->isHidden(); }

void TFEntrada::BtnTutorMouseUp()
{
    // Before hiding the tutor button, which may be where the focus is.
    antesDelTutor_.foco = focusWidget();
    antesDelTutor_.lblContinuar = lblContinuar->isVisibleTo(this);
    antesDelTutor_.LblTutor = LblTutor->isVisibleTo(this);
    antesDelTutor_.lblSalir = lblSalir->isVisibleTo(this);
    antesDelTutor_.BtnInicia = BtnInicia->isVisibleTo(this);
    antesDelTutor_.BtnTutor = BtnTutor->isVisibleTo(this);
    antesDelTutor_.BtnSalir = BtnSalir->isVisibleTo(this);
    lblContinuar->hide();
    BtnInicia->hide();
    LblTutor->hide();
    BtnTutor->hide();
    Visor2->show();
    Visor2->raise();
    antesDelTutor_.captionSalir = lblSalir->text();
    lblSalir->setText(QStringLiteral("Cerrar"));
    Visor2->setFocus(Qt::OtherFocusReason);
}

void TFEntrada::CierraTutor()
{
    lblContinuar->setVisible(antesDelTutor_.lblContinuar);
    LblTutor->setVisible(antesDelTutor_.LblTutor);
    lblSalir->setVisible(antesDelTutor_.lblSalir);
    BtnInicia->setVisible(antesDelTutor_.BtnInicia);
    BtnTutor->setVisible(antesDelTutor_.BtnTutor);
    BtnSalir->setVisible(antesDelTutor_.BtnSalir);
    Visor2->hide();
    lblSalir->setText(antesDelTutor_.captionSalir);
    QWidget* foco = antesDelTutor_.foco;
    if (foco && foco != Visor2 && foco->isVisibleTo(this) && foco->isEnabled())
        foco->setFocus(Qt::OtherFocusReason);
    else
        edtFicha->setFocus(Qt::OtherFocusReason);
}

bool TFEntrada::focusNextPrevChild(bool siguiente)
{
    // The tutor text covers the fields: Tab goes between it and "Cerrar".
    if (TutorVisible()) {
        QWidget* otro = focusWidget() == Visor2 && !BtnSalir->isHidden() ? static_cast<QWidget*>(BtnSalir) : Visor2;
        otro->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QWidget::focusNextPrevChild(siguiente);
}

template <class F> void TFEntrada::Protegido(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

bool TFEntrada::CaracterVedado(QChar c) { return CaracterVedadoEnFicha(c.unicode()); }

bool TFEntrada::Imprimible1252(QChar c)
{
    // An invisible format character (a soft hyphen) would be stored without
    // showing; a surrogate half (emoji and the like) has no byte at all.
    unsigned char byte = 0;
    return c.category() != QChar::Other_Format && CaracterACp1252(c.unicode(), byte) && !EsControl1252(byte);
}

bool TFEntrada::CaracterDeFicha(QChar c) { return !CaracterVedado(c) && Imprimible1252(c); }

bool TFEntrada::CaracterDeNombre(QChar c) { return c != QLatin1Char(',') && Imprimible1252(c); }

bool TFEntrada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtFicha && evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            return edtFichaKeyPress(QChar(13));
        const QString texto = tecla->text();
        if (texto.size() == 1)
            return edtFichaKeyPress(texto.front());
    }
    return QWidget::eventFilter(objeto, evento);
}

bool TFEntrada::edtFichaKeyPress(QChar tecla)
{
    if (tecla == QChar(13)) {
        Protegido([this] {
            if (edtFicha->isReadOnly())
                Continua();
            else
                BuscaFicha();
        });
        return true;
    }
    return CaracterVedado(tecla);
}

void TFEntrada::Filtra(QLineEdit* campo, bool (*admite)(QChar), bool sinAlmohadillaInicial)
{
    // Composed first, so that a letter pasted as a base and an accent (as
    // some systems write "é") is the one Windows-1252 character it shows.
    const auto limpia = [&](const QString& texto) {
        QString limpio;
        for (QChar c : texto.normalized(QString::NormalizationForm_C)) {
            if (admite(c) && !(sinAlmohadillaInicial && limpio.isEmpty() && c == QLatin1Char('#')))
                limpio += c;
        }
        return limpio;
    };
    const QString texto = campo->text();
    const QString limpio = limpia(texto);
    if (limpio == texto)
        return;
    const int cursor = static_cast<int>(limpia(texto.left(campo->cursorPosition())).size());
    campo->setText(limpio);
    campo->setCursorPosition(cursor);
}

void TFEntrada::LimpiaFicha()
{
    // Pasted, dropped or programmatically set text goes through the same
    // filter as typed keys: an applicant number names files of the results
    // folder and must never hold a path separator, "." or ",", nor a
    // control character or one Windows-1252 cannot store.
    Filtra(edtFicha, CaracterDeFicha, false);
}

void TFEntrada::LimpiaNombre()
{
    // The name becomes a field of the applicant's record: a comma would add
    // fields (field 9 names a sheet whose answers are taken over), CR or LF
    // a whole forged record, a leading "#" would make the field lists drop
    // it, and a character Windows-1252 cannot store would be written as
    // "?". Such characters are dropped quietly, as typed, so the field
    // shows exactly what the record will hold.
    Filtra(edtNombre, CaracterDeNombre, true);
}

void TFEntrada::edtFichaChange()
{
    LimpiaFicha();
    const std::string ficha = DeQString(edtFicha->text());
    const bool mostrar = !ficha.empty() && ficha == acceso_.Campo(1);
    BtnInicia->setVisible(mostrar);
    lblContinuar->setVisible(mostrar);
}

void TFEntrada::edtNombreChange()
{
    LimpiaNombre();
    const bool elegida = !cbCarrera->isHidden() && cbCarrera->currentIndex() >= 0;
    const bool mostrar = !edtNombre->text().isEmpty() && (elegida || sesion_.Ajustes.SOLO_UNA_CARRERA);
    BtnInicia->setVisible(mostrar);
    lblContinuar->setVisible(mostrar);
}

void TFEntrada::BtnBuscaMouseUp() { BuscaFicha(); }

void TFEntrada::BtnIniciaMouseUp() { Continua(); }

void TFEntrada::BuscaFicha()
{
    if (edtFicha->text().isEmpty()) {
        ShowMessage(W("Teclea el número de ficha "), TipoMensaje::Informacion);
        return;
    }
    if (acceso_.Busca(DeQString(edtFicha->text())))
        MuestraDatos();
    else if (sesion_.Ajustes.PUEDE_CAPTURAR)
        IniciaRegistro();
    else
        ShowMessage(W("No se encuentra la ficha. "), TipoMensaje::Informacion);
}

void TFEntrada::MuestraDatos()
{
    const TAjustes& a = sesion_.Ajustes;
    const TLineas lineas = acceso_.DatosDelAspirante();
    edtFicha->setReadOnly(a.UNA_FICHA);
    BtnBusca->setVisible(!a.UNA_FICHA);
    Visor->LoadFromLines(lineas);
    BtnInicia->show();
    lblContinuar->show();
}

void TFEntrada::IniciaRegistro()
{
    const TAjustes& a = sesion_.Ajustes;
    if (const std::string error = acceso_.PreparaRegistro(); !error.empty()) {
        ShowMessage(error, TipoMensaje::Error);
        return;
    }

    captionContinuar_ = lblContinuar->text();
    captionSalir_ = lblSalir->text();
    lblContinuar->setText(QStringLiteral("Registrar"));
    lblSalir->setText(QStringLiteral("Cancelar"));
    edtFicha->setEnabled(false);
    BtnBusca->hide();
    edtNombre->setEnabled(true);
    edtNombre->clear();
    cbCarrera->setEnabled(true);
    cbCarrera->clear();

    if (acceso_.Opciones().empty()) {
        cbCarrera->hide();
    } else {
        {
            const QSignalBlocker bloqueo(cbCarrera);
            for (const auto& nombre : acceso_.Opciones())
                cbCarrera->addItem(AQString(nombre));
            // Nothing is chosen until the applicant chooses.
            cbCarrera->setCurrentIndex(-1);
        }
        cbCarrera->show();
        if (a.SOLO_UNA_CARRERA) {
            cbCarrera->setCurrentIndex(0);
            cbCarrera->setEnabled(false);
            cbCarrera->hide();
            lblCarrera->hide();
        }
    }
    edtNombreChange();
    Visor->hide();
    edtNombre->setFocus();
}

void TFEntrada::DevuelveCaptions()
{
    lblContinuar->setText(captionContinuar_);
    lblSalir->setText(captionSalir_);
}

void TFEntrada::Registra()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    repaint();
    bool agregado = false;
    try {
        agregado = acceso_.Registra(DeQString(edtFicha->text()), DeQString(edtNombre->text()),
                                    cbCarrera->currentIndex());
        QApplication::restoreOverrideCursor();
        if (agregado) {
            DevuelveCaptions();
            edtNombre->setEnabled(false);
            cbCarrera->setEnabled(false);
            edtFicha->setEnabled(true);
            BtnBusca->show();
            BtnInicia->hide();
            lblContinuar->hide();
            Visor->show();
            edtFicha->setFocus();
            edtFicha->setText(AQString(acceso_.Campo(1)));
            MuestraDatos();
        }
    } catch (const std::exception&) {
        // As the registration always did: the cursor comes back and nothing
        // more is said.
        QApplication::restoreOverrideCursor();
        return;
    }
    if (agregado)
        return;
    if (!acceso_.ErrorDeRegistro().empty())
        ShowMessage(acceso_.ErrorDeRegistro(), TipoMensaje::Error);
    ShowMessage(W("No se puede registrar los datos. "), TipoMensaje::Error);
}

void TFEntrada::Continua()
{
    if (TutorVisible())
        CierraTutor();
    else if (!Visor->isHidden())
        ComienzaExamen();
    else
        Registra();
}

void TFEntrada::ComienzaExamen()
{
    sesion_.PonAspirante(acceso_.Registro());
    acceso_.AplicaTiempo();
    TInicioExamen inicio(sesion_, llaveDatos_);
    // A save of the start that fails once written is shown when it is known,
    // until the exam window takes the sheet's saves over.
    inicio.OnErrorGrabacion = [](const std::string& mensaje, TipoMensaje tipo) { ShowMessage(mensaje, tipo); };
    const TInicio resultado = inicio.Comienza();
    for (const auto& [texto, tipo] : resultado.Avisos)
        ShowMessage(texto, tipo);
    if (!resultado.Listo()) {
        ShowMessage(resultado.Mensaje, resultado.Tipo);
        return;
    }
    emit ExamenListo(resultado.Examen);
}

void TFEntrada::BtnSalirMouseUp()
{
    if (TutorVisible()) {
        CierraTutor();
    } else if (!Visor->isHidden()) {
        close();
    } else {
        DevuelveCaptions();
        BtnInicia->hide();
        lblContinuar->hide();
        edtNombre->setEnabled(false);
        cbCarrera->setEnabled(false);
        edtFicha->setEnabled(true);
        BtnBusca->show();
        Visor->show();
        edtFicha->setFocus();
    }
}

void TFEntrada::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFEntrada::showEvent(QShowEvent* e)
{
    // Centred when it first shows; a drag by its skin moves it after that.
    if (!centrada_) {
        centrada_ = true;
        CentraEnPantalla(this);
    }
    QWidget::showEvent(e);
    // Some window systems never make a frameless window active by
    // themselves; the first activation must happen all the same.
    if (Tag == 0)
        QTimer::singleShot(0, this, [this] {
            if (Tag == 0)
                FormActivate();
        });
}

void TFEntrada::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // The sign-in window is the main window: closing it ends the program.
    // (quit() would first ask every window, and the exam window never
    // agrees to close.)
    QCoreApplication::exit(0);
}
