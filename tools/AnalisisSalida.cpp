// The analysis as JSON, as CSV (one row per item) and as a summary for the
// terminal. Numbers are written with "." whatever the locale: through
// to_chars, the shortest text that reads back as the same number.
#include "Analisis.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Non-finite values (the NaN of an item without a Rasch estimate, or an infinity) become JSON
// null, since JSON has no literal for them.
std::string Num(double v)
{
    if (!std::isfinite(v))
        return "null";
    char t[64];
    const auto r = std::to_chars(t, t + sizeof t, v);
    return std::string(t, r.ptr);
}

std::string Texto(const std::string& s)
{
    std::string r = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            r += u;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r + "\"";
}

// Appends only the key/value pairs, without braces, so the caller can wrap them for the whole test
// or embed them after a section name. Counts go through to_string and the other figures through
// Num.
void Figuras(std::string& j, const TFigurasPrueba& f)
{
    j += "\"intentos\": " + std::to_string(f.Intentos) + ", \"reactivos\": " + std::to_string(f.Reactivos) +
         ", \"media\": " + Num(f.Media) + ", \"mediana\": " + Num(f.Mediana) + ", \"desviacion\": " +
         Num(f.Desviacion) + ", \"asimetria\": " + Num(f.Asimetria) + ", \"curtosis\": " + Num(f.Curtosis) +
         ", \"consistencia_interna\": " + Num(f.Consistencia) + ", \"razon_error\": " + Num(f.RazonError) +
         ", \"error_estandar\": " + Num(f.ErrorEstandar);
}

// Starts with ", " because it always follows other fields of an item object. It writes one nested
// object keyed by ClaveOpcion(o) for each of the array's entries.
void Opciones(std::string& j, const char* nombre, const std::array<double, TReactivoAnalisis::Opciones>& v)
{
    j += ", \"" + std::string(nombre) + "\": {";
    for (std::size_t o = 0; o < v.size(); ++o)
        j += (o ? ", \"" : "\"") + std::string(ClaveOpcion(o)) + "\": " + Num(v[o]);
    j += "}";
}

// A non-finite value becomes an empty CSV cell rather than the "null" that Num gives.
std::string CeldaNum(double v) { return std::isfinite(v) ? Num(v) : std::string(); }


}

// The layout and two-space indentation are built by hand. The "rasch" object holds only the counts
// of the whole estimation, while each item carries its own difficulty, standard error, infit and
// outfit.
std::string JsonAnalisis(const TAnalisis& a)
{
    std::string j = "{\n  \"prueba\": {";
    Figuras(j, a.Prueba);
    j += "},\n  \"secciones\": [";
    for (std::size_t k = 0; k < a.Secciones.size(); ++k) {
        // The first element opens without a comma and every later one with ",\n", so the arrays
        // never end in a trailing comma.
        j += k ? ",\n    {" : "\n    {";
        j += "\"seccion\": " + Texto(a.Secciones[k].Nombre) + ", ";
        Figuras(j, a.Secciones[k].Figuras);
        j += "}";
    }
    j += "\n  ],\n  \"rasch\": {\"intentos_estimados\": " + std::to_string(a.Rasch.Estimados) +
         ", \"convergio\": " + (a.Rasch.Convergio ? "true" : "false") + "},\n  \"reactivos\": [";
    for (std::size_t i = 0; i < a.Reactivos.size(); ++i) {
        const TReactivoAnalisis& r = a.Reactivos[i];
        j += i ? ",\n    {" : "\n    {";
        j += "\"reactivo\": " + Texto(r.Nombre) + ", \"seccion\": " + Texto(r.Seccion) +
             ", \"n\": " + std::to_string(r.N) + ", \"facilidad\": " + Num(r.Facilidad) +
             ", \"desviacion\": " + Num(r.Desviacion) + ", \"discriminacion\": " + Num(r.Discriminacion) +
             ", \"eficiencia\": " + Num(r.Eficiencia) + ", \"peso_efectivo\": " + Num(r.PesoEfectivo);
        Opciones(j, "opciones", r.Proporcion);
        Opciones(j, "opciones_media", r.Media);
        Opciones(j, "opciones_correlacion", r.Correlacion);
        j += std::string(", \"clave_dudosa\": ") + (r.ClaveDudosa ? "true" : "false") +
             ", \"rasch\": {\"dificultad\": " + Num(r.Dificultad) + ", \"ee\": " + Num(r.Error) +
             ", \"infit\": " + Num(r.Infit) + ", \"outfit\": " + Num(r.Outfit) + "}}";
    }
    j += "\n  ]\n}\n";
    return j;
}

