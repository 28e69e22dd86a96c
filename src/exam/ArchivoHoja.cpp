/*
 * Turns a sheet file's lines into a THojaLeida, and a TPermuta back into lines. LeeArchivoHoja
 * deciphers the file, checks the header and hands each position's group of lines to LeeGrupo,
 * which parses them with EnteroDeRenglon and leaves the version as the group's last line. The
 * lines after the groups fill the closing fields. LineasDeHoja writes the same layout, padding
 * positions the sheet does not hold with zeros, and AgregaNumero formats each number.
 */
#include "exam/ArchivoHoja.h"

#include "datafiles/ArchivoCifrado.h"

#include <charconv>
#include <limits>

namespace {

// Version texts are one or two characters; a plain loop beats a call to
// memcmp for each of the 999 positions of a sheet.
inline bool MismoTexto(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Nearly every number of a sheet is below 1000; giving those their exact
// length lets the copy into the new line compile to a plain move.
inline void AgregaNumero(TLineas& lineas, int valor)
{
    if (valor >= 0 && valor < 1000) {
        const auto d = [](int x) { return static_cast<char>('0' + x); };
        if (valor < 10) {
            // This is the string(count, char) constructor, giving one digit.
            lineas.emplace_back(1, d(valor));
        } else if (valor < 100) {
            const char b[2] = {d(valor / 10), d(valor % 10)};
            lineas.emplace_back(b, 2);
        } else {
            const char b[3] = {d(valor / 100), d(valor / 10 % 10), d(valor % 10)};
            lineas.emplace_back(b, 3);
        }
        return;
    }
    // Sixteen characters hold any 32-bit int with its sign, so to_chars cannot run short.
    char buf[16];
    auto [fin, error] = std::to_chars(buf, buf + sizeof buf, valor);
    (void)error;
    lineas.emplace_back(buf, fin);
}

const char* TextoBool(bool b) { return b ? "true" : "false"; }

// One position's group of lines from line i on; i ends past the group.
bool LeeGrupo(const TLineas& lineas, std::size_t& i, int cantOpciones, TRegReactivo& reg)
{
    if (cantOpciones < 0)
        return false;
    const auto opciones = static_cast<std::size_t>(cantOpciones);
    // A group takes opciones + 4 lines (number, bank item, options, answer, version), e.g. 8 for
    // four options; min keeps the unsigned subtraction from wrapping when i is past the end.
    if (lineas.size() - std::min(i, lineas.size()) < opciones + 4)
        return false;
    ++i;  // the position number is implied by the order
    if (!EnteroDeRenglon(lineas[i++], reg.ReactivoBanco))
        return false;
    reg.Opciones.resize(opciones);
    for (std::size_t k = 0; k < opciones; ++k) {
        int v = 0;
        if (!EnteroDeRenglon(lineas[i++], v))
            return false;
        // Stored from 0; LineasDeHoja adds the 1 back.
        reg.Opciones[k] = v - 1;
    }
    // The version must also read as a number; i ends past it, and the caller takes its text as
    // lineas[i - 1].
    return EnteroDeRenglon(lineas[i++], reg.Resp) && EnteroDeRenglon(lineas[i++], reg.Version);
}

}

bool EnteroDeRenglon(const std::string& texto, int& valor)
{
    const char* p = texto.data();
    const char* const fin = p + texto.size();
    while (p < fin && *p == ' ')
        ++p;
    bool negativo = false;
    if (p < fin && (*p == '+' || *p == '-')) {
        negativo = *p == '-';
        ++p;
    }
    // More than 10 characters cannot fit an int and could overflow v; "2147483648" passes this
    // test and fails the range check below.
    if (p == fin || fin - p > 10)
        return false;
    long long v = 0;
    for (; p < fin; ++p) {
        // Characters below '0' wrap to large unsigned values, so d > 9 rejects them too, trailing
        // blanks included.
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d > 9)
            return false;
        v = v * 10 + d;
    }
    if (negativo)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    valor = static_cast<int>(v);
    return true;
}

