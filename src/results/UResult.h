#pragma once

#include <QWidget>

class TFResult : public QWidget {
    Q_OBJECT
public:
    explicit TFResult(QWidget* parent = nullptr);
};
