#pragma once

#include <QWidget>

class TFExamen : public QWidget {
    Q_OBJECT
public:
    explicit TFExamen(QWidget* parent = nullptr);
};
