#include "exam/UExamen.h"

TFExamen* FExamen = nullptr;

TFExamen::TFExamen(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FExamen"));
    setWindowTitle(QStringLiteral("Zuvo Dorizuv"));
}

TFExamen::~TFExamen()
{
    if (FExamen == this)
        FExamen = nullptr;
}
