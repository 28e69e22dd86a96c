// The item bank: an item file walked and loaded into a prepared bank. The
// first byte gives the options per item, the second the items the file is
// to hold; the rest is the file.
#include "ApoyoFuzz.h"
#include "datafiles/ArchivoCifrado.h"

#include "exam/Reactivo.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    if (largo < 2)
        return 0;
    const int opciones = datos[0] % 7;
    const int cantidad = datos[1] % 40;
    const TLineas lineas = Lineas(Texto(datos + 2, largo - 2));
    EntradasDeReactivos(lineas, DelimitadorReactivos, opciones, cantidad);
    EncryptToFile(RutaFuzz("items.exf"), LlaveFuzz, lineas);

    TReactivo banco;
    banco.SetLlave(LlaveFuzz);
    banco.SetDelimitador(DelimitadorReactivos);
    banco.SetCantOpciones(opciones);
    banco.SetPathDeDatos(RutaFuzz());
    banco.Prepara(cantidad);
    const TLineas versiones(static_cast<std::size_t>(cantidad), "1");
    banco.Carga("items.exf", versiones, "1", 1, 1, cantidad);
    TLineas texto;
    for (int n = 0; n <= cantidad + 1; ++n) {
        banco.Pregunta(n, texto);
        for (int k = 0; k <= 6; ++k)
            banco.Opcion(n, k, texto);
        Exige(banco.ArchivoTexto(n).size() <= TReactivo::LargoNombre, "a reading-text name is cut");
        Exige(banco.ArchivoMedio(n).size() <= TReactivo::LargoNombre, "a media name is cut");
    }
    return 0;
}
