// A failed write must leave the old file byte for byte, report the failure
// and leave no temporary file. The failures come from the system-call seam
// (any user), and for root also from a real small tmpfs of our own:
// remounted read-only, or filled up.

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/EscrituraAtomica.h"
#include "datafiles/Lineas.h"
#include "support/LlamadasConFallas.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The same guarantees with the failures coming from the system-call seam:
// every call of the write can fail, as any user.
namespace {

using Llamada = LlamadasConFallas::Llamada;

struct CasoFalla {
    const char* nombre;
    Llamada llamada;
    int error;          // 0: no error, only the short write
    int vez;            // which call fails
    std::size_t corte;  // a short first write of this many bytes (with no error: of call `vez`)
    bool lanza;
    bool quedaNuevo;    // the new content is in place afterwards
    const char* causa;  // in the error text
};

void PrintTo(const CasoFalla& c, std::ostream* os) { *os << c.nombre; }

class FallaDelSistema : public ::testing::TestWithParam<CasoFalla> {};

TEST_P(FallaDelSistema, LeavesTheOldFileOrTheNewOneAndNoTemporary)
{
    const CasoFalla& c = GetParam();
    CarpetaTemporal dir;
    const std::string archivo = dir / "hoja.dat";
    EncryptToFile(archivo, 77, Viejas);
    const std::string antes = LeeBytes(archivo);
    const TLineas nuevas(300, "linea nueva de la hoja");

    LlamadasConFallas disco;
    if (c.error != 0)
        disco.Falla(c.llamada, c.error, c.vez);
    if (c.error == 0 || c.corte > 0)
        disco.Corta(c.corte, c.error != 0 ? 1 : c.vez);
    if (c.lanza) {
        try {
            EncryptToFile(archivo, 77, nuevas);
            FAIL() << "no error";
        } catch (const EArchivo& e) {
            EXPECT_EQ(e.Archivo(), archivo);
            EXPECT_NE(std::string(e.what()).find(c.causa), std::string::npos) << e.what();
        }
    } else {
        EXPECT_NO_THROW(EncryptToFile(archivo, 77, nuevas));
    }
    EXPECT_EQ(LeeBytes(archivo), c.quedaNuevo ? EncryptLines(77, nuevas) : antes);
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(dir.Ruta()))
        nombres.push_back(e.path().filename().string());
    EXPECT_EQ(nombres, std::vector<std::string>{"hoja.dat"});
}

