/*
 * Turns a CONEXION text of keyword=value pairs into a TConexionPostgres, and turns its extra
 * keywords back into driver connect options. LeeConexionPostgres walks the text one pair at a
 * time: LeeClave reads the keyword up to "=", LeeValor reads a quoted or bare value,
 * CompruebaClave refuses an empty, password or repeated keyword, and Asigna sends host, port,
 * dbname and user to their fields and any keyword of Pasan to Otras. OpcionesConexion later quotes
 * each pair of Otras with Comillas and adds connect_timeout when the text did not set one.
 */
#include "store/ConexionPostgres.h"

#include "store/EAlmacen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// Keywords that travel to libpq as they are. Anything not named here or
// among host, port, dbname and user is refused, so a typing mistake is
// reported instead of silently ignored.
constexpr std::array<std::string_view, 27> Pasan = {
    "hostaddr",       "service",        "passfile",         "connect_timeout",     "application_name",
    "options",        "sslmode",        "sslcert",          "sslkey",              "sslrootcert",
    "sslcrl",         "sslcrldir",      "sslsni",           "requirepeer",         "gssencmode",
    "krbsrvname",     "gsslib",         "target_session_attrs", "keepalives",      "keepalives_idle",
    "keepalives_interval", "keepalives_count", "tcp_user_timeout", "channel_binding", "ssl_min_protocol_version",
    "ssl_max_protocol_version", "load_balance_hosts"};

