#include "signin/UEntrada.h"

#include "controls/TBtnCool.h"
#include "controls/TEtiqueta.h"
#include "controls/ThtmlLite.h"
#include "controls/CargaJpeg.h"
#include "controls/TCoolForm.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/DefinicionExamen.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"
#include "exam/Permuta.h"

#include "AjustesCompilados.h"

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
#include <stdexcept>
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

// Moves an unreadable sheet aside as <sheet>.ilegible, or .ilegible.2, .3 ...
// when earlier ones are there, so that no sheet is ever overwritten.
void ApartaHojaIlegible(const std::string& hoja)
{
    std::string destino = hoja + ".ilegible";
    for (int n = 2; std::filesystem::exists(destino); ++n)
        destino = hoja + ".ilegible." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(hoja, destino, ec);
    if (ec)
        throw EArchivo(hoja, ec.message());
}

}

TFEntrada::TFEntrada(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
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
    for (const char* s : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
        cbCarrera->addItem(QString::fromLatin1(s));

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

    BtnBusca->SetBotones(Arte(arte::TiraBoton));
    // The skin: the window's picture, its outline and the drag by the picture.
    image1->setObjectName(QStringLiteral("image1"));
    image1->SetPicture(Arte(arte::PielEntrada));
    image1->SetMask2(Mask2Entrada());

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
    // Backups are written from the first save on, so their folder must be
    // there; one that cannot be made shows when a save fails.
    if (MensajeError.empty() && Ajustes.RESPALDO) {
        std::error_code ec;
        std::filesystem::create_directories(CarpetaRespaldo, ec);
    }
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
        SplitLines(ReadWholeFile(CarpetaDatos + "tutor.txt"), Memo1);
        Visor2->LoadFromLines(Memo1);
    } else {
        LblTutor->hide();
        BtnTutor->hide();
    }
}

bool TFEntrada::TutorVisible() const { return !Visor2->isHidden(); }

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

template <class F> void TFEntrada::Protegido(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    }
}

bool TFEntrada::CaracterVedado(QChar c)
{
    static const QString vedados = QStringLiteral(".,!@#$%^&*()\" ?><:;~`/\\[]+=-_");
    return vedados.contains(c);
}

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

void TFEntrada::LimpiaFicha()
{
    // Pasted, dropped or programmatically set text goes through the same
    // filter as typed keys: an applicant number names files of the results
    // folder and must never hold a path separator, "." or ",".
    const QString texto = edtFicha->text();
    QString limpio;
    for (QChar c : texto) {
        if (!CaracterVedado(c))
            limpio += c;
    }
    if (limpio != texto) {
        const int cursor = edtFicha->cursorPosition() - (texto.size() - limpio.size());
        edtFicha->setText(limpio);
        edtFicha->setCursorPosition(std::max(0, cursor));
    }
}

void TFEntrada::LimpiaNombre()
{
    // A comma would add fields to the applicant's record (field 9 names a
    // sheet whose answers are taken over), so the name never holds one.
    const QString texto = edtNombre->text();
    if (texto.contains(QLatin1Char(','))) {
        const int cursor = edtNombre->cursorPosition() - static_cast<int>(texto.count(QLatin1Char(',')));
        QString limpio = texto;
        limpio.remove(QLatin1Char(','));
        edtNombre->setText(limpio);
        edtNombre->setCursorPosition(std::max(0, cursor));
    }
}

void TFEntrada::edtFichaChange()
{
    LimpiaFicha();
    const std::string ficha = DeQString(edtFicha->text());
    const bool mostrar = !ficha.empty() && ficha == Fichas1.Campo(1);
    BtnInicia->setVisible(mostrar);
    lblContinuar->setVisible(mostrar);
}

void TFEntrada::edtNombreChange()
{
    LimpiaNombre();
    const bool elegida = !cbCarrera->isHidden() && cbCarrera->currentIndex() >= 0;
    const bool mostrar = !edtNombre->text().isEmpty() && (elegida || Ajustes.SOLO_UNA_CARRERA);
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
    if (Fichas1.Busca(DeQString(edtFicha->text()), CarpetaPrograma + "veldrix2.exf"))
        MuestraDatos();
    else if (Ajustes.PUEDE_CAPTURAR)
        IniciaRegistro();
    else
        ShowMessage(W("No se encuentra la ficha. "), TipoMensaje::Informacion);
}

