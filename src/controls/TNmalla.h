// The grid of numbered cells: one cell per question position. It shows which
// cells are enabled, which hold a value and which one is current, reports
// the cell picked with the mouse or the arrow keys through OnSelCelda, and
// keeps three small facts per cell (a mark, a value, a visit counter).
//
// Cells are numbered from 1. Cells 1..Habilitados are enabled; a cell whose
// mark is off is blocked: it can be neither picked nor reached and shows
// sunken without its number.
//
// All drawing goes to an off-screen picture that paintEvent copies. A change
// of layout (cells, columns, sizes, colours, font, strip) only asks for a
// rebuild, which happens at the next paint and wipes values, counters,
// Seleccionada and Actual; Redibuja and RedibujaCelda draw without wiping
// and cancel a pending rebuild. The owner that stores values before the
// first paint therefore calls Redibuja, or loses them.
//
// A grid may be given a most height (AltoMaximo, the frame it sits in):
// when its rows need more, it shows the whole rows that fit and scrolls
// them with the wheel, and every move of the current cell by the keys
// brings that cell into view. Nothing is drawn below the band; a grid that
// fits looks and behaves as one without a limit.
//
// The grid never takes the keyboard focus: its owner hands it keys through
// MueveTecla.
//
// To a screen reader the grid is a table of cells "Pregunta N" whose value is
// the answer letter and whose states are those of EstadoCelda (see
// controls/Accesible.h); a new current cell and a new value are told to it
// as they happen. A new state of the cells goes into TEstadoCelda and
// EstadosCelda.
#pragma once

#include "controls/Esquema.h"
#include "controls/GeometriaMalla.h"
#include "controls/TiraCuadros.h"

#include <QColor>
#include <QImage>
#include <QStaticText>
#include <QStringList>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QPainter;

class TNmalla : public QWidget {
    Q_OBJECT
public:
    explicit TNmalla(QWidget* parent = nullptr);

    // Accepted only when it divides NoBotones; otherwise ignored.
    int Columnas() const { return geometria_.columnas; }
    void SetColumnas(int v);
    // 0..1000, otherwise OnValorRechazado and no change. Also makes every cell
    // enabled, and resets all cells and the selection.
    int NoBotones() const { return noBotones_; }
    void SetNoBotones(int v);
    // 1..NoBotones, otherwise OnValorRechazado and no change. Resets all cells and
    // the selection.
    int Habilitados() const { return habilitados_; }
    void SetHabilitados(int v);
    // 1..50 pixels, otherwise ignored.
    int AnchoBoton() const { return geometria_.ancho; }
    void SetAnchoBoton(int v);
    int LargoBoton() const { return geometria_.largo; }
    void SetLargoBoton(int v);
    // Extra offset of the cell numbers; accepted only below the cell's size.
    int Xdist() const { return xdist_; }
    void SetXdist(int v);
    int Ydist() const { return ydist_; }
    void SetYdist(int v);
    // Fill of cells without a value when no strip is loaded.
    QColor Color() const { return color_; }
    void SetColor(const QColor& c);
    // The numbers' font is the widget's font; its colour is kept apart
    // because a QFont has none.
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& c);
    // Under an active scheme the cells are painted flat in its two colours
    // (the current cell swapped, an answered one with a thick frame); what
    // the cells hold is kept.
    void SetEsquema(const TEsquema& e);
    // Five frames side by side; assigning copies the strip and makes a cell
    // a fifth of its width (rounded) wide and as high as it, beyond the
    // 1..50 limit. An empty strip, or one too narrow for a cell of one
    // pixel, keeps the cell size and brings back the 3-D boxes.
    const QImage& Botones() const { return tira_.Imagen(); }
    void SetBotones(const QImage& tira);

    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    // The cell whose choice OnSelCelda reports (0: none) and the cell drawn
    // as current. Assigning either draws nothing; a new Actual is brought
    // into view.
    int Seleccionada() const { return seleccionada_; }
    void SetSeleccionada(int n) { seleccionada_ = n; }
    int Actual() const { return actual_; }
    void SetActual(int n);

    // Every cell raised when enabled and marked, sunken otherwise; the
    // current cell is not highlighted. Cancels a pending rebuild.
    void Redibuja();
    // Cell n as Redibuja would draw it, then Actual as current. Cancels a
    // pending rebuild.
    void RedibujaCelda(int Numero);

    // The per-cell operations act only on enabled cells (1..Habilitados) and
    // ignore any other number; the readers answer 0 (false) for a number
    // that is no cell.
    void AsignaValor(int Numero, int Valor);  // redraws the cell when visible
    void PonValor(int Numero, int Valor);     // never redraws
    int Valor(int Numero) const;
    void Marca(int Numero, bool on);          // redraws the cell when visible
    bool Marcada(int Numero) const;
    void CuentaVisita(int Numero);
    int Visitas(int Numero) const;
    // A flag for review, drawn over the cell in every mode as a small
    // triangle in its top right corner (ColorBandera). Setting it draws it
    // over what the cell shows; clearing it redraws the cell (as current
    // when it is Actual). A rebuild keeps it, as it keeps the marks.
    void PonBandera(int Numero, bool on);
    bool Bandera(int Numero) const;
    // A colour filling the cell inside its frame, under its number; an
    // invalid colour (the default) fills nothing. Never redraws.
    void PonTinte(int Numero, const QColor& c);
    QColor Tinte(int Numero) const;
    static const QColor ColorBandera;

    // What a cell is, as a screen reader tells it: answered (it holds a
    // value), visited, current, blocked (not enabled or its mark off).
    struct TEstadoCelda {
        bool respondida = false;
        bool visitada = false;
        bool actual = false;
        bool bloqueada = false;
        bool marcada = false;  // flagged for review (PonBandera)
    };
    TEstadoCelda EstadoCelda(int Numero) const;
    // The words of those states, in that order ("respondida", "visitada",
    // "actual", "bloqueada", "marcada para revisar").
    QStringList EstadosCelda(int Numero) const;
    // "Pregunta N".
    static QString NombreCelda(int Numero);
    // "a" to "e" for the values 1 to 5; a value beyond is its number, and 0
    // (no answer) is empty.
    static QString LetraRespuesta(int Valor);

    // Reports Seleccionada through OnSelCelda when it is not 0.
    void DisparaSelCelda();

    // The keys MueveTecla knows, by their virtual-key codes.
    static constexpr int TeclaEnter = 13;
    static constexpr int TeclaIzquierda = 37;
    static constexpr int TeclaArriba = 38;
    static constexpr int TeclaDerecha = 39;
    static constexpr int TeclaAbajo = 40;
    // The virtual-key code of a Qt key (0 for a key MueveTecla ignores).
    static int TeclaVirtual(int teclaQt);
    // Enter confirms (Actual when nothing is selected); an arrow moves the
    // current cell within the enabled cells, never onto a blocked one, and
    // reports it.
    void MueveTecla(int tecla);

    // The design's Visible: false only once the grid is hidden itself,
    // whether or not its window is on screen yet.
    bool Visible() const;

    // The most height the grid may take, in pixels; 0 (the default) lets it
    // grow to all its rows. Changing it wipes nothing.
    int AltoMaximo() const { return altoMaximo_; }
    void SetAltoMaximo(int pixeles);
    // The first row in view (from 0), kept between 0 and the last band.
    int PrimeraFila() const { return geometria_.primeraFila; }
    void SetPrimeraFila(int fila);
    // Scrolls the least that puts cell n's row in view.
    void MuestraCelda(int n);

    const GeometriaMalla& Geometria() const { return geometria_; }

    enum TModo { Levantada, Hundida, Vigente };

