// Writing to something that is not an ordinary file: a device is written in
// place and keeps being a device; a symbolic link keeps being a link and the
// file it names gets the new content.
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/Lineas.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(DestinosEspeciales, UnDispositivoSeEscribeEnSuLugarYSigueSiendoDispositivo)
{
    EncryptToFile("/dev/null", 7, {"a", "b"});
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(DestinosEspeciales, UnEnlaceSigueSiendoEnlaceYSuArchivoRecibeLoNuevo)
{
    CarpetaTemporal tmp;
    EscribeBytes(tmp / "real.exf", "viejo");
    std::filesystem::create_symlink(tmp / "real.exf", tmp / "enlace.exf");
    EncryptToFile(tmp / "enlace.exf", 7, {"nuevo"});
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "enlace.exf"));
    TLineas lineas;
    DecryptFromFile(tmp / "real.exf", 7, lineas);
    EXPECT_EQ(lineas, TLineas{"nuevo"});
}

TEST(DestinosEspeciales, UnaCarpetaNoSeReemplaza)
{
    CarpetaTemporal tmp;
    std::filesystem::create_directory(tmp / "carpeta");
    EXPECT_THROW(EncryptToFile(tmp / "carpeta", 7, {"x"}), EArchivo);
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "carpeta"));
}

}
