#include "signin/UEntrada.h"

TFEntrada::TFEntrada(QWidget* parent) : QWidget(parent) {}
