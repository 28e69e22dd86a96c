// importa's reader of a single QTI 2.x item: its body around the interaction,
// the correct response, and the pictures it names, which are found for every
// other name and missing for the rest.
#include "ApoyoLectores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    int buscadas = 0;
    const TBuscaImagen busca = [&buscadas](const QString& referencia, std::string& porque) -> std::optional<QByteArray> {
        Exige(!referencia.isNull(), "a picture is looked up by a name");
        if (++buscadas % 2 == 0) {
            porque = "not in the fuzzer's folder";
            return std::nullopt;
        }
        return QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14);
    };
    TLectura l;
    LeeQtiItem(Bytes(datos, largo), busca, "item.xml:", l);
    CompruebaLectura(l);
    return 0;
}
