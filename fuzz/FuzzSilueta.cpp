// The window outline: region data read, and the region written again reads
// back the same; and a region built from the input's rectangles, once
// written, always reads.
#include "ApoyoFuzz.h"

#include "controls/TCoolForm.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const QByteArray bytes(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
    QRegion region;
    if (TCoolForm::LeeRegion(bytes, region)) {
        const QByteArray escritos = TCoolForm::DatosRegion(region);
        QRegion otra;
        Exige(TCoolForm::LeeRegion(escritos, otra), "what the writer gives the reader takes");
        Exige(otra == region, "and reads the same region");
    }

    // The input's bytes as rectangles of 16-bit coordinates around the origin.
    QRegion hecha;
    for (std::size_t i = 0; i + 8 <= largo && i < 8 * 64; i += 8) {
        const auto v = [&](std::size_t k) { return int(qFromLittleEndian<qint16>(datos + i + k)); };
        hecha += QRect(QPoint(v(0), v(2)), QPoint(v(4), v(6))).normalized();
    }
    const QByteArray escritos = TCoolForm::DatosRegion(hecha);
    QRegion leida;
    if (!escritos.isEmpty()) {
        Exige(TCoolForm::LeeRegion(escritos, leida), "what the writer gives the reader takes");
        Exige(leida == hecha, "and reads the same region");
    }
    return 0;
}
