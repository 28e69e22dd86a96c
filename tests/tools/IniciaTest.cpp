// quentil-exf init: the demo sources it carries, written out as they are.
#include "ApoyoExf.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"

namespace fs = std::filesystem;

namespace {

const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/";

TEST(Inicia, WritesTheDemoSourcesByteForByte)
{
    CarpetaTemporal tmp;
    const std::string d = tmp / "nueva/";
    const Resultado r = Ejecuta({"init", d});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("quentil-exf build " + d), std::string::npos) << r.salida;

    auto esperado = Contenido(Demo);
    for (auto it = esperado.begin(); it != esperado.end();) {
        const std::string nombre = fs::path(it->first).filename().string();
        it = nombre == "CMakeLists.txt" || nombre[0] == '.' ? esperado.erase(it) : std::next(it);
    }
    EXPECT_EQ(Contenido(d), esperado);
}

TEST(Inicia, AnEmptyFolderIsTakenAndNothingIsReplaced)
{
    CarpetaTemporal tmp;
    ASSERT_EQ(Ejecuta({"init", tmp.Ruta()}).estado, 0);
    EscribeBytes(tmp / "veldrix1.exf", "mio");
    const Resultado r = Ejecuta({"init", tmp.Ruta()});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(LeeBytes(tmp / "veldrix1.exf"), "mio");
}

// The comments written into the demo configuration hide no entry from the
// program's reader: each reads back as it stands.
TEST(Inicia, EveryEntryOfTheCommentedDemoConfigurationIsRead)
{
    TLineas lineas;
    SplitLines(W(LeeBytes(Demo + "veldrix1.exf")), lineas);
    const TMyIniFile ini(lineas);
    std::string seccion;
    int entradas = 0;
    for (const std::string& l : lineas) {
        if (!l.empty() && l.front() == '[') {
            seccion = l.substr(1, l.size() - 2);
            continue;
        }
        const auto igual = l.find('=');
        if (l.empty() || l.front() == ';' || igual == std::string::npos || igual + 1 == l.size())
            continue;
        EXPECT_EQ(ini.ReadString(seccion, l.substr(0, igual), "(not read)"), l.substr(igual + 1)) << l;
        ++entradas;
    }
    EXPECT_GT(entradas, 50);
}

}
