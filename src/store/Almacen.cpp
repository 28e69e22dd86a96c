#include "store/Almacen.h"

#include "store/BaseIntentos.h"
#include "store/EAlmacen.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::unique_ptr<TBaseIntentos> AbreLocal(const TConfigAlmacen& c)
{
    return TBaseIntentos::AbreSqlite(c.ArchivoLocal);
}

// The waiting copies, or none when this workstation never kept one (the
// local file is then not created just to look).
std::vector<TIntento> PendientesLocales(const TConfigAlmacen& c, std::unique_ptr<TBaseIntentos>& local)
{
    std::error_code ec;
    if (!std::filesystem::exists(c.ArchivoLocal, ec))
        return {};
    local = AbreLocal(c);
    return local->Pendientes();
}

}

TAlmacen::TAlmacen(TConfigAlmacen config) : config_(std::move(config)) {}

std::string TAlmacen::Registra(const TIntento& intento)
{
    try {
        switch (config_.Tipo) {
        case TTipoAlmacen::Ninguno:
            return {};
        case TTipoAlmacen::Sqlite:
            AbreLocal(config_)->Graba(intento);
            return {};
        case TTipoAlmacen::Postgres:
            AbreLocal(config_)->AgregaPendiente(intento);
            return {};
        }
    } catch (const EAlmacen& e) {
        return e.what();
    }
    return {};
}

TEntrega TAlmacen::EntregaPendientes()
{
    TEntrega r;
    if (!EsLaboratorio())
        return r;
    std::unique_ptr<TBaseIntentos> local;
    std::vector<TIntento> pendientes;
    try {
        pendientes = PendientesLocales(config_, local);
    } catch (const EAlmacen& e) {
        r.Error = e.what();
        return r;
    }
    if (pendientes.empty())
        return r;
    r.Quedan = static_cast<int>(pendientes.size());
    try {
        auto servidor = TBaseIntentos::AbrePostgres(config_.Servidor);
        for (const TIntento& i : pendientes) {
            servidor->Graba(i);
            local->QuitaPendiente(i.Id);
            ++r.Enviados;
            --r.Quedan;
        }
    } catch (const EAlmacen& e) {
        r.Error = e.what();
    }
    return r;
}

std::vector<TIntento> TAlmacen::Historial(const std::string& ficha, int examen) const
{
    switch (config_.Tipo) {
    case TTipoAlmacen::Ninguno:
        return {};
    case TTipoAlmacen::Sqlite: {
        std::error_code ec;
        if (!std::filesystem::exists(config_.ArchivoLocal, ec))
            return {};
        return AbreLocal(config_)->Intentos(config_.Instalacion, ficha, examen);
    }
    case TTipoAlmacen::Postgres: {
        // The waiting copies first: one sent meanwhile is then found on the
        // server and dropped here, never shown twice nor missed.
        std::unique_ptr<TBaseIntentos> local;
        std::vector<TIntento> propios = PendientesLocales(config_, local);
        std::vector<TIntento> intentos =
            TBaseIntentos::AbrePostgres(config_.Servidor)->Intentos(config_.Instalacion, ficha, examen);
        const std::size_t enServidor = intentos.size();
        for (TIntento& i : propios) {
            const bool mismo = i.Instalacion == config_.Instalacion && i.Ficha == ficha && i.Examen == examen;
            const auto fin = intentos.begin() + static_cast<std::ptrdiff_t>(enServidor);
            if (mismo && std::none_of(intentos.begin(), fin, [&](const TIntento& s) { return s.Id == i.Id; }))
                intentos.push_back(std::move(i));
        }
        return intentos;
    }
    }
    return {};
}
