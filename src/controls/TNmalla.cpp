/*
 * Draws a grid of numbered cells, from 1 to NoBotones, into an off-screen picture at the screen's
 * pixel ratio; paintEvent copies the band of rows in view, so the grid can scroll under a maximum
 * height. Per-cell marks, values, visits, flags and tints live in arrays of NoBotones+1 entries
 * indexed from 1. Setters that change the layout go through CambiaTamano, and every
 * PideReconstruir defers a full redraw to the next paint, which also zeroes values and visits and
 * makes cell 1 current. Keys (through MueveTecla) and mouse presses move the current cell, emit
 * OnSelCelda and announce focus, selection and value changes to accessibility. While ocupado_ is
 * set, drawing holds back updates and input is ignored.
 */
#include "controls/TNmalla.h"

#include "controls/Accesible.h"

#include "datafiles/Texto1252.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <QWheelEvent>

#include <algorithm>

TNmalla::TNmalla(QWidget* parent) : QWidget(parent)
{
    accesible::Instala();
    setFocusPolicy(Qt::NoFocus);
    // The design's controls report every move over them, pressed or not.
    setMouseTracking(true);
    // The default colours come from the palette once, here; changeEvent reacts only to font
    // changes, so a later palette change leaves them as they are.
    color_ = palette().color(QPalette::Active, QPalette::Button);
    fontColor_ = palette().color(QPalette::Active, QPalette::WindowText);
    // The per-cell arrays are sized for the starting NoBotones before the geometry and the picture
    // are built.
    ReiniciaCeldas();
    CambiaTamano();
}

void TNmalla::SetColumnas(int v)
{
    // The column count must divide NoBotones exactly: with 20 cells, 4 or 5 are taken and 3 is
    // refused. With 0 cells every value is refused. The same value is ignored, so no rebuild
    // happens.
    if (v < 1 || v > noBotones_ || noBotones_ % v != 0 || v == geometria_.columnas)
        return;
    geometria_.columnas = v;
    CambiaTamano();
}

void TNmalla::SetNoBotones(int v)
{
    if (v < 0 || v > 1000) {
        // A refusal only emits OnValorRechazado and changes nothing. An accepted value enables
        // every cell and wipes all per-cell state.
        emit OnValorRechazado(W("Sólo se permiten valores entre 0 y 1000"));
        return;
    }
    noBotones_ = v;
    habilitados_ = v;
    ReiniciaCeldas();
    CambiaTamano();
}

void TNmalla::SetHabilitados(int v)
{
    // One text for every refusal: it names the widest range, whatever
    // NoBotones is at the time.
    if (v < 1 || v > noBotones_) {
        emit OnValorRechazado(W("Sólo se permiten valores entre 1 y 1000"));
        return;
    }
    // As with NoBotones, an accepted value resets every cell's mark, value, visits, flag and tint.
    habilitados_ = v;
    ReiniciaCeldas();
    CambiaTamano();
}

void TNmalla::SetAnchoBoton(int v)
{
    // Cell width stays within 1 to 50 pixels. A change resizes the widget and the picture.
    if (v < 1 || v > 50 || v == geometria_.ancho)
        return;
    geometria_.ancho = v;
    CambiaTamano();
}

void TNmalla::SetLargoBoton(int v)
{
    if (v < 1 || v > 50 || v == geometria_.largo)
        return;
    geometria_.largo = v;
    CambiaTamano();
}

void TNmalla::SetXdist(int v)
{
    // The number's offset must stay below the cell width. It needs only a redraw, not a resize.
    if (v >= geometria_.ancho || v == xdist_)
        return;
    xdist_ = v;
    PideReconstruir();
}

void TNmalla::SetYdist(int v)
{
    if (v >= geometria_.largo || v == ydist_)
        return;
    ydist_ = v;
    PideReconstruir();
}

void TNmalla::SetColor(const QColor& c)
{
    if (c == color_)
        return;
    color_ = c;
    PideReconstruir();
}

void TNmalla::SetFontColor(const QColor& c)
{
    if (c == fontColor_)
        return;
    fontColor_ = c;
    PideReconstruir();
}

