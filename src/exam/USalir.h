#pragma once

#include <QWidget>

class TFSalir : public QWidget {
    Q_OBJECT
public:
    explicit TFSalir(QWidget* parent = nullptr);
};
