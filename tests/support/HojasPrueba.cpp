/*
 * Test helpers that write and read enciphered files under the test key, build answer lists by what
 * each answer counts as, and turn positions into the lines of a sheet file. Respuestas feeds
 * EnOrden, whose positions LineasHoja lays out.
 */
#include "support/HojasPrueba.h"

#include "datafiles/ArchivoCifrado.h"

#include <gtest/gtest.h>

void EscribeCifrado(const std::string& ruta, const TLineas& lineas)
{
    try {
        EncryptToFile(ruta, LlavePrueba, lineas);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "could not write the test file " << ruta << ": " << e.what();
    }
}

// There is no catch here: whatever DecryptFromFile throws reaches the test.
TLineas LeeCifrado(const std::string& ruta)
{
    TLineas lineas;
    DecryptFromFile(ruta, LlavePrueba, lineas);
    return lineas;
}

std::vector<Posicion> EnOrden(const std::vector<int>& respuestas)
{
    std::vector<Posicion> p;
    for (std::size_t i = 0; i < respuestas.size(); ++i) {
        Posicion pos;
        // Items and positions both count from 1, so respuestas {1, 0} give item 1 answered at
        // place 1 and item 2 left blank.
        pos.item = static_cast<int>(i) + 1;
        pos.respuesta = respuestas[i];
        p.push_back(pos);
    }
    return p;
}

std::vector<int> Respuestas(int aciertos, int errores, int noSe, int omitidas)
{
    std::vector<int> r;
    r.insert(r.end(), static_cast<std::size_t>(aciertos), 1);
    for (int e = 0; e < errores; ++e)
        r.push_back(2 + e % 3);
    r.insert(r.end(), static_cast<std::size_t>(noSe), 5);
    r.insert(r.end(), static_cast<std::size_t>(omitidas), 0);
    return r;
}

TLineas LineasHoja(const std::vector<Posicion>& posiciones, const std::string& numExamen, const std::string& ficha)
{
    // Four header lines, then nine per position: its ordinal, its item, five options, its answer
    // and "1". A default position gives "1","1","1","2","3","4","5","0","1".
    TLineas l{"Ver 1.0 Permutaciones", std::to_string(posiciones.size()), "false", "false"};
    int n = 0;
    for (const Posicion& p : posiciones) {
        l.push_back(std::to_string(++n));
        l.push_back(std::to_string(p.item));
        for (int o : p.opciones)
            l.push_back(std::to_string(o));
        l.push_back(std::to_string(p.respuesta));
        l.push_back("1");
    }
    // The sheet ends with four lines in this order: ficha, numExamen, "12" and ficha followed by
    // ",Nombre".
    for (const std::string& s : {ficha, numExamen, std::string("12"), ficha + ",Nombre"})
        l.push_back(s);
    return l;
}
