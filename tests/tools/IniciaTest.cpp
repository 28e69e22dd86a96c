// quentil-exf init: the demo sources it carries, written out as they are.
#include "ApoyoExf.h"
#include "datafiles/ArchivoCifrado.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "session/CarpetaResultados.h"

#include <regex>

namespace fs = std::filesystem;

namespace {

const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/";

// The value of the CARPETA_RESULTADOS line of a configuration source.
std::string CarpetaResultados(const std::string& config)
{
    for (const std::string& l : Lineas(config)) {
        if (l.rfind("CARPETA_RESULTADOS=", 0) == 0)
            return l.substr(l.find('=') + 1);
    }
    return "(none)";
}

// Every source as the demo holds it; the configuration too, but for the
// name of its results folder, which is new.
TEST(Inicia, WritesTheDemoSourcesByteForByteWithAResultsFolderOfItsOwn)
{
    CarpetaTemporal tmp;
    const std::string d = tmp / "mi-examen.2/";
    const Resultado r = Ejecuta({"init", d});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("quentil-exf build " + d), std::string::npos) << r.salida;

    auto esperado = Contenido(Demo);
    for (auto it = esperado.begin(); it != esperado.end();) {
        const std::string nombre = fs::path(it->first).filename().string();
        // The simulated responses table of the item analysis is no part of
        // an installation.
        const bool fuera = nombre == "CMakeLists.txt" || nombre[0] == '.' || it->first.rfind("analisis", 0) == 0;
        it = fuera ? esperado.erase(it) : std::next(it);
    }
    auto escrito = Contenido(d);
    const std::string nombre = CarpetaResultados(escrito["veldrix1.exf"]);
    EXPECT_TRUE(std::regex_match(nombre, std::regex("QUENTIL_MI_EXAMEN_2_[0-9A-F]{8}"))) << nombre;
    EXPECT_TRUE(NombreDeResultadosValido(nombre));
    EXPECT_NE(r.salida.find("CARPETA_RESULTADOS=" + nombre), std::string::npos) << r.salida;
    auto& config = esperado["veldrix1.exf"];
    const std::string demo = CarpetaResultados(config);
    ASSERT_NE(demo, "(none)");
    config.replace(config.find("CARPETA_RESULTADOS=" + demo), std::string("CARPETA_RESULTADOS=" + demo).size(),
                   "CARPETA_RESULTADOS=" + nombre);
    EXPECT_EQ(escrito, esperado);
}

// Installations made from two inits never share their sheets, even from
// folders of one name.
TEST(Inicia, TwoInitsGiveTwoResultsFolders)
{
    CarpetaTemporal tmp;
    ASSERT_EQ(Ejecuta({"init", tmp / "a/examen"}).estado, 0);
    ASSERT_EQ(Ejecuta({"init", tmp / "b/examen"}).estado, 0);
    const std::string a = CarpetaResultados(LeeBytes(tmp / "a/examen/veldrix1.exf"));
    const std::string b = CarpetaResultados(LeeBytes(tmp / "b/examen/veldrix1.exf"));
    EXPECT_EQ(a.substr(0, 15), "QUENTIL_EXAMEN_");
    EXPECT_NE(a, b);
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
