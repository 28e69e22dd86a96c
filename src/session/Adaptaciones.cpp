/*
 * Reads accommodation profile lines and the HERRAMIENTAS tool list into TAdaptaciones, and writes
 * them back out as the store's text and as words. PerfilDe skips blank and comment lines with
 * EsLineaDePerfil and splits each remaining line with LeePerfil, which uses Parte and Recorta.
 * LeePerfil hands each ENTRY=value to Toma, which checks the value's range and either fills one
 * field or returns an error text. A bad entry only adds to Errores, and the rest of the line still
 * applies. Limite turns the adapted time into minutes, and ColoresDe gives a scheme's colours.
 */
#include "session/Adaptaciones.h"

#include "datafiles/Texto1252.h"
#include "session/Ajustes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// These are the upper bounds Toma accepts for a TIEMPO factor and for extra minutes; the lower
// bounds of 1 are checked inline.
constexpr double FactorMaximo = 4;
constexpr int MinutosMaximos = 600;

// Trims spaces only, not tabs. An empty or all-space text gives an empty string.
std::string Recorta(const std::string& s)
{
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// getline drops the empty piece after a trailing separator, so one is added back: "1001,TIEMPO=2,"
// gives "1001", "TIEMPO=2" and "". An empty text gives no pieces, and every piece is trimmed.
std::vector<std::string> Parte(const std::string& texto, char separador)
{
    std::vector<std::string> partes;
    std::stringstream s(texto);
    std::string parte;
    while (std::getline(s, parte, separador))
        partes.push_back(Recorta(parte));
    if (!texto.empty() && texto.back() == separador)
        partes.emplace_back();
    return partes;
}

// The whole text must be an int. from_chars refuses a leading "+", trailing characters and
// overflow, and an empty text is refused here. "-5" parses, so callers check the range themselves.
bool Entero(const std::string& texto, int& valor)
{
    const auto [resto, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc{} && resto == texto.data() + texto.size() && !texto.empty();
}

// On anything but exactly SI or NO, `sino` is left as it was.
bool SiNo(const std::string& valor, bool& sino)
{
    if (valor != "SI" && valor != "NO")
        return false;
    sino = valor == "SI";
    return true;
}

// Uses the classic locale so a factor always prints with "." as TIEMPO reads it. Default stream
// precision applies, so 1.5 prints as "1.5".
std::string Numero(double v)
{
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << v;
    return s.str();
}

// Takes ENTRY=value into `a`; the error text otherwise.
std::string Toma(const std::string& entrada, const std::string& valor, TAdaptaciones& a)
{
    const std::string dicho = entrada + "=" + valor;
    if (entrada == "TIEMPO") {
        if (valor == "SIN_LIMITE") {
            a.Tiempo = {TTiempoAdaptado::Tipo::SinLimite};
        } else if (!valor.empty() && valor.front() == '+') {
            int minutos = 0;
            if (!Entero(valor.substr(1), minutos) || minutos < 1 || minutos > MinutosMaximos)
                return dicho + ": extra minutes are written +1 to +" + std::to_string(MinutosMaximos);
            a.Tiempo = {TTiempoAdaptado::Tipo::Minutos, 1, minutos};
        } else {
            // Anything else is read as a factor with TextoAReal, so "1,5" is refused and "1.5"
            // gives Factor 1.5.
            double factor = 0;
            if (!TextoAReal(valor, factor) || factor < 1 || factor > FactorMaximo)
                return dicho + ": TIEMPO is a factor from 1 to 4 written with \".\" (1.5), extra minutes (+30) "
                               "or SIN_LIMITE";
            // A factor of 1 gives no extra time.
            a.Tiempo = factor == 1 ? TTiempoAdaptado{} : TTiempoAdaptado{TTiempoAdaptado::Tipo::Factor, factor, 0};
        }
        return {};
    }
    if (entrada == "LECTURA") {
        if (valor == "SI")
            a.Lectura = TLectura::Si;
        else if (valor == "AUTO")
            a.Lectura = TLectura::Auto;
        else if (valor == "NO")
            a.Lectura = TLectura::No;
        else
            return dicho + ": LECTURA is SI, AUTO or NO";
        return {};
    }
    if (entrada == "CONTRASTE") {
        if (valor == "AMARILLO_AZUL")
            a.Contraste = TContraste::AmarilloAzul;
        else if (valor == "NEGRO_ROSA")
            a.Contraste = TContraste::NegroRosa;
        else if (valor == "GRIS")
            a.Contraste = TContraste::Gris;
        else if (valor == "INVERSO")
            a.Contraste = TContraste::Inverso;
        else if (valor == "NO")
            a.Contraste = TContraste::Ninguno;
        else
            return dicho + ": CONTRASTE is AMARILLO_AZUL, NEGRO_ROSA, GRIS, INVERSO or NO";
        return {};
    }
    if (entrada == "AUMENTO") {
        int por = 0;
        if (!Entero(valor, por) || por < 100 || por > 400)
            return dicho + ": AUMENTO is a whole percent from 100 to 400";
        a.Aumento = por;
        return {};
    }
    if (entrada == "ELIMINADOR" || entrada == "PAUSAS") {
        // The conditional picks which field SiNo writes; a bad value leaves that field unchanged.
        if (!SiNo(valor, entrada == "ELIMINADOR" ? a.Eliminador : a.Pausas))
            return dicho + ": " + entrada + " is SI or NO";
        return {};
    }
    // Entry names are matched exactly, so a lower-case name ends up here.
    return "unknown entry " + entrada + " (TIEMPO, LECTURA, CONTRASTE, AUMENTO, ELIMINADOR or PAUSAS)";
}

}

// Example: a 45-minute exam with factor 1.5 gives lround(67.5) = 68, since halves round away from
// zero. With +30 the same exam gives 75. Igual and SinLimite return `limite` unchanged.
int TAdaptaciones::Limite(int limite) const
{
    switch (Tiempo.Forma) {
    case TTiempoAdaptado::Tipo::Factor:
        return static_cast<int>(std::lround(limite * Tiempo.Factor));
    case TTiempoAdaptado::Tipo::Minutos:
        return limite + Tiempo.Minutos;
    default:
        return limite;
    }
}

bool EsLineaDePerfil(const std::string& linea)
{
    // The line is trimmed first, so "  ; note" is a comment too.
    const std::string l = Recorta(linea);
    return !l.empty() && l.front() != ';';
}

TPerfil LeePerfil(const std::string& linea)
{
    TPerfil p;
    const std::vector<std::string> partes = Parte(linea, ',');
    // Entries are still read when the number is missing, so their errors are reported as well.
    p.Ficha = partes.empty() ? std::string() : partes.front();
    if (p.Ficha.empty())
        p.Errores.push_back("no applicant number before the first \",\"");
    std::vector<std::string> vistas;
    for (std::size_t k = 1; k < partes.size(); ++k) {
        const std::string& parte = partes[k];
        const auto igual = parte.find('=');
        // A trailing "," leaves an empty piece, which is reported here as "" not being
        // ENTRY=value.
        if (igual == std::string::npos) {
            p.Errores.push_back("\"" + parte + "\" is not ENTRY=value");
            continue;
        }
        const std::string entrada = Recorta(parte.substr(0, igual));
        if (std::find(vistas.begin(), vistas.end(), entrada) != vistas.end()) {
            p.Errores.push_back(entrada + " again: the first one applies");
            continue;
        }
        // The name is recorded before Toma runs, so a first entry that fails still blocks later
        // ones of that name, and then neither applies.
        vistas.push_back(entrada);
        if (std::string error = Toma(entrada, Recorta(parte.substr(igual + 1)), p.Adaptaciones); !error.empty())
            p.Errores.push_back(std::move(error));
    }
    return p;
}

TAdaptaciones PerfilDe(const TLineas& lineas, const std::string& ficha)
{
    // Lines are read in order and the first whose number equals `ficha` wins, whether or not it
    // has errors: its good entries apply and its bad ones are dropped without a word.
    for (const std::string& linea : lineas) {
        if (!EsLineaDePerfil(linea))
            continue;
        TPerfil p = LeePerfil(linea);
        if (p.Ficha == ficha)
            return p.Adaptaciones;
    }
    return {};
}

std::vector<std::string> AgregaHerramientas(const std::string& lista, TAdaptaciones& a)
{
    std::vector<std::string> ajenas;
    // An empty or all-space list adds nothing. Otherwise each piece is matched exactly, and an
    // empty piece, as in "ELIMINADOR,,PAUSAS", comes back as a name that is no tool.
    if (Recorta(lista).empty())
        return ajenas;
    for (const std::string& h : Parte(lista, ',')) {
        // Tools only switch things on, so nothing a profile gave is ever lowered.
        if (h == "ELIMINADOR")
            a.Eliminador = true;
        else if (h == "PAUSAS")
            a.Pausas = true;
        else if (h == "LECTURA") {
            // LECTURA turns reading on only when the profile had none, so AUTO stays AUTO.
            if (a.Lectura == TLectura::No)
                a.Lectura = TLectura::Si;
        } else
            ajenas.push_back(h);
    }
    return ajenas;
}

std::string TextoDeAdaptaciones(const TAdaptaciones& a)
{
    std::vector<std::string> partes;
    // Entries come in a fixed order, only where they differ from the defaults, and are joined with
    // ";". Example: factor 1.5 with Lectura Si gives "TIEMPO=1.5;LECTURA=SI", and the defaults
    // give an empty text.
    switch (a.Tiempo.Forma) {
    case TTiempoAdaptado::Tipo::Factor: partes.push_back("TIEMPO=" + Numero(a.Tiempo.Factor)); break;
    case TTiempoAdaptado::Tipo::Minutos: partes.push_back("TIEMPO=+" + std::to_string(a.Tiempo.Minutos)); break;
    case TTiempoAdaptado::Tipo::SinLimite: partes.push_back("TIEMPO=SIN_LIMITE"); break;
    case TTiempoAdaptado::Tipo::Igual: break;
    }
    if (a.Lectura != TLectura::No)
        partes.push_back(a.Lectura == TLectura::Auto ? "LECTURA=AUTO" : "LECTURA=SI");
    // The array is indexed by the enum's value. Slot 0 stands for Ninguno and is never read
    // because of the check below.
    static const char* const contrastes[] = {"", "AMARILLO_AZUL", "NEGRO_ROSA", "GRIS", "INVERSO"};
    if (a.Contraste != TContraste::Ninguno)
        partes.push_back(std::string("CONTRASTE=") + contrastes[static_cast<int>(a.Contraste)]);
    if (a.Aumento != 100)
        partes.push_back("AUMENTO=" + std::to_string(a.Aumento));
    if (a.Eliminador)
        partes.push_back("ELIMINADOR=SI");
    if (a.Pausas)
        partes.push_back("PAUSAS=SI");
    std::string texto;
    for (const std::string& p : partes)
        texto += (texto.empty() ? "" : ";") + p;
    return texto;
}

std::string DescripcionDeAdaptaciones(const TAdaptaciones& a)
{
    // Uses the same order as TextoDeAdaptaciones but joins with ", "; the defaults give an empty
    // text.
    std::vector<std::string> partes;
    switch (a.Tiempo.Forma) {
    case TTiempoAdaptado::Tipo::Factor: partes.push_back("tiempo x" + Numero(a.Tiempo.Factor)); break;
    case TTiempoAdaptado::Tipo::Minutos:
        partes.push_back(std::to_string(a.Tiempo.Minutos) + W(" minutos más"));
        break;
    case TTiempoAdaptado::Tipo::SinLimite: partes.push_back(W("sin límite de tiempo")); break;
    case TTiempoAdaptado::Tipo::Igual: break;
    }
    if (a.Lectura == TLectura::Si)
        partes.push_back("lectura en voz alta (F9)");
    else if (a.Lectura == TLectura::Auto)
        partes.push_back(W("lectura automática en voz alta"));
    static const char* const colores[] = {"", "colores amarillo sobre azul", "colores negro sobre rosa",
                                          "colores gris", "colores blanco sobre negro"};
    if (a.Contraste != TContraste::Ninguno)
        partes.push_back(colores[static_cast<int>(a.Contraste)]);
    if (a.Aumento != 100)
        partes.push_back("aumento " + std::to_string(a.Aumento) + " %");
    if (a.Eliminador)
        partes.push_back("eliminador de opciones (Ctrl+letra)");
    if (a.Pausas)
        partes.push_back("pausas (P)");
    std::string texto;
    for (const std::string& p : partes)
        texto += (texto.empty() ? "" : ", ") + p;
    return texto;
}

// Ninguno falls through to the zero pair, the same as an unlisted value.
TColoresContraste ColoresDe(TContraste c)
{
    switch (c) {
    case TContraste::AmarilloAzul:
        return {0xFFFF00, 0x000080};
    case TContraste::NegroRosa:
        return {0x000000, 0xFFD0D0};
    case TContraste::Gris:
        return {0x404040, 0xD8D8D8};
    case TContraste::Inverso:
        return {0xFFFFFF, 0x000000};
    case TContraste::Ninguno:
        break;
    }
    return {};
}
