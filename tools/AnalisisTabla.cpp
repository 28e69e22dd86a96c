/*
 * Reads and writes the answer table as CSV. The header is "ficha" followed by unique item names,
 * and each later row holds a ficha plus one answer code per item. Lector splits the text into
 * fields and keeps the line numbers. LeeTablaRespuestas checks the header and every row, turns
 * each cell into a code with CodigoDe and stores the codes row by row in Celdas. Each problem is
 * reported through Falla with the origin, line and column. TextoTablaRespuestas writes the same
 * layout back, passing names and fichas through CeldaCsv.
 */
#include "AnalisisTabla.h"

#include "Orden.h"

#include <charconv>
#include <unordered_set>

namespace {

// Walks the text one field at a time (RFC 4180: a quoted field may hold
// commas, doubled quotes and line breaks), keeping the line each field
// starts on. Plain fields, which is almost every cell, are views into the
// text; only a quoted field is copied.
class Lector {
public:
    // origen_ is held by reference, so the string passed in must outlive the Lector.
    Lector(std::string_view texto, const std::string& origen) : t_(texto), origen_(origen)
    {
        // Skips a UTF-8 byte order mark so that the header's first field compares equal to
        // "ficha".
        if (t_.substr(0, 3) == "\xEF\xBB\xBF")
            i_ = 3;
    }

    bool Fin() const { return i_ >= t_.size(); }
    std::size_t Linea() const { return linea_; }

    // The next field; `finDeFila` tells whether a line break (or the end)
    // followed it.
    std::string_view Campo(bool& finDeFila)
    {
        // Recorded before a quoted field can advance linea_ through embedded line breaks, so
        // errors point to the line where the cell began.
        inicioCampo_ = linea_;
        std::string_view campo;
        if (i_ < t_.size() && t_[i_] == '"') {
            copia_.clear();
            ++i_;
            for (;;) {
                if (i_ >= t_.size())
                    Falla(origen_ + ": line " + std::to_string(inicioCampo_) + ": a quoted cell is never closed");
                const char c = t_[i_++];
                if (c == '"') {
                    // A doubled quote inside a quoted field stands for one quote: "a""b" yields
                    // a"b.
                    if (i_ < t_.size() && t_[i_] == '"') {
                        copia_ += '"';
                        ++i_;
                        continue;
                    }
                    break;
                }
                // Line breaks inside quotes still count toward the line numbers of the fields that
                // follow.
                if (c == '\n')
                    ++linea_;
                copia_ += c;
            }
            // The view points into copia_, so it is valid only until the next call to Campo.
            // Callers that keep it copy it first.
            campo = copia_;
            // After a closing quote only a comma, a line end or the end of the text may follow.
            if (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\r' && t_[i_] != '\n')
                Falla(origen_ + ": line " + std::to_string(linea_) + ": text after the closing quote of a cell");
        } else {
            const std::size_t inicio = i_;
            // A plain field ends at a comma, \n or \r. Any quote inside it is kept literally.
            while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '\n' && t_[i_] != '\r')
                ++i_;
            campo = t_.substr(inicio, i_ - inicio);
        }
        // The end of the text also ends the row, so the last line needs no line break.
        finDeFila = true;
        if (i_ < t_.size()) {
            if (t_[i_] == ',') {
                finDeFila = false;
                ++i_;
            } else {
                // Accepts \r\n, \n or a lone \r as one line end, counted once.
                if (t_[i_] == '\r')
                    ++i_;
                if (i_ < t_.size() && t_[i_] == '\n')
                    ++i_;
                ++linea_;
            }
        }
        return campo;
    }

    // The line the last field started on.
    std::size_t LineaDelCampo() const { return inicioCampo_; }

private:
    std::string_view t_;
    const std::string& origen_;
    std::size_t i_ = 0;
    std::size_t linea_ = 1;
    std::size_t inicioCampo_ = 1;
    std::string copia_;
};

// An empty cell is Omitida, "1" to "5" give 1 to 5, and "N" gives NoSe. Anything else, such as
// "6", "12" or a lowercase "n", yields 255, which the caller rejects.
std::uint8_t CodigoDe(std::string_view celda)
{
    if (celda.empty())
        return TTablaRespuestas::Omitida;
    if (celda.size() == 1) {
        if (celda[0] >= '1' && celda[0] <= '5')
            return static_cast<std::uint8_t>(celda[0] - '0');
        if (celda[0] == 'N')
            return TTablaRespuestas::NoSe;
    }
    return 255;
}

}

