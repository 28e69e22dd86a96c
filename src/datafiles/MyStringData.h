// Field lists: a text split at a one-character delimiter into fields numbered
// from 1. A field that begins with "#" is dropped (neither stored nor counted);
// an empty field is kept; a trailing delimiter adds no empty last field.
#pragma once

#include <string>
#include <vector>

// The split shared by TMyStringData and TStringData. Returns false and leaves
// the fields alone when the text is empty.
bool SeparaCampos(const std::string& texto, char delimitador, std::vector<std::string>& campos);

class TMyStringData {
public:
    // False, with nothing changed, when the text is empty.
    bool Separa(const std::string& texto, char delimitador);
    // Field n (from 1); empty past the last field. n below 1 is a caller error
    // and raises std::out_of_range.
    std::string Campo(int n) const;
    int Total() const { return total_; }
    const std::string& Texto() const { return texto_; }

private:
    std::vector<std::string> campos_;
    int total_ = 0;
    std::string texto_;
};
