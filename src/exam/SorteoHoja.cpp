#include "exam/SorteoHoja.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/BuscaArchivo.h"
#include "datafiles/Texto1252.h"
#include "exam/ArchivoHoja.h"

#include <random>
#include <stdexcept>

namespace {

int EnteroOFalla(const std::string& texto)
{
    int v = 0;
    if (!EnteroDeRenglon(texto, v))
        throw std::invalid_argument("not a number: " + texto);
    return v;
}

class TSorteador {
public:
    TSorteador(const TPermuta& hoja, std::uint32_t semilla) : hoja_(hoja), semilla_(semilla) {}
    TSorteo Sortea();

private:
    bool LeeBloques();
    bool ConstruyeRegistros();
    void ColocaBloque(int inicio, int tamano);
    bool SorteaOpciones();
    void Resiembra(unsigned etapa)
    {
        // One seed per draw; the stage keeps the records, the blocks and the
        // options of one sheet on separate sequences.
        azar_.seed(semilla_ + etapa * 0x9E3779B9u);
    }
    int Azar(int limite) { return std::uniform_int_distribution<int>(0, limite - 1)(azar_); }
    TSorteo Falla(std::string aviso = {})
    {
        TSorteo r;
        r.Aviso = std::move(aviso);
        r.Total = s_.Total;
        r.OlvidaArchPerm = olvidaArchPerm_;
        return r;
    }