void TNmalla::SetEsquema(const TEsquema& e)
{
    if (e == esquema_)
        return;
    esquema_ = e;
    // The background is refilled at once, so the gaps between cells do not keep the old colour.
    if (!imagen_.isNull())
        imagen_.fill(esquema_.Activo() ? esquema_.Fondo : color_);
    // A pending rebuild redraws everything at the next paint, so drawing now would be wasted.
    if (reconstruir_) {
        update();
        return;
    }
    // DibujaTodas draws each cell in its own mode, and for the current cell that is not Vigente.
    Redibuja();
    // The current cell keeps its look.
    if (Existe(actual_))
        RedibujaCelda(actual_);
}

void TNmalla::SetBotones(const QImage& tira)
{
    // The cached scaled frames came from the old strip, so they are dropped.
    tira_ = TiraCuadros(tira);
    escalados_ = {};
    // A strip too narrow to give a cell of one pixel keeps the cell size:
    // a cell 0 pixels wide could never be hit or drawn.
    const int ancho = (tira_.Ancho() + 2) / TiraCuadros::Cuadros;  // nearest
    if (!tira_.Vacia() && ancho >= 1) {
        geometria_.ancho = ancho;
        geometria_.largo = tira_.Alto();
    }
    CambiaTamano();
}

void TNmalla::Redibuja()
{
    // Holding ocupado_ makes each Copia skip its update during the batch; the single Copia at the
    // end repaints once.
    ocupado_ = true;
    if (!imagen_.isNull()) {
        QPainter p(&imagen_);
        p.setFont(font());
        DibujaTodas(p);
    }
    ocupado_ = false;
    // A full redraw done now takes the place of a pending rebuild, so paintEvent will not zero
    // values and visits afterwards.
    reconstruir_ = false;
    Copia();
}

void TNmalla::RedibujaCelda(int Numero)
{
    ocupado_ = true;
    if (!imagen_.isNull()) {
        QPainter p(&imagen_);
        p.setFont(font());
        // The changed cell is drawn in its own mode, then the current cell as Vigente, so a change
        // to the current cell still leaves it looking current.
        if (Numero <= noBotones_)
            DibujaCelda(p, Numero, ModoPropio(Numero));
        DibujaCelda(p, actual_, Vigente);
    }
    ocupado_ = false;
    reconstruir_ = false;
    Copia();
}

void TNmalla::AsignaValor(int Numero, int Valor)
{
    if (!EnRango(Numero))
        return;
    valores_[Numero] = Valor;
    // Visible() is false only for a widget hidden explicitly.
    if (Visible())
        RedibujaCelda(Numero);
    AnunciaValor(Numero);
}

void TNmalla::PonValor(int Numero, int Valor)
{
    if (!EnRango(Numero))
        return;
    // Unlike AsignaValor, this leaves the picture as it is; the value shows at the next redraw of
    // that cell. The change is still announced.
    valores_[Numero] = Valor;
    AnunciaValor(Numero);
}

int TNmalla::Valor(int Numero) const
{
    return Existe(Numero) ? valores_[Numero] : 0;
}

void TNmalla::Marca(int Numero, bool on)
{
    if (!EnRango(Numero))
        return;
    // A cell whose mark is cleared is blocked: keys and presses skip it, and it is drawn sunken
    // with no number.
    marcas_[Numero] = on;
    if (Visible())
        RedibujaCelda(Numero);
}

bool TNmalla::Marcada(int Numero) const
{
    return Existe(Numero) && marcas_[Numero];
}

void TNmalla::CuentaVisita(int Numero)
{
    // Visits are only counted. Nothing is redrawn, and only EstadoCelda reads them.
    if (EnRango(Numero))
        ++visitas_[Numero];
}

int TNmalla::Visitas(int Numero) const
{
    return EnRango(Numero) ? visitas_[Numero] : 0;
}

const QColor TNmalla::ColorBandera(0xFF, 0x8C, 0x00);

