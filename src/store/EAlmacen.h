// What the results store raises when a database cannot be opened, read or
// written: the reason in UTF-8, as the driver or the store words it. The
// store's program-facing classes (TAlmacen, TServicioAlmacen) catch it and
// answer an error text instead.
#pragma once

#include <stdexcept>
#include <string>

class EAlmacen : public std::runtime_error {
public:
    explicit EAlmacen(const std::string& texto) : std::runtime_error(texto) {}
};
