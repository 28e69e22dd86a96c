/*
 * Keeps exam attempts and reads them back. Registra writes each attempt as pending into the local
 * SQLite file. EntregaPendientes then moves pending attempts into the store: into the same local
 * file when EsLaboratorio() is false, otherwise onto the Postgres server. Historial and
 * IntentosConRespuestas read the store. Each local access goes through Reintenta, and the type
 * Ninguno turns every operation into an empty answer.
 */
#include "store/Almacen.h"

#include "store/EAlmacen.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>

namespace {

using Reloj = std::chrono::steady_clock;

bool ExisteLocal(const TConfigAlmacen& c)
{
    // The error_code overload makes a failed check count as "no file" instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(c.ArchivoLocal, ec);
}

// Adds this workstation's copies of (ficha, examen) not among the first
// `enStore` attempts of `intentos`: one delivered meanwhile is then found
// in the store and dropped here, never shown twice nor missed.
void AgregaPropios(std::vector<TIntento>& intentos, std::vector<TIntento> propios, const TConfigAlmacen& c,
                   const std::string& ficha, int examen)
{
    // Only attempts that came from the store are searched for a duplicate; copies appended below
    // are not compared with each other.
    const std::size_t enStore = intentos.size();
    for (TIntento& i : propios) {
        const bool mismo = i.Instalacion == c.Instalacion && i.Ficha == ficha && i.Examen == examen;
        // Recomputed on each pass because push_back may reallocate and invalidate an earlier
        // iterator.
        const auto fin = intentos.begin() + static_cast<std::ptrdiff_t>(enStore);
        if (mismo && std::none_of(intentos.begin(), fin, [&](const TIntento& s) { return s.Id == i.Id; }))
            intentos.push_back(std::move(i));
    }
}

}

TAlmacen::TAlmacen(TConfigAlmacen config) : config_(std::move(config)) {}

// Runs `f` again while the SQLite file is busy (another process writing),
// after a short random pause, until EsperaTotalMs have passed.
template <class F> auto TAlmacen::Reintenta(F&& f) const
{
    const auto limite = Reloj::now() + std::chrono::milliseconds(EsperaTotalMs);
    // Seeded from the clock so that processes waiting on the same file pick different pauses.
    std::minstd_rand azar(static_cast<unsigned>(Reloj::now().time_since_epoch().count()));
    for (;;) {
        try {
            return f();
        } catch (const EAlmacen& e) {
            // Only a busy file is retried. Any other error, or a busy file past the deadline, goes
            // to the caller.
            if (!e.Ocupada() || Reloj::now() >= limite)
                throw;
            if (avisoEspera_)
                avisoEspera_(e.what());
            // A pause of 5 to 49 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + azar() % 45));
        }
    }
}

std::string TAlmacen::Registra(const TIntento& intento)
{
    // An empty answer means success, so with no store configured the attempt is accepted and
    // nothing is kept.
    if (config_.Tipo == TTipoAlmacen::Ninguno)
        return {};
    try {
        Reintenta([&] {
            TBaseIntentos::AbreSqlite(config_.ArchivoLocal, config_.EsperaOcupadaMs)->AgregaPendiente(intento);
            return 0;
        });
    } catch (const EAlmacen& e) {
        // The failure is returned as text, not thrown.
        return e.what();
    }
    // Kept. With SQLite it goes into the store now; should that fail, it
    // waits with the others and goes at the next delivery.
    if (config_.Tipo == TTipoAlmacen::Sqlite)
        EntregaPendientes();
    return {};
}

TEntrega TAlmacen::EntregaPendientes()
{
    TEntrega r;
    // With no local file nothing is pending, so every count stays zero.
    if (config_.Tipo == TTipoAlmacen::Ninguno || !ExisteLocal(config_))
        return r;
    std::unique_ptr<TBaseIntentos> local;
    std::vector<TIntento> pendientes;
    try {
        pendientes = Reintenta([&] {
            local = TBaseIntentos::AbreSqlite(config_.ArchivoLocal, config_.EsperaOcupadaMs);
            return local->Pendientes();
        });
    } catch (const EAlmacen& e) {
        r.Error = e.what();
        return r;
    }
    if (pendientes.empty())
        return r;
    // Counts down as attempts finish. Example: with 3 pending, if the first is sent and the second
    // fails with a non-rejection error, the result is Enviados 1, Quedan 2, with Error set.
    r.Quedan = static_cast<int>(pendientes.size());
    try {
        if (!EsLaboratorio()) {
            for (const TIntento& i : pendientes) {
                Reintenta([&] { return local->GrabaPendiente(i); });
                ++r.Enviados;
                --r.Quedan;
            }
            return r;
        }
        auto servidor = TBaseIntentos::AbrePostgres(config_.Servidor);
        for (const TIntento& i : pendientes) {
            try {
                // The server write comes before the local removal, so if the removal fails the
                // attempt stays pending and is sent again next time.
                servidor->Graba(i);
                Reintenta([&] {
                    local->QuitaPendiente(i.Id);
                    return 0;
                });
                ++r.Enviados;
            } catch (const EAlmacen& e) {
                // A rejection sets only this attempt aside, with its message and time, and the
                // loop goes on. Any other error ends the whole delivery.
                if (!e.Rechazada())
                    throw;
                Reintenta([&] {
                    local->ApartaPendiente(i.Id, e.what(), FechaIso(std::chrono::system_clock::now()));
                    return 0;
                });
                ++r.Apartados;
            }
            --r.Quedan;
        }
    } catch (const EAlmacen& e) {
        r.Error = e.what();
    }
    return r;
}

std::vector<TIntento> TAlmacen::Historial(const std::string& ficha, int examen) const
{
    // With Postgres the server is read even when no local file exists.
    if (config_.Tipo == TTipoAlmacen::Ninguno || (config_.Tipo == TTipoAlmacen::Sqlite && !ExisteLocal(config_)))
        return {};
    // The waiting copies first, then the store: a copy delivered in
    // between is found in the store.
    std::vector<TIntento> propios;
    if (ExisteLocal(config_))
        propios = Reintenta([&] { return TBaseIntentos::AbreSqlite(config_.ArchivoLocal, config_.EsperaOcupadaMs)->Pendientes(); });
    std::vector<TIntento> intentos =
        EsLaboratorio()
            ? TBaseIntentos::AbrePostgres(config_.Servidor)->Intentos(config_.Instalacion, ficha, examen)
            : Reintenta([&] {
                  return TBaseIntentos::AbreSqlite(config_.ArchivoLocal, config_.EsperaOcupadaMs)
                      ->Intentos(config_.Instalacion, ficha, examen);
              });
    AgregaPropios(intentos, std::move(propios), config_, ficha, examen);
    return intentos;
}

std::vector<TIntento> TAlmacen::IntentosConRespuestas(int examen) const
{
    switch (config_.Tipo) {
    case TTipoAlmacen::Ninguno:
        return {};
    case TTipoAlmacen::Sqlite:
        if (!ExisteLocal(config_))
            return {};
        return Reintenta([&] {
            return TBaseIntentos::AbreSqlite(config_.ArchivoLocal, config_.EsperaOcupadaMs)
                ->IntentosConRespuestas(config_.Instalacion, examen);
        });
    case TTipoAlmacen::Postgres:
        // Server reads are not wrapped in Reintenta, so any error reaches the caller at once.
        return TBaseIntentos::AbrePostgres(config_.Servidor)->IntentosConRespuestas(config_.Instalacion, examen);
    }
    // Reached only for a value outside the listed types.
    return {};
}