signals:
    // A count was refused; `texto` (Windows-1252) says which values are
    // allowed. The window that set it shows it.
    void OnValorRechazado(const std::string& texto);
    void OnSelCelda(QObject* Sender, int Numero, int Valor);
    void OnMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool EnRango(int n) const { return n >= 1 && n <= noBotones_ && n <= habilitados_; }
    bool Existe(int n) const { return n >= 1 && n <= noBotones_; }
    TModo ModoPropio(int n) const;
    void DibujaCelda(int n, TModo modo);
    void DibujaCelda(QPainter& p, int n, TModo modo);
    void DibujaTodas(QPainter& p);
    void DibujaBandera(QPainter& p, const QRect& r);
    // A cell's box in each look, as `modo` and its value make it; each
    // answers the colour of the cell's number.
    QColor DibujaCajaEsquema(QPainter& p, const QRect& r, TModo modo, bool conValor);
    QColor DibujaCuadroTira(QPainter& p, const QRect& r, TModo modo, bool conValor);
    QColor DibujaCajaRelieve(QPainter& p, const QRect& r, TModo modo, bool conValor);
    void DibujaTinte(QPainter& p, const QRect& r, int n);
    void DibujaNumero(QPainter& p, const QRect& r, int n, const QColor& tinta);
    const QStaticText& Numero(int n);
    void Copia();
    void ReiniciaCeldas();
    void CambiaTamano();
    void AjustaVista();
    int UltimaPrimeraFila() const;
    void PideReconstruir();
    // A blank picture of the grid's size in the screen's pixels.
    void NuevaImagen();
    // Frame k of the strip for a cell of `tamano`, in the pixels of a screen
    // of scale `escala`.
    const QImage& CuadroEscalado(int k, QSize tamano, double escala);
    void Presiona(QMouseEvent* e);
    // Tells a screen reader of cell n: now current, or a new value.
    void AnunciaActual();
    void AnunciaValor(int n);
    // Tells a screen reader that cell n's states (its description) changed.
    void AnunciaEstado(int n);

    GeometriaMalla geometria_;
    int noBotones_ = 100;
    int habilitados_ = 100;
    int xdist_ = 0;
    int ydist_ = 0;
    QColor color_;
    QColor fontColor_;
    TEsquema esquema_;
    TiraCuadros tira_;
    int tag_ = 0;
    int seleccionada_ = 0;
    int actual_ = 1;
    int altoMaximo_ = 0;
    // Wheel turns smaller than a notch (touchpads), kept until they add up.
    int ruedaAcumulada_ = 0;

    // Index 0 unused, so that cell n is entry n.
    std::vector<char> marcas_;
    std::vector<int> valores_;
    std::vector<int> visitas_;
    std::vector<char> banderas_;
    std::vector<QColor> tintes_;

    QImage imagen_;
    // The strip's frames scaled for a scaled screen, made when first drawn.
    struct {
        QSize tamano;
        double escala = 0;
        std::array<QImage, TiraCuadros::Cuadros> cuadros;
    } escalados_;
    // The numbers laid out once for the font in force: a whole grid writes
    // a thousand of them.
    std::vector<QStaticText> numeros_;
    bool reconstruir_ = true;
    // On during whole-grid draws, so that single cells are not copied one by
    // one; on from creation until the first whole-grid draw, and the mouse
    // and the keys are ignored meanwhile.
    bool ocupado_ = true;
};
