#include "results/UResult.h"

TFResult::TFResult(QWidget* parent) : QWidget(parent) {}