void TNmalla::PonBandera(int Numero, bool on)
{
    if (!EnRango(Numero))
        return;
    banderas_[Numero] = on;
    AnunciaEstado(Numero);
    // When the flag cannot be drawn now, banderas_ still holds it, and the next full or cell
    // redraw paints it.
    if (!Visible() || imagen_.isNull() || reconstruir_)
        return;
    if (on) {
        // Over whatever the cell shows now, pressed or current included.
        QPainter p(&imagen_);
        DibujaBandera(p, geometria_.Celda(Numero));
        Copia();
    } else {
        // Removing a flag needs the whole cell redrawn, since the triangle was painted over its
        // pixels. The current cell comes back as Vigente.
        DibujaCelda(Numero, Numero == actual_ ? Vigente : ModoPropio(Numero));
    }
}

void TNmalla::DibujaBandera(QPainter& p, const QRect& r)
{
    // The side is 2/5 of the cell's shorter side, kept between 3 and 9: a 20×25 cell gives 8, a
    // 30×30 cell gives 12, which becomes 9, and a 5×5 cell gives 2, which becomes 3.
    const int lado = std::max(3, std::min(9, std::min(r.width(), r.height()) * 2 / 5));
    // The corner sits one pixel inside the top-right border. The triangle's other points run left
    // and down from it.
    const QPoint esquina(r.right() - 1, r.top() + 1);
    const QPoint puntos[3] = {esquina, esquina - QPoint(lado, 0), esquina + QPoint(0, lado)};
    // save and restore keep the caller's pen and brush for whatever it draws next.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ColorBandera);
    p.drawPolygon(puntos, 3);
    p.restore();
}

bool TNmalla::Bandera(int Numero) const
{
    return Existe(Numero) && banderas_[Numero];
}

void TNmalla::PonTinte(int Numero, const QColor& c)
{
    // The tint is only stored; it shows the next time the cell is drawn.
    if (EnRango(Numero))
        tintes_[Numero] = c;
}

QColor TNmalla::Tinte(int Numero) const
{
    return Existe(Numero) ? tintes_[Numero] : QColor();
}

void TNmalla::DisparaSelCelda()
{
    if (seleccionada_ > 0)
        emit OnSelCelda(this, seleccionada_, Valor(seleccionada_));
}

int TNmalla::TeclaVirtual(int teclaQt)
{
    // Keys without a mapping give 0, which MueveTecla's default case ignores.
    switch (teclaQt) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TeclaEnter;
    case Qt::Key_Left:
        return TeclaIzquierda;
    case Qt::Key_Up:
        return TeclaArriba;
    case Qt::Key_Right:
        return TeclaDerecha;
    case Qt::Key_Down:
        return TeclaAbajo;
    default:
        return 0;
    }
}

void TNmalla::MueveTecla(int tecla)
{
    if (ocupado_)
        return;
    const int a = actual_;
    // Right and Down stop at the lower of NoBotones and Habilitados. With 30 cells, 5 columns and
    // 22 enabled, Down from 18 would reach 23 and is refused, while Right goes to 19.
    const int ultima = std::min(noBotones_, habilitados_);
    int destino = 0;
    switch (tecla) {
    case TeclaEnter:
        // Enter with nothing selected selects the current cell, scrolls it into view and emits
        // OnSelCelda. No cell is redrawn.
        if (seleccionada_ == 0)
            seleccionada_ = actual_;
        MuestraCelda(seleccionada_);
        DisparaSelCelda();
        return;
    case TeclaIzquierda:
        if (a >= 2)
            destino = a - 1;
        break;
    case TeclaArriba:
        // With 5 columns, Up from cell 3 would give -2, so the key does nothing.
        if (a - geometria_.columnas >= 1)
            destino = a - geometria_.columnas;
        break;
    case TeclaDerecha:
        if (a + 1 <= ultima)
            destino = a + 1;
        break;
    case TeclaAbajo:
        if (a + geometria_.columnas <= ultima)
            destino = a + geometria_.columnas;
        break;
    default:
        return;
    }
    // An Actual set from outside may lie beyond the enabled cells; Left and
    // Up from there must still not land past the last enabled cell.
    if (!EnRango(destino) || !marcas_[destino])
        return;
    seleccionada_ = 0;
    // The old current cell is drawn raised and the new one as Vigente; each call copies to the
    // screen on its own.
    DibujaCelda(a, Levantada);
    DibujaCelda(destino, Vigente);
    actual_ = destino;
    seleccionada_ = destino;
    MuestraCelda(destino);
    // actual_ and the selection are set before OnSelCelda fires, so its handlers read the new
    // cell.
    AnunciaActual();
    DisparaSelCelda();
}

