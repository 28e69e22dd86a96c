// The exam sheet: a sheet file read back; a sheet that reads is written and
// read again to the same lines, and every accessor answers within range.
#include "ApoyoFuzz.h"
#include "datafiles/ArchivoCifrado.h"

#include "exam/Permuta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const std::string archivo = RutaFuzz("hoja.dat");
    EncryptToFile(archivo, LlaveFuzz, Lineas(Texto(datos, largo)));
    TPermuta hoja;
    hoja.SetLlave(LlaveFuzz);
    if (!hoja.LeeHoja(archivo)) {
        Exige(!hoja.Listo(), "a sheet that did not read is not ready");
        return 0;
    }
    const int total = hoja.Total_Reactivos();
    Exige(total >= 1, "a sheet read has positions");
    for (int n = 0; n <= total + 1; ++n) {
        hoja.NumReactivo(n);
        hoja.VersionReactivo(n);
        hoja.Respuesta(n);
        for (int k = 0; k <= 6; ++k)
            hoja.OpcionReactivo(n, k);
    }
    const TLineas lineas = hoja.LineasHoja();
    EncryptToFile(archivo, LlaveFuzz, lineas);
    TPermuta otra;
    otra.SetLlave(LlaveFuzz);
    Exige(otra.LeeHoja(archivo), "a sheet written reads back");
    Exige(otra.LineasHoja() == lineas, "and to the same lines");
    return 0;
}
