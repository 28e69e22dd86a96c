/*
 * Reads the primary screen's size straight from the X server through xcb, only when Qt would come
 * to that display with a ratio of 1. PantallaPrincipalX checks arguments and environment,
 * connects, finds the default screen's root, gives up on an Xft.dpi other than 96, then prefers a
 * RandR monitor to the whole root. The connection and each reply taken through Toma sit in
 * unique_ptr, so every early return releases them.
 */
#include "platform/PantallaX.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

// Whether Qt would come to this X display with its default scaling: the xcb
// platform, chosen by default or by name, and none of the settings through
// which a desktop gives Qt a scale of its own.
bool QtUsariaX(int argc, char** argv)
{
    // Either option points Qt at a platform or display that xcb_connect(nullptr) would not reach.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
            return false;
    }
    const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty()) {
        // A Wayland session gets Qt's Wayland platform when it is there.
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
            return false;
    } else if (plataforma != "xcb") {
        return false;
    }
    for (const char* variable : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
                                 "QT_FONT_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY"}) {
        if (qEnvironmentVariableIsSet(variable))
            return false;
    }
    return qEnvironmentVariableIsSet("DISPLAY");
}

struct Cierra {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Conexion = std::unique_ptr<xcb_connection_t, Cierra>;

template <typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Respuesta<T> Toma(T* r)
{
    return Respuesta<T>(r, &std::free);
}

// Qt's xcb platform leaves the screen's ratio at 1 unless Xft.dpi says
// otherwise.
bool SinRazonPropia(xcb_connection_t* c, xcb_window_t raiz)
{
    // A failed request counts as no Xft.dpi.
    auto r = Toma(xcb_get_property_reply(
        c, xcb_get_property(c, 0, raiz, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16), nullptr));
    if (!r)
        return true;
    const std::string recursos(static_cast<const char*>(xcb_get_property_value(r.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    const int dpi = XftDpiDe(recursos);
    // A desktop setting exactly 96 still leaves the ratio at 1; 120, say, returns false and the
    // caller asks Qt.
    return dpi == 0 || dpi == 96;
}

// The RandR monitor Qt makes its primary screen.
std::optional<QSize> MonitorPrincipal(xcb_connection_t* c, xcb_window_t raiz)
{
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return {};
    // Monitors came with RandR 1.5; a server answering with 1.4 or older gives no monitor, and the
    // root size is used.
    auto version = Toma(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
        return {};
    auto monitores = Toma(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, raiz, 1), nullptr));
    if (!monitores)
        return {};
    std::optional<QSize> primero;
    // The first monitor flagged primary wins at once; with none flagged, the first listed; with
    // none at all, empty.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitores.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const QSize tamano(it.data->width, it.data->height);
        if (it.data->primary)
            return tamano;
        if (!primero)
            primero = tamano;
    }
    return primero;
}

}  // namespace

int XftDpiDe(const std::string& recursos)
{
    std::istringstream lineas(recursos);
    for (std::string linea; std::getline(lineas, linea);) {
        static const std::string nombre = "Xft.dpi:";
        // Only a line starting exactly with the name counts, and the first such line decides.
        if (linea.compare(0, nombre.size(), nombre) != 0)
            continue;
        const char* valor = linea.c_str() + nombre.size();
        char* fin = nullptr;
        const double dpi = std::strtod(valor, &fin);
        // strtod skips the spaces after the colon and the value is rounded half up: "Xft.dpi:
        // 143.6" gives 144, while "Xft.dpi: none" leaves fin at valor and gives 0.
        return fin != valor && dpi > 0 && dpi < 10000 ? static_cast<int>(dpi + 0.5) : 0;
    }
    return 0;
}

std::optional<QSize> PantallaPrincipalX(int argc, char** argv)
{
    if (!QtUsariaX(argc, argv))
        return {};
    int numero = 0;
    // numero receives the screen named in DISPLAY, 1 for ":0.1".
    Conexion c(xcb_connect(nullptr, &numero));
    if (!c || xcb_connection_has_error(c.get()))
        return {};
    xcb_screen_iterator_t raices = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // A screen number past the server's screens runs the iterator out, and no size is told.
    for (int i = 0; i < numero && raices.rem; ++i)
        xcb_screen_next(&raices);
    if (!raices.rem)
        return {};
    const xcb_screen_t* raiz = raices.data;
    if (!SinRazonPropia(c.get(), raiz->root))
        return {};
    if (std::optional<QSize> monitor = MonitorPrincipal(c.get(), raiz->root); monitor && !monitor->isEmpty())
        return monitor;
    return QSize(raiz->width_in_pixels, raiz->height_in_pixels);
}
