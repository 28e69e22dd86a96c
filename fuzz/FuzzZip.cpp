// importa's zip reader and QTI content packages: entry names that would leave
// the package, sizes the directory lies about, the manifest and the items it
// lists, the pictures named relative to an item.
#include "ApoyoLectores.h"

#include "ImportaZip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const QByteArray bytes = Bytes(datos, largo);
    TZip zip;
    std::string error;
    if (zip.Abre(bytes, error)) {
        // Whatever the entries say, what comes out stays within the limits.
        for (const QString& nombre : {QStringLiteral("imsmanifest.xml"), QStringLiteral("a"), QStringLiteral("a/b")}) {
            QByteArray leidos;
            if (zip.Lee(nombre, leidos, error))
                Exige(leidos.size() <= TZip::MaxEntrada, "an entry unpacks within its limit");
        }
    }
    TLectura l;
    LeeQtiPaquete(bytes, l);
    CompruebaLectura(l);
    const QString ruta = RutaEnPaquete(QStringLiteral("items/"), QString::fromUtf8(bytes.left(256)));
    Exige(!ruta.startsWith(u'/') && !ruta.split(u'/').contains(QStringLiteral("..")), "a path stays in the package");
    return 0;
}
