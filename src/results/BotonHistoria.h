// The history's button of the results window: a square button with a
// small picture instead of a caption, since beside "Revisar" a captioned one
// would leave the legend too little room. It shows a line chart while the
// report is up (it opens the history) and ruled lines of text while the
// history is up (it brings the report back); its accessible name and tool
// tip say which in words.
#pragma once

#include "controls/TLMDSpeedButton.h"

class TBotonHistoria : public TLMDSpeedButton {
    Q_OBJECT
public:
    explicit TBotonHistoria(QWidget* parent = nullptr);

    // True while the history is up: the button then brings the report back.
    void PonVolverAlInforme(bool volver);
    bool VolverAlInforme() const { return volver_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool volver_ = false;
};
