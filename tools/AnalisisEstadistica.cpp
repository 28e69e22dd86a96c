// The statistics of Analisis.h, from the sums of one pass over the table.
#include "Analisis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr double Nulo = std::numeric_limits<double>::quiet_NaN();

// Option index (0..6: "1".."5", "N", "omitida") of a cell code.
constexpr std::size_t IndiceOpcion(std::uint8_t codigo)
{
    return codigo == TTablaRespuestas::Omitida ? 6 : codigo == TTablaRespuestas::NoSe ? 5 : codigo - 1u;
}

double Correlacion(double cov, double va, double vb)
{
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : Nulo;
}

// The test figures of a number-right total from its histogram (h[t]
// attempts with t right) and the sum of its items' variances.
TFigurasPrueba Figuras(const std::vector<std::size_t>& h, std::size_t reactivos, double sumaVarianzas)
{
    TFigurasPrueba f;
    f.Reactivos = reactivos;
    f.Media = f.Mediana = f.Desviacion = f.Asimetria = f.Curtosis = Nulo;
    f.Consistencia = f.RazonError = f.ErrorEstandar = Nulo;
    std::size_t s = 0;
    double suma = 0;
    for (std::size_t t = 0; t < h.size(); ++t) {
        s += h[t];
        suma += static_cast<double>(t * h[t]);
    }
    f.Intentos = s;
    if (s == 0)
        return f;
    const double sd = static_cast<double>(s);
    f.Media = suma / sd;
    // The median: the middle total, or the mean of the two middle ones.
    auto enLugar = [&h](std::size_t k) {
        std::size_t visto = 0;
        for (std::size_t t = 0; t < h.size(); ++t) {
            visto += h[t];
            if (visto > k)
                return static_cast<double>(t);
        }
        return static_cast<double>(h.size() - 1);
    };
    f.Mediana = s % 2 ? enLugar(s / 2) : (enLugar(s / 2 - 1) + enLugar(s / 2)) / 2;
    if (s < 2)
        return f;
    double m2 = 0, m3 = 0, m4 = 0;
    for (std::size_t t = 0; t < h.size(); ++t) {
        const double d = static_cast<double>(t) - f.Media;
        const double n = static_cast<double>(h[t]);
        m2 += n * d * d;
        m3 += n * d * d * d;
        m4 += n * d * d * d * d;
    }
    m2 /= sd;
    m3 /= sd;
    m4 /= sd;
    const double k2 = sd * m2 / (sd - 1);
    f.Desviacion = std::sqrt(k2);
    // The sample skewness and excess kurtosis (G1, G2), from the unbiased
    // cumulants.
    if (k2 > 0 && s >= 3)
        f.Asimetria = sd * sd * m3 / ((sd - 1) * (sd - 2)) / std::pow(k2, 1.5);
    if (k2 > 0 && s >= 4)
        f.Curtosis = sd * sd * ((sd + 1) * m4 - 3 * (sd - 1) * m2 * m2) / ((sd - 1) * (sd - 2) * (sd - 3)) / (k2 * k2);
    // Cronbach's alpha (KR-20, the marks being 0/1) and the standard error of
    // measurement.
    if (k2 > 0 && reactivos >= 2) {
        const double p = static_cast<double>(reactivos);
        f.Consistencia = 100 * p / (p - 1) * (1 - sumaVarianzas / k2);
        f.RazonError = 100 * std::sqrt(1 - f.Consistencia / 100);
        f.ErrorEstandar = f.RazonError / 100 * f.Desviacion;
    }
    return f;
}

// The sections in the order their first item comes; per item the index of
// its section.
std::vector<std::size_t> AgrupaSecciones(const TTablaRespuestas& tabla, std::vector<TSeccionAnalisis>& secciones)
{
    const std::size_t p = tabla.Reactivos.size();
    std::vector<std::size_t> seccionDe(p);
    std::map<std::string, std::size_t> lugar;
    for (std::size_t j = 0; j < p; ++j) {
        const std::string nombre = SeccionDeReactivo(tabla.Reactivos[j]);
        auto it = lugar.find(nombre);
        if (it == lugar.end()) {
            it = lugar.emplace(nombre, secciones.size()).first;
            secciones.push_back({nombre, {}});
        }
        seccionDe[j] = it->second;
    }
    return seccionDe;
}