void TFEntrada::MuestraDatos()
{
    TLineas lineas;
    for (int k = 1; k <= Ajustes.VISIBLES; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        const std::string titulo = i < mtitulos.size() ? mtitulos[i] : std::string();
        const std::string enlace = i < Ajustes.Enlaces.size() ? Ajustes.Enlaces[i] : std::string("-");
        const std::string inicio = "<B><FONT COLOR=\"00FF01\">" + titulo + " </B></FONT>";
        if (enlace == "-") {
            lineas.push_back(inicio + Fichas1.Campo(k) + "<BR></FONT>");
        } else {
            // A code that is not in its lookup file shows the name of the
            // last successful lookup.
            Contenedor.Busca(Fichas1.Campo(k), CarpetaDatos + enlace);
            lineas.push_back(inicio + Contenedor.Campo(2) + "<BR>");
            if (k == Ajustes.POS_ENLACE) {
                NumExamen = Contenedor.Campo(3);
                NombreEnlace = Contenedor.Campo(2);
            }
        }
    }
    edtFicha->setReadOnly(Ajustes.UNA_FICHA);
    BtnBusca->setVisible(!Ajustes.UNA_FICHA);
    Visor->LoadFromLines(lineas);
    BtnInicia->show();
    lblContinuar->show();
}

