// The item analysis of a responses table (AnalisisTabla.h): classical test
// statistics per test, section and item, the share, mean total and
// correlation of every option, the items whose key looks wrong, and the
// Rasch model by conditional maximum likelihood (AnalisisRasch.h).
//
// A mark is 1 for bank option 1 and 0 otherwise ("no sé" and omitted score
// nothing). With s attempts and p items, variances and covariances divide
// by s - 1; the total is the number right, the rest of an item the total
// minus its mark.
//   skewness  k3 / k2^1.5, kurtosis k4 / k2^2, with the unbiased cumulants
//             k2 = s m2/(s-1), k3 = s^2 m3/((s-1)(s-2)),
//             k4 = s^2 ((s+1) m4 - 3 (s-1) m2^2)/((s-1)(s-2)(s-3));
//   internal consistency  100 p/(p-1) (1 - sum of item variances / k2);
//   error ratio           100 sqrt(1 - consistency/100);
//   standard error        error ratio/100 x the deviation of the total.
//   discrimination  100 x the correlation of the mark with the rest;
//   efficiency      100 x Cov(mark, rest) / the covariance of the marks and
//                   the rests each sorted on its own (the largest the
//                   covariance can be with these two sets of values);
//   effective weight 100 x sqrt Cov(mark, total) / the sum of those square
//                   roots over the items whose covariance is not negative.
// A figure that cannot be computed (a variance of 0, too few attempts) is
// NaN and written as null.
//
// Everything is gathered in one pass over the table: per attempt its total,
// per item and option the count and the sum of totals of those who chose
// it, and per item the count of marks at each total. Every figure follows
// from those sums, so the work after the pass does not grow with s.
#pragma once

#include "AnalisisRasch.h"
#include "AnalisisTabla.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

struct TFigurasPrueba {
    std::size_t Intentos = 0;
    std::size_t Reactivos = 0;
    double Media, Mediana, Desviacion, Asimetria, Curtosis, Consistencia, RazonError, ErrorEstandar;
};

struct TSeccionAnalisis {
    std::string Nombre;
    TFigurasPrueba Figuras;
};

struct TReactivoAnalisis {
    // Option keys in this order: "1".."5", "N", "omitida".
    static constexpr std::size_t Opciones = 7;
    std::string Nombre;
    std::string Seccion;
    std::size_t N = 0;
    double Facilidad, Desviacion, Discriminacion, Eficiencia, PesoEfectivo;
    std::array<double, Opciones> Proporcion{}, Media{}, Correlacion{};
    bool ClaveDudosa = false;
    double Dificultad, Error, Infit, Outfit;
};

struct TAnalisis {
    TFigurasPrueba Prueba;
    std::vector<TSeccionAnalisis> Secciones;
    std::vector<TReactivoAnalisis> Reactivos;
    // How many attempts had each number right, 0..p.
    std::vector<std::size_t> Histograma;
    // The options the table uses: the highest bank option anyone chose
    // (at least 2): a distractor up to it that nobody chose is worth telling.
    int OpcionesUsadas = 2;
    TRasch Rasch;
};

// v with `decimales` places and "." whatever the locale; "-" for NaN.
std::string Decimal(double v, int decimales);
// The same followed by " %", or "-" alone for NaN.
std::string Porcentaje(double v, int decimales);

// The key of option o (0..6) in the JSON and CSV forms.
const char* ClaveOpcion(std::size_t o);

// Needs at least 2 attempts (the caller says so otherwise).
TAnalisis Analiza(const TTablaRespuestas& tabla);

// Why an item is worth a look, in plain Spanish; empty when it is not.
std::vector<std::string> MotivosDeRevision(const TAnalisis& a, const TReactivoAnalisis& r);
// A plain-words reading of an internal consistency ("buena", ...).
std::string LecturaConsistencia(double consistencia);

std::string JsonAnalisis(const TAnalisis& a);
std::string CsvAnalisis(const TAnalisis& a);
std::string ResumenAnalisis(const TAnalisis& a);
std::string HtmlAnalisis(const TAnalisis& a, const std::string& origen);

// quentil-exf analisis (DIR [--examen N] [--almacen FILE] | --respuestas FILE)
//   [--json FILE] [--csv FILE] [--html FILE]
int OrdenAnalisis(const std::vector<std::string>& args, std::ostream& salida, std::ostream& errores);
