// The configuration: the INI-like reader and every setting read from it,
// on the lines of a configuration as the cipher hands them over.
#include "ApoyoFuzz.h"

#include "datafiles/MyIniFile.h"
#include "session/Ajustes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const TMyIniFile ini(Lineas(Texto(datos, largo)));
    TAjustes a;
    LeeAjustes(ini, a);
    Exige(a.Titulos.size() == a.Enlaces.size(), "a title and a lookup per data item");
    // The look-ups of the other readers of the configuration: any section,
    // any entry, empty ones included.
    for (const char* seccion : {"", "CONTROL", "DATOS", "[", "="})
        for (const char* entrada : {"", "LIMITE", "DATO1", "=", "MAX VISITAS"})
            ini.ReadString(seccion, entrada, "x");
    return 0;
}
