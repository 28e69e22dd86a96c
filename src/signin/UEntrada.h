#pragma once

#include <QWidget>

class TFEntrada : public QWidget {
    Q_OBJECT
public:
    explicit TFEntrada(QWidget* parent = nullptr);
};
