/*
 * Cuts a five-frame strip into frames of the size the caller asks for, caches them in the
 * off-screen pixel format, and re-cuts only when that size changes.
 */
#include "controls/TiraCuadros.h"

TiraCuadros::TiraCuadros(const QImage& tira) : tira_(tira) {}

const QImage& TiraCuadros::Cuadro(int k, QSize tamano) const
{
    static const QImage ninguno;
    if (Vacia() || k < 0 || k >= Cuadros || tamano.isEmpty())
        return ninguno;
    if (tamano != cortados_) {
        for (int i = 0; i < Cuadros; ++i)
            cuadros_[i] = tira_.copy(i * tamano.width(), 0, tamano.width(), tamano.height())
                              .convertToFormat(Formato);
        cortados_ = tamano;
    }
    return cuadros_[k];
}
