// A picture control that sizes itself to its picture (the item picture of
// the exam window) and reports the mouse button released over it.
#pragma once

#include <QImage>
#include <QWidget>

class TImagen : public QWidget {
    Q_OBJECT
public:
    explicit TImagen(QWidget* parent = nullptr);
    // Copies the picture; with AutoSize the control takes its size.
    void SetPicture(const QImage& imagen);
    const QImage& Picture() const { return imagen_; }
    bool AutoSize = true;

signals:
    void OnMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage imagen_;
};
