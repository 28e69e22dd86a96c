/*
 * Splits a text at a one-character delimiter: SeparaCampos builds the field vector, and
 * TMyStringData::Separa keeps those fields, their count and the text for Campo to read by number.
 */
#include "datafiles/MyStringData.h"

#include <stdexcept>

bool SeparaCampos(const std::string& texto, char delimitador, std::vector<std::string>& campos)
{
    if (texto.empty())
        return false;
    campos.clear();
    std::string::size_type inicio = 0;
    for (;;) {
        auto p = texto.find(delimitador, inicio);
        // With no delimiter left, npos as the length takes the rest of the text; "a,,#c,d" gives
        // "a", "" and "d".
        std::string campo = texto.substr(inicio, p == std::string::npos ? std::string::npos : p - inicio);
        if (campo.empty() || campo.front() != '#')
            campos.push_back(std::move(campo));
        if (p == std::string::npos)
            break;
        inicio = p + 1;
        // A delimiter at the very end adds no empty last field.
        if (inicio >= texto.size())
            break;
    }
    return true;
}

bool TMyStringData::Separa(const std::string& texto, char delimitador)
{
    if (!SeparaCampos(texto, delimitador, campos_))
        return false;
    // Counted after the '#' fields are dropped.
    total_ = static_cast<int>(campos_.size());
    texto_ = texto;
    return true;
}

std::string TMyStringData::Campo(int n) const
{
    if (n < 1)
        throw std::out_of_range("field index below 1");
    if (n > static_cast<int>(campos_.size()))
        return {};
    return campos_[static_cast<std::size_t>(n - 1)];
}
