// A label that reports the mouse button released over it, as the sign-in
// window's captions act as buttons.
#pragma once

#include <QLabel>

class TEtiqueta : public QLabel {
    Q_OBJECT
public:
    explicit TEtiqueta(const QString& texto, QWidget* parent = nullptr);

signals:
    void OnMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};
