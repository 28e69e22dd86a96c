// The skin of a shaped window: a picture placed on a window at 0, 0 that
// shows from the window's top-left corner, takes the window's border away,
// cuts the window to a stored outline and lets the user drag the window by
// the picture.
//
// The outline is kept as region data (`Mask2`), in the layout our stored
// windows use: a 32-bit little-endian byte count n, then n bytes: a 32-byte
// header (header size 32, type 1 = rectangles, rectangle count, data size,
// bounding rectangle) and the rectangles as four 32-bit little-endian
// integers left, top, right, bottom (right and bottom exclusive), each
// between -16384 and 16384. A count of 0 means no outline: the window stays
// rectangular. Data that does not follow the layout gives no outline
// either; it never fails the window.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class TCoolForm : public QWidget {
    Q_OBJECT
public:
    explicit TCoolForm(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& imagen);

    const QByteArray& Mask2() const { return mask2_; }
    // Stores the data and gives the window its outline at once.
    void SetMask2(const QByteArray& datos);
    // The outline the data describes, in window coordinates; empty when
    // there is none.
    const QRegion& Region() const { return region_; }

    // Reads region data (the count and what follows). True with an empty
    // region for a count of 0; false for data that breaks the layout.
    static bool LeeRegion(const QByteArray& datos, QRegion& region);
    // The region data of a region, as LeeRegion reads it back; empty data
    // (no count at all, which LeeRegion refuses) for a region that reaches
    // beyond the coordinates the layout allows.
    static QByteArray DatosRegion(const QRegion& region);

signals:
    // A left press on the picture began moving the window; `sistema` tells
    // whether the window system took the move over or we follow the mouse.
    void OnArrastre(bool sistema);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void SeColocaEnVentana();
    void Acomoda();
    void AplicaRegion();

    QImage picture_;
    QByteArray mask2_;
    QRegion region_;
    QWidget* padreVigilado_ = nullptr;
    bool arrastrando_ = false;
    QPoint agarre_;  // the pointer's place relative to the window's corner
};
