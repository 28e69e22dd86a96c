// The exam window: the question, its options, the grid of positions, the
// clock and the reading aids. Created hidden at start-up, after the sign-in
// window, and shown when an exam starts.
#pragma once

#include <QWidget>

class TFExamen : public QWidget {
    Q_OBJECT
public:
    explicit TFExamen(QWidget* parent = nullptr);
    ~TFExamen() override;

    // The data-file key for every component that reads or writes enciphered
    // files (the exam sheet and the item bank), handed over by the sign-in
    // window at its first activation.
    void PonLlaveDatos(unsigned llave) { LlaveDatos = llave; }
    unsigned LlaveDatos = 0;
};

extern TFExamen* FExamen;
