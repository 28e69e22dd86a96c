// TAlmacen as the program has it: each member that needs SQL loads the
// store's module (ModuloAlmacen.h) at its first call and runs the module's
// own. What can be answered without a database (no store, no local file
// yet) is answered here, as the store itself would, and loads nothing.
//
// The module is looked for beside the running program (a build, or an
// installation that holds one), then in the folder QUENTIL_MODULOS names
// (the menu's command sets it to its package's), then where the package
// puts it (QUENTIL_DIR_MODULO_ALMACEN): an installation holds a copy of the
// program, not of the module.
#include "store/Almacen.h"

#include "store/EAlmacen.h"
#include "store/ModuloAlmacen.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef QUENTIL_DIR_MODULO_ALMACEN
#error "the program needs the folder the package installs the store's module in"
#endif
#ifndef QUENTIL_FIRMA_ALMACEN
#error "the program needs the signature of the store's headers"
#endif

namespace {

struct TCarga {
    const TModuloAlmacen* modulo = nullptr;
    std::string error;
};

TCarga Carga()
{
    TCarga c;
    std::vector<std::filesystem::path> carpetas;
    std::error_code ec;
    const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        carpetas.push_back(programa.parent_path());
    // The menu's command names the package's folder (packaging/quentil).
    if (const char* paquete = std::getenv("QUENTIL_MODULOS"); paquete && *paquete == '/')
        carpetas.emplace_back(paquete);
    carpetas.emplace_back(QUENTIL_DIR_MODULO_ALMACEN);
    std::filesystem::path archivo;
    for (const std::filesystem::path& carpeta : carpetas) {
        if (std::filesystem::exists(carpeta / ArchivoModuloAlmacen, ec)) {
            archivo = carpeta / ArchivoModuloAlmacen;
            break;
        }
    }
    if (archivo.empty()) {
        c.error = std::string("the results store's module ") + ArchivoModuloAlmacen +
                  " is neither beside the program nor in " + QUENTIL_DIR_MODULO_ALMACEN;
        return c;
    }
    // Local: the module's symbols serve the module alone. It stays loaded
    // for the rest of the run.
    void* manejador = ::dlopen(archivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!manejador) {
        const char* causa = ::dlerror();
        c.error = "cannot load the results store's module: " + std::string(causa ? causa : archivo.c_str());
        return c;
    }
    auto funcion = reinterpret_cast<TFuncionModuloAlmacen>(::dlsym(manejador, SimboloModuloAlmacen));
    const TModuloAlmacen* modulo = funcion ? funcion() : nullptr;
    if (!modulo) {
        c.error = archivo.string() + " is not the results store's module";
        return c;
    }
    if (std::strcmp(modulo->Firma, QUENTIL_FIRMA_ALMACEN) != 0) {
        c.error = archivo.string() + " was built for another version of the program; copy the installed program "
                                     "into this installation again (docs/lab.md)";
        return c;
    }
    c.modulo = modulo;
    return c;
}

// Loaded once, by whichever thread comes first.
const TCarga& Modulo()
{
    static const TCarga carga = Carga();
    return carga;
}

// A read through the module: its failure raised here as the store raises it.
template <class F> std::vector<TIntento> Lee(F&& lee)
{
    const TCarga& m = Modulo();
    if (!m.modulo)
        throw EAlmacen(m.error);
    std::vector<TIntento> intentos;
    std::string error;
    int clase = 0;
    if (!lee(*m.modulo, intentos, error, clase))
        throw EAlmacen(error, static_cast<EAlmacen::TClase>(clase));
    return intentos;
}

bool ExisteLocal(const TConfigAlmacen& c)
{
    std::error_code ec;
    return std::filesystem::exists(c.ArchivoLocal, ec);
}

}

TAlmacen::TAlmacen(TConfigAlmacen config) : config_(std::move(config)) {}

std::string TAlmacen::Registra(const TIntento& intento)
{
    if (config_.Tipo == TTipoAlmacen::Ninguno)
        return {};
    const TCarga& m = Modulo();
    return m.modulo ? m.modulo->Registra(*this, intento) : m.error;
}

TEntrega TAlmacen::EntregaPendientes()
{
    TEntrega r;
    // Nothing kept yet, so nothing waits.
    if (config_.Tipo == TTipoAlmacen::Ninguno || !ExisteLocal(config_))
        return r;
    const TCarga& m = Modulo();
    if (m.modulo)
        return m.modulo->EntregaPendientes(*this);
    r.Error = m.error;
    return r;
}

std::vector<TIntento> TAlmacen::Historial(const std::string& ficha, int examen) const
{
    if (config_.Tipo == TTipoAlmacen::Ninguno || (config_.Tipo == TTipoAlmacen::Sqlite && !ExisteLocal(config_)))
        return {};
    return Lee([&](const TModuloAlmacen& m, std::vector<TIntento>& intentos, std::string& error, int& clase) {
        return m.Historial(*this, ficha, examen, intentos, error, clase);
    });
}

std::vector<TIntento> TAlmacen::IntentosConRespuestas(int examen) const
{
    if (config_.Tipo == TTipoAlmacen::Ninguno || (config_.Tipo == TTipoAlmacen::Sqlite && !ExisteLocal(config_)))
        return {};
    return Lee([&](const TModuloAlmacen& m, std::vector<TIntento>& intentos, std::string& error, int& clase) {
        return m.IntentosConRespuestas(*this, examen, intentos, error, clase);
    });
}
