// A filled rectangle of the window layouts (backdrops and strips), which can
// report the mouse button released over it.
#pragma once

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr);
    void SetBrushColor(const QColor& c);
    QColor BrushColor() const { return relleno_; }
    // No outline unless a pen colour is given.
    void SetPenColor(const QColor& c);

signals:
    void OnMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QColor relleno_ = Qt::white;
    QColor pluma_;
};
