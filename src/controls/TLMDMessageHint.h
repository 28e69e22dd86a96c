// A hint balloon: a small framed message above and to the left of a
// control, with a shadow. Nothing is shown for a hidden control.
#pragma once

#include "controls/Esquema.h"

#include <QPointer>
#include <QWidget>

class QLabel;

class TLMDMessageHint : public QObject {
    Q_OBJECT
public:
    explicit TLMDMessageHint(QObject* parent = nullptr);
    ~TLMDMessageHint() override;
    // Shows `texto` pointing at the centre of `control`.
    void ShowControlMessage(const QString& texto, QWidget* control);
    void HideMessage();
    bool Showing() const;
    QString Text() const;
    // Under an active scheme the balloon is its background with its text and
    // frame in its text colour.
    void SetEsquema(const TEsquema& e);

private:
    QPointer<QWidget> globo_;
    QLabel* etiqueta_ = nullptr;
    TEsquema esquema_;
    void Colorea();
};