void TNmalla::SetActual(int n)
{
    // Only the index moves, the view scrolls and the change is announced. No cell's picture is
    // redrawn here.
    actual_ = n;
    MuestraCelda(n);
    AnunciaActual();
}

TNmalla::TEstadoCelda TNmalla::EstadoCelda(int Numero) const
{
    TEstadoCelda e;
    if (!Existe(Numero))
        return e;
    // A cell counts as answered when its value is nonzero. It counts as blocked when it lies
    // outside the enabled range or its mark is cleared.
    e.respondida = valores_[Numero] != 0;
    e.visitada = visitas_[Numero] > 0;
    e.actual = Numero == actual_;
    e.bloqueada = !EnRango(Numero) || !marcas_[Numero];
    e.marcada = banderas_[Numero];
    return e;
}

QStringList TNmalla::EstadosCelda(int Numero) const
{
    const TEstadoCelda e = EstadoCelda(Numero);
    QStringList palabras;
    if (e.respondida)
        palabras << QStringLiteral("respondida");
    if (e.visitada)
        palabras << QStringLiteral("visitada");
    if (e.actual)
        palabras << QStringLiteral("actual");
    if (e.bloqueada)
        palabras << QStringLiteral("bloqueada");
    if (e.marcada)
        palabras << QStringLiteral("marcada para revisar");
    return palabras;
}

QString TNmalla::NombreCelda(int Numero) { return QStringLiteral("Pregunta %1").arg(Numero); }

QString TNmalla::LetraRespuesta(int Valor)
{
    // Values 1 to 5 read as letters a to e, and 0 reads as empty. Any other value reads as its
    // number: 3 gives "c", 7 gives "7".
    if (Valor >= 1 && Valor <= 5)
        return QString(QChar(u'a' + Valor - 1));
    return Valor == 0 ? QString() : QString::number(Valor);
}

void TNmalla::AnunciaActual()
{
    // Nothing is announced for a hidden grid or a current index with no cell.
    if (!Existe(actual_) || !Visible())
        return;
    QAccessibleInterface* malla = QAccessible::queryAccessibleInterface(this);
    // Accessible children count from 0 and cells from 1, hence actual_ - 1.
    QAccessibleInterface* celda = malla ? malla->child(actual_ - 1) : nullptr;
    if (!celda)
        return;
    QAccessibleEvent foco(celda, QAccessible::Focus);
    accesible::Anuncia(&foco);
    QAccessibleEvent seleccion(celda, QAccessible::Selection);
    accesible::Anuncia(&seleccion);
}

void TNmalla::AnunciaValor(int n)
{
    QAccessibleInterface* malla = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* celda = malla ? malla->child(n - 1) : nullptr;
    if (!celda)
        return;
    QAccessibleValueChangeEvent valor(celda, LetraRespuesta(valores_[n]));
    accesible::Anuncia(&valor);
}

void TNmalla::AnunciaEstado(int n)
{
    QAccessibleInterface* malla = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* celda = malla ? malla->child(n - 1) : nullptr;
    if (!celda)
        return;
    QAccessibleEvent descripcion(celda, QAccessible::DescriptionChanged);
    accesible::Anuncia(&descripcion);
}

void TNmalla::SetAltoMaximo(int pixeles)
{
    // A negative height counts as 0, which turns scrolling off: AjustaVista then sets
    // filasVisibles to 0 and every row is in view.
    pixeles = std::max(0, pixeles);
    if (pixeles == altoMaximo_)
        return;
    altoMaximo_ = pixeles;
    AjustaVista();
}

int TNmalla::UltimaPrimeraFila() const
{
    if (geometria_.filasVisibles == 0)
        return 0;
    // With 8 rows and 3 in view, the first row shown can go up to row 5.
    return std::max(0, geometria_.Filas(noBotones_) - geometria_.filasVisibles);
}