std::string CsvAnalisis(const TAnalisis& a)
{
    // The header and each row must list columns in the same order: five figures, then the
    // proportion, mean and correlation groups, each over all Opciones, then clave_dudosa and the
    // four Rasch values.
    std::string c = "reactivo,seccion,n,facilidad,desviacion,discriminacion,eficiencia,peso_efectivo";
    for (const char* grupo : {"opcion_", "media_", "correlacion_"})
        for (std::size_t o = 0; o < TReactivoAnalisis::Opciones; ++o)
            c += std::string(",") + grupo + ClaveOpcion(o);
    c += ",clave_dudosa,rasch_dificultad,rasch_ee,rasch_infit,rasch_outfit\r\n";
    for (const TReactivoAnalisis& r : a.Reactivos) {
        c += CeldaCsv(r.Nombre) + ',' + CeldaCsv(r.Seccion) + ',' + std::to_string(r.N);
        for (double v : {r.Facilidad, r.Desviacion, r.Discriminacion, r.Eficiencia, r.PesoEfectivo})
            c += ',' + CeldaNum(v);
        // Same group order as the header loop above. Each array has Opciones entries, so every row
        // has as many cells as the header.
        for (const auto* grupo : {&r.Proporcion, &r.Media, &r.Correlacion})
            for (double v : *grupo)
                c += ',' + CeldaNum(v);
        c += r.ClaveDudosa ? ",true" : ",false";
        for (double v : {r.Dificultad, r.Error, r.Infit, r.Outfit})
            c += ',' + CeldaNum(v);
        // Rows end in CRLF, like the header.
        c += "\r\n";
    }
    return c;
}

std::string ResumenAnalisis(const TAnalisis& a)
{
    const TFigurasPrueba& f = a.Prueba;
    std::string t = std::to_string(f.Intentos) + " intentos, " + std::to_string(f.Reactivos) + " reactivos\n";
    t += "aciertos: media " + Decimal(f.Media, 2) + ", mediana " + Decimal(f.Mediana, 1) + ", desviación " +
         Decimal(f.Desviacion, 2) + ", asimetría " + Decimal(f.Asimetria, 2) + ", curtosis " + Decimal(f.Curtosis, 2) + "\n";
    t += "consistencia interna " + Porcentaje(f.Consistencia, 1) + " (" + LecturaConsistencia(f.Consistencia) +
         "), razón de error " + Porcentaje(f.RazonError, 1) + ", error estándar " + Decimal(f.ErrorEstandar, 2) + "\n";
    for (const TSeccionAnalisis& s : a.Secciones) {
        // Section lines appear only with two or more sections. With a single one they would repeat
        // the test figures. The size is fixed, so the break leaves on the first pass.
        if (a.Secciones.size() < 2)
            break;
        t += "  sección " + (s.Nombre.empty() ? std::string("(sin nombre)") : s.Nombre) + ": " +
             std::to_string(s.Figuras.Reactivos) + " reactivos, media " + Decimal(s.Figuras.Media, 2) +
             ", consistencia interna " + Porcentaje(s.Figuras.Consistencia, 1) + "\n";
    }
    t += "\nreactivo                        facil.  discr.  efic.  dific.  infit  outfit\n";
    std::string revisar;
    std::size_t cuantos = 0;
    for (const TReactivoAnalisis& r : a.Reactivos) {
        char linea[256];
        // %-30.30s pads or cuts the name to exactly 30 characters so the columns line up under the
        // heading written above.
        std::snprintf(linea, sizeof linea, "%-30.30s %7s %7s %6s %7s %6s %7s%s\n", r.Nombre.c_str(),
                      Decimal(r.Facilidad, 1).c_str(), Decimal(r.Discriminacion, 1).c_str(), Decimal(r.Eficiencia, 1).c_str(),
                      Decimal(r.Dificultad, 2).c_str(), Decimal(r.Infit, 2).c_str(), Decimal(r.Outfit, 2).c_str(),
                      r.ClaveDudosa ? "  clave dudosa" : "");
        t += linea;
        // Items with reasons are collected in a separate text that follows the table, preceded by
        // their count.
        const std::vector<std::string> motivos = MotivosDeRevision(a, r);
        if (motivos.empty())
            continue;
        ++cuantos;
        revisar += "  " + r.Nombre + ":\n";
        for (const std::string& m : motivos)
            revisar += "    - " + m + "\n";
    }
    t += "\n" + std::to_string(cuantos) + " reactivos para revisar\n" + revisar;
    return t;
}
