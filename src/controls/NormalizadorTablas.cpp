// The tables of the normalising pass: rows opened only when a cell comes,
// short rows filled in, and the inline look around a table carried into
// every cell.
#include "controls/NormalizadorInterno.h"

#include <algorithm>

namespace normalizador {

void Normalizador::CierraCelda(int t)
{
    if (!pila_[t].celda)
        return;
    while (int(pila_.size()) > t + 1)
        Saca();
    out_ += pila_[t].celdaTh ? QLatin1String("</th>") : QLatin1String("</td>");
    pila_[t].celda = false;
}

// A row shorter than the ones before it gets its missing cells here rather
// than from Qt, whose cells would take the view's base size and make the
// row taller than its text.
void Normalizador::CierraFila(int t)
{
    CierraCelda(t);
    Abierto& tabla = pila_[t];
    if (!tabla.fila)
        return;
    const int faltan = tabla.sinRelleno ? 0 : std::min(tabla.maxColumnas, 64) - tabla.columnas;
    if (faltan > 0) {
        const QString& estilo = EstiloCelda(tabla);
        const QString celda = estilo.isEmpty() ? QStringLiteral("<td></td>")
                                               : QStringLiteral("<td style=\"%1\"></td>").arg(estilo);
        for (int k = 0; k < faltan; ++k)
            out_ += celda;
    }
    out_ += QLatin1String("</tr>");
    tabla.fila = false;
    tabla.columnas = 0;
}

const QString& Normalizador::EstiloCelda(Abierto& tabla)
{
    if (!tabla.estiloAlDia) {
        // The innermost FONT that sets each property wins.
        QString tamano, familia;
        for (auto it = tabla.heredado.rbegin(); it != tabla.heredado.rend(); ++it) {
            if (tamano.isEmpty())
                tamano = it->estilo.tamano;
            if (familia.isEmpty())
                familia = it->estilo.familia;
        }
        tabla.estiloCelda = tamano + familia;
        tabla.estiloAlDia = true;
    }
    return tabla.estiloCelda;
}

// Adds a look for the cells of a table. The same tag opened twice looks
// the same as once, so only its innermost copy is kept; texts that leave a
// FONT open in every paragraph would otherwise make every cell reopen all of
// them. At most 32 are kept, the innermost.
void Normalizador::Hereda(Abierto& tabla, Heredado h)
{
    auto& v = tabla.heredado;
    for (std::size_t k = 0; k < v.size(); ++k)
        if (v[k].apertura == h.apertura) {
            v.erase(v.begin() + qsizetype(k));
            if (k < tabla.heredadoPropio)
                --tabla.heredadoPropio;
            break;
        }
    v.push_back(std::move(h));
    if (v.size() > 32) {
        v.erase(v.begin());
        if (tabla.heredadoPropio > 0)
            --tabla.heredadoPropio;
    }
    tabla.estiloAlDia = false;
}

// Rows are opened only when a cell comes, so a <TR> that ends the last row
// leaves no empty row behind.
void Normalizador::AbreCelda(int t, bool th, const QString& apertura, int columnas, bool variasFilas)
{
    CierraCelda(t);
    Abierto& tabla = pila_[t];
    tabla.bloquesPendientes.clear();
    if (!tabla.fila) {
        out_ += QLatin1String("<tr");
        out_ += tabla.atributosFila;
        out_ += u'>';
        tabla.atributosFila.clear();
        tabla.fila = true;
        tabla.columnas = 0;
    }
    tabla.columnas += columnas;
    tabla.maxColumnas = std::max(tabla.maxColumnas, tabla.columnas);
    // A cell spanning rows takes places in the rows below it that this
    // count cannot see; such a table is left to Qt to fill in.
    if (variasFilas)
        tabla.sinRelleno = true;
    // The look around the table also sizes a cell left empty.
    const QString estilo = EstiloCelda(tabla);
    if (estilo.isEmpty()) {
        out_ += apertura;
    } else {
        const qsizetype k = apertura.indexOf(QLatin1String(" style=\""));
        if (k >= 0)
            out_ += apertura.left(k + 8) + estilo + apertura.mid(k + 8);
        else
            out_ += apertura.chopped(1) + QStringLiteral(" style=\"") + estilo + QStringLiteral("\">");
    }
    tabla.celda = true;
    tabla.celdaTh = th;
    const std::vector<Heredado> heredado = tabla.heredado;
    Reabre(heredado);
}

void Normalizador::InicioTabla(const QString& apertura)
{
    if (NivelDeTabla()) {
        // A table begun between the cells of another one follows it: the
        // texts leave tables unclosed and begin the next.
        const int t = Limite();
        const std::vector<Heredado> pendientes = pila_[t].bloquesPendientes;
        CierraHasta(t, false);
        for (const Heredado& b : pendientes)
            InicioBloque(b.id, b.nombre, b.apertura);
    }
    CierraParrafo();
    if (pila_.size() >= kProfundidad)
        return;
    // QTextBrowser does not carry the inline look around a table into its
    // cells; the texts mean it to ("<FONT SIZE=-2><TABLE>").
    Abierto tabla(kTable, Clase::Tabla, QStringLiteral("table"), apertura);
    for (int k = Limite() + 1; k < int(pila_.size()); ++k)
        if (pila_[k].clase == Clase::Formato)
            Hereda(tabla, {pila_[k].id, pila_[k].nombre, pila_[k].apertura, pila_[k].estilo});
    tabla.heredadoPropio = tabla.heredado.size();
    out_ += apertura;
    Empuja(std::move(tabla));
}

}  // namespace normalizador
