// The entry of libquentil-almacen.so: the real TAlmacen, behind the table
// the program reads. Every other symbol of the module stays inside it.
#include "store/ModuloAlmacen.h"

#include "store/EAlmacen.h"

#include <exception>

#ifndef QUENTIL_FIRMA_ALMACEN
#error "the module needs the signature of the store's headers"
#endif

namespace {

// Runs f and reports whether it finished. An EAlmacen passes on its own class, and any other
// std::exception is reported as Pasajera, so the program can tell a refusal from a transient
// failure.
template <class F> bool Protegido(F&& f, std::string& error, int& clase)
{
    try {
        f();
        return true;
    } catch (const EAlmacen& e) {
        error = e.what();
        clase = static_cast<int>(e.Clase());
    } catch (const std::exception& e) {
        error = e.what();
        clase = static_cast<int>(EAlmacen::TClase::Pasajera);
    }
    return false;
}

// The store's answer is already error text, empty on success, so an exception's text simply takes
// its place.
std::string Registra(TAlmacen& almacen, const TIntento& intento)
{
    try {
        return almacen.Registra(intento);
    } catch (const std::exception& e) {
        return e.what();
    }
}

// On failure, only Error is set and every count keeps its default.
TEntrega EntregaPendientes(TAlmacen& almacen)
{
    try {
        return almacen.EntregaPendientes();
    } catch (const std::exception& e) {
        TEntrega r;
        r.Error = e.what();
        return r;
    }
}

bool Historial(const TAlmacen& almacen, const std::string& ficha, int examen, std::vector<TIntento>& intentos,
               std::string& error, int& clase)
{
    return Protegido([&] { intentos = almacen.Historial(ficha, examen); }, error, clase);
}

bool IntentosConRespuestas(const TAlmacen& almacen, int examen, std::vector<TIntento>& intentos, std::string& error,
                           int& clase)
{
    return Protegido([&] { intentos = almacen.IntentosConRespuestas(examen); }, error, clase);
}

// The members are given in the order TModuloAlmacen declares them. The build's signature lets the
// program refuse a module built from other headers.
const TModuloAlmacen Modulo{QUENTIL_FIRMA_ALMACEN, &Registra, &EntregaPendientes, &Historial, &IntentosConRespuestas};

}

// extern "C" keeps the name unmangled so that it can be looked up by the string
// SimboloModuloAlmacen. Default visibility exports this one symbol.
extern "C" __attribute__((visibility("default"))) const TModuloAlmacen* quentil_modulo_almacen() { return &Modulo; }