void TNmalla::SetPrimeraFila(int fila)
{
    fila = std::clamp(fila, 0, UltimaPrimeraFila());
    if (fila == geometria_.primeraFila)
        return;
    geometria_.primeraFila = fila;
    update();
}

void TNmalla::MuestraCelda(int n)
{
    // The view scrolls only when a maximum height has made filasVisibles nonzero.
    if (!Existe(n) || geometria_.filasVisibles == 0)
        return;
    const int fila = geometria_.Fila(n);
    // The view scrolls the least it can: with 3 rows in view starting at row 2, a cell in row 6
    // makes row 4 the first.
    if (fila < geometria_.primeraFila)
        SetPrimeraFila(fila);
    else if (fila >= geometria_.primeraFila + geometria_.filasVisibles)
        SetPrimeraFila(fila - geometria_.filasVisibles + 1);
}

void TNmalla::AjustaVista()
{
    // A limit of 100 pixels with cells 22 high gives 4 rows. A limit below one cell still shows 1
    // row.
    geometria_.filasVisibles = altoMaximo_ > 0 ? std::max(1, altoMaximo_ / geometria_.largo) : 0;
    // The number of rows in view may have changed, so the first row is brought back into range.
    geometria_.primeraFila = std::clamp(geometria_.primeraFila, 0, UltimaPrimeraFila());
    resize(geometria_.TamanoVista(noBotones_));
    update();
}

void TNmalla::wheelEvent(QWheelEvent* e)
{
    // An ignored wheel event goes on to the parent, which may scroll instead.
    if (UltimaPrimeraFila() == 0) {
        e->ignore();
        return;
    }
    // Small deltas add up until they reach a notch: three events of 40 make one notch of 120.
    // Turning up, a positive y, moves the first row back.
    ruedaAcumulada_ += e->angleDelta().y();
    const int muescas = ruedaAcumulada_ / QWheelEvent::DefaultDeltasPerStep;
    ruedaAcumulada_ -= muescas * QWheelEvent::DefaultDeltasPerStep;
    SetPrimeraFila(geometria_.primeraFila - muescas * std::max(1, QApplication::wheelScrollLines()));
    e->accept();
}

bool TNmalla::Visible() const
{
    // A grid never shown or hidden only through its parent still counts as visible.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden));
}

void TNmalla::paintEvent(QPaintEvent*)
{
    // A pending rebuild zeroes every value and visit, redraws all cells, clears the selection and
    // makes cell 1 current.
    if (reconstruir_) {
        ocupado_ = true;
        std::fill(valores_.begin(), valores_.end(), 0);
        std::fill(visitas_.begin(), visitas_.end(), 0);
        if (!imagen_.isNull()) {
            QPainter p(&imagen_);
            p.setFont(font());
            DibujaTodas(p);
        }
        seleccionada_ = 0;
        actual_ = 1;
        reconstruir_ = false;
        ocupado_ = false;
    }
    if (imagen_.isNull())
        return;
    // The window went to a screen of another scale: the picture is drawn
    // again at the new one, keeping what the cells hold.
    if (imagen_.devicePixelRatio() != devicePixelRatioF()) {
        NuevaImagen();
        QPainter p(&imagen_);
        p.setFont(font());
        DibujaTodas(p);
    }
    // The band of rows in view, and nothing below it; the picture holds the
    // screen's own pixels, so it is copied one to one.
    const double escala = imagen_.devicePixelRatio();
    // The source band is in the picture's pixels. First row 2, cells 22 high and scale 1.5 give a
    // band starting at y 66.
    const QRectF banda(0, geometria_.primeraFila * geometria_.largo * escala, width() * escala, height() * escala);
    QPainter p(this);
    p.drawImage(QRectF(0, 0, width(), height()), imagen_, banda);
}

void TNmalla::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        // The cached number texts were prepared with the old font.
        numeros_.clear();
        PideReconstruir();
    }
    QWidget::changeEvent(e);
}

