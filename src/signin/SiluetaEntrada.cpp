/*
 * Unites the outline's bands into a QRegion and turns it into TCoolForm region data.
 */
#include "signin/SiluetaEntrada.h"

#include "controls/TCoolForm.h"
#include "signin/RegionEntrada.h"

#include <QRegion>

QByteArray Mask2Entrada()
{
    QRegion region;
    for (const region_entrada::Banda& b : region_entrada::Bandas())
        region += QRect(b.left, b.top, b.right - b.left, b.bottom - b.top);
    return TCoolForm::DatosRegion(region);
}
