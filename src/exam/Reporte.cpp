/*
 * Turns a scored TCalificacion into the report's HTML lines and gives the report fixed and general
 * number texts that do not depend on the locale. TextoFijo builds its text from the digit string
 * that std::to_chars writes, rounding by hand, and TextoGeneral passes the general format through.
 * GeneraReporte appends fixed fragments in a set order: header, section table, exam score, raw
 * score, average block, footer.
 */
#include "exam/Reporte.h"

#include "exam/Califica.h"

#include <charconv>
#include <cmath>

std::string TextoFijo(double valor, int decimales)
{
    if (decimales < 0)
        decimales = 0;
    char buffer[64];
    // Infinity and NaN have no digits to round, so they keep std::to_chars' own text.
    if (!std::isfinite(valor)) {
        auto r = std::to_chars(buffer, buffer + sizeof buffer, valor);
        return std::string(buffer, r.ptr);
    }
    // 15 significant digits, "d.dddddddddddddde+XX": the digits a person
    // would write for the value, before rounding to the decimals wanted.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor), std::chars_format::scientific, 14);
    const std::string texto(buffer, r.ptr);
    const auto e = texto.find('e');
    // Drops the decimal point to leave the 15 significant digits: "8.12500000000000" becomes
    // "812500000000000".
    std::string digitos = texto.substr(0, 1) + texto.substr(2, e - 2);
    int exponente = std::stoi(texto.substr(e + 1));
    // Digits before the decimal point.
    int enteros = exponente + 1;
    // How many of those digits the result keeps. Example: 8.125 with 2 decimals has exponent 0, so
    // enteros is 1, conservar is 3, and digit 3 is '5', so "812" rounds up to "813" and gives
    // "8.13".
    const int conservar = enteros + decimales;
    if (conservar < 0) {
        digitos = "0";
        enteros = 1;
    } else {
        const bool sube = static_cast<std::size_t>(conservar) < digitos.size() &&
                          digitos[static_cast<std::size_t>(conservar)] >= '5';
        if (static_cast<std::size_t>(conservar) < digitos.size())
            digitos.resize(static_cast<std::size_t>(conservar));
        else
            digitos.append(static_cast<std::size_t>(conservar) - digitos.size(), '0');
        if (sube) {
            int i = conservar - 1;
            // The carry runs left over nines. When every kept digit was 9, or none was kept, a
            // leading 1 is added and the integer part grows by one: 0.006 with 2 decimals keeps no
            // digits and ends as "1", then "001", then "0.01".
            while (i >= 0 && digitos[static_cast<std::size_t>(i)] == '9') {
                digitos[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digitos[static_cast<std::size_t>(i)];
            } else {
                digitos.insert(digitos.begin(), '1');
                ++enteros;
            }
        }
    }
    // Leading zeros so that there is at least one digit before the point.
    if (enteros < 1) {
        digitos.insert(0, static_cast<std::size_t>(1 - enteros), '0');
        enteros = 1;
    }
    std::string salida = digitos.substr(0, static_cast<std::size_t>(enteros));
    if (decimales > 0)
        salida += "." + digitos.substr(static_cast<std::size_t>(enteros), static_cast<std::size_t>(decimales));
    // A value that rounds to all zeros loses its sign, so -0.001 gives "0.00", not "-0.00".
    const bool cero = salida.find_first_not_of("0.") == std::string::npos;
    return valor < 0 && !cero ? "-" + salida : salida;
}

std::string TextoGeneral(double valor)
{
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::general, 15);
    std::string texto(buffer, r.ptr);
    // Negative zero would print as "-0"; the report shows "0".
    return texto == "-0" ? "0" : texto;
}

