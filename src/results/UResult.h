// The results window: scores the sheet, shows the report, prints it and
// writes the result file; closing it ends the program.
#pragma once

#include <QWidget>

class TFResult : public QWidget {
    Q_OBJECT
public:
    explicit TFResult(QWidget* parent = nullptr);
    ~TFResult() override;
};

extern TFResult* FResult;
