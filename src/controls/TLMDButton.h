// The text-look buttons beside the reading text: a caption on a face of the
// given colour.
#pragma once

#include "controls/Esquema.h"

#include <QColor>
#include <QPushButton>

class TLMDButton : public QPushButton {
    Q_OBJECT
public:
    TLMDButton(const QString& texto, QWidget* parent = nullptr);
    void SetFace(const QColor& cara, const QColor& texto);
    // Under an active scheme: flat, its two colours, no 3-D text.
    void SetEsquema(const TEsquema& e);

signals:
    void OnClick(QObject* Sender);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor cara_;
    QColor texto_ = Qt::black;
    TEsquema esquema_;
};