bool LeeArchivoHoja(const std::string& archivo, std::uint16_t llave, int cantOpciones, THojaLeida& hoja)
{
    // The deciphered file, kept between reads so that its room is reused.
    thread_local TLineas lineas;
    // Reset first so that every early return leaves only what was read.
    hoja = THojaLeida{};
    try {
        DecryptFromFile(archivo, llave, lineas);
    } catch (const std::exception&) {
        return false;
    }
    if (lineas.size() < 4 || lineas[0] != TPermuta::Cabecera || !EnteroDeRenglon(lineas[1], hoja.Total))
        return false;
    // Any text but "true" reads as false, "TRUE" included.
    hoja.PermutaReactivos = lineas[2] == "true";
    hoja.PermutaOpciones = lineas[3] == "true";
    std::size_t i = 4;
    // The reservation is capped by the line count, so a huge Total in a short file reserves no
    // more than the file could fill.
    if (hoja.Total > 0)
        hoja.Posiciones.reserve(std::min<std::size_t>(static_cast<std::size_t>(hoja.Total), lineas.size()));
    for (int n = 0; n < hoja.Total; ++n) {
        TRegReactivo reg;
        // A short or bad group ends the read with true; the positions before it stay and Completa
        // stays false.
        if (!LeeGrupo(lineas, i, cantOpciones, reg))
            return true;
        const std::string& version = lineas[i - 1];
        if (std::none_of(hoja.Versiones.begin(), hoja.Versiones.end(),
                         [&version](const std::string& v) { return MismoTexto(v, version); }))
            hoja.Versiones.push_back(version);
        hoja.Posiciones.push_back(reg);
    }
    // With no room for the three closing lines, the sheet is returned without them and is not
    // Completa.
    if (lineas.size() - i < 3)
        return true;
    hoja.Ficha = lineas[i];
    hoja.NumExamen = lineas[i + 1];
    hoja.Minutos = lineas[i + 2];
    // Lines after the record line are ignored.
    if (lineas.size() - i > 3)
        hoja.DatosFicha = lineas[i + 3];
    hoja.Completa = true;
    return true;
}

TLineas LineasDeHoja(const TPermuta& hoja)
{
    const int total = hoja.Total_Reactivos();
    const int opciones = std::max(hoja.CantOpciones(), 0);
    const auto& posiciones = hoja.Posiciones();
    TLineas lineas;
    lineas.reserve(8 + static_cast<std::size_t>(std::max(total, 0)) * static_cast<std::size_t>(opciones + 4));
    lineas.emplace_back(TPermuta::Cabecera);
    AgregaNumero(lineas, total);
    lineas.emplace_back(TextoBool(hoja.PermutaReactivos()));
    lineas.emplace_back(TextoBool(hoja.PermutaOpciones()));
    // A sheet that is not Listo writes every position as zeros, and one that holds fewer than
    // total writes the rest as zeros.
    const int guardadas = hoja.Listo() ? std::min(total, static_cast<int>(posiciones.size())) : 0;
    for (int n = 1; n <= total; ++n) {
        AgregaNumero(lineas, n);
        if (n > guardadas) {
            AgregaNumero(lineas, 0);
            for (int k = 1; k <= opciones; ++k)
                AgregaNumero(lineas, 0);
            AgregaNumero(lineas, 0);
            AgregaNumero(lineas, 0);
            continue;
        }
        const TRegReactivo& reg = posiciones[static_cast<std::size_t>(n - 1)];
        AgregaNumero(lineas, reg.ReactivoBanco);
        // An option the record lacks is written as 0.
        for (int k = 1; k <= opciones; ++k)
            AgregaNumero(lineas, k <= static_cast<int>(reg.Opciones.size()) ? reg.Opciones[static_cast<std::size_t>(k - 1)] + 1 : 0);
        AgregaNumero(lineas, reg.Resp);
        AgregaNumero(lineas, reg.Version);
    }
    lineas.push_back(hoja.Ficha());
    lineas.push_back(hoja.NumExamen());
    lineas.push_back(hoja.Minutos());
    // Written even when empty, so a file written here always has the line the reader takes as
    // DatosFicha.
    lineas.push_back(hoja.DatosFicha());
    return lineas;
}
