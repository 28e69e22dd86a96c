// importa's Moodle XML reader: questions, categories, descriptions, answers
// and the pictures that travel inside the text as base64.
#include "ApoyoLectores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    TLectura l;
    LeeMoodle(Bytes(datos, largo), l);
    CompruebaLectura(l);
    return 0;
}
