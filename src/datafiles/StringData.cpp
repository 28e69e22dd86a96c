/*
 * Comma-split fields built by SeparaCampos, kept without the text or a stored count; Campo and
 * Borra check n against the vector's current size, so Count follows each deletion.
 */
#include "datafiles/StringData.h"

#include "datafiles/MyStringData.h"

#include <stdexcept>

void TStringData::Separa(const std::string& texto) { SeparaCampos(texto, ',', campos_); }

std::string TStringData::Campo(int n) const
{
    if (n < 1)
        throw std::out_of_range("field index below 1");
    if (n > Count())
        return {};
    return campos_[static_cast<std::size_t>(n - 1)];
}

void TStringData::Borra(int n)
{
    if (n < 1 || n > Count())
        return;
    campos_.erase(campos_.begin() + (n - 1));
}