INSTANTIATE_TEST_SUITE_P(
    Seam, FallaDelSistema,
    ::testing::Values(
        CasoFalla{"CreatingTheTemporaryFails", Llamada::CreaTemporal, EACCES, 1, 0, true, false, std::strerror(EACCES)},
        CasoFalla{"WriteSaysEio", Llamada::Escribe, EIO, 1, 0, true, false, std::strerror(EIO)},
        CasoFalla{"ShortWriteThenEnospc", Llamada::Escribe, ENOSPC, 2, 100, true, false, std::strerror(ENOSPC)},
        CasoFalla{"ShortWriteIsCarriedOn", Llamada::Escribe, 0, 1, 1000, false, true, ""},
        CasoFalla{"WriteThatWritesNothing", Llamada::Escribe, 0, 1, 0, true, false, "short write"},
        CasoFalla{"FlushSaysEio", Llamada::SincronizaArchivo, EIO, 1, 0, true, false, std::strerror(EIO)},
        CasoFalla{"FlushSaysEnospc", Llamada::SincronizaArchivo, ENOSPC, 1, 0, true, false, std::strerror(ENOSPC)},
        CasoFalla{"RenameSaysEio", Llamada::Renombra, EIO, 1, 0, true, false, std::strerror(EIO)},
        CasoFalla{"RenameSaysEnospc", Llamada::Renombra, ENOSPC, 1, 0, true, false, std::strerror(ENOSPC)},
        // The new content is in place but not known to be on the disk: the
        // caller hears of it like any failed write.
        CasoFalla{"FolderFlushSaysEio", Llamada::SincronizaCarpeta, EIO, 1, 0, true, true, std::strerror(EIO)},
        CasoFalla{"FolderThatCannotBeFlushedAtAll", Llamada::SincronizaCarpeta, EINVAL, 1, 0, false, true, ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The short write that is carried on: the second part really follows.
TEST(FallaDelSistemaDetalle, AShortWriteIsFollowedByTheRest)
{
    CarpetaTemporal dir;
    LlamadasConFallas disco;
    disco.Corta(7, 1);
    WriteFileAtomically(dir / "a.txt", "0123456789abcdef");
    EXPECT_EQ(LeeBytes(dir / "a.txt"), "0123456789abcdef");
    EXPECT_EQ(disco.Veces(Llamada::Escribe), 2);
}

}

// Temporary files of writers that died: a kill between the temporary copy and
// the rename leaves "<file>.tmp-XXXXXX"; the next save of that file, and the
// cleaning of a whole folder, remove those that no live writer holds.
namespace {

std::vector<std::string> NombresEn(const std::string& carpeta)
{
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// A save killed by the system just before its rename, in a process of its own.
void GrabaYMuereAntesDelRenombre(const std::string& archivo, const TLineas& lineas)
{
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        LlamadasConFallas disco;
        disco.Antes(LlamadasConFallas::Llamada::Renombra, [] { ::raise(SIGKILL); });
        try {
            EncryptToFile(archivo, 77, lineas);
        } catch (...) {
        }
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
}

TEST(Temporales, AKilledSaveLeavesItsTemporaryAndTheNextSaveRemovesIt)
{
    CarpetaTemporal dir;
    const std::string archivo = dir / "4711.dat";
    EncryptToFile(archivo, 77, {"primera"});
    EncryptToFile(dir / "otra.dat", 77, {"otra"});
    for (int i = 0; i < 3; ++i)
        GrabaYMuereAntesDelRenombre(archivo, {"nunca", "llega"});
    GrabaYMuereAntesDelRenombre(dir / "otra.dat", {"tampoco"});
    // Nothing is lost: the sheet is the one of the last save that finished.
    EXPECT_EQ(LeeBytes(archivo), EncryptLines(77, {"primera"}));
    // Leftovers do not pile up: each save, even one that dies, first removes
    // those of its file; one per file stays.
    ASSERT_EQ(NombresEn(dir.Ruta()).size(), 4u);

    EncryptToFile(archivo, 77, {"segunda"});
    const auto nombres = NombresEn(dir.Ruta());
    // The other file's leftover waits for that file's next save.
    ASSERT_EQ(nombres.size(), 3u);
    EXPECT_EQ(nombres[0], "4711.dat");
    EXPECT_EQ(nombres[1], "otra.dat");
    EXPECT_EQ(nombres[2].rfind("otra.dat.tmp-", 0), 0u) << nombres[2];
    EXPECT_EQ(LeeBytes(archivo), EncryptLines(77, {"segunda"}));
}

TEST(Temporales, CleaningAFolderRemovesEveryStaleTemporaryAndNothingElse)
{
    CarpetaTemporal dir;
    for (const char* n : {"1.dat.tmp-aB3xYz", "2.rra.tmp-000000", "1.dat", "notas.tmp-12345", "a.tmp-1234567x",
                          "b.tmp_ABCDEF", "c.tmp-AB CDE"})
        EscribeBytes(dir / n, "x");
    std::filesystem::create_directory(dir / "d.tmp-QWERTY");
    EXPECT_EQ(RemoveStaleTemporaries(dir.Ruta()), 2);
    EXPECT_EQ(NombresEn(dir.Ruta()), (std::vector<std::string>{"1.dat", "a.tmp-1234567x", "b.tmp_ABCDEF",
                                                               "c.tmp-AB CDE", "d.tmp-QWERTY", "notas.tmp-12345"}));
    EXPECT_EQ(RemoveStaleTemporaries(dir / "no-existe"), 0);
}

// While a writer is between its first byte and its rename, its temporary file
// is held: neither a cleaning of the folder nor another save of the same file
// takes it away.
TEST(Temporales, AWriterAtWorkKeepsItsTemporary)
{
    CarpetaTemporal dir;
    const std::string archivo = dir / "4711.dat";
    LlamadasConFallas disco;
    int quitados = -1;
    std::vector<std::string> durante;
    disco.Antes(LlamadasConFallas::Llamada::SincronizaArchivo, [&] {
        if (quitados >= 0)
            return;
        quitados = RemoveStaleTemporaries(dir.Ruta());
        durante = NombresEn(dir.Ruta());
    });
    EncryptToFile(archivo, 77, {"a", "b"});
    EXPECT_EQ(quitados, 0);
    ASSERT_EQ(durante.size(), 1u);
    EXPECT_EQ(durante[0].rfind("4711.dat.tmp-", 0), 0u);
    EXPECT_EQ(NombresEn(dir.Ruta()), std::vector<std::string>{"4711.dat"});
    EXPECT_EQ(LeeBytes(archivo), EncryptLines(77, {"a", "b"}));
}

}
