// A package is outside input: names that would leave it refuse it, paths
// inside it never climb out, and what it unpacks to is limited.
#include "ApoyoImporta.h"

#include "tools/ImportaZip.h"

namespace {

// Each case resolves a reference written in a file of folder `carpeta` against the package root,
// and an empty expected path means RutaEnPaquete refuses it. For example, "items/" with
// "../imagenes/a.gif" climbs one level to the root and gives "imagenes/a.gif", while "../../a.gif"
// would climb above the root and gives "". URLs, absolute paths, drive letters and backslash steps
// are refused too.
TEST(ImportaZip, PathsResolveInsideThePackageOnly)
{
    const struct {
        const char* carpeta;
        const char* relativa;
        const char* ruta;
    } casos[] = {
        {"items/", "../imagenes/a.gif", "imagenes/a.gif"},
        {"items/", "./b/./c.png", "items/b/c.png"},
        {"", "a.xml", "a.xml"},
        {"items/", "../../a.gif", ""},
        {"items/", "/etc/passwd", ""},
        {"items/", "http://example.org/a.png", ""},
        {"items/", "file:a.png", ""},
        {"items/", "C:\\a.png", ""},
        {"items/", "..\\..\\a.png", ""},
    };
    // The relative text goes into the failure message so the failing case is named.
    for (const auto& c : casos)
        EXPECT_EQ(RutaEnPaquete(QString::fromLatin1(c.carpeta), QString::fromLatin1(c.relativa)),
                  QString::fromLatin1(c.ruta))
            << c.relativa;
}

TEST(ImportaZip, UnsafeNamesRefuseTheWholePackage)
{
    CarpetaTemporal tmp;
    // Each name tries a different way out: parent steps, a root, a drive letter, backslash
    // separators. The package also holds a manifest, so the refusal comes from the bad name alone.
    for (const char* malo : {"../x.xml", "a/../../x.xml", "/x.xml", "C:/x.xml", "a\\..\\..\\x.xml"}) {
        SCOPED_TRACE(malo);
        EscribeZip(tmp / "p.zip", {{"imsmanifest.xml", "<manifest/>"}, {malo, "x"}});
        const std::string bytes = LeeBytes(tmp / "p.zip");
        TZip zip;
        std::string error;
        // Abre must refuse the whole package, not just skip the bad entry.
        EXPECT_FALSE(zip.Abre(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), error));
        EXPECT_NE(error.find("leaves the package"), std::string::npos) << error;
    }
}

TEST(ImportaZip, ReadsWithinItsLimits)
{
    CarpetaTemporal tmp;
    // The second entry is one byte over TZip::MaxEntrada. Abre still accepts the package, and only
    // reading that entry fails.
    EscribeZip(tmp / "p.zip", {{"a/b.txt", "hola"}, {"grande.bin", std::string(TZip::MaxEntrada + 1, 'x')}});
    const std::string bytes = LeeBytes(tmp / "p.zip");
    TZip zip;
    std::string error;
    ASSERT_TRUE(zip.Abre(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), error)) << error;
    QByteArray datos;
    ASSERT_TRUE(zip.Lee(QStringLiteral("a/b.txt"), datos, error)) << error;
    EXPECT_EQ(datos, "hola");
    // Parecido finds the stored name that differs only in letter case.
    EXPECT_EQ(zip.Parecido(QStringLiteral("A/B.TXT")), QStringLiteral("a/b.txt"));
    EXPECT_FALSE(zip.Lee(QStringLiteral("grande.bin"), datos, error));
    EXPECT_NE(error.find("more than the 33554432 an entry may have here"), std::string::npos) << error;
    EXPECT_FALSE(zip.Lee(QStringLiteral("nada.txt"), datos, error));
    EXPECT_NE(error.find("does not hold \"nada.txt\""), std::string::npos) << error;
    TZip otro;
    // A buffer that starts like a zip but is not one is refused by Abre itself.
    EXPECT_FALSE(otro.Abre(QByteArray("PK\x03\x04 not a zip"), error));
    EXPECT_NE(error.find("not a zip file"), std::string::npos) << error;
}

}
