// The outline of the sign-in window as the region data its skin takes.
#pragma once

#include <QByteArray>

// Region data for TCoolForm::SetMask2: 44 bands inside the rectangle 7, 5 to
// 634, 473, the shape the sign-in skin is painted in (magenta outside).
QByteArray Mask2Entrada();
