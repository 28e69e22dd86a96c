/*
 * Checks BuscaArchivo, which resolves a name asked for inside a folder. The exact name wins;
 * otherwise a file whose last part differs only in letter case is taken; with no match the asked
 * path comes back unchanged. Each row builds its own temporary folder, so rows share no files.
 */
#include "datafiles/BuscaArchivo.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

struct Caso {
    const char* nombre;
    std::vector<std::string> enDisco;  // files of the folder; a name ending in "/" is a folder
    std::string pedido;
    std::string hallado;  // relative to the folder
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class Busqueda : public testing::TestWithParam<Caso> {};

TEST_P(Busqueda, ExactFirstThenIgnoringCaseInTheSameFolder)
{
    const Caso& c = GetParam();
    CarpetaTemporal dir;
    for (const auto& n : c.enDisco) {
        // A trailing slash marks a folder, which is created instead of a file so that
        // AFolderIsNotAFile can show that folders are not picked.
        if (n.back() == '/')
            std::filesystem::create_directories(dir / n);
        else
            EscribeBytes(dir / n, n);
    }
    // Compared as a full path: in OnlyTheLastPartIgnoresCase the folder part IMG stays as asked
    // even though img/mapa.jpg exists.
    EXPECT_EQ(BuscaArchivo(dir.Ruta(), c.pedido), dir / c.hallado);
}

INSTANTIATE_TEST_SUITE_P(
    Nombres, Busqueda,
    testing::Values(Caso{"Exact", {"Mapa.JPG"}, "Mapa.JPG", "Mapa.JPG"},
                    Caso{"OtherCase", {"mapa.jpg"}, "Mapa.JPG", "mapa.jpg"},
                    Caso{"ExactWinsOverOtherCase", {"MAPA.JPG", "Mapa.JPG", "mapa.jpg"}, "Mapa.JPG", "Mapa.JPG"},
                    Caso{"SeveralOthersTakeTheFirst", {"mapa.jpg", "MAPA.jpg"}, "Mapa.JPG", "MAPA.jpg"},
                    Caso{"NoneGivesTheNameAsked", {"plano.jpg"}, "Mapa.JPG", "Mapa.JPG"},
                    Caso{"AFolderIsNotAFile", {"mapa.jpg/"}, "Mapa.JPG", "Mapa.JPG"},
                    Caso{"OnlyTheLastPartIgnoresCase", {"img/", "img/mapa.jpg", "IMG/"}, "IMG/Mapa.jpg", "IMG/Mapa.jpg"},
                    Caso{"InASubfolder", {"img/", "img/mapa.jpg"}, "img/MAPA.JPG", "img/mapa.jpg"},
                    Caso{"AccentsAreNotFolded", {"\xC3\xB1" "a.wav"}, "\xC3\x91" "A.WAV", "\xC3\x91" "A.WAV"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