// What the one pass over the table gathers.
struct TSumasPasada {
    static constexpr std::size_t O = 8;
    std::size_t Intentos = 0, Reactivos = 0;
    // Per item and cell code (row-major, p x O): how many chose it and the
    // sum of their totals.
    std::vector<double> Cuenta, SumaTotal;
    // Per total 0..p and item (row-major): how many got the item right.
    std::vector<std::uint32_t> MarcasEn;
    // How many attempts had each total, of the test and of each section.
    std::vector<std::size_t> Histograma;
    std::vector<std::vector<std::size_t>> HistSeccion;
    int MayorOpcion = 2;

    double CuentaDe(std::size_t j, std::size_t codigo) const { return Cuenta[j * O + codigo]; }
    double SumaTotalDe(std::size_t j, std::size_t codigo) const { return SumaTotal[j * O + codigo]; }
    std::size_t ReactivosSeccion(std::size_t k) const { return HistSeccion[k].size() - 1; }
};

// The one pass: per item and option the count and the sum of totals; per
// total and item the marks; per section the histogram of its total.
TSumasPasada SumaTabla(const TTablaRespuestas& tabla, const std::vector<std::size_t>& seccionDe, std::size_t q)
{
    constexpr std::size_t O = TSumasPasada::O;
    TSumasPasada m;
    const std::size_t s = m.Intentos = tabla.Intentos();
    const std::size_t p = m.Reactivos = tabla.Reactivos.size();
    std::vector<std::size_t> itemsSeccion(q, 0);
    for (std::size_t j = 0; j < p; ++j)
        ++itemsSeccion[seccionDe[j]];
    m.Cuenta.assign(p * O, 0.0);
    m.SumaTotal.assign(p * O, 0.0);
    m.MarcasEn.assign((p + 1) * p, 0);
    m.Histograma.assign(p + 1, 0);
    m.HistSeccion.resize(q);
    for (std::size_t k = 0; k < q; ++k)
        m.HistSeccion[k].assign(itemsSeccion[k] + 1, 0);
    std::vector<std::size_t> totalSeccion(q);
    for (std::size_t v = 0; v < s; ++v) {
        const std::uint8_t* x = tabla.Celdas.data() + v * p;
        std::size_t t = 0;
        std::fill(totalSeccion.begin(), totalSeccion.end(), 0);
        for (std::size_t j = 0; j < p; ++j) {
            const std::size_t bien = x[j] == 1;
            t += bien;
            totalSeccion[seccionDe[j]] += bien;
        }
        ++m.Histograma[t];
        for (std::size_t k = 0; k < q; ++k)
            ++m.HistSeccion[k][totalSeccion[k]];
        const double td = static_cast<double>(t);
        std::uint32_t* marcas = m.MarcasEn.data() + t * p;
        for (std::size_t j = 0; j < p; ++j) {
            const std::uint8_t c = x[j];
            m.Cuenta[j * O + c] += 1;
            m.SumaTotal[j * O + c] += td;
            marcas[j] += c == 1;
            if (c >= 2 && c <= 5 && c > m.MayorOpcion)
                m.MayorOpcion = c;
        }
    }
    return m;
}

// The variance of each item's 0/1 mark, c (s - c) / (s (s - 1)) with c
// right answers among s attempts; NaN for a single attempt.
std::vector<double> VarianzasReactivos(const TSumasPasada& m)
{
    const double sd = static_cast<double>(m.Intentos);
    std::vector<double> varianza(m.Reactivos);
    for (std::size_t j = 0; j < m.Reactivos; ++j) {
        const double c = m.CuentaDe(j, 1);
        varianza[j] = m.Intentos > 1 ? c * (sd - c) / (sd * (sd - 1)) : Nulo;
    }
    return varianza;
}

// The figures of the whole test and of each section; the item variances
// summed over each give its internal consistency.
void FigurasDePruebaYSecciones(TAnalisis& a, const TSumasPasada& m, const std::vector<std::size_t>& seccionDe,
                               const std::vector<double>& varianza)
{
    double sumaVar = 0;
    std::vector<double> sumaVarSeccion(a.Secciones.size(), 0.0);
    for (std::size_t j = 0; j < m.Reactivos; ++j) {
        sumaVar += varianza[j];
        sumaVarSeccion[seccionDe[j]] += varianza[j];
    }
    a.Prueba = Figuras(m.Histograma, m.Reactivos, sumaVar);
    for (std::size_t k = 0; k < a.Secciones.size(); ++k)
        a.Secciones[k].Figuras = Figuras(m.HistSeccion[k], m.ReactivosSeccion(k), sumaVarSeccion[k]);
}

