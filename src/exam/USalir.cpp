#include "exam/USalir.h"

TFSalir::TFSalir(QWidget* parent) : QWidget(parent) {}
