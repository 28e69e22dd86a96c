// The field lists: the split of both field-list classes, field deletion,
// and the lookup lists of a registration read from an enciphered file. The
// first byte is the delimiter, the rest the text.
#include "ApoyoFuzz.h"
#include "datafiles/ArchivoCifrado.h"

#include "datafiles/Lista.h"
#include "datafiles/MyStringData.h"
#include "datafiles/StringData.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    if (largo < 1)
        return 0;
    const char delimitador = static_cast<char>(datos[0]);
    const std::string texto(Texto(datos + 1, largo - 1));

    TMyStringData campos;
    const bool separado = campos.Separa(texto, delimitador);
    Exige(separado == !texto.empty(), "only an empty text is refused");
    if (separado) {
        Exige(campos.Texto() == texto, "the text split is kept whole");
        // A field never holds the delimiter and never begins with "#".
        for (int n = 1; n <= campos.Total(); ++n) {
            const std::string campo = campos.Campo(n);
            Exige(campo.find(delimitador) == std::string::npos, "no delimiter inside a field");
            Exige(campo.empty() || campo[0] != '#', "no field beginning with #");
        }
        Exige(campos.Campo(campos.Total() + 1).empty(), "past the last field is empty");
    }

    TStringData lista;
    lista.Separa(texto);
    const int antes = lista.Count();
    lista.Borra(1);
    lista.Borra(antes + 5);
    Exige(lista.Count() == std::max(antes - 1, 0), "Borra takes one field away");

    const std::string archivo = RutaFuzz("lista.exf");
    EncryptToFile(archivo, LlaveFuzz, Lineas(texto));
    TLista l;
    l.Llave = LlaveFuzz;
    l.Lee(archivo);
    Exige(l.Claves().size() == l.Renglones().size() && l.Nombres().size() == l.Renglones().size(),
          "one code and one name per line");
    if (!l.Claves().empty()) {
        const std::string clave = l.ClaveDe(static_cast<int>(l.Claves().size()) - 1);
        if (l.DejaSolo(clave))
            Exige(l.Renglones().size() == 1 && l.ClaveDe(0) == clave, "DejaSolo keeps the one entry");
    }
    return 0;
}