void GeneraReporte(const TCalificacion& c, TLineas& lineas, bool total, bool secciones, bool nomSecc, bool parcial,
                   const std::string& cabeza, const std::string& pie)
{
    // An unscored result leaves the caller's lines untouched, not even cleared.
    if (!c.Calificado())
        return;
    lineas.clear();
    lineas.push_back(cabeza);
    if (secciones) {
        lineas.push_back("<FONT SIZE=\"-2\" NAME=\"ARIAL\"><CENTER>");
        lineas.push_back("<TABLE BORDER>");
        if (nomSecc) {
            // The full header has six columns; without nomSecc only the hit and error columns get
            // headings.
            lineas.push_back("<TD><CENTER><B>SECCI&Oacute;N</CENTER></TD><TD><B>ACIERTOS</TD>");
            lineas.push_back(
                "<TD><B>ERRORES</TD><TD><B>NO S&Eacute;</TD><TD><B>OMITIDAS</TD><TD><B>PUNTAJE</TD><TR></B>");
        } else {
            lineas.push_back("<TD><CENTER><B></CENTER></TD><TD><B>ACIERTOS</TD><TD><B>ERRORES</TD><TR></B>");
        }
    }
    if (secciones && nomSecc) {
        for (const TRegSeccion& s : c.Secciones()) {
            // A section of type 0 has no counts and shows as a bold, centred title row.
            if (s.Tipo == 0) {
                lineas.push_back("<TD><CENTER><B>" + s.Nombre + "</B></CENTER> </TD> <TR>");
                continue;
            }
            std::string linea = "<TD>" + s.Nombre + " </TD> ";
            for (int cuenta : {s.Aciertos, s.Errores, s.NoSe, s.Omitidas})
                linea += "<TD ALIGN=RIGHT>" + std::to_string(cuenta) + "</TD>";
            // Section scores get two decimals, while the total raw score in the totals row uses
            // TextoGeneral.
            linea += "<TD ALIGN=RIGHT>" + TextoFijo(s.Puntaje, 2) + "</TD><TR>";
            lineas.push_back(std::move(linea));
        }
    }
    if (secciones) {
        lineas.push_back("<TD><CENTER>TOTALES</CENTER></TD>");
        lineas.push_back("<TD ALIGN=RIGHT>" + std::to_string(c.TotalAciertos()) + "</TD><TD ALIGN=RIGHT>" +
                         std::to_string(c.TotalErrores()) + "</TD><TD ALIGN=RIGHT>");
        // The "no sé", omitted and raw-score cells follow only when the full column set is shown.
        if (nomSecc)
            lineas.push_back(std::to_string(c.TotalNoSe()) + "</TD><TD ALIGN=RIGHT>" +
                             std::to_string(c.TotalOmitidas()) + "</TD><TD ALIGN=RIGHT>" +
                             TextoGeneral(c.PuntajeBruto()));
        lineas.push_back("</TABLE></CENTER>");
    }
    if (total) {
        lineas.push_back("<CENTER><TABLE BORDER>");
        lineas.push_back("<TD> PUNTUACI&Oacute;N EN EL EXAMEN : </TD><TD></TD><TD>" +
                         TextoFijo(c.PuntajeExamen(), 2) + "</TD>");
    }
    if (parcial) {
        lineas.push_back("<CENTER><TABLE BORDER>");
        // Under this label the raw score is shown.
        lineas.push_back("<TD> PUNTUACI&Oacute;N FINAL : </TD><TD></TD><TD>" + TextoFijo(c.PuntajeBruto(), 2) +
                         "</TD>");
    }
    // The average and final-score rows show only when an average is set and `total` is on; this
    // block ends with the table-closing line.
    if (c.Promedio() > 0 && total) {
        lineas.push_back("<TR><TD> PROMEDIO DE APROVECHAMIENTO : </TD><TD>(" + TextoFijo(c.Promedio(), 2) +
                         ")</TD><TD>" + TextoFijo(c.PuntajePromedio(), 2) + "</TD><TR>");
        lineas.push_back("<TD> PUNTUACI&Oacute;N FINAL : </TD><TD></TD><TD>" + TextoFijo(c.PuntajeFinal(), 2) +
                         "</TD>");
        lineas.push_back("</TABLE></CENTER>");
    }
    lineas.push_back(pie);
}
