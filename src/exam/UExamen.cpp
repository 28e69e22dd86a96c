#include "exam/UExamen.h"

TFExamen::TFExamen(QWidget* parent) : QWidget(parent) {}