void TNmalla::Presiona(QMouseEvent* e)
{
    const QPoint punto = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        if (ocupado_)
            return;
        const int n = geometria_.CeldaEn(punto, noBotones_);
        // A blocked cell swallows the press whole, OnMouseDown included.
        if (Existe(n) && !marcas_[n])
            return;
        // A press outside the enabled cells clears the selection and redraws nothing. Other
        // buttons skip the selection entirely, but OnMouseDown is emitted for all of them.
        if (n < 1 || n > habilitados_) {
            seleccionada_ = 0;
        } else {
            // The pressed cell stays sunken until the release draws it as Vigente.
            DibujaCelda(actual_, Levantada);
            DibujaCelda(n, Hundida);
            seleccionada_ = n;
            actual_ = n;
        }
    }
    emit OnMouseDown(this, e->button(), e->modifiers(), punto.x(), punto.y());
}

void TNmalla::mousePressEvent(QMouseEvent* e)
{
    Presiona(e);
}

void TNmalla::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is a press like the first.
    Presiona(e);
}

void TNmalla::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint punto = e->position().toPoint();
    emit OnMouseMove(this, e->modifiers(), punto.x(), punto.y());
}

void TNmalla::mouseReleaseEvent(QMouseEvent* e)
{
    // Also after a press on a blocked cell: the release then confirms again
    // whatever cell was selected before.
    if (e->button() == Qt::LeftButton && seleccionada_ > 0) {
        // The release confirms the selection wherever the pointer is now.
        DibujaCelda(seleccionada_, Vigente);
        DisparaSelCelda();
    }
    const QPoint punto = e->position().toPoint();
    emit OnMouseUp(this, e->button(), e->modifiers(), punto.x(), punto.y());
}

TNmalla::TModo TNmalla::ModoPropio(int n) const
{
    // Cells outside the enabled range, and blocked cells, are drawn sunken.
    return n <= habilitados_ && Marcada(n) ? Levantada : Hundida;
}

void TNmalla::DibujaCelda(int n, TModo modo)
{
    if (!Existe(n) || imagen_.isNull())
        return;
    {
        QPainter p(&imagen_);
        p.setFont(font());
        DibujaCelda(p, n, modo);
    }
    // Copia runs only after the painter has closed on the picture.
    Copia();
}

void TNmalla::DibujaTodas(QPainter& p)
{
    for (int n = 1; n <= noBotones_; ++n)
        DibujaCelda(p, n, ModoPropio(n));
}

void TNmalla::DibujaCelda(QPainter& p, int n, TModo modo)
{
    if (!Existe(n))
        return;
    const QRect r = geometria_.Celda(n);
    const bool conValor = valores_[n] != 0;
    QColor tinta;
    if (esquema_.Activo())
        tinta = DibujaCajaEsquema(p, r, modo, conValor);
    else if (!tira_.Vacia())
        tinta = DibujaCuadroTira(p, r, modo, conValor);
    else
        tinta = DibujaCajaRelieve(p, r, modo, conValor);
    DibujaTinte(p, r, n);
    // A value of 5 wears a red bar in every mode.
    if (valores_[n] == 5)
        p.fillRect(r.left() + 3, r.top() + 2, geometria_.ancho - 7, 2, Qt::red);
    // Cell 1000 gets no number, and neither do disabled or blocked cells.
    if (n <= habilitados_ && marcas_[n] && n < 1000)
        DibujaNumero(p, r, n, tinta);
    // Drawn last, so that no mode, value or number hides it.
    if (banderas_[n])
        DibujaBandera(p, r);
}