    const TPermuta& hoja_;
    std::uint32_t semilla_;
    std::mt19937 azar_;
    TSorteo s_;
    bool olvidaArchPerm_ = false;
};

bool TSorteador::LeeBloques()
{
    TLineas lineas;
    try {
        DecryptFromFile(hoja_.ArchPerm(), hoja_.Llave(), lineas);
    } catch (const std::exception&) {
        return false;
    }
    const int total = BloquesDePermutacion(lineas, s_.Bloques);
    if (total < 1)
        return false;
    s_.Total = total;
    return true;
}

bool TSorteador::ConstruyeRegistros()
{
    const int cantOpciones = hoja_.CantOpciones();
    const int rigidas = hoja_.OpcionesRigidas();
    if (cantOpciones < 0 || rigidas < 0 || rigidas > cantOpciones || s_.Total < 1)
        return false;
    Resiembra(1);
    // Every entry the draw may pick must be a version number.
    const TLineas& versiones = hoja_.ListaDeVersiones();
    std::vector<int> numeros;
    const bool sorteaVersion = hoja_.PermutaVersiones() && versiones.size() >= 2;
    if (hoja_.PermutaVersiones()) {
        if (versiones.empty())
            return false;
        const std::size_t cuantas = sorteaVersion ? versiones.size() : 1;
        for (std::size_t v = 0; v < cuantas; ++v)
            numeros.push_back(EnteroOFalla(versiones[v]));
    } else {
        const int indice = hoja_.IndiceVersion();
        if (indice < 0 || indice >= static_cast<int>(versiones.size()))
            return false;
        numeros.push_back(EnteroOFalla(versiones[static_cast<std::size_t>(indice)]));
    }
    s_.CantVersiones = sorteaVersion ? static_cast<int>(versiones.size()) : 1;

    const auto opciones = static_cast<std::size_t>(cantOpciones);
    const auto primeraRigida = opciones - static_cast<std::size_t>(rigidas);
    const bool permutaOpciones = hoja_.PermutaOpciones();
    s_.Posiciones.assign(static_cast<std::size_t>(s_.Total), TRegReactivo{});
    for (std::size_t i = 0; i < s_.Posiciones.size(); ++i) {
        TRegReactivo& reg = s_.Posiciones[i];
        reg.ReactivoBanco = hoja_.PermutaReactivos() ? 0 : static_cast<int>(i) + 1;
        reg.Opciones.resize(opciones);
        for (std::size_t k = 0; k < opciones; ++k)
            reg.Opciones[k] = (permutaOpciones && k < primeraRigida) ? 0 : static_cast<int>(k);
        reg.Resp = 0;
        reg.Version = sorteaVersion ? numeros[static_cast<std::size_t>(Azar(static_cast<int>(numeros.size())))]
                                    : numeros[0];
    }
    return true;
}

void TSorteador::ColocaBloque(int inicio, int tamano)
{
    if (tamano < 1)
        return;
    // Each item of the block, in order, goes to a position of the block drawn
    // uniformly among those still free: every order of the block is equally
    // likely and no item leaves its block.
    std::vector<int> libres(static_cast<std::size_t>(tamano));
    for (int d = 0; d < tamano; ++d)
        libres[static_cast<std::size_t>(d)] = inicio + d;
    for (int c = inicio; c < inicio + tamano; ++c) {
        const auto j = static_cast<std::size_t>(Azar(static_cast<int>(libres.size())));
        s_.Posiciones[static_cast<std::size_t>(libres[j] - 1)].ReactivoBanco = c;
        libres[j] = libres.back();
        libres.pop_back();
    }
}

bool TSorteador::SorteaOpciones()
{
    const int cantOpciones = hoja_.CantOpciones();
    const int rigidas = hoja_.OpcionesRigidas();
    if (cantOpciones < 0 || rigidas < 0 || rigidas > cantOpciones)
        return false;
    Resiembra(3);
    const int libres = cantOpciones - rigidas;
    std::vector<int> ceros(static_cast<std::size_t>(std::max(libres, 0)));
    int factorial = 1;
    for (int i = 2; i <= libres; ++i)
        factorial *= i;
    for (auto& reg : s_.Posiciones) {
        auto& o = reg.Opciones;
        // Values 1..libres-1, in order, each take a place drawn among the free
        // places still holding 0; the place none of them takes shows option
        // 0. The rigid places keep their own index and are never drawn.
        for (int k = 0; k < libres; ++k) {
            o[static_cast<std::size_t>(k)] = 0;
            ceros[static_cast<std::size_t>(k)] = k;
        }
        // One draw below libres! gives all the choices at once, read digit
        // by digit in the mixed radix libres, libres-1, ..., 2: every
        // sequence of choices stays equally likely.
        int sorteo = libres > 1 ? Azar(factorial) : 0;
        int quedan = libres;
        for (int v = 1; v < libres; ++v) {
            const auto j = static_cast<std::size_t>(sorteo % quedan);
            sorteo /= quedan;
            o[static_cast<std::size_t>(ceros[j])] = v;
            ceros[j] = ceros[static_cast<std::size_t>(--quedan)];
        }
        for (int k = libres; k < cantOpciones; ++k)
            o[static_cast<std::size_t>(k)] = k;
    }
    return true;
}

TSorteo TSorteador::Sortea()
{
    s_.Total = hoja_.Total_Reactivos();
    try {
        if (hoja_.PermutaReactivos()) {
            if (!EsArchivo(hoja_.ArchPerm()))
                return Falla(W("No se puede leer el archivo de permutaciones  "));
            if (!LeeBloques()) {
                olvidaArchPerm_ = true;
                return Falla();
            }
            if (!ConstruyeRegistros())
                return Falla();
            Resiembra(2);
            int inicio = 1;
            for (int tamano : s_.Bloques) {
                ColocaBloque(inicio, tamano);
                inicio += tamano;
            }
        } else {
            if (s_.Total < 1)
                return Falla(W("Necesita especificar cuantos reactivos son"));
            if (!ConstruyeRegistros())
                return Falla();
        }
        if (hoja_.PermutaOpciones() && !SorteaOpciones())
            return Falla();
    } catch (const std::exception&) {
        return Falla();
    }
    s_.Listo = true;
    return std::move(s_);
}

}

int BloquesDePermutacion(const TLineas& lineas, std::vector<int>& bloques, std::size_t* malo)
{
    bloques.clear();
    long long suma = 0;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const std::string& linea = lineas[i];
        if (linea.empty())
            continue;
        int tamano = 0;
        // A negative block would overlap the one before it and the placement
        // could never finish; a sheet has at most 999 positions.
        if (!EnteroDeRenglon(linea, tamano) || tamano < 0 || (suma += tamano) > TPermuta::MaxReactivos) {
            if (malo)
                *malo = i;
            return 0;
        }
        bloques.push_back(tamano);
    }
    if (suma < 1) {
        if (malo)
            *malo = lineas.size();
        return 0;
    }
    return static_cast<int>(suma);
}

TSorteo SorteaHoja(const TPermuta& hoja, std::uint32_t semilla) { return TSorteador(hoja, semilla).Sortea(); }