// The largest covariance item j's marks and the rests can have, the c
// highest rests paired with the ones: the denominator of the discrimination
// efficiency. The rests come from the marks at each total, so the table is
// not read again.
double CovarianzaMaxima(const TSumasPasada& m, std::size_t j, double c, double mediaR)
{
    const std::size_t p = m.Reactivos;
    double quedan = c, arriba = 0;
    for (std::size_t t = p; t-- > 0 && quedan > 0;) {
        const double conResto = static_cast<double>(m.Histograma[t] - m.MarcasEn[t * p + j]) +
                                static_cast<double>(m.MarcasEn[(t + 1) * p + j]);
        const double toma = std::min(quedan, conResto);
        arriba += toma * static_cast<double>(t);
        quedan -= toma;
    }
    return (arriba - c * mediaR) / (static_cast<double>(m.Intentos) - 1);
}

// Per option of item j: the share that chose it, the mean total of those,
// and the point-biserial correlation of choosing it with the rest.
void FigurasDeOpciones(TReactivoAnalisis& r, const TSumasPasada& m, std::size_t j, double mediaR, double varR)
{
    const double sd = static_cast<double>(m.Intentos);
    for (std::size_t codigo = 0; codigo <= TTablaRespuestas::NoSe; ++codigo) {
        const std::size_t o = IndiceOpcion(static_cast<std::uint8_t>(codigo));
        const double n = m.CuentaDe(j, codigo);
        r.Proporcion[o] = n / sd;
        r.Media[o] = n > 0 ? m.SumaTotalDe(j, codigo) / n : Nulo;
        const double sumaResto = m.SumaTotalDe(j, codigo) - (codigo == 1 ? n : 0.0);
        const double cov = (sumaResto - n * mediaR) / (sd - 1);
        r.Correlacion[o] = Correlacion(cov, n * (sd - n) / (sd * (sd - 1)), varR);
    }
}

// A key looks wrong when the item discriminates negatively or those who
// chose a distractor have a higher mean total than those who chose the key.
bool ClaveDudosa(const TReactivoAnalisis& r)
{
    bool otraMejor = false;
    for (std::size_t o = 1; o < 5; ++o)
        otraMejor = otraMejor || (r.Proporcion[o] > 0 && r.Proporcion[0] > 0 && r.Media[o] > r.Media[0]);
    return r.Discriminacion < 0 || otraMejor;
}

// The classical figures of item j, whose mark has variance vx, from the
// total's mean and variance: the facility (difficulty index, the share
// right), the discrimination (corrected item-total correlation: the mark
// with the rest), its efficiency, and the options. Returns Cov(mark, total)
// for the effective weights.
double FigurasDeReactivo(TReactivoAnalisis& r, const TSumasPasada& m, std::size_t j, double vx, double mediaT,
                         double varT)
{
    const double sd = static_cast<double>(m.Intentos);
    r.N = m.Intentos;
    const double c = m.CuentaDe(j, 1);
    r.Facilidad = 100 * c / sd;
    r.Desviacion = 100 * std::sqrt(vx);
    const double covXT = (m.SumaTotalDe(j, 1) - c * mediaT) / (sd - 1);
    const double covXR = covXT - vx;
    const double varR = varT - 2 * covXT + vx;
    r.Discriminacion = 100 * Correlacion(covXR, vx, varR);

    const double mediaR = mediaT - c / sd;
    const double covMax = CovarianzaMaxima(m, j, c, mediaR);
    r.Eficiencia = covMax > 0 ? 100 * covXR / covMax : Nulo;

    FigurasDeOpciones(r, m, j, mediaR, varR);
    r.ClaveDudosa = ClaveDudosa(r);
    return covXT;
}

// The effective weight of each item: its share of the square roots of the
// covariances with the total, over the items whose covariance is not
// negative.
void PesosEfectivos(std::vector<TReactivoAnalisis>& reactivos, const std::vector<double>& covTotal)
{
    double sumaRaices = 0;
    for (double cv : covTotal)
        if (cv >= 0)
            sumaRaices += std::sqrt(cv);
    for (std::size_t j = 0; j < reactivos.size(); ++j)
        reactivos[j].PesoEfectivo =
            covTotal[j] >= 0 && sumaRaices > 0 ? 100 * std::sqrt(covTotal[j]) / sumaRaices : Nulo;
}

// The Rasch figures of each item beside its classical ones.
void CopiaRasch(TAnalisis& a)
{
    for (std::size_t j = 0; j < a.Reactivos.size(); ++j) {
        TReactivoAnalisis& r = a.Reactivos[j];
        r.Dificultad = a.Rasch.Dificultad[j];
        r.Error = a.Rasch.Error[j];
        r.Infit = a.Rasch.Infit[j];
        r.Outfit = a.Rasch.Outfit[j];
    }
}

}