void TFEntrada::IniciaRegistro()
{
    // The data item that links an applicant to an exam must be one of the
    // items shown, and its lists must be readable; otherwise a registration
    // could not give the applicant an exam.
    if (Ajustes.POS_ENLACE < 1 || Ajustes.POS_ENLACE > Ajustes.VISIBLES ||
        static_cast<std::size_t>(Ajustes.POS_ENLACE) > Ajustes.Enlaces.size()) {
        ShowMessage(W("No es posible registrar: la configuración no indica cuál de los datos enlaza "
                      "al aspirante con su examen (DATOS/POS_ENLACE)."),
                    TipoMensaje::Error);
        return;
    }
    const std::size_t enlace = static_cast<std::size_t>(Ajustes.POS_ENLACE - 1);
    for (std::size_t i : {enlace, enlace + 1}) {
        if (i >= Ajustes.Enlaces.size() || Ajustes.Enlaces[i] == "-")
            continue;
        TLista& lista = i == enlace ? Lista1 : Lista2;
        try {
            lista.Lee(CarpetaDatos + Ajustes.Enlaces[i]);
        } catch (const std::exception&) {
            ShowMessage(W("No es posible registrar: no se puede leer la lista ") + Ajustes.Enlaces[i] + ".",
                        TipoMensaje::Error);
            return;
        }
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

    if (Ajustes.SOLO_UNA_CARRERA)
        Lista1.DejaSolo(Ajustes.CARRERA_FIJA);
    if (Lista1.Renglones().empty()) {
        cbCarrera->hide();
    } else {
        {
            const QSignalBlocker bloqueo(cbCarrera);
            for (const auto& nombre : Lista1.Nombres())
                cbCarrera->addItem(AQString(nombre));
            // Nothing is chosen until the applicant chooses.
            cbCarrera->setCurrentIndex(-1);
        }
        cbCarrera->show();
        if (Ajustes.SOLO_UNA_CARRERA) {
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
        const int elegida = cbCarrera->currentIndex();
        std::string registro = DeQString(edtFicha->text()) + "," + DeQString(edtNombre->text());
        if (!Lista1.Renglones().empty())
            registro += "," + Lista1.ClaveDe(elegida);
        if (!Lista2.Renglones().empty())
            registro += "," + Lista2.ClaveDe(elegida);
        const Fecha hoy = PlataformaActual().Hoy();
        char fecha[16];
        std::snprintf(fecha, sizeof fecha, "%02d/%02d/%04d", hoy.dia, hoy.mes, hoy.anio);
        registro += std::string(",") + fecha + ",0";
        agregado = Fichas1.Agrega(registro, CarpetaPrograma + "veldrix2.exf");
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
            edtFicha->setText(AQString(Fichas1.Campo(1)));
            Ajustes.CARRERA_FIJA = Fichas1.Campo(3);
            MuestraDatos();
        }
    } catch (const std::exception&) {
        // As the registration always did: the cursor comes back and nothing
        // more is said.
        QApplication::restoreOverrideCursor();
        return;
    }
    if (!agregado)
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
    if (!FExamen)
        return;
    TFExamen& examen = *FExamen;
    TPermuta& permuta = examen.Permuta1;
    Ficha = Fichas1.Campo(1);
    Promedio = 0;
    if (Ajustes.POSICION_CALIF > 0) {
        const std::string calificacion = Fichas1.Campo(Ajustes.POSICION_CALIF);
        if (!calificacion.empty() && !TextoAReal(calificacion, Promedio))
            throw std::invalid_argument("'" + Cp1252AUtf8(calificacion) + "' no es un número válido");
    }

    std::string permutacion;
    int reactivos = 0;
    const std::string error = CuentaReactivos(NumExamen, permutacion, reactivos);
    if (!error.empty()) {
        ShowMessage(error, TipoMensaje::Simple);
        return;
    }
    permuta.SetReactivos(reactivos);
    permuta.SetPermutaReactivos(Ajustes.PERM_REACTIVOS);
    permuta.SetCantOpciones(Ajustes.CANT_OPCIONES);
    permuta.SetOpcionesRigidas(Ajustes.OPCIONES_RIGIDAS);
    permuta.SetPermutaOpciones(Ajustes.PERM_OPCIONES);
    permuta.SetPermutaVersiones(Ajustes.PERM_VERSIONES);
    permuta.SetVersiones(Ajustes.VERSIONES);
    permuta.SetArchPerm(CarpetaDatos + permutacion);
    examen.Reactivo1.SetCantOpciones(Ajustes.CANT_OPCIONES);
    examen.MinutosSinGrabar = 0;

    const std::string hoja = CarpetaResultados + Ficha + ".dat";
    if (!ExisteArchivo(hoja)) {
        CreaHoja();
        return;
    }
    if (ExisteArchivo(CarpetaPrograma + "CONTROL.dat")) {
        ShowMessage("No se permite entrar de nuevo al examen !!", TipoMensaje::Simple);
        return;
    }
    if (!examen.AbreHoja()) {
        // The new sheet must not destroy the old one: it may still hold the
        // applicant's answers for someone to recover.
        ApartaHojaIlegible(hoja);
        CreaHoja();
        return;
    }
    examen.Reactivo1.Prepara(permuta.Total_Reactivos());
    examen.Reactivo1.SetPathDeDatos(CarpetaDatos);
    const std::string errorCarga = CargaReactivos(NumExamen);
    examen.LFicha->setText(AQString(Fichas1.Campo(1)));
    if (!TextoAEntero(permuta.Minutos(), Minutos))
        throw std::invalid_argument("'" + Cp1252AUtf8(permuta.Minutos()) + "' no es un número entero válido");
    examen.RelojHoras = Minutos / 60;
    examen.RelojMinutos = Minutos - 60 * examen.RelojHoras;
    if (!errorCarga.empty())
        ShowMessage(errorCarga, TipoMensaje::Simple);
    else
        examen.IniciaExamen();
}

void TFEntrada::CreaHoja()
{
    TFExamen& examen = *FExamen;
    TPermuta& permuta = examen.Permuta1;
    const std::string version = Ficha.empty() ? std::string() : Ficha.substr(Ficha.size() - 1);
    permuta.SetPermutaVersiones(!permuta.SeleccionaVersion(version));
    if (!permuta.GeneraPermuta()) {
        ShowMessage("No se puede crear las permutas", TipoMensaje::Simple);
        return;
    }
    std::string error;
    if (Ajustes.NOGRABANADA) {
        permuta.AsignaFicha(Ficha, NumExamen);
    } else {
        const std::string hoja = CarpetaResultados + Ficha + ".dat";
        const std::string minutos = std::to_string(Minutos);
        if (!permuta.GrabaHoja(hoja, Ficha, NumExamen, minutos, Fichas1.Registro())) {
            ShowMessage("No es posible grabar examen en el primer intento. ", TipoMensaje::Advertencia);
            if (!permuta.GrabaHoja(hoja, Ficha, NumExamen, minutos, Fichas1.Registro()))
                error = "No es posible grabar examen en segundo intento.";
        }
        if (error.empty() && Ajustes.RESPALDO)
            permuta.GrabaHoja(CarpetaRespaldo + Ficha + ".dat", Ficha, NumExamen, minutos, Fichas1.Registro());
    }
    if (error.empty()) {
        examen.AjustaMalla(permuta.Total_Reactivos());
        examen.Reactivo1.Prepara(permuta.Total_Reactivos());
        examen.Reactivo1.SetPathDeDatos(CarpetaDatos);
        examen.LFicha->setText(AQString(Fichas1.Campo(1)));
        error = CargaReactivos(NumExamen);
    }
    if (!error.empty())
        ShowMessage(error, TipoMensaje::Simple);
    else
        examen.IniciaExamen();
}

namespace {

// Line `examen` (from 1) of the exam definition file, taken apart. Raises
// when the number or the line is not there, or a count is not a number.
TDefinicionExamen LineaDeExamen(const std::string& archivo, unsigned llave, const std::string& examen)
{
    int numero = 0;
    if (!TextoAEntero(examen, numero))
        throw std::invalid_argument("exam number");
    TLineas lineas;
    DecryptFromFile(archivo, llave, lineas);
    if (numero < 1 || static_cast<std::size_t>(numero) > lineas.size())
        throw std::out_of_range("exam line");
    TDefinicionExamen definicion;
    if (!LeeDefinicion(lineas[static_cast<std::size_t>(numero - 1)], definicion))
        throw std::invalid_argument("item count");
    return definicion;
}

const char* const ErrorLectura = "Error al tratar de leer un archivo. (5)";

}

std::string TFEntrada::CuentaReactivos(const std::string& examen, std::string& permutacion, int& reactivos)
{
    reactivos = 0;
    const std::string archivo = CarpetaDatos + "veldrix5.exf";
    if (!ExisteArchivo(archivo))
        return "No se encuentra el archivo :" + CarpetaDatos + "(5)";
    try {
        const TDefinicionExamen definicion = LineaDeExamen(archivo, Fichas1.Llave, examen);
        permutacion = definicion.ArchivoPermutacion;
        reactivos = static_cast<int>(definicion.Reactivos());
    } catch (const std::exception&) {
        return ErrorLectura;
    }
    return {};
}

std::string TFEntrada::CargaReactivos(const std::string& examen)
{
    VersionesReactivo.clear();
    ListaVersiones(VersionesReactivo);
    const std::string archivo = CarpetaDatos + "veldrix5.exf";
    if (!ExisteArchivo(archivo))
        return "No se encuentra el archivo :" + CarpetaDatos + "(5)";
    TPermuta& permuta = FExamen->Permuta1;
    try {
        const TDefinicionExamen definicion = LineaDeExamen(archivo, Fichas1.Llave, examen);
        int primero = 1;
        for (const TGrupoReactivos& grupo : definicion.Grupos) {
            for (int i = 1; i <= permuta.CantVersiones(); ++i) {
                const int v = permuta.NumVersion(i);
                FExamen->Reactivo1.Carga(ArchivoDeVersion(grupo.Patron, v), VersionesReactivo, std::to_string(v),
                                         primero, 1, grupo.Cantidad);
            }
            primero += grupo.Cantidad;
        }
    } catch (const std::exception&) {
        return ErrorLectura;
    }
    return {};
}

void TFEntrada::ListaVersiones(TLineas& lista)
{
    const TPermuta& permuta = FExamen->Permuta1;
    const int total = permuta.Total_Reactivos();
    lista.assign(static_cast<std::size_t>(std::max(total, 0)), "1");
    for (int j = 1; j <= total; ++j) {
        const int item = permuta.NumReactivo(j);
        if (item >= 1 && item <= total)
            lista[static_cast<std::size_t>(item - 1)] = std::to_string(permuta.VersionReactivo(j));
    }
}

bool TFEntrada::EnRegistro() const { return Visor->isHidden(); }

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
