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
    if (k2 > 0 && s >= 3)
        f.Asimetria = sd * sd * m3 / ((sd - 1) * (sd - 2)) / std::pow(k2, 1.5);
    if (k2 > 0 && s >= 4)
        f.Curtosis = sd * sd * ((sd + 1) * m4 - 3 * (sd - 1) * m2 * m2) / ((sd - 1) * (sd - 2) * (sd - 3)) / (k2 * k2);
    if (k2 > 0 && reactivos >= 2) {
        const double p = static_cast<double>(reactivos);
        f.Consistencia = 100 * p / (p - 1) * (1 - sumaVarianzas / k2);
        f.RazonError = 100 * std::sqrt(1 - f.Consistencia / 100);
        f.ErrorEstandar = f.RazonError / 100 * f.Desviacion;
    }
    return f;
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
    const std::size_t s = tabla.Intentos();
    const std::size_t p = tabla.Reactivos.size();
    const double sd = static_cast<double>(s);

    // The sections in the order their first item comes.
    std::vector<std::size_t> seccionDe(p);
    std::map<std::string, std::size_t> lugar;
    for (std::size_t j = 0; j < p; ++j) {
        const std::string nombre = SeccionDeReactivo(tabla.Reactivos[j]);
        auto it = lugar.find(nombre);
        if (it == lugar.end()) {
            it = lugar.emplace(nombre, a.Secciones.size()).first;
            a.Secciones.push_back({nombre, {}});
        }
        seccionDe[j] = it->second;
    }
    const std::size_t q = a.Secciones.size();
    std::vector<std::size_t> itemsSeccion(q, 0);
    for (std::size_t j = 0; j < p; ++j)
        ++itemsSeccion[seccionDe[j]];

    // The one pass: per item and option the count and the sum of totals;
    // per total and item the marks; per section the histogram of its total.
    constexpr std::size_t O = 8;
    std::vector<double> cuenta(p * O, 0.0), sumaTotal(p * O, 0.0);
    std::vector<std::uint32_t> marcasEn((p + 1) * p, 0);
    a.Histograma.assign(p + 1, 0);
    std::vector<std::vector<std::size_t>> histSeccion(q);
    for (std::size_t k = 0; k < q; ++k)
        histSeccion[k].assign(itemsSeccion[k] + 1, 0);
    std::vector<std::size_t> totalSeccion(q);
    int mayorOpcion = 2;
    for (std::size_t v = 0; v < s; ++v) {
        const std::uint8_t* x = tabla.Celdas.data() + v * p;
        std::size_t t = 0;
        std::fill(totalSeccion.begin(), totalSeccion.end(), 0);
        for (std::size_t j = 0; j < p; ++j) {
            const std::size_t bien = x[j] == 1;
            t += bien;
            totalSeccion[seccionDe[j]] += bien;
        }
        ++a.Histograma[t];
        for (std::size_t k = 0; k < q; ++k)
            ++histSeccion[k][totalSeccion[k]];
        const double td = static_cast<double>(t);
        std::uint32_t* m = marcasEn.data() + t * p;
        for (std::size_t j = 0; j < p; ++j) {
            const std::uint8_t c = x[j];
            cuenta[j * O + c] += 1;
            sumaTotal[j * O + c] += td;
            m[j] += c == 1;
            if (c >= 2 && c <= 5 && c > mayorOpcion)
                mayorOpcion = c;
        }
    }
    a.OpcionesUsadas = mayorOpcion;

    // Item variances, for the consistency of the test and of each section.
    std::vector<double> varianza(p);
    double sumaVar = 0;
    std::vector<double> sumaVarSeccion(q, 0.0);
    for (std::size_t j = 0; j < p; ++j) {
        const double c = cuenta[j * O + 1];
        varianza[j] = s > 1 ? c * (sd - c) / (sd * (sd - 1)) : Nulo;
        sumaVar += varianza[j];
        sumaVarSeccion[seccionDe[j]] += varianza[j];
    }
    a.Prueba = Figuras(a.Histograma, p, sumaVar);
    for (std::size_t k = 0; k < q; ++k)
        a.Secciones[k].Figuras = Figuras(histSeccion[k], itemsSeccion[k], sumaVarSeccion[k]);

    const double mediaT = a.Prueba.Media;
    const double varT = a.Prueba.Desviacion * a.Prueba.Desviacion;
    std::vector<double> covTotal(p);
    a.Reactivos.resize(p);
    for (std::size_t j = 0; j < p; ++j) {
        TReactivoAnalisis& r = a.Reactivos[j];
        r.Nombre = tabla.Reactivos[j];
        r.Seccion = a.Secciones[seccionDe[j]].Nombre;
        r.N = s;
        const double c = cuenta[j * O + 1];
        const double vx = varianza[j];
        r.Facilidad = 100 * c / sd;
        r.Desviacion = 100 * std::sqrt(vx);
        const double covXT = (sumaTotal[j * O + 1] - c * mediaT) / (sd - 1);
        covTotal[j] = covXT;
        const double covXR = covXT - vx;
        const double varR = varT - 2 * covXT + vx;
        r.Discriminacion = 100 * Correlacion(covXR, vx, varR);

        // The largest covariance these marks and rests can have: the c
        // highest rests paired with the ones.
        const double mediaR = mediaT - c / sd;
        double quedan = c, arriba = 0;
        for (std::size_t t = p; t-- > 0 && quedan > 0;) {
            const double conResto = static_cast<double>(a.Histograma[t] - marcasEn[t * p + j]) +
                                    static_cast<double>(marcasEn[(t + 1) * p + j]);
            const double toma = std::min(quedan, conResto);
            arriba += toma * static_cast<double>(t);
            quedan -= toma;
        }
        const double covMax = (arriba - c * mediaR) / (sd - 1);
        r.Eficiencia = covMax > 0 ? 100 * covXR / covMax : Nulo;

        for (std::size_t codigo = 0; codigo <= TTablaRespuestas::NoSe; ++codigo) {
            const std::size_t o = IndiceOpcion(static_cast<std::uint8_t>(codigo));
            const double n = cuenta[j * O + codigo];
            r.Proporcion[o] = n / sd;
            r.Media[o] = n > 0 ? sumaTotal[j * O + codigo] / n : Nulo;
            const double sumaResto = sumaTotal[j * O + codigo] - (codigo == 1 ? n : 0.0);
            const double cov = (sumaResto - n * mediaR) / (sd - 1);
            r.Correlacion[o] = Correlacion(cov, n * (sd - n) / (sd * (sd - 1)), varR);
        }
        bool otraMejor = false;
        for (std::size_t o = 1; o < 5; ++o)
            otraMejor = otraMejor || (r.Proporcion[o] > 0 && r.Proporcion[0] > 0 && r.Media[o] > r.Media[0]);
        r.ClaveDudosa = r.Discriminacion < 0 || otraMejor;
    }
    double sumaRaices = 0;
    for (double cv : covTotal)
        if (cv >= 0)
            sumaRaices += std::sqrt(cv);
    for (std::size_t j = 0; j < p; ++j)
        a.Reactivos[j].PesoEfectivo =
            covTotal[j] >= 0 && sumaRaices > 0 ? 100 * std::sqrt(covTotal[j]) / sumaRaices : Nulo;

    a.Rasch = EstimaRasch(tabla.Celdas, s, p, a.Histograma, marcasEn);
    for (std::size_t j = 0; j < p; ++j) {
        TReactivoAnalisis& r = a.Reactivos[j];
        r.Dificultad = a.Rasch.Dificultad[j];
        r.Error = a.Rasch.Error[j];
        r.Infit = a.Rasch.Infit[j];
        r.Outfit = a.Rasch.Outfit[j];
    }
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