std::string CeldaCsv(const std::string& texto)
{
    std::string t = texto;
    // Cells starting with =, +, -, @, a tab or CR get a leading apostrophe so spreadsheets show
    // them as text. Quoting is then applied only if a comma, quote or line break remains.
    if (!t.empty() && (t[0] == '=' || t[0] == '+' || t[0] == '-' || t[0] == '@' || t[0] == '\t' || t[0] == '\r'))
        t.insert(t.begin(), '\'');
    if (t.find_first_of(",\"\r\n") == std::string::npos)
        return t;
    std::string r = "\"";
    for (char c : t) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

std::optional<int> NumeroDeExamen(const std::optional<std::string>& texto)
{
    if (!texto)
        return std::nullopt;
    int n = 0;
    // from_chars must consume the whole text and the value must be at least 1, so "0", "2x" and
    // "+1" are all rejected.
    const auto r = std::from_chars(texto->data(), texto->data() + texto->size(), n);
    if (r.ec != std::errc() || r.ptr != texto->data() + texto->size() || n < 1)
        FallaValor("--examen takes an exam number (1, 2, ...), not \"" + *texto + "\"");
    return n;
}

std::string SeccionDeReactivo(const std::string& reactivo)
{
    // The section is everything before the last '/': "a/b/c" gives "a/b", and a name without a
    // slash gives an empty section.
    const std::size_t barra = reactivo.rfind('/');
    return barra == std::string::npos ? std::string() : reactivo.substr(0, barra);
}

TTablaRespuestas LeeTablaRespuestas(std::string_view texto, const std::string& origen)
{
    TTablaRespuestas tabla;
    Lector l(texto, origen);
    if (l.Fin())
        Falla(origen + ": the table is empty: its first line must be ficha,<item>,<item>,...");
    bool fin = false;
    const std::string primera(l.Campo(fin));
    if (primera != "ficha")
        Falla(origen + ": line 1, column 1: the header must start with \"ficha\", not \"" + primera + "\"");
    std::unordered_set<std::string> vistos;
    while (!fin) {
        std::string nombre(l.Campo(fin));
        // Columns are counted from 1 and the ficha takes column 1, so the first item is column 2.
        const std::size_t columna = tabla.Reactivos.size() + 2;
        if (nombre.empty())
            Falla(origen + ": line 1, column " + std::to_string(columna) + ": an item without a name");
        if (!vistos.insert(nombre).second)
            Falla(origen + ": line 1, column " + std::to_string(columna) + ": the item \"" + nombre +
                  "\" is named twice");
        tabla.Reactivos.push_back(std::move(nombre));
    }
    if (tabla.Reactivos.empty())
        Falla(origen + ": line 1: the header names no item after \"ficha\"");
    const std::size_t p = tabla.Reactivos.size();
    tabla.Celdas.reserve(texto.size() / 2);
    while (!l.Fin()) {
        const std::string_view ficha = l.Campo(fin);
        const std::size_t linea = l.LineaDelCampo();
        // A row made of one empty field followed by a line end is a blank line.
        if (fin && ficha.empty()) {
            // A blank line: allowed only as the last one.
            if (l.Fin())
                break;
            Falla(origen + ": line " + std::to_string(linea) + ": an empty line inside the table");
        }
        tabla.Fichas.emplace_back(ficha);
        std::size_t j = 0;
        while (!fin) {
            const std::string_view celda = l.Campo(fin);
            // Checked before decoding, so Reactivos[j] in the message below is always in range.
            if (j == p)
                Falla(origen + ": line " + std::to_string(linea) + ": more cells than the header's " +
                      std::to_string(p + 1));
            const std::uint8_t codigo = CodigoDe(celda);
            if (codigo == 255)
                Falla(origen + ": line " + std::to_string(linea) + ", column " + std::to_string(j + 2) + " (" +
                      tabla.Reactivos[j] + "): \"" + std::string(celda) +
                      "\" is not an answer (1 to 5, N for \"no sé\", or empty)");
            tabla.Celdas.push_back(codigo);
            ++j;
        }
        // A row holding only a ficha leaves j at 0 and fails here, since the header names at least
        // one item. Counts in the message include the ficha column, hence the + 1.
        if (j != p)
            Falla(origen + ": line " + std::to_string(linea) + ": " + std::to_string(j + 1) +
                  " cells where the header has " + std::to_string(p + 1));
    }
    return tabla;
}

std::string TextoTablaRespuestas(const TTablaRespuestas& tabla)
{
    // Indexed by the stored code: 0 writes an empty cell, 1 to 5 write themselves and 6 writes N.
    // The text reads back through CodigoDe only while Omitida and NoSe match those positions.
    static constexpr const char* Codigos[] = {"", "1", "2", "3", "4", "5", "N"};
    std::string texto = "ficha";
    for (const std::string& r : tabla.Reactivos)
        texto += ',' + CeldaCsv(r);
    texto += "\r\n";
    const std::size_t p = tabla.Reactivos.size();
    for (std::size_t v = 0; v < tabla.Intentos(); ++v) {
        texto += CeldaCsv(tabla.Fichas[v]);
        for (std::size_t j = 0; j < p; ++j) {
            texto += ',';
            // Codes are written without CeldaCsv because none of their texts holds a character
            // that needs quoting.
            texto += Codigos[tabla.Celda(v, j)];
        }
        texto += "\r\n";
    }
    return texto;
}
