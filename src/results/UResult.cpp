#include "results/UResult.h"

#include "controls/CargaJpeg.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "datafiles/EncryptIt.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"
#include "exam/Permuta.h"
#include "exam/Reporte.h"
#include "exam/UExamen.h"
#include "platform/PlataformaQt.h"
#include "results/Impresion.h"
#include "signin/Sesion.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

TFResult* FResult = nullptr;

namespace {

const QColor Pizarra(0x51, 0x60, 0x73);

QFont Fuente(const QString& nombre, int pixeles, bool negrita)
{
    QFont f(nombre);
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

// The results frame; when the program carries no picture of it, a white page
// in a slate border with the tab at the bottom right behind the button.
QPixmap Marco()
{
    QImage imagen = Arte(arte::MarcoResultados);
    if (imagen.isNull()) {
        imagen = QImage(540, 460, QImage::Format_RGB32);
        imagen.fill(Pizarra);
        QPainter p(&imagen);
        p.fillRect(QRect(12, 12, 516, 436), Qt::white);
        p.fillRect(QRect(404, 406, 130, 50), Pizarra);
    }
    return QPixmap::fromImage(imagen);
}

// Both views: white, black text, Arial and Courier New at the viewer's base
// size, no pictures, no border, the text-beam pointer.
ThtmlLite* Vista(QWidget* padre, const char* nombre, QRect r, ThtmlLite::TScrollStyle barras, bool noSelect)
{
    auto* v = new ThtmlLite(padre);
    v->setObjectName(QString::fromLatin1(nombre));
    v->setGeometry(r);
    v->SetDefBackground(Qt::white);
    v->SetDefFontColor(Qt::black);
    v->SetDefFontName(QStringLiteral("Arial"));
    v->SetDefPreFontName(QStringLiteral("Courier New"));
    v->SetDefFontSize(12);
    v->SetViewImages(false);
    v->SetBorderStyle(ThtmlLite::htNone);
    v->SetScrollBars(barras);
    v->SetNoSelect(noSelect);
    v->SetCursor(QCursor(Qt::IBeamCursor));
    return v;
}

std::string FechaCorta()
{
    const Fecha f = PlataformaActual().Hoy();
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return texto;
}

// A print line field that must be a whole number.
int Entero(const TMyStringData& campos, int n)
{
    int valor = 0;
    if (!TextoAEntero(campos.Campo(n), valor))
        throw std::invalid_argument("'" + campos.Campo(n) + "' no es un entero");
    return valor;
}

class CursorEspera {
public:
    CursorEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QGuiApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

}

TFResult::TFResult(TSesion* entrada, TFExamen* examen, QWidget* ventanaEntrada, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      Entrada(entrada),
      Examen(examen),
      VentanaEntrada(ventanaEntrada),
      Hoja(examen ? &examen->Permuta1 : nullptr),
      Image1(new QLabel(this)),
      VisorResult(Vista(this, "VisorResult", QRect(19, 20, 502, 382), ThtmlLite::ssVertical, true)),
      VisorLeyenda(Vista(this, "VisorLeyenda", QRect(19, 402, 381, 39), ThtmlLite::ssNone, false)),
      SalirExamenBtn(new TLMDSpeedButton(QStringLiteral("Cerrar"), this))
{
    setObjectName(QStringLiteral("FResult"));
    setWindowTitle(QStringLiteral("Resultados"));
    setFixedSize(540, 460);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 540, 460);
    Image1->setPixmap(Marco());
    Image1->lower();

    SalirExamenBtn->setObjectName(QStringLiteral("SalirExamenBtn"));
    SalirExamenBtn->setGeometry(411, 415, 116, 36);
    SalirExamenBtn->setFont(Fuente(QStringLiteral("Arial"), 16, true));
    SalirExamenBtn->SetFace(QColor(0xFF, 0x00, 0x00), Qt::white, Qt::black);
    connect(SalirExamenBtn, &TLMDSpeedButton::OnClick, this, [this] {
        try {
            LMDButton1Click();
        } catch (const std::exception& e) {
            MuestraExcepcion(e);
        }
    });

    // Key preview: the window sees every key of its views first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FormCreate();
}

TFResult::~TFResult()
{
    if (bucle_)
        bucle_->quit();
    if (FResult == this)
        FResult = nullptr;
}

void TFResult::FormCreate() { VisorResult->SetPalette(Image1->palette()); }

void TFResult::MuestraResultados()
{
    CursorEspera espera;
    if (!Entrada || !Hoja)
        return;
    const TAjustes& a = Entrada->Ajustes;
    try {
        if (!Calificacion.Califica(*Hoja, Entrada->CarpetaDatos + "veldrix3.exf",
                                   Entrada->CarpetaDatos + "veldrix7.exf", Entrada->Promedio, a.MED_PREPA,
                                   a.DESV_PREPA, a.PESO_EXAMEN, a.PESO_PROMEDIO))
            return;
        TLineas lineas;
        GeneraReporte(Calificacion, lineas, a.TOTAL, a.SECCIONES, a.NOMSECC, a.PARCIAL, "", "");
        lineas.insert(lineas.begin(), "<FONT SIZE=2>");
        lineas.push_back("</FONT>");
        VisorResult->LoadFromLines(lineas);
        VisorLeyenda->LoadFromLines(TLineas{a.LETRERO3});
        if (a.IMPRIME)
            ImprimeResultados();
        if (a.GRABA_RESULT_RAPIDO)
            GrabaResultado();
    } catch (const std::exception&) {
        // The window shows what it holds; the exam sheet is already saved,
        // so the results can be worked out again from it.
    }
}

void TFResult::Muestra()
{
    if (bucle_)
        return;
    MuestraResultados();
    if (QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QPointer<TFResult> vivo(this);
    QEventLoop bucle;
    bucle_ = &bucle;
    bucle.exec(QEventLoop::DialogExec);
    if (vivo)
        bucle_ = nullptr;
}

void TFResult::BlanqueaPagina()
{
    columnas_ = 0;
    renglones_ = 0;
    if (Entrada) {
        columnas_ = std::clamp(Entrada->Ajustes.COLS, 0, MaxColumnas);
        renglones_ = std::clamp(Entrada->Ajustes.ROWS, 0, MaxRenglones);
    }
    pagina_.assign(static_cast<std::size_t>(renglones_), std::string(static_cast<std::size_t>(columnas_), ' '));
}

void TFResult::PonTexto(int columna, int renglon, const std::string& texto)
{
    if (renglon < 1 || renglon > renglones_)
        return;
    std::string& linea = pagina_[static_cast<std::size_t>(renglon - 1)];
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const long long c = static_cast<long long>(columna) + static_cast<long long>(i);
        if (c > columnas_)
            break;
        if (c >= 1)
            linea[static_cast<std::size_t>(c - 1)] = texto[i];
    }
}

std::string TFResult::TextoLineaImpresion(const std::string& etiqueta, int tipo) const
{
    const TFichas& ficha = Entrada->Fichas1;
    const TCalificacion& c = Calificacion;
    switch (tipo) {
    case 0: return etiqueta;
    case 1:
    case 2:
    case 3:
    case 4: return etiqueta + ficha.Campo(tipo);
    case 5: return etiqueta + std::to_string(c.TotalAciertos());
    case 6: return etiqueta + std::to_string(c.TotalErrores());
    case 7: return etiqueta + TextoGeneral(c.PuntajeBruto());
    case 8: return etiqueta + FechaCorta();
    case 9: return etiqueta + Entrada->NombreEnlace;
    case 10: return etiqueta + std::to_string(c.PuntajeExamen());
    case 11: return etiqueta + std::to_string(c.PuntajePromedio());
    case 12: return etiqueta + std::to_string(c.PuntajeFinal());
    case 13: {
        const int campo = Entrada->Ajustes.POSICION_CALIF;
        return etiqueta + "(" + (campo > 0 ? ficha.Campo(campo) : std::string()) + ")";
    }
    default: return {};
    }
}

std::string TFResult::TextoPagina() const
{
    std::string texto;
    texto.reserve(pagina_.size() * (static_cast<std::size_t>(columnas_) + 2));
    for (const std::string& linea : pagina_)
        texto += linea + "\r\n";
    return texto;
}

bool TFResult::ImprimeResultados()
{
    if (!Entrada)
        return false;
    TAjustes& a = Entrada->Ajustes;
    std::string salida = a.ARCH_IMP;
    std::string error;
    bool ok = true;
    BlanqueaPagina();
    try {
        TMyStringData campos;
        for (const std::string& l : a.L) {
            if (l.empty())
                continue;
            campos = TMyStringData{};
            campos.Separa(l, ',');
            const int columna = Entero(campos, 2);
            const int renglon = Entero(campos, 3);
            const std::string texto = TextoLineaImpresion(campos.Campo(1), Entero(campos, 4));
            PonTexto(columna, renglon, texto);
            PonTexto(columna + a.INCX, renglon + a.INCY, texto);
        }
    } catch (const std::exception& e) {
        ok = false;
        error = e.what();
    }
    if (ok) {
        const std::string datos = TextoPagina();
        if (a.IMP_DEFAULT) {
            salida = PlataformaActual().ImpresoraPredeterminada();
            if (salida.empty()) {
                ok = false;
                error = "no default printer";
            } else {
                a.ARCH_IMP = salida;
                // The job's name travels as UTF-8; the page itself goes as its bytes.
                const std::string titulo = "Resultados " + Cp1252AUtf8(Entrada->Fichas1.Campo(1));
                ok = EnviaAImpresora(salida, titulo, datos, error);
            }
        } else {
            ok = EscribeEnDispositivo(salida, datos, error);
        }
    }
    if (!ok)
        ShowMessage("No se puede imprimir a: " + salida, TipoMensaje::Error);
    return ok;
}

std::string TFResult::ArchivoResultado() const
{
    const std::string ficha = Entrada->Fichas1.Campo(1);
    // The applicant number names a file of the results folder and nothing else.
    if (ficha.empty() || ficha == "." || ficha == ".." || ficha.find('/') != std::string::npos ||
        ficha.find('\0') != std::string::npos)
        throw std::invalid_argument("numero de ficha no valido para un archivo: " + ficha);
    return Entrada->CarpetaResultados + ficha + ".rra";
}

std::string TFResult::LineaResultado() const
{
    const TFichas& f = Entrada->Fichas1;
    const TCalificacion& c = Calificacion;
    const int campo = Entrada->Ajustes.POSICION_CALIF;
    const std::string valores[] = {f.Campo(1),
                                   f.Campo(2),
                                   f.Campo(4),
                                   Entrada->NombreEnlace,
                                   std::to_string(c.PuntajeExamen()),
                                   campo > 0 ? f.Campo(campo) : std::string(),
                                   std::to_string(c.PuntajePromedio()),
                                   std::to_string(c.PuntajeFinal()),
                                   FechaCorta(),
                                   std::to_string(c.TotalOmitidas()),
                                   std::to_string(c.TotalAciertos()),
                                   std::to_string(c.TotalErrores()),
                                   TextoFijo(c.PuntajeBruto(), 3)};
    std::string linea;
    for (const std::string& v : valores) {
        if (&v != valores)
            linea += ',';
        linea += v;
    }
    return linea;
}

void TFResult::GrabaResultado()
{
    if (!Entrada)
        throw std::logic_error("sin sesion");
    WriteFileAtomically(ArchivoResultado(), LineaResultado() + "\r\n");
}

void TFResult::TerminaPrograma()
{
    QPointer<TFResult> vivo(this);
    if (VentanaEntrada)
        VentanaEntrada->close();
    if (vivo)
        close();
}

void TFResult::LMDButton1Click() { TerminaPrograma(); }

void TFResult::FormKeyUp(int) { TerminaPrograma(); }

bool TFResult::Tecla(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return false;
    if (e->type() == QEvent::KeyPress) {
        oprimidas_.insert(e->key());
        return false;
    }
    if (e->type() != QEvent::KeyRelease || oprimidas_.erase(e->key()) == 0)
        return false;
    try {
        FormKeyUp(e->key());
    } catch (const std::exception& ex) {
        MuestraExcepcion(ex);
    }
    return true;
}

bool TFResult::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease) {
        if (Tecla(static_cast<QKeyEvent*>(evento)))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFResult::keyPressEvent(QKeyEvent* e)
{
    Tecla(e);
    QWidget::keyPressEvent(e);
}

void TFResult::keyReleaseEvent(QKeyEvent* e)
{
    if (!Tecla(e))
        QWidget::keyReleaseEvent(e);
}

void TFResult::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    oprimidas_.clear();
}

void TFResult::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    if (bucle_)
        bucle_->quit();
}
