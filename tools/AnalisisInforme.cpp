// The teacher's report: one self-contained HTML page in Spanish, charts as
// inline SVG, no script and nothing fetched from elsewhere, so it opens
// from a USB stick and prints as it shows.
#include "Analisis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Escapes the four characters &, <, > and " so that a name or message placed in element text or in
// a double-quoted attribute cannot open a tag or end the attribute. Every other byte, including
// multibyte UTF-8, is copied unchanged.
std::string Html(const std::string& s)
{
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        default: r += c;
        }
    }
    return r;
}

// Short local wrappers keep the long string concatenations readable. Both default to one decimal.
std::string D(double v, int decimales = 1) { return Decimal(v, decimales); }
std::string P(double v, int decimales = 1) { return Porcentaje(v, decimales); }

// The short name of an item on a chart: its id, after the last "/".
std::string Corto(const std::string& nombre) { return nombre.substr(nombre.rfind('/') + 1); }

// Stylesheet embedded in the page head. The dudoso class is the red bold used for items with a
// dubious key, both in the review list and in the full table. The print rules keep each heading
// with what follows it and stop charts and item rows from splitting across pages.
constexpr const char* Estilo = R"(
body{font-family:"DejaVu Sans",Arial,sans-serif;margin:24px auto;max-width:1000px;color:#222;line-height:1.4}
h1{font-size:1.6em;margin-bottom:0}h2{font-size:1.25em;border-bottom:2px solid #2a6f97;padding-bottom:3px;margin-top:1.8em}
.origen{color:#555;margin-top:4px}
table{border-collapse:collapse;margin:8px 0}th,td{border:1px solid #bbb;padding:3px 7px;text-align:right}
th{background:#e8f1f6}td.t,th.t{text-align:left}
.lectura{font-size:1.1em;background:#f3f8fb;border-left:4px solid #2a6f97;padding:6px 10px}
.dudoso{color:#b00020;font-weight:bold}
.revisar li{margin-bottom:6px}
svg{display:block;margin:8px 0}svg text{font-family:"DejaVu Sans",Arial,sans-serif}
.reactivos td{vertical-align:middle}
.reactivos tr{page-break-inside:avoid}
@media print{body{margin:0;max-width:none}h2{page-break-after:avoid}svg{page-break-inside:avoid}}
)";

// Where the reading of a figure comes from, in plain words.
std::string LecturaPrueba(const TFigurasPrueba& f)
{
    // The text is returned raw because the caller escapes it once where it goes into the page, so
    // Html is not applied here.
    std::string t = "Consistencia interna " + P(f.Consistencia, 0) + ": " + LecturaConsistencia(f.Consistencia) + ".";
    // The range is the mean plus or minus two standard errors, clipped to the possible counts.
    // With Media 30, ErrorEstandar 2.5 and 40 items it reads 25 to 35. With Media 38 it reads 33
    // to 40, because 43 is cut at Reactivos. A non-finite error drops this sentence and leaves
    // only the consistency reading.
    if (std::isfinite(f.ErrorEstandar))
        t += " Un aspirante con " + D(f.Media, 0) + " aciertos podría haber obtenido, por azar, entre " +
             D(std::max(0.0, f.Media - 2 * f.ErrorEstandar), 0) + " y " +
             D(std::min(static_cast<double>(f.Reactivos), f.Media + 2 * f.ErrorEstandar), 0) +
             " (error estándar " + D(f.ErrorEstandar, 1) + ").";
    return t;
}

std::string FilaFiguras(const std::string& nombre, const TFigurasPrueba& f)
{
    // Ten cells in the same order as the header row built in HtmlAnalisis, so adding a figure
    // means changing both.
    return "<tr><td class=t>" + Html(nombre) + "</td><td>" + std::to_string(f.Reactivos) + "</td><td>" +
           D(f.Media, 2) + "</td><td>" + D(f.Mediana, 1) + "</td><td>" + D(f.Desviacion, 2) + "</td><td>" +
           D(f.Asimetria, 2) + "</td><td>" + D(f.Curtosis, 2) + "</td><td>" + P(f.Consistencia) + "</td><td>" +
           P(f.RazonError) + "</td><td>" + D(f.ErrorEstandar, 2) + "</td></tr>\n";
}

// Bars of how many attempts had each number right.
std::string Histograma(const std::vector<std::size_t>& h)
{
    // Pixel sizes of the drawing. The width and height written in the svg tag below must match
    // ancho and alto.
    const double ancho = 900, alto = 260, izq = 50, abajo = 40, arriba = 15;
    // The scale's top: a whole number of steps of 1, 2 or 5 times a power
    // of ten, so every tick is a round count.
    const std::size_t pico = std::max<std::size_t>(1, *std::max_element(h.begin(), h.end()));
    // unidad becomes the largest power of ten no more than a sixth of the peak, and paso becomes
    // the first of 1, 2, 5 or 10 times it that covers the peak in at most six steps. With a peak
    // of 37, unidad stays 1, paso is 10 and mayor is 40. With 130, unidad is 10, paso is 50 and
    // mayor is 150.
    double unidad = 1;
    while (unidad * 10 <= static_cast<double>(pico) / 6)
        unidad *= 10;
    double paso = unidad;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (unidad * m * 6 >= static_cast<double>(pico)) {
            paso = unidad * m;
            break;
        }
    const double mayor = paso * std::ceil(static_cast<double>(pico) / paso);
    // Each count of right answers gets one slot. The bar is drawn 1 px in from each side of its
    // slot and is never narrower than 1 px.
    const double barra = (ancho - izq - 10) / static_cast<double>(h.size());
    const double escala = (alto - abajo - arriba) / mayor;
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"260\" role=\"img\" "
                    "aria-label=\"Histograma de aciertos\">\n";
    s += "<line x1=\"" + D(izq, 0) + "\" y1=\"" + D(alto - abajo, 0) + "\" x2=\"" + D(ancho - 10, 0) + "\" y2=\"" +
         D(alto - abajo, 0) + "\" stroke=\"#333\"/>\n";
    // The small tolerance keeps the top tick when repeated additions of paso land just above
    // mayor.
    for (double v = 0; v <= mayor + 1e-9; v += paso) {
        const double y = alto - abajo - v * escala;
        s += "<text x=\"" + D(izq - 6, 0) + "\" y=\"" + D(y + 4, 1) + "\" font-size=\"11\" text-anchor=\"end\">" +
             D(v, 0) + "</text><line x1=\"" + D(izq, 0) + "\" x2=\"" + D(ancho - 10, 0) + "\" y1=\"" + D(y, 1) +
             "\" y2=\"" + D(y, 1) + "\" stroke=\"#ddd\"/>\n";
    }
    // Labels go on at most about twenty bars. With 61 bars cada is 3, so 0, 3, 6 and so on are
    // labelled. Below 40 bars every bar gets a label.
    const std::size_t cada = std::max<std::size_t>(1, h.size() / 20);
    for (std::size_t t = 0; t < h.size(); ++t) {
        const double x = izq + static_cast<double>(t) * barra;
        // Heights are measured up from the baseline at alto - abajo, so the rectangle's y is the
        // baseline minus its height.
        const double alt = static_cast<double>(h[t]) * escala;
        s += "<rect x=\"" + D(x + 1, 1) + "\" y=\"" + D(alto - abajo - alt, 1) + "\" width=\"" +
             D(std::max(1.0, barra - 2), 1) + "\" height=\"" + D(alt, 1) + "\" fill=\"#2a6f97\"><title>" +
             std::to_string(t) + " aciertos: " + std::to_string(h[t]) + " intentos</title></rect>\n";
        if (t % cada == 0)
            s += "<text x=\"" + D(x + barra / 2, 1) + "\" y=\"" + D(alto - abajo + 15, 0) +
                 "\" font-size=\"11\" text-anchor=\"middle\">" + std::to_string(t) + "</text>\n";
    }
    s += "<text x=\"" + D(izq + (ancho - izq) / 2, 0) + "\" y=\"" + D(alto - 5, 0) +
         "\" font-size=\"12\" text-anchor=\"middle\">número de aciertos</text>\n";
    // The axis title is rotated about its own anchor point so it runs upwards along the left edge.
    s += "<text x=\"12\" y=\"" + D((alto - abajo) / 2, 0) + "\" font-size=\"12\" text-anchor=\"middle\" "
         "transform=\"rotate(-90 12 " + D((alto - abajo) / 2, 0) + ")\">intentos</text>\n</svg>\n";
    return s;
}

// Facility against discrimination, the dubious items in red with their name.
std::string MapaReactivos(const TAnalisis& a)
{
    // Margins in pixels around the plotting area.
    const double ancho = 900, alto = 420, izq = 55, der = 20, arriba = 15, abajo = 45;
    // The vertical range starts at -20 to 80 and widens to the next multiple of 20 beyond any
    // finite discrimination. A value of -33 pulls dmin to -40, and 87 pushes dmax to 100. Keeping
    // both ends on multiples of 20 makes the grid loop below pass exactly through 0.
    double dmin = -20, dmax = 80;
    for (const TReactivoAnalisis& r : a.Reactivos) {
        if (std::isfinite(r.Discriminacion)) {
            dmin = std::min(dmin, std::floor(r.Discriminacion / 20) * 20);
            dmax = std::max(dmax, std::ceil(r.Discriminacion / 20) * 20);
        }
    }
    // Facility 0 to 100 runs left to right. Discrimination is inverted so dmax sits at the top.
    // dmax - dmin is never zero because the range always spans at least -20 to 80.
    auto X = [&](double f) { return izq + f / 100 * (ancho - izq - der); };
    auto Y = [&](double d) { return arriba + (dmax - d) / (dmax - dmin) * (alto - arriba - abajo); };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"420\" role=\"img\" "
                    "aria-label=\"Mapa de reactivos\">\n";
    // The band of good discrimination.
    s += "<rect x=\"" + D(X(0), 1) + "\" y=\"" + D(Y(dmax), 1) + "\" width=\"" + D(X(100) - X(0), 1) +
         "\" height=\"" + D(Y(30) - Y(dmax), 1) + "\" fill=\"#e9f5e9\"/>\n";
    // The pale red band covers negative discrimination, from 0 down to dmin.
    s += "<rect x=\"" + D(X(0), 1) + "\" y=\"" + D(Y(0), 1) + "\" width=\"" + D(X(100) - X(0), 1) + "\" height=\"" +
         D(Y(dmin) - Y(0), 1) + "\" fill=\"#fbeaea\"/>\n";
    // Grid lines fall every 20 from dmin. The line at 0 is drawn darker to mark where
    // discrimination turns negative.
    for (double d = dmin; d <= dmax + 1e-9; d += 20)
        s += "<line x1=\"" + D(X(0), 1) + "\" x2=\"" + D(X(100), 1) + "\" y1=\"" + D(Y(d), 1) + "\" y2=\"" +
             D(Y(d), 1) + "\" stroke=\"" + (d == 0 ? "#333" : "#ccc") + "\"/><text x=\"" + D(izq - 6, 0) +
             "\" y=\"" + D(Y(d) + 4, 1) + "\" font-size=\"11\" text-anchor=\"end\">" + D(d, 0) + "</text>\n";
    for (int f = 0; f <= 100; f += 10)
        s += "<line x1=\"" + D(X(f), 1) + "\" x2=\"" + D(X(f), 1) + "\" y1=\"" + D(Y(dmax), 1) + "\" y2=\"" +
             D(Y(dmin), 1) + "\" stroke=\"#eee\"/><text x=\"" + D(X(f), 1) + "\" y=\"" + D(alto - abajo + 16, 0) +
             "\" font-size=\"11\" text-anchor=\"middle\">" + std::to_string(f) + "</text>\n";
    for (const TReactivoAnalisis& r : a.Reactivos) {
        // Items without a finite discrimination have no place on the vertical axis and are left
        // off the map. They still appear in the full table.
        if (!std::isfinite(r.Discriminacion))
            continue;
        // The tooltip sits inside the same g as the circle, so hovering over the point shows it.
        const std::string titulo = "<title>" + Html(r.Nombre) + ": facilidad " + D(r.Facilidad) +
                                   ", discriminación " + D(r.Discriminacion) + "</title>";
        // Dubious keys get a larger red dot with their name written beside it, so they stand out
        // even in print, where tooltips do not show.
        if (r.ClaveDudosa) {
            s += "<g><circle cx=\"" + D(X(r.Facilidad), 1) + "\" cy=\"" + D(Y(r.Discriminacion), 1) +
                 "\" r=\"7\" fill=\"#b00020\" stroke=\"#fff\"/>" + titulo + "</g><text x=\"" +
                 D(X(r.Facilidad) + 10, 1) + "\" y=\"" + D(Y(r.Discriminacion) + 4, 1) +
                 "\" font-size=\"12\" fill=\"#b00020\" font-weight=\"bold\">" + Html(r.Nombre) + "</text>\n";
        } else {
            s += "<g><circle cx=\"" + D(X(r.Facilidad), 1) + "\" cy=\"" + D(Y(r.Discriminacion), 1) +
                 "\" r=\"5\" fill=\"#2a6f97\" fill-opacity=\"0.75\"/>" + titulo + "</g>\n";
        }
    }
    s += "<text x=\"" + D(X(50), 0) + "\" y=\"" + D(alto - 8, 0) +
         "\" font-size=\"12\" text-anchor=\"middle\">facilidad (% que lo acierta)</text>\n";
    s += "<text x=\"14\" y=\"" + D(Y((dmin + dmax) / 2), 0) + "\" font-size=\"12\" text-anchor=\"middle\" "
         "transform=\"rotate(-90 14 " + D(Y((dmin + dmax) / 2), 0) + ")\">discriminación</text>\n</svg>\n";
    return s;
}

// Bars of the share of each option; option 1, the right one, in green.
std::string BarrasOpciones(const TAnalisis& a, const TReactivoAnalisis& r)
{
    // Indices of the bars to draw: the used options from 0, then 5 and 6, which the titles below
    // treat as «no sé» and omitted. Proporcion and Media must therefore have entries up to index
    // 6.
    std::vector<std::size_t> mostradas;
    for (std::size_t o = 0; o < static_cast<std::size_t>(a.OpcionesUsadas); ++o)
        mostradas.push_back(o);
    mostradas.push_back(5);
    mostradas.push_back(6);
    const double barra = 26;
    // The width grows with the number of bars, 26 px each plus 4. With four options used there are
    // six bars and a width of 160.
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    D(barra * static_cast<double>(mostradas.size()) + 4, 0) +
                    "\" height=\"62\" role=\"img\" aria-label=\"Opciones de " + Html(r.Nombre) + "\">";
    for (std::size_t k = 0; k < mostradas.size(); ++k) {
        const std::size_t o = mostradas[k];
        // A share of 1 fills 40 px above the baseline at y 44. A zero share still draws a 0.5 px
        // sliver so the slot does not look empty.
        const double alt = r.Proporcion[o] * 40;
        const double x = 2 + barra * static_cast<double>(k);
        // Index 0, the correct option, is green. Indices 5 and 6 are grey, and the wrong options
        // are orange.
        const char* color = o == 0 ? "#2e8b57" : o >= 5 ? "#999" : "#d98c2b";
        s += "<rect x=\"" + D(x + 2, 0) + "\" y=\"" + D(44 - alt, 1) + "\" width=\"" + D(barra - 4, 0) +
             "\" height=\"" + D(std::max(alt, 0.5), 1) + "\" fill=\"" + color + "\"><title>" +
             (o == 6 ? std::string("omitida") : o == 5 ? std::string("no sé") : "opción " + std::string(ClaveOpcion(o))) +
             ": " + D(100 * r.Proporcion[o], 1) + " %, total medio " + D(r.Media[o], 1) + "</title></rect>";
        // Index 5 takes its label from ClaveOpcion like the options do. Only the omitted bar is
        // spelled out, as om.
        s += "<text x=\"" + D(x + barra / 2, 0) + "\" y=\"58\" font-size=\"10\" text-anchor=\"middle\">" +
             (o == 6 ? std::string("om") : std::string(ClaveOpcion(o))) + "</text>";
    }
    return s + "<line x1=\"2\" x2=\"" + D(barra * static_cast<double>(mostradas.size()) + 2, 0) +
           "\" y1=\"44\" y2=\"44\" stroke=\"#333\"/></svg>";
}

// Persons by ability on the left, items by difficulty on the right, on one
// logit scale.
std::string MapaWright(const TAnalisis& a)
{
    const TRasch& R = a.Rasch;
    // lo and hi first span only the finite item difficulties. hay records whether there was any,
    // and without one the map has no scale to draw.
    double lo = 0, hi = 0;
    bool hay = false;
    for (double b : R.Dificultad)
        if (std::isfinite(b)) {
            lo = hay ? std::min(lo, b) : b;
            hi = hay ? std::max(hi, b) : b;
            hay = true;
        }
    if (!hay)
        return "<p>No hay reactivos con dificultad estimada.</p>\n";
    // The scores somebody had, and no further.
    for (std::size_t r = 0; r < R.Habilidad.size(); ++r)
        if (std::isfinite(R.Habilidad[r]) && R.Personas[r] > 0) {
            // Abilities extend the range only for scores that at least one person had, so unused
            // extreme scores do not stretch the scale.
            lo = std::min(lo, R.Habilidad[r]);
            hi = std::max(hi, R.Habilidad[r]);
        }
    const double paso = 0.25;
    // Both ends are snapped outward to the 0.25 grid, plus one spare step. With lo -1.3 and hi 2.1
    // this gives -1.75 and 2.5, which makes 17 rows of 0.25. The rows are 16 px high, since 560/17
    // exceeds the 16 px cap.
    lo = std::floor(lo / paso) * paso - paso;
    hi = std::ceil(hi / paso) * paso + paso;
    const int filas = static_cast<int>(std::ceil((hi - lo) / paso));
    const double altoFila = std::clamp(560.0 / filas, 9.0, 16.0);
    const double alto = altoFila * filas + 40, centro = 330;
    // Row 0 is the top, at hi. A value falls in the row counted down from hi, clamped so that
    // rounding at the ends never indexes outside the vectors.
    auto Fila = [&](double v) { return std::clamp(static_cast<int>((hi - v) / paso), 0, filas - 1); };
    std::vector<double> personas(static_cast<std::size_t>(filas), 0.0);
    // The loop starts at 1 and stops before the last index, so the first and last scores are not
    // counted into the bars.
    for (std::size_t r = 1; r + 1 < R.Habilidad.size(); ++r)
        if (std::isfinite(R.Habilidad[r]))
            personas[static_cast<std::size_t>(Fila(R.Habilidad[r]))] += static_cast<double>(R.Personas[r]);
    std::vector<std::string> reactivos(static_cast<std::size_t>(filas));
    for (const TReactivoAnalisis& r : a.Reactivos)
        if (std::isfinite(r.Dificultad)) {
            std::string& t = reactivos[static_cast<std::size_t>(Fila(r.Dificultad))];
            // Items sharing a row are listed on one line by their short name, separated by two
            // spaces.
            t += (t.empty() ? "" : "  ") + Corto(r.Nombre);
        }
    // The divisor is at least 1, so rows with no persons divide safely and draw no bars.
    const double mayor = std::max(1.0, *std::max_element(personas.begin(), personas.end()));
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"" + D(alto, 0) +
                    "\" role=\"img\" aria-label=\"Mapa de personas y reactivos\">\n";
    s += "<text x=\"" + D(centro - 10, 0) + "\" y=\"14\" font-size=\"12\" text-anchor=\"end\">personas</text>"
         "<text x=\"" + D(centro + 10, 0) + "\" y=\"14\" font-size=\"12\">reactivos (dificultad)</text>\n";
    for (int f = 0; f < filas; ++f) {
        const double y = 24 + altoFila * f;
        const double v = hi - paso * f;
        // Since hi is a multiple of 0.25 and rows step by 0.25, whole logits fall exactly on rows.
        // Only those rows get a label and a grid line.
        if (std::abs(v - std::round(v)) < 1e-9)
            s += "<text x=\"40\" y=\"" + D(y + 4, 1) + "\" font-size=\"11\" text-anchor=\"end\">" + D(v, 0) +
                 "</text><line x1=\"44\" x2=\"880\" y1=\"" + D(y, 1) + "\" y2=\"" + D(y, 1) +
                 "\" stroke=\"#e3e3e3\"/>\n";
        // Person bars grow leftwards from the centre line, and the fullest row reaches centro - 60
        // = 270 px wide.
        const double w = personas[static_cast<std::size_t>(f)] / mayor * (centro - 60);
        if (w > 0)
            s += "<rect x=\"" + D(centro - 4 - w, 1) + "\" y=\"" + D(y + 1, 1) + "\" width=\"" + D(w, 1) +
                 "\" height=\"" + D(altoFila - 2, 1) + "\" fill=\"#7fa7c4\"><title>" +
                 D(personas[static_cast<std::size_t>(f)], 0) + " personas</title></rect>\n";
        if (!reactivos[static_cast<std::size_t>(f)].empty())
            s += "<text x=\"" + D(centro + 10, 0) + "\" y=\"" + D(y + altoFila - 3, 1) + "\" font-size=\"" +
                 D(std::min(12.0, altoFila - 1), 0) + "\">" + Html(reactivos[static_cast<std::size_t>(f)]) +
                 "</text>\n";
    }
    s += "<line x1=\"" + D(centro, 0) + "\" x2=\"" + D(centro, 0) + "\" y1=\"20\" y2=\"" + D(alto - 14, 0) +
         "\" stroke=\"#333\"/>\n";
    s += "<text x=\"8\" y=\"" + D(alto / 2, 0) + "\" font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 8 " +
         D(alto / 2, 0) + ")\">escala de Rasch (logits)</text>\n</svg>\n";
    return s;
}

}

// Builds the whole page as one string in reading order. It runs from the test figures and score
// histogram, through the list of items to review and the facility–discrimination map, to the Rasch
// map and the table of every item with its option bars. origen is escaped and shown under the
// title.
std::string HtmlAnalisis(const TAnalisis& a, const std::string& origen)
{
    const TFigurasPrueba& f = a.Prueba;
    std::string h = "<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>Análisis de reactivos</title>\n<style>" +
                    std::string(Estilo) + "</style>\n</head>\n<body>\n<h1>Análisis de reactivos</h1>\n";
    h += "<p class=origen>" + Html(origen) + " · " + std::to_string(f.Intentos) + " intentos · " +
         std::to_string(f.Reactivos) + " reactivos</p>\n";

    h += "<h2>La prueba</h2>\n<p class=lectura>" + Html(LecturaPrueba(f)) + "</p>\n";
    h += "<table><tr><th class=t></th><th>reactivos</th><th>media</th><th>mediana</th><th>desviación</th>"
         "<th>asimetría</th><th>curtosis</th><th>consistencia interna</th><th>razón de error</th>"
         "<th>error estándar</th></tr>\n" +
         FilaFiguras("toda la prueba", f);
    // Per-section rows appear only when there is more than one section, since a single section
    // would repeat the whole-test row. An empty section name is shown as «(sin sección)».
    if (a.Secciones.size() > 1)
        for (const TSeccionAnalisis& s : a.Secciones)
            h += FilaFiguras(s.Nombre.empty() ? "(sin sección)" : "sección " + s.Nombre, s.Figuras);
    h += "</table>\n<h3>Número de aciertos</h3>\n" + Histograma(a.Histograma);

    // The items to fix first: a dubious key before anything else.
    std::vector<const TReactivoAnalisis*> revisar;
    // MotivosDeRevision decides membership here and is called again below to list the reasons, so
    // both calls must agree for the same item.
    for (const TReactivoAnalisis& r : a.Reactivos)
        if (!MotivosDeRevision(a, r).empty())
            revisar.push_back(&r);
    // true sorts before false, so dubious keys come first. stable_sort keeps the original item
    // order within each group.
    std::stable_sort(revisar.begin(), revisar.end(), [](const TReactivoAnalisis* x, const TReactivoAnalisis* y) {
        return x->ClaveDudosa > y->ClaveDudosa;
    });
    h += "<h2>Reactivos para revisar</h2>\n";
    // The list element is opened only when there is something to list, and it is closed at the end
    // under the same test.
    if (revisar.empty())
        h += "<p>Ningún reactivo muestra un problema.</p>\n";
    else
        h += "<ul class=revisar>\n";
    for (const TReactivoAnalisis* r : revisar) {
        h += "<li><b" + std::string(r->ClaveDudosa ? " class=dudoso" : "") + ">" + Html(r->Nombre) + "</b>";
        h += "<ul>";
        for (const std::string& m : MotivosDeRevision(a, *r))
            h += "<li>" + Html(m) + "</li>";
        h += "</ul></li>\n";
    }
    if (!revisar.empty())
        h += "</ul>\n";

    h += "<h2>Mapa de reactivos</h2>\n<p>Cada punto es un reactivo: a la derecha los fáciles, arriba los que "
         "separan bien a los aspirantes fuertes de los débiles (franja verde: discriminación de 30 o más). En rojo, "
         "los de clave dudosa.</p>\n" +
         MapaReactivos(a);

    // Estimados is the number of attempts the Rasch fit placed on the scale, reported as given.
    h += "<h2>Mapa de personas y reactivos (Rasch)</h2>\n<p>Aspirantes según su habilidad (izquierda) y "
         "reactivos según su dificultad (derecha), en la misma escala: un reactivo a la altura de un grupo de "
         "aspirantes lo acierta la mitad de ellos. Entran " +
         std::to_string(a.Rasch.Estimados) +
         " intentos; los que acertaron todo o nada no se pueden situar en la escala.</p>\n" + MapaWright(a);

    h += "<h2>Todos los reactivos</h2>\n<p>Opciones: la 1 es la correcta (verde), N es «no sé» y om las "
         "omitidas; la altura de cada barra es la parte de los aspirantes que la eligió.</p>\n";
    h += "<table class=reactivos><tr><th class=t>reactivo</th><th>facilidad</th><th>discriminación</th>"
         "<th>eficiencia</th><th>peso efectivo</th><th>dificultad Rasch (ee)</th><th>infit</th><th>outfit</th>"
         "<th class=t>opciones</th></tr>\n";
    // Every item gets a row here, whether or not it was listed for review or plotted on the maps.
    for (const TReactivoAnalisis& r : a.Reactivos) {
        // A dubious key is marked twice: a hover title on the cell and the red dudoso style on the
        // name.
        h += "<tr><td class=t" + std::string(r.ClaveDudosa ? " title=\"clave dudosa\"><span class=dudoso>" : "><span>") +
             Html(r.Nombre) + "</span></td><td>" + P(r.Facilidad) + "</td><td>" + P(r.Discriminacion) +
             "</td><td>" + P(r.Eficiencia) + "</td><td>" + P(r.PesoEfectivo, 2) + "</td><td>" +
             D(r.Dificultad, 2) + " (" + D(r.Error, 2) + ")</td><td>" + D(r.Infit, 2) + "</td><td>" +
             D(r.Outfit, 2) + "</td><td class=t>" + BarrasOpciones(a, r) + "</td></tr>\n";
    }
    h += "</table>\n</body>\n</html>\n";
    return h;
}
