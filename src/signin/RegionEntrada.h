// The outline of the sign-in window, kept in one place because two things
// must agree on it: the skin picture (everything outside is painted magenta
// by the artwork generator) and the region data that cuts the window to
// that shape. Plain C++ so the generator can use it without the controls.
//
// The outline: a content panel from x 7 to 498 over the full height with
// rounded top and bottom corners, and a wing on its right from x 498 to
// 634 between y 13 and 407 whose outer edge steps in to x 601 at y 149
// and runs diagonally back out to x 634 at y 170. Right and bottom edges
// are exclusive, as in the stored region layout.
#pragma once

#include <array>
#include <vector>

namespace region_entrada {

struct Banda {
    int left, top, right, bottom;
};

inline constexpr int Izquierda = 7;
inline constexpr int Arriba = 5;
inline constexpr int DerechaPanel = 498;
inline constexpr int Abajo = 473;
inline constexpr int DerechaAla = 634;
inline constexpr int ArribaAla = 13;
inline constexpr int AbajoAla = 407;
inline constexpr int ArribaMuesca = 149;
inline constexpr int AbajoMuesca = 170;
inline constexpr int FondoMuesca = 601;

// How far each row of a rounded corner stays in from the straight edge,
// outermost row first: quarter circles of radius 16 (top) and 18 (bottom).
inline constexpr std::array<int, 12> EsquinaArriba{12, 9, 7, 6, 5, 4, 3, 2, 2, 1, 1, 1};
inline constexpr std::array<int, 14> EsquinaAbajo{14, 11, 9, 7, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1};

// The covered columns [left, right) of row y; left == right outside.
inline Banda Fila(int y)
{
    if (y < Arriba || y >= Abajo)
        return {0, y, 0, y + 1};
    int recorte = 0;
    if (const int i = y - Arriba; i < int(EsquinaArriba.size()))
        recorte = EsquinaArriba[i];
    if (const int i = Abajo - 1 - y; i < int(EsquinaAbajo.size()))
        recorte = EsquinaAbajo[i] > recorte ? EsquinaAbajo[i] : recorte;
    int derecha = DerechaPanel - recorte;
    if (y >= ArribaAla && y < AbajoAla) {
        derecha = DerechaAla;
        if (y >= ArribaMuesca && y < AbajoMuesca)
            derecha = FondoMuesca + ((DerechaAla - FondoMuesca) * (y - ArribaMuesca) * 2 + (AbajoMuesca - ArribaMuesca))
                                        / (2 * (AbajoMuesca - ArribaMuesca));
    }
    return {Izquierda + recorte, y, derecha, y + 1};
}

inline bool Dentro(int x, int y)
{
    const Banda f = Fila(y);
    return x >= f.left && x < f.right;
}

// The outline as bands: runs of rows with the same columns joined, top to
// bottom, the way the region layout stores a shape.
inline std::vector<Banda> Bandas()
{
    std::vector<Banda> bandas;
    for (int y = Arriba; y < Abajo; ++y) {
        const Banda f = Fila(y);
        if (!bandas.empty() && bandas.back().left == f.left && bandas.back().right == f.right
            && bandas.back().bottom == y)
            bandas.back().bottom = y + 1;
        else
            bandas.push_back(f);
    }
    return bandas;
}

}  // namespace region_entrada
