// The results store's waiting copy of an attempt, read back from its JSON
// (with or without its "respuestas"): text that is not an attempt is refused
// with EAlmacen, and an attempt read, written and read again is the same.
#include "ApoyoFuzz.h"

#include "store/EAlmacen.h"
#include "store/Intento.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    TIntento intento;
    try {
        intento = IntentoDeJson(std::string(Texto(datos, largo)));
    } catch (const EAlmacen&) {
        return 0;
    }
    TIntento otra;
    try {
        otra = IntentoDeJson(IntentoAJson(intento));
    } catch (const EAlmacen&) {
        Exige(false, "what the writer writes the reader takes");
    }
    Exige(otra == intento, "and reads the same attempt");
    return 0;
}
