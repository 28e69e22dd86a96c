// A field list with the delimiter fixed to a comma, from which fields can be
// deleted. The sign-in window takes the exam definition line apart with it.
#pragma once

#include <string>
#include <vector>

class TStringData {
public:
    // An empty text changes nothing.
    void Separa(const std::string& texto);
    // Field n (from 1); empty past the last field; n below 1 raises std::out_of_range.
    std::string Campo(int n) const;
    // Deletes field n and moves the later ones up; nothing when n > Count.
    void Borra(int n);
    int Count() const { return static_cast<int>(campos_.size()); }

private:
    std::vector<std::string> campos_;
};