QColor TNmalla::DibujaCajaEsquema(QPainter& p, const QRect& r, TModo modo, bool conValor)
{
    const bool vigente = modo == Vigente;
    p.fillRect(r, vigente ? esquema_.Texto : esquema_.Fondo);
    // Cutting the height by h-1 leaves a rectangle one pixel high along the top edge.
    p.fillRect(r.adjusted(0, 0, 0, -(r.height() - 1)), esquema_.Texto);
    p.fillRect(r.left(), r.top(), 1, r.height(), esquema_.Texto);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, esquema_.Texto);
    p.fillRect(r.right(), r.top(), 1, r.height(), esquema_.Texto);
    if (conValor && !vigente) {
        // Answered: a frame three pixels thick.
        const QRect dentro = r.adjusted(1, 1, -1, -1);
        p.fillRect(dentro.left(), dentro.top(), 2, dentro.height(), esquema_.Texto);
        p.fillRect(dentro.left(), dentro.top(), dentro.width(), 2, esquema_.Texto);
        p.fillRect(dentro.left(), dentro.bottom() - 1, dentro.width(), 2, esquema_.Texto);
        p.fillRect(dentro.right() - 1, dentro.top(), 2, dentro.height(), esquema_.Texto);
    }
    // On the current cell the colours swap: fill in the text colour, text in the background
    // colour.
    return vigente ? esquema_.Fondo : esquema_.Texto;
}

