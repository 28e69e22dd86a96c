#include "exam/USalir.h"

TFSalir* FSalir = nullptr;

TFSalir::TFSalir(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FSalir"));
    setWindowTitle(QStringLiteral("FSalir"));
    setFixedSize(279, 92);
    setModal(true);
}

TFSalir::~TFSalir()
{
    if (FSalir == this)
        FSalir = nullptr;
}
