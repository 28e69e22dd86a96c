// A failed write must leave the old file byte for byte, report the failure
// and leave no temporary file. Root ignores permission bits, so the failures
// come from a small tmpfs of our own: remounted read-only, or filled up.
#include "datafiles/EncryptIt.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

class TmpfsPequeno : public testing::Test {
protected:
    void SetUp() override
    {
        punto_ = dir_ / "montaje";
        ASSERT_EQ(::mkdir(punto_.c_str(), 0755), 0);
        if (::mount("tmpfs", punto_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            const int error = errno;
            if (error == EPERM)
                GTEST_SKIP() << "mounting a tmpfs needs root: " << std::strerror(error);
            FAIL() << "mount: " << std::strerror(error);
        }
        montado_ = true;
    }

    void TearDown() override
    {
        if (montado_)
            ::umount2(punto_.c_str(), MNT_DETACH);
    }

    void SoloLectura()
    {
        ASSERT_EQ(::mount("tmpfs", punto_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0)
            << std::strerror(errno);
    }

    std::vector<std::string> Nombres() const
    {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(punto_))
            n.push_back(e.path().filename().string());
        return n;
    }

    std::string Archivo() const { return punto_ + "/hoja.dat"; }

    CarpetaTemporal dir_;
    std::string punto_;
    bool montado_ = false;
};

const TLineas Viejas{"1234", "3", "1,2,3", "a,b,c", "17"};

TEST_F(TmpfsPequeno, ReadOnlyFolderKeepsTheOldFile)
{
    EncryptToFile(Archivo(), 77, Viejas);
    const std::string antes = LeeBytes(Archivo());
    SoloLectura();

    EXPECT_THROW(EncryptToFile(Archivo(), 77, {"nuevo", "contenido"}), EArchivo);

    EXPECT_EQ(LeeBytes(Archivo()), antes);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"hoja.dat"});
}

TEST_F(TmpfsPequeno, FullDiskKeepsTheOldFile)
{
    EncryptToFile(Archivo(), 77, Viejas);
    const std::string antes = LeeBytes(Archivo());

    // Far more than the 64k the tmpfs holds.
    const TLineas grandes(2000, std::string(100, 'x'));
    try {
        EncryptToFile(Archivo(), 77, grandes);
        FAIL() << "a write larger than the disk succeeded";
    } catch (const EArchivo& e) {
        EXPECT_EQ(e.Archivo(), Archivo());
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }

    EXPECT_EQ(LeeBytes(Archivo()), antes);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"hoja.dat"});
    // The space of the failed write is given back: a small file still fits.
    EXPECT_NO_THROW(EncryptToFile(Archivo(), 77, {"cabe"}));
}

TEST_F(TmpfsPequeno, NewFileOnFullDiskIsNotCreated)
{
    const TLineas grandes(2000, std::string(100, 'x'));
    EXPECT_THROW(EncryptToFile(Archivo(), 77, grandes), EArchivo);
    EXPECT_TRUE(Nombres().empty());
}

TEST_F(TmpfsPequeno, PlainWriteHasTheSameGuarantee)
{
    WriteFileAtomically(Archivo(), "viejo\r\n");
    SoloLectura();
    EXPECT_THROW(WriteFileAtomically(Archivo(), "nuevo\r\n"), EArchivo);
    EXPECT_EQ(LeeBytes(Archivo()), "viejo\r\n");
    EXPECT_EQ(Nombres(), std::vector<std::string>{"hoja.dat"});
}

}