// std::isspace needs an unsigned char value; the cast keeps UTF-8 bytes, which are negative as
// plain char, out of undefined behavior.
bool Espacio(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Only ASCII digits are taken, at most nine, and then only a value from 1 to `maximo`: "0080"
// gives 80, while "0", "-1", "+5" and " 5" are refused; port "70000" passes the digit test but
// fails the range.
bool EnteroPositivo(const std::string& texto, long maximo, long& valor)
{
    if (texto.empty() || texto.size() > 9 ||
        !std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Nine digits stay below 2^31, so std::stol can neither overflow nor throw here.
    valor = std::stol(texto);
    return valor >= 1 && valor <= maximo;
}

// Writes the quoted form LeeValor reads back: a backslash goes before each quote or backslash, so
// O'Brien becomes 'O\'Brien'.
std::string Comillas(const std::string& valor)
{
    std::string r = "'";
    for (char c : valor) {
        if (c == '\'' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "'";
}

void SaltaEspacios(const std::string& texto, std::size_t& i)
{
    while (i < texto.size() && Espacio(texto[i]))
        ++i;
}

// The keyword at `i` and the "=" after it; `i` ends past the "=" and the
// blanks after it.
std::string LeeClave(const std::string& texto, std::size_t& i)
{
    const std::size_t n = texto.size();
    const std::size_t inicio = i;
    // A keyword ends at "=" or at a blank, so "host = x" reads like "host=x", while "host x" fails
    // because "x" is not "=".
    while (i < n && texto[i] != '=' && !Espacio(texto[i]))
        ++i;
    const std::string clave = texto.substr(inicio, i - inicio);
    SaltaEspacios(texto, i);
    if (i == n || texto[i] != '=')
        throw EAlmacen("CONEXION: \"" + clave + "\" is not followed by \"=\"");
    ++i;
    SaltaEspacios(texto, i);
    return clave;
}

// The value at `i`, quoted or up to the next blank, its backslashes undone.
std::string LeeValor(const std::string& texto, std::size_t& i, const std::string& clave)
{
    const std::size_t n = texto.size();
    std::string valor;
    // Inside quotes a backslash takes the next character as it is, so 'a\'b' gives a'b; blanks are
    // kept, and '' is how an empty value is written.
    if (i < n && texto[i] == '\'') {
        ++i;
        while (i < n) {
            if (texto[i] == '\\' && i + 1 < n) {
                valor += texto[i + 1];
                i += 2;
            } else if (texto[i] == '\'') {
                ++i;
                return valor;
            } else {
                valor += texto[i++];
            }
        }
        throw EAlmacen("CONEXION: the quoted value of " + clave + " has no closing quote");
    }
    while (i < n && !Espacio(texto[i])) {
        if (texto[i] == '\\' && i + 1 < n)
            ++i;
        valor += texto[i++];
    }
    return valor;
}

// Refuses a pair without a keyword, a password and a keyword given twice.
void CompruebaClave(const std::string& clave, std::vector<std::string>& vistas)
{
    if (clave.empty())
        throw EAlmacen("CONEXION: a value without a keyword");
    if (clave == "password" || clave == "sslpassword")
        throw EAlmacen("CONEXION must not carry a password (" + clave +
                       "=): put it in the user's ~/.pgpass file or a service file, where libpq finds it");
    if (std::find(vistas.begin(), vistas.end(), clave) != vistas.end())
        throw EAlmacen("CONEXION: " + clave + " is given twice");
    vistas.push_back(clave);
}

// Puts one checked pair where it belongs in `c`.
void Asigna(TConexionPostgres& c, const std::string& clave, const std::string& valor)
{
    if (clave == "host") {
        c.Host = valor;
    } else if (clave == "port") {
        long puerto = 0;
        if (!EnteroPositivo(valor, 65535, puerto))
            throw EAlmacen("CONEXION: port=\"" + valor + "\" is not a port number (1 to 65535)");
        c.Puerto = static_cast<int>(puerto);
    } else if (clave == "dbname") {
        c.Base = valor;
    } else if (clave == "user") {
        c.Usuario = valor;
    } else if (std::find(Pasan.begin(), Pasan.end(), clave) != Pasan.end()) {
        long segundos = 0;
        // connect_timeout is the only passed keyword whose value is checked here (1 to 3600
        // seconds); libpq receives the others as written.
        if (clave == "connect_timeout" && !EnteroPositivo(valor, 3600, segundos))
            throw EAlmacen("CONEXION: connect_timeout=\"" + valor + "\" is not a number of seconds");
        // The driver turns ";" into a blank in its connect options.
        if (valor.find(';') != std::string::npos)
            throw EAlmacen("CONEXION: the value of " + clave + " cannot hold \";\"");
        c.Otras.emplace_back(clave, valor);
    } else {
        throw EAlmacen("CONEXION: unknown keyword \"" + clave + "\"");
    }
}

}

std::string TConexionPostgres::OpcionesConexion() const
{
    std::string opciones;
    bool conEspera = false;
    for (const auto& [clave, valor] : Otras) {
        if (!opciones.empty())
            opciones += ' ';
        opciones += clave + "=" + Comillas(valor);
        conEspera = conEspera || clave == "connect_timeout";
    }
    // When the text sets no connect_timeout, EsperaConexion is added: Otras {sslmode, require}
    // gives "sslmode='require' connect_timeout=3".
    if (!conEspera) {
        if (!opciones.empty())
            opciones += ' ';
        opciones += "connect_timeout=" + std::to_string(EsperaConexion);
    }
    return opciones;
}

TConexionPostgres LeeConexionPostgres(const std::string& texto)
{
    // rfind at position 0 tests for a prefix, so any text that begins with either URI scheme is
    // refused before parsing starts.
    if (texto.rfind("postgresql://", 0) == 0 || texto.rfind("postgres://", 0) == 0)
        throw EAlmacen("CONEXION: write keyword=value pairs (host=... dbname=... user=...), not a URI");
    TConexionPostgres c;
    std::vector<std::string> vistas;
    std::size_t i = 0;
    while (true) {
        SaltaEspacios(texto, i);
        // An empty or all-blank text stops here at once and yields default fields and no Otras.
        if (i == texto.size())
            break;
        const std::string clave = LeeClave(texto, i);
        const std::string valor = LeeValor(texto, i, clave);
        // The pair is checked only after its value has been read, so a malformed value is reported
        // before an unknown or repeated keyword.
        CompruebaClave(clave, vistas);
        Asigna(c, clave, valor);
    }
    return c;
}
