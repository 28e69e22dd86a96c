// The exit confirmation shown modally over the exam window.
#pragma once

#include <QDialog>

class TFSalir : public QDialog {
    Q_OBJECT
public:
    explicit TFSalir(QWidget* parent = nullptr);
    ~TFSalir() override;

    // The answer: 1 leaves the exam, anything else stays.
    int Tag = 0;
};

extern TFSalir* FSalir;