QColor TNmalla::DibujaCuadroTira(QPainter& p, const QRect& r, TModo modo, bool conValor)
{
    // Frame 2 is the current cell. Otherwise raised is 0 and sunken is 1, and an answer adds 3: an
    // answered sunken cell uses frame 4.
    const int cuadro = modo == Vigente ? 2 : (modo == Levantada ? 0 : 1) + (conValor ? 3 : 0);
    // The frame replaces the cell's pixels, as a plain copy would.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const double escala = imagen_.devicePixelRatio();
    if (escala == 1.0) {
        p.drawImage(r.topLeft(), tira_.Cuadro(cuadro, r.size()));
    } else {
        // Every cell gets the same frame, scaled once and smoothly, at
        // the pixel where its cell starts: stretched as part of one
        // picture, each cell's edges came out one or two pixels wide.
        p.save();
        // Scaling by 1/escala lets the position and the frame be given in device pixels.
        p.setWorldTransform(QTransform::fromScale(1 / escala, 1 / escala));
        p.drawImage(QPoint(qRound(r.x() * escala), qRound(r.y() * escala)), CuadroEscalado(cuadro, r.size(), escala));
        p.restore();
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Answered frames take black text; the rest take the font colour.
    return conValor ? QColor(Qt::black) : fontColor_;
}

QColor TNmalla::DibujaCajaRelieve(QPainter& p, const QRect& r, TModo modo, bool conValor)
{
    const QPalette& pal = palette();
    QColor relleno = color_;
    QColor tinta = fontColor_;
    if (modo == Vigente) {
        relleno = QColor(0x80, 0x80, 0x80);
        tinta = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else if (conValor) {
        relleno = pal.color(QPalette::Active, QPalette::Highlight);
        tinta = pal.color(QPalette::Active, QPalette::HighlightedText);
    }
    p.fillRect(r, relleno);
    const QColor sombra = pal.color(QPalette::Active, QPalette::Shadow);
    // Raised cells are white at top-left and shadow at bottom-right. Sunken cells have shadow at
    // top-left and midlight at bottom-right.
    const QColor arribaIzq = modo == Hundida ? sombra : QColor(Qt::white);
    const QColor abajoDer = modo == Hundida ? pal.color(QPalette::Active, QPalette::Midlight) : sombra;
    // Left and top first, so that bottom and right own the far corners.
    p.fillRect(r.left(), r.top(), 1, r.height(), arribaIzq);
    p.fillRect(r.left(), r.top(), r.width(), 1, arribaIzq);
    p.fillRect(r.left(), r.bottom(), r.width(), 1, abajoDer);
    p.fillRect(r.right(), r.top(), 1, r.height(), abajoDer);
    return tinta;
}

void TNmalla::DibujaTinte(QPainter& p, const QRect& r, int n)
{
    // An invalid colour, which is the default, means no tint.
    if (!tintes_[n].isValid())
        return;
    // Under a scheme the tint is a bar 2 pixels high near the bottom. Otherwise it fills the face
    // inside a 3-pixel margin, beneath the number.
    if (esquema_.Activo())
        p.fillRect(r.left() + 3, r.bottom() - 4, r.width() - 6, 2, tintes_[n]);
    else
        p.fillRect(r.adjusted(3, 3, -3, -3), tintes_[n]);
}

void TNmalla::DibujaNumero(QPainter& p, const QRect& r, int n, const QColor& tinta)
{
    // The indent shrinks as digits grow: 7 pixels for one digit, 4 for two, 3 for three, before
    // xdist_ is added.
    const int sangria = n < 10 ? 7 : (n < 100 ? 4 : 3);
    p.setPen(tinta);
    if (esquema_.Activo()) {
        // Crisp digits: every pixel of them in the scheme's colour.
        QFont nitida = font();
        nitida.setStyleStrategy(QFont::NoAntialias);
        p.setFont(nitida);
        p.drawText(QRect(QPoint(r.left() + xdist_ + sangria, r.top() + ydist_ + 5), r.size()),
                   Qt::AlignLeft | Qt::AlignTop, QString::number(n));
        p.setFont(font());
    } else {
        p.drawStaticText(QPoint(r.left() + xdist_ + sangria, r.top() + ydist_ + 5), Numero(n));
    }
}

const QStaticText& TNmalla::Numero(int n)
{
    // The cache grows to n+1 entries. An empty text marks an entry not yet prepared.
    if (numeros_.size() <= static_cast<std::size_t>(n))
        numeros_.resize(n + 1);
    QStaticText& texto = numeros_[n];
    if (texto.text().isEmpty()) {
        texto.setTextFormat(Qt::PlainText);
        texto.setPerformanceHint(QStaticText::AggressiveCaching);
        texto.setText(QString::number(n));
        // Each entry is prepared with the current font, which is why a font change clears the
        // cache.
        texto.prepare(QTransform(), font());
    }
    return texto;
}

void TNmalla::Copia()
{
    // During a batch, the one update comes from whoever clears ocupado_.
    if (!ocupado_)
        update();
}

void TNmalla::ReiniciaCeldas()
{
    seleccionada_ = 0;
    actual_ = 1;
    // Index 0 goes unused. Every mark starts at 1, so no cell is blocked.
    marcas_.assign(noBotones_ + 1, 1);
    valores_.assign(noBotones_ + 1, 0);
    visitas_.assign(noBotones_ + 1, 0);
    banderas_.assign(noBotones_ + 1, 0);
    tintes_.assign(noBotones_ + 1, QColor());
}

void TNmalla::CambiaTamano()
{
    const QSize tamano = geometria_.Tamano(noBotones_);
    geometria_.primeraFila = 0;
    AjustaVista();
    // An empty size, as with 0 cells, leaves a null picture, and every drawing path checks for
    // that.
    if (tamano.isEmpty())
        imagen_ = QImage();
    else
        NuevaImagen();
    PideReconstruir();
}

const QImage& TNmalla::CuadroEscalado(int k, QSize tamano, double escala)
{
    // The cache holds frames for one size and scale only, so any change clears them all.
    if (escalados_.tamano != tamano || escalados_.escala != escala) {
        escalados_ = {};
        escalados_.tamano = tamano;
        escalados_.escala = escala;
    }
    QImage& hecho = escalados_.cuadros[static_cast<std::size_t>(k)];
    if (hecho.isNull()) {
        // Sizes round up so the frame covers every device pixel of the cell: 25×22 at 1.5 gives
        // 38×33.
        const QSize destino(qCeil(tamano.width() * escala), qCeil(tamano.height() * escala));
        hecho = tira_.Cuadro(k, tamano)
                    .scaled(destino, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(TiraCuadros::Formato);
    }
    return hecho;
}

void TNmalla::NuevaImagen()
{
    // The picture has the screen's pixels, not the layout's: on a scaled
    // screen the numbers and the cells' edges are drawn at the scaled size
    // instead of being stretched from a picture of the layout's size.
    const double escala = devicePixelRatioF();
    const QSize tamano = geometria_.Tamano(noBotones_);
    imagen_ = QImage(QSize(qCeil(tamano.width() * escala), qCeil(tamano.height() * escala)), TiraCuadros::Formato);
    imagen_.setDevicePixelRatio(escala);
    imagen_.fill(esquema_.Activo() ? esquema_.Fondo : color_);
}

void TNmalla::PideReconstruir()
{
    // The rebuild waits for the next paint, and that paint also zeroes all values and visits.
    reconstruir_ = true;
    update();
}