std::string Decimal(double v, int decimales)
{
    if (!std::isfinite(v))
        return "-";
    char t[400];
    const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, decimales);
    std::string texto(t, r.ptr);
    // -0.0 reads as 0.
    if (texto.find_first_not_of("-0.") == std::string::npos && texto[0] == '-')
        texto.erase(0, 1);
    return texto;
}

std::string Porcentaje(double v, int decimales)
{
    return std::isfinite(v) ? Decimal(v, decimales) + " %" : "-";
}

const char* ClaveOpcion(std::size_t o)
{
    static constexpr const char* Claves[] = {"1", "2", "3", "4", "5", "N", "omitida"};
    return Claves[o];
}

TAnalisis Analiza(const TTablaRespuestas& tabla)
{
    TAnalisis a;
    const std::size_t p = tabla.Reactivos.size();
    const std::vector<std::size_t> seccionDe = AgrupaSecciones(tabla, a.Secciones);
    const TSumasPasada sumas = SumaTabla(tabla, seccionDe, a.Secciones.size());
    a.Histograma = sumas.Histograma;
    a.OpcionesUsadas = sumas.MayorOpcion;

    const std::vector<double> varianza = VarianzasReactivos(sumas);
    FigurasDePruebaYSecciones(a, sumas, seccionDe, varianza);

    const double mediaT = a.Prueba.Media;
    const double varT = a.Prueba.Desviacion * a.Prueba.Desviacion;
    std::vector<double> covTotal(p);
    a.Reactivos.resize(p);
    for (std::size_t j = 0; j < p; ++j) {
        TReactivoAnalisis& r = a.Reactivos[j];
        r.Nombre = tabla.Reactivos[j];
        r.Seccion = a.Secciones[seccionDe[j]].Nombre;
        covTotal[j] = FigurasDeReactivo(r, sumas, j, varianza[j], mediaT, varT);
    }
    PesosEfectivos(a.Reactivos, covTotal);

    a.Rasch = EstimaRasch(tabla.Celdas, sumas.Intentos, p, a.Histograma, sumas.MarcasEn);
    CopiaRasch(a);
    return a;
}

std::string LecturaConsistencia(double c)
{
    if (!std::isfinite(c))
        return "no se puede calcular";
    return c >= 90 ? "excelente" : c >= 80 ? "buena" : c >= 70 ? "aceptable" : c >= 60 ? "débil" : "insuficiente";
}

std::vector<std::string> MotivosDeRevision(const TAnalisis& a, const TReactivoAnalisis& r)
{
    std::vector<std::string> m;
    if (r.ClaveDudosa) {
        if (r.Discriminacion < 0)
            m.push_back("clave dudosa: discriminación negativa (" + Decimal(r.Discriminacion, 0) +
                        " %): quienes lo aciertan sacan menos en el resto de la prueba");
        for (std::size_t o = 1; o < 5; ++o) {
            if (r.Proporcion[o] > 0 && r.Proporcion[0] > 0 && r.Media[o] > r.Media[0])
                m.push_back("clave dudosa: quienes eligieron la opción " + std::string(ClaveOpcion(o)) +
                            " tienen un total medio de " + Decimal(r.Media[o], 1) +
                            ", más que quienes eligieron la 1 (" + Decimal(r.Media[0], 1) + ")");
        }
    }
    if (r.Facilidad < 10)
        m.push_back("muy difícil: solo lo acierta el " + Decimal(r.Facilidad, 0) + " %");
    else if (r.Facilidad > 90)
        m.push_back("muy fácil: lo acierta el " + Decimal(r.Facilidad, 0) + " %");
    if (r.Discriminacion >= 0 && r.Discriminacion < 20)
        m.push_back("discrimina poco (discriminación " + Decimal(r.Discriminacion, 0) + " %)");
    for (int o = 2; o <= a.OpcionesUsadas; ++o)
        if (r.Proporcion[static_cast<std::size_t>(o - 1)] == 0)
            m.push_back("nadie eligió la opción " + std::to_string(o) + ": no distrae a nadie");
    const double ajuste = std::max(std::isfinite(r.Infit) ? r.Infit : 0, std::isfinite(r.Outfit) ? r.Outfit : 0);
    if (ajuste > 1.3)
        m.push_back("se ajusta mal al modelo de Rasch (infit " + Decimal(r.Infit, 2) + ", outfit " +
                    Decimal(r.Outfit, 2) + ")");
    return m;
}
