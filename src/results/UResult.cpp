#include "results/UResult.h"

TFResult* FResult = nullptr;

TFResult::TFResult(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FResult"));
    setWindowTitle(QStringLiteral("Resultados"));
    setFixedSize(540, 460);
}

TFResult::~TFResult()
{
    if (FResult == this)
        FResult = nullptr;
}
