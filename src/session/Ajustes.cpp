/*
 * Fills TAjustes by walking TablaAjustes, one row at a time. Each row names a section, an entry, a
 * default text and a rule, and LeeAjuste reads the row according to the type of the field it
 * points to, then applies the row's rule. Reals are read with "." regardless of the machine's
 * locale through TextoAReal, which the accommodations parser also uses. LeeAjustes returns an
 * empty text when everything was read, otherwise the message to show. EscalaPedida and SeparaDato
 * parse a requested scale and a title,link pair.
 */
#include "session/Ajustes.h"

#include "datafiles/Texto1252.h"
#include "session/CarpetaResultados.h"
#include "session/TablaAjustes.h"

#include "AjustesCompilados.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <clocale>
#include <string_view>

std::string MensajeSelloAjeno() { return W("El archivo de configuración no pertenece a esta versión."); }

std::string MensajeConfiguracionIlegible() { return W("No se reconoce el archivo de configuración. "); }

std::string MensajeCarpetaResultados(const std::string& nombre)
{
    return W("El nombre de la carpeta de resultados no es válido: ") + nombre;
}

// Examples: "1.5" and "-2e3" pass. "." has no digits, "1e" has no exponent digits, and "1,5" stops
// at "," before the end, so all three fail and leave `valor` untouched.
bool TextoAReal(const std::string& texto, double& valor)
{
    // Plain decimal text with "." whatever the machine's locale says:
    // optional sign, digits, optional fraction, optional exponent.
    std::size_t i = 0;
    const std::size_t n = texto.size();
    if (i < n && (texto[i] == '+' || texto[i] == '-'))
        ++i;
    std::size_t digitos = 0;
    while (i < n && texto[i] >= '0' && texto[i] <= '9') {
        ++i;
        ++digitos;
    }
    if (i < n && texto[i] == '.') {
        ++i;
        while (i < n && texto[i] >= '0' && texto[i] <= '9') {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            ++i;
        std::size_t exp = 0;
        while (i < n && texto[i] >= '0' && texto[i] <= '9') {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    // strtod follows LC_NUMERIC; the text was checked to use ".", so read it
    // in the "C" locale.
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    double v = strtod_l(texto.c_str(), nullptr, c);
    freelocale(c);
    // Text that overflows to infinity is refused.
    if (!std::isfinite(v))
        return false;
    valor = v;
    return true;
}

// Splits at the first comma only, so "Title,a,b" gives the link "a,b". Without a comma the link is
// "-".
void SeparaDato(const std::string& dato, std::string& titulo, std::string& enlace)
{
    auto coma = dato.find(',');
    if (coma == std::string::npos) {
        titulo = dato;
        enlace = "-";
    } else {
        titulo = dato.substr(0, coma);
        enlace = dato.substr(coma + 1);
    }
}

namespace {

// Reads one row of the table into `a`. False when the configuration cannot
// be read past it.
bool LeeAjuste(const TMyIniFile& ini, const TDefinicionAjuste& d, TAjustes& a, std::string& error)
{
    switch (d.Regla) {
    case ReglaAjuste::LineasImpresas:
        // Fills every slot of L, reading Entrada1, Entrada2 and so on, each with the same default.
        for (std::size_t k = 0; k < a.L.size(); ++k)
            a.L[k] = ini.ReadString(d.Seccion, d.Entrada + std::to_string(k + 1), d.Defecto);
        return true;
    case ReglaAjuste::Datos:
        a.Titulos.clear();
        a.Enlaces.clear();
        // Uses a.VISIBLES as it stands when this row is reached, so the count has to be read by an
        // earlier row of the table.
        for (int k = 1; k <= a.VISIBLES; ++k) {
            std::string titulo, enlace;
            SeparaDato(ini.ReadString(d.Seccion, d.Entrada + std::to_string(k), d.Defecto), titulo, enlace);
            a.Titulos.push_back(titulo);
            a.Enlaces.push_back(enlace);
        }
        return true;
    default:
        break;
    }
    if (auto campo = std::get_if<int TAjustes::*>(&d.Campo)) {
        // The row's default text is turned into an int with stoi.
        a.*(*campo) = ini.ReadInteger(d.Seccion, d.Entrada, std::stoi(d.Defecto));
        if (d.Regla == ReglaAjuste::TopeDatosVisibles)
            a.*(*campo) = std::min(a.*(*campo), DatosVisiblesMaximos);
    } else if (auto campo = std::get_if<bool TAjustes::*>(&d.Campo)) {
        a.*(*campo) = ini.ReadBool(d.Seccion, d.Entrada, std::string_view(d.Defecto) == "TRUE");
    } else if (auto campo = std::get_if<double TAjustes::*>(&d.Campo)) {
        const std::string texto = ini.ReadString(d.Seccion, d.Entrada, d.Defecto);
        // An unreadable real falls back to the row's default text, unless the rule makes the value
        // required.
        if (!TextoAReal(texto, a.*(*campo))) {
            if (d.Regla == ReglaAjuste::RealObligatorio)
                return false;
            TextoAReal(d.Defecto, a.*(*campo));
        }
    } else if (auto campo = std::get_if<std::string TAjustes::*>(&d.Campo)) {
        std::string& valor = a.*(*campo);
        valor = ini.ReadString(d.Seccion, d.Entrada, d.Defecto);
        // A seal mismatch overwrites any earlier error. A bad results folder is reported only when
        // no error came before it.
        if (d.Regla == ReglaAjuste::Sello && valor != quentil::compilado::Sello)
            error = MensajeSelloAjeno();
        else if (d.Regla == ReglaAjuste::CarpetaResultados && error.empty() && !NombreDeResultadosValido(valor))
            error = MensajeCarpetaResultados(valor);
        else if (d.Regla == ReglaAjuste::UltimaLeyenda)
            a.LeyendasLeidas = true;
    }
    return true;
}

}

std::string LeeAjustes(const TMyIniFile& ini, TAjustes& a)
{
    std::string error;
    for (const TDefinicionAjuste& d : TablaAjustes()) {
        // The two reals of the grade averages are the only reads that can
        // fail: the configuration is then not recognised and the settings
        // after them keep their zero values.
        if (!LeeAjuste(ini, d, a, error))
            return MensajeConfiguracionIlegible();
    }
    // Empty when everything was read. Otherwise it holds the seal message or the folder message,
    // whichever the rules above left last.
    return error;
}

// Accepts "," or "." as the decimal mark, plus surrounding spaces, so " 1,5 " gives 1.5. An empty,
// unparsable, zero, negative or NaN value, or one above 8, gives 0.0.
double EscalaPedida(const std::string& escala)
{
    std::string texto = escala;
    std::replace(texto.begin(), texto.end(), ',', '.');
    const auto inicio = texto.find_first_not_of(' ');
    const auto fin = texto.find_last_not_of(' ');
    if (inicio == std::string::npos)
        return 0.0;
    // from_chars reads "." whatever the locale the application set.
    double valor = 0.0;
    const char* primero = texto.data() + inicio;
    const char* ultimo = texto.data() + fin + 1;
    const auto [resto, error] = std::from_chars(primero, ultimo, valor);
    if (error != std::errc{} || resto != ultimo || !(valor > 0.0) || valor > 8.0)
        return 0.0;
    return valor;
}
