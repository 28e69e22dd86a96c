// importa's GIFT reader: titles, escapes, answer blocks, categories and
// descriptions, then every text through the HTML reader with its limits.
#include "ApoyoLectores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    TLectura l;
    LeeGift(Bytes(datos, largo), l);
    CompruebaLectura(l);
    return 0;
}
