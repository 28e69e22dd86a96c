#include "signin/UEntrada.h"

#include "controls/TBtnCool.h"
#include "controls/TEtiqueta.h"
#include "controls/ThtmlLite.h"
#include "controls/TirasPrueba.h"
#include "datafiles/MyIniFile.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"

#include "AjustesCompilados.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <sys/stat.h>

TFEntrada* FEntrada = nullptr;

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

bool ExisteArchivo(const std::string& ruta)
{
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A plain text file as lines: LF ends a line, CR is dropped.
TLineas LeeTextoPlano(const std::string& ruta)
{
    const std::string bytes = ReadWholeFile(ruta);
    TLineas lineas;
    std::string actual;
    for (char c : bytes) {
        if (c == '\n') {
            lineas.push_back(std::move(actual));
            actual.clear();
        } else if (c != '\r') {
            actual.push_back(c);
        }
    }
    if (!actual.empty())
        lineas.push_back(std::move(actual));
    return lineas;
}

}

TFEntrada::TFEntrada(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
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
      Label1(Etiqueta(this, "Label1", QStringLiteral("3.01")))
{
    setObjectName(QStringLiteral("FEntrada"));
    setFixedSize(637, 490);
    setFont(Fuente(QStringLiteral("MS Sans Serif"), 11));
    QPalette p = palette();
    p.setColor(QPalette::Window, Pizarra);
    setPalette(p);
    setAutoFillBackground(true);

    edtFicha->setObjectName(QStringLiteral("edtFicha"));
    edtFicha->setGeometry(24, 29, 73, 25);
    edtFicha->setFont(Fuente(QStringLiteral("Arial"), 13));
    edtFicha->setMaxLength(10);
    edtFicha->setToolTip(QStringLiteral("No. Ficha"));
    BtnBusca->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    BtnBusca->SetFontColor(Qt::white);
    BtnBusca->setToolTip(QStringLiteral("Busca"));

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
    cbCarrera->setEnabled(false);
    for (const char* s : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
        cbCarrera->addItem(QString::fromLatin1(s));

    EtiquetaDeBoton(lblContinuar, 503, 184);
    lblContinuar->hide();
    BtnInicia->setFont(Fuente(QStringLiteral("Wingdings"), 16));
    BtnInicia->SetFontColor(QColor(0x00, 0xFF, 0xFF));
    BtnInicia->SetBotones(TiraBotonPrueba());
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

    BtnBusca->SetBotones(TiraBotonPrueba());

    connect(LblTutor, &TEtiqueta::OnMouseUp, this, [this] { BtnTutorMouseUp(); });
    connect(BtnTutor, &TBtnCool::OnMouseUp, this, [this] { BtnTutorMouseUp(); });
    connect(lblSalir, &TEtiqueta::OnMouseUp, this, [this] { BtnSalirMouseUp(); });
    connect(BtnSalir, &TBtnCool::OnMouseUp, this, [this] { BtnSalirMouseUp(); });

    // The applicant's data covers the registration fields; a registration
    // hides it to uncover them.
    Visor->raise();
    Visor2->raise();
    setTabOrder(edtFicha, edtNombre);
    FormCreate();
}

TFEntrada::~TFEntrada()
{
    FormDestroy();
    if (FEntrada == this)
        FEntrada = nullptr;
}

void TFEntrada::FormCreate()
{
    Mtrabajo.assign(1, "Mtrabajo");
    mtitulos.clear();
    // The three round buttons share one strip.
    BtnTutor->SetBotones(BtnInicia->Botones());
    BtnSalir->SetBotones(BtnInicia->Botones());
    LlaveConfiguracion = quentil::compilado::LlaveConfiguracion;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MensajeError.clear();
    ResuelveCarpetas();
    MensajeError = SoloLeeIni();
    // With an error the hourglass stays until the program ends.
    if (MensajeError.empty())
        QApplication::restoreOverrideCursor();
}

void TFEntrada::FormDestroy()
{
    Mtrabajo.clear();
    mtitulos.clear();
}

void TFEntrada::ResuelveCarpetas()
{
    CarpetaPrograma = PlataformaActual().CarpetaPrograma();
    while (CarpetaPrograma.size() > 1 && CarpetaPrograma.back() == '/' &&
           CarpetaPrograma[CarpetaPrograma.size() - 2] == '/')
        CarpetaPrograma.pop_back();
    if (CarpetaPrograma.empty() || CarpetaPrograma.back() != '/')
        CarpetaPrograma += '/';
    CarpetaDatos = CarpetaPrograma + "Datos/";
    CarpetaResultados = PlataformaActual().CarpetaDatosComunes() + "/QUENTIL_DEMO/Resultados/";
    // A folder that cannot be created shows later, when a file cannot be
    // written there.
    std::error_code ec;
    std::filesystem::create_directories(CarpetaResultados, ec);
    CarpetaRespaldo = CarpetaPrograma + "Resultados/";
}

std::string TFEntrada::SoloLeeIni()
{
    // Numbers and dates are written with "." and "dd/mm/yyyy" by our own
    // formatting code, whatever the machine's locale says, so there is no
    // process-wide format to set here.
    const std::string archivo = CarpetaPrograma + "veldrix1.exf";
    if (!ExisteArchivo(archivo))
        return {};
    std::string error;
    try {
        TMyIniFile ini(archivo, LlaveConfiguracion);
        error = LeeAjustes(ini, Ajustes);
        if (Ajustes.LeyendasLeidas) {
            lblNombre->setText(AQString(Ajustes.LEYENDA1));
            lblNombre->adjustSize();
            lblCarrera->setText(AQString(Ajustes.LEYENDA3));
            lblCarrera->adjustSize();
            lblContinuar->setText(AQString(Ajustes.BOTON1));
            LblTutor->setText(AQString(Ajustes.BOTON2));
            lblSalir->setText(AQString(Ajustes.BOTON3));
        }
        if (error != MensajeConfiguracionIlegible()) {
            mtitulos.clear();
            Mtrabajo.clear();
            Mtrabajo.push_back(Ajustes.LEYENDA);
            Visor1->LoadFromLines(Mtrabajo);
            mtitulos = Ajustes.Titulos;
        }
    } catch (const std::exception&) {
        error = MensajeConfiguracionIlegible();
    }
    return error;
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
    const unsigned llave = static_cast<std::uint16_t>(Ajustes.C_3);
    Fichas1.Llave = llave;
    Contenedor.Llave = llave;
    Contenedor1.Llave = llave;
    Lista1.Llave = llave;
    Lista2.Llave = llave;
    // The exam window is created after this one, so its components get the
    // key only now.
    if (FExamen)
        FExamen->PonLlaveDatos(llave);
    try {
        VaciaIni();
        Mtrabajo.clear();
        Mtrabajo.push_back(Ajustes.LETRERO1);
        VisorInst->LoadFromLines(Mtrabajo);
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

void TFEntrada::VaciaIni()
{
    Fichas1.Encriptado = Ajustes.ENCRIPTA_FICHAS;
    if (Ajustes.TUTOR) {
        LblTutor->show();
        BtnTutor->show();
        Memo1 = LeeTextoPlano(CarpetaDatos + "tutor.txt");
        Visor2->LoadFromLines(Memo1);
    } else {
        LblTutor->hide();
        BtnTutor->hide();
    }
}

bool TFEntrada::TutorVisible() const { return Visor2->isVisibleTo(const_cast<TFEntrada*>(this)); }

void TFEntrada::BtnTutorMouseUp()
{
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
}

void TFEntrada::BtnSalirMouseUp()
{
    if (TutorVisible()) {
        CierraTutor();
        return;
    }
    close();
}

void TFEntrada::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFEntrada::showEvent(QShowEvent* e)
{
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
    QCoreApplication::quit();
}

void TFEntrada::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    // Until the skin picture exists: the content panel and the right wing
    // of the outline, in the window's colours.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x33, 0x3E));
    p.drawRoundedRect(QRectF(7, 5, 491, 468), 14, 14);
    p.setBrush(QColor(0x3B, 0x46, 0x55));
    QPainterPath ala;
    ala.moveTo(498, 13);
    ala.lineTo(634, 13);
    ala.lineTo(634, 170);
    ala.lineTo(601, 149);
    ala.lineTo(601, 407);
    ala.lineTo(498, 407);
    ala.closeSubpath();
    p.drawPath(ala);
    p.setBrush(QColor(0x21, 0x21, 0x29));
    p.drawRoundedRect(QRectF(15, 20, 92, 40), 6, 6);
    for (int y : {171, 209, 252})
        p.drawRoundedRect(QRectF(500, y + 8, 82, 28), 12, 12);
}
