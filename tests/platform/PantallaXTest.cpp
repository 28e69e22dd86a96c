// The primary screen read from the X server before Qt starts: its size on
// the test run's X server, and nothing where only Qt could tell the screen's
// own ratio or where Qt would not use X.
#include "platform/PantallaX.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// One case of reading Xft.dpi from the text of the X resources: the text, and the whole number
// expected, with 0 standing for no value found.
struct CasoDpi {
    const char* nombre;
    const char* recursos;
    int dpi;
};

class XftDpi : public testing::TestWithParam<CasoDpi> {};

TEST_P(XftDpi, SeLeeDeLosRecursos) { EXPECT_EQ(XftDpiDe(GetParam().recursos), GetParam().dpi); }

// By these cases the value is rounded to the nearest whole (120.6 gives 121), may be separated by
// a space instead of a tab, and may lack a final newline. A name that only begins with Xft.dpi, or
// a value that is not a number, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Recursos, XftDpi,
    testing::Values(CasoDpi{"SinRecursos", "", 0}, CasoDpi{"SinXftDpi", "Xcursor.size:\t24\nXft.antialias:\t1\n", 0},
                    CasoDpi{"Normal", "Xft.dpi:\t96\n", 96},
                    CasoDpi{"EntreOtros", "Xcursor.size:\t24\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
                    CasoDpi{"ConDecimales", "Xft.dpi: 120.6", 121},
                    CasoDpi{"NoEsUnNumero", "Xft.dpi:\tgrande\n", 0},
                    CasoDpi{"OtroNombreQueEmpiezaIgual", "Xft.dpiX:\t144\n", 0}),
    [](const testing::TestParamInfo<CasoDpi>& info) { return std::string(info.param.nombre); });

// The run's X server (scripts/run-tests.sh starts it, 800 x 600) with the
// environment a case asks for; the test's own comes back afterwards.
struct CasoPantalla {
    const char* nombre;
    std::map<std::string, std::string> entorno;  // an empty value unsets
    std::vector<std::string> argumentos;
    // True when the case expects a size, which on the test server is always 800 x 600.
    bool leida;
};

// Every variable a test changes goes through Pon, which records its first value, and TearDown puts
// those values back so no case leaks its environment into the next.
class PantallaX : public testing::TestWithParam<CasoPantalla> {
protected:
    void SetUp() override
    {
        const QByteArray pantalla = qgetenv("QUENTIL_TEST_DISPLAY");
        // The test's X server is named by QUENTIL_TEST_DISPLAY and DISPLAY is pointed at it, so
        // every case starts from a reachable server and a case can still override DISPLAY.
        ASSERT_FALSE(pantalla.isEmpty()) << "no X server for the test: run it through scripts/run-tests.sh";
        Pon("DISPLAY", pantalla.toStdString());
        // QT_QPA_PLATFORM and the session and scaling variables below are unset, so each case
        // starts with X chosen by default and no scaling in force; a case then sets only what it
        // tests.
        Pon("QT_QPA_PLATFORM", "");
        for (const char* v : {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_SCREEN_SCALE_FACTORS",
                              "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI", "QT_FONT_DPI",
                              "QT_SCALE_FACTOR_ROUNDING_POLICY"})
            Pon(v, "");
    }
    void TearDown() override
    {
        // Each touched variable returns to its value before the test, and one that was unset then
        // is unset again.
        for (const auto& [nombre, valor] : antes_) {
            if (valor)
                qputenv(nombre.c_str(), *valor);
            else
                qunsetenv(nombre.c_str());
        }
    }
    void Pon(const std::string& nombre, const std::string& valor)
    {
        // Only the first value is recorded, so a variable set both by SetUp and by a case comes
        // back to what it was before the test, not to SetUp's value.
        if (!antes_.count(nombre))
            antes_[nombre] = qEnvironmentVariableIsSet(nombre.c_str())
                                 ? std::optional<QByteArray>(qgetenv(nombre.c_str()))
                                 : std::nullopt;
        if (valor.empty())
            qunsetenv(nombre.c_str());
        else
            qputenv(nombre.c_str(), QByteArray::fromStdString(valor));
    }

private:
    // Variable name to its value before the test; nullopt when it was not set.
    std::map<std::string, std::optional<QByteArray>> antes_;
};

TEST_P(PantallaX, DaElTamanoSoloDondeQtUsariaXSinRazonPropia)
{
    const CasoPantalla& c = GetParam();
    for (const auto& [nombre, valor] : c.entorno)
        Pon(nombre, valor);
    // argv[0] is a program name and the case's options follow, as on a real command line. The char
    // pointers point into textos, which must outlive the call.
    std::vector<std::string> textos = {"quentil"};
    textos.insert(textos.end(), c.argumentos.begin(), c.argumentos.end());
    std::vector<char*> argv;
    for (std::string& t : textos)
        argv.push_back(t.data());
    // argv ends with a null pointer as main's does, but argc counts only the texts.
    argv.push_back(nullptr);
    const std::optional<QSize> tamano = PantallaPrincipalX(static_cast<int>(textos.size()), argv.data());
    if (c.leida)
        EXPECT_EQ(tamano, QSize(800, 600));
    else
        EXPECT_EQ(tamano, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Entornos, PantallaX,
    testing::Values(
        CasoPantalla{"PorOmision", {}, {}, true},
        CasoPantalla{"XPedidaPorNombre", {{"QT_QPA_PLATFORM", "xcb"}}, {}, true},
        CasoPantalla{"XPedidaEnUnaSesionWayland", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {},
                     true},
        CasoPantalla{"OtraPlataforma", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, false},
        CasoPantalla{"OtraPlataformaEnLaLineaDeOrdenes", {}, {"-platform", "offscreen"}, false},
        CasoPantalla{"OtraPantallaEnLaLineaDeOrdenes", {}, {"-display", ":99"}, false},
        CasoPantalla{"UnaSesionWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, false},
        CasoPantalla{"EscalasDelEscritorio", {{"QT_SCREEN_SCALE_FACTORS", "2"}}, {}, false},
        CasoPantalla{"DpiDeLetraImpuesta", {{"QT_FONT_DPI", "144"}}, {}, false},
        CasoPantalla{"SinPantalla", {{"DISPLAY", ""}}, {}, false},
        CasoPantalla{"UnServidorQueNoEsta", {{"DISPLAY", ":4095"}}, {}, false}),
    [](const testing::TestParamInfo<CasoPantalla>& info) { return std::string(info.param.nombre); });

}  // namespace
