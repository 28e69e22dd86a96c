// The round skinned button of the sign-in, exam and exit windows. Its whole
// look is one frame of a picture strip (five frames side by side, each as
// large as the button), with the caption written over it; a selectable
// button stays selected after a click, which the exam window uses to show
// the chosen answer.
//
// The look is composed once into an off-screen picture and only copied on
// later paints; it is composed again only after something it shows changed.
//
// Keyboard: the button takes the focus with Tab (a click leaves the focus
// where it was), shows it with the cyan rim of the skin's fifth frame, and
// Space or Enter acts as a left click at its centre: pressed look and
// OnMouseDown on the key's press, OnClick and OnMouseUp on its release, so a
// window wired to either signal acts the same for the mouse and the keys;
// every other key goes on to the window (the exam answers its letters there).
#pragma once

#include "controls/Esquema.h"
#include "controls/TiraCuadros.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <string>

class QPainter;

class TBtnCool : public QWidget {
    Q_OBJECT
public:
    explicit TBtnCool(QWidget* parent = nullptr);

    // Windows-1252, as all program text.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& texto);

    bool Selected() const { return selected_; }
    // Shows the selected or the normal frame at once, even on a disabled
    // button (until its next change of Enabled).
    void SetSelected(bool v);
    bool Selectable() const { return selectable_; }

    // A left click at its centre, as Space or Enter gives one: what a screen
    // reader's "press" does.
    void Pulsa();
    void SetSelectable(bool v) { selectable_ = v; }

    int xText() const { return xText_; }
    void SetxText(int x);
    int yText() const { return yText_; }
    void SetyText(int y);

    // The caption font is the widget's font (inherited from the parent
    // until set); its colour is kept apart because a QFont has none.
    QColor FontColor() const;
    void SetFontColor(const QColor& c);
    bool ParentFont() const;
    // true drops the button's own font and follows the parent's again.
    void SetParentFont(bool v);

    // The strip is copied. A strip of at least 1 x 1 pixel makes the button
    // a fifth of its width (fraction dropped) wide and as high as it; an
    // empty one leaves the size alone.
    const QImage& Botones() const { return tira_.Imagen(); }
    void SetBotones(const QImage& tira);

    // Under an active scheme the button is painted flat in its two colours
    // (selected or pressed: swapped), the strip and FontColor unused.
    void SetEsquema(const TEsquema& e);

    // A small number the owner keeps on the control (an option button's place).
    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    // Enabled and Visible are QWidget's own (setEnabled, setVisible).

    // The frame number of each state, as the strip is drawn.
    enum TEstado { Normal = 0, Seleccionado = 1, Deshabilitado = 2, Presionado = 3 };

signals:
    void OnClick(QObject* Sender);
    void OnDblClick(QObject* Sender);
    void OnMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Redibuja();
    void Compone();
    void ComponeLiso(QPainter& p);
    void Presiona(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint p);
    // The release of any press; false when the button went away meanwhile.
    bool Suelta(Qt::MouseButton boton, Qt::KeyboardModifiers teclas, QPoint p, bool clic);
    static bool TeclaDeAccion(int tecla);

    std::string caption_;
    bool selected_ = false;
    bool selectable_ = false;
    int xText_ = 4;
    int yText_ = 4;
    int tag_ = 0;
    TiraCuadros tira_;
    TEsquema esquema_;

    int estado_ = Normal;
    int estadoGuardado_ = Normal;
    QImage imagen_;
    bool redibujar_ = true;
    // A left press that may still end in a click (a double click's second
    // press never does).
    bool clicIzquierdo_ = false;
    // The Space or Enter key held down on the button (0: none).
    int teclaPresionada_ = 0;
};
