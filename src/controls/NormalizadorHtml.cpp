// The building of the normalising pass's output: the stack of open
// elements, what each opening and closing tag does to it, and the public calls.
#include "controls/NormalizadorHtml.h"

#include "controls/NormalizadorInterno.h"

#include <algorithm>

namespace normalizador {

void Normalizador::VaciaTexto()
{
    if (texto_.isEmpty())
        return;
    const int t = Limite();
    if (t >= 0 && !pila_[t].celda) {
        // Spaces between cells are layout of the source; real text there
        // would be lost, so it gets a cell of its own.
        if (!textoVisible_) {
            texto_.clear();
            return;
        }
        AbreCelda(t, false, QStringLiteral("<td>"));
    }
    out_ += texto_;
    texto_.clear();
    textoVisible_ = false;
}

void Normalizador::Empuja(Abierto&& a)
{
    const int indice = int(pila_.size());
    pos_[a.id].push_back(indice);
    if (a.clase == Clase::Bloque)
        bloques_.push_back(indice);
    pila_.push_back(std::move(a));
}

void Normalizador::Saca()
{
    if (pila_.back().clase == Clase::Tabla) {
        CierraFila(int(pila_.size()) - 1);
        out_ += QLatin1String("</table>");
    }
    Abierto& a = pila_.back();
    if (a.clase != Clase::Tabla) {
        out_ += QLatin1String("</");
        out_ += a.nombre;
        out_ += u'>';
    }
    pos_[a.id].pop_back();
    if (a.clase == Clase::Bloque)
        bloques_.pop_back();
    pila_.pop_back();
}

// Closes the element at `indice` and everything opened inside it; with
// `reabrir`, the inline looks opened inside it go on after it, as they do
// in browsers ("<B><FONT>a</B>b" leaves b in that FONT).
void Normalizador::CierraHasta(int indice, bool reabrir)
{
    std::vector<Heredado> siguen;
    while (int(pila_.size()) > indice) {
        if (reabrir && int(pila_.size()) - 1 > indice && pila_.back().clase == Clase::Formato)
            siguen.push_back({pila_.back().id, pila_.back().nombre, pila_.back().apertura, pila_.back().estilo});
        Saca();
    }
    std::reverse(siguen.begin(), siguen.end());
    Reabre(siguen);
}

void Normalizador::Reabre(const std::vector<Heredado>& lista)
{
    for (const Heredado& h : lista) {
        if (pila_.size() >= kProfundidad)
            return;
        out_ += h.apertura;
        Empuja(Abierto(h.id, Clase::Formato, h.nombre, h.apertura, h.estilo));
    }
}

void Normalizador::CierraParrafo()
{
    const int p = Cima(kP);
    if (p >= 0)
        CierraHasta(p, true);
}

void Normalizador::InicioBloque(Id id, const QString& nombre, const QString& apertura)
{
    if (NivelDeTabla()) {
        // Kept for a table that may follow ("<CENTER><TABLE>" after a table
        // left open); dropped when a cell comes instead.
        auto& pendientes = pila_[Limite()].bloquesPendientes;
        if (pendientes.size() < 16)
            pendientes.push_back({id, nombre, apertura, {}});
        return;
    }
    CierraParrafo();
    if (id == kLi) {
        const int li = Cima(kLi);
        if (li >= 0 && li > Cima(kUl) && li > Cima(kOl))
            CierraHasta(li, true);
    }
    if (pila_.size() >= kProfundidad)
        return;
    out_ += apertura;
    Empuja(Abierto(id, Clase::Bloque, nombre, apertura));
}


void Normalizador::Inicio(const InfoEtiqueta& info, const QString& nombre, Atributos& atributos)
{
    switch (info.clase) {
    case Clase::Formato: {
        EstiloFuente estilo;
        const QString apertura = Apertura(info.id, nombre, atributos, &estilo);
        if (NivelDeTabla()) {
            // Between cells: it dresses the cells that follow.
            Hereda(pila_[Limite()], {info.id, nombre, apertura, estilo});
            return;
        }
        if (pila_.size() >= kProfundidad)
            return;
        out_ += apertura;
        Empuja(Abierto(info.id, Clase::Formato, nombre, apertura, estilo));
        return;
    }
    case Clase::Bloque:
        InicioBloque(info.id, nombre, Apertura(info.id, nombre, atributos));
        return;
    case Clase::Tabla:
        InicioTabla(Apertura(info.id, nombre, atributos));
        return;
    case Clase::Fila: {
        const int t = Limite();
        if (t < 0)
            return;
        CierraFila(t);
        QString a = Apertura(info.id, nombre, atributos);  // "<tr ...>"
        pila_[t].atributosFila = a.mid(3, a.size() - 4);
        return;
    }
    case Clase::Celda: {
        const int t = Limite();
        if (t < 0)
            return;
        int columnas = 1;
        bool variasFilas = false;
        for (const Atributo& a : atributos) {
            if (a.nombre == QLatin1String("colspan"))
                columnas = std::clamp(a.valor.trimmed().toInt(), 1, 64);
            else if (a.nombre == QLatin1String("rowspan"))
                variasFilas = a.valor.trimmed().toInt() > 1;
        }
        AbreCelda(t, info.id == kTh, Apertura(info.id, nombre, atributos), columnas, variasFilas);
        return;
    }
    case Clase::Seccion: {
        const int t = Limite();
        if (t >= 0)
            CierraFila(t);
        return;
    }
    case Clase::Vacia:
        if (info.id == kImg && !imagenes_)
            return;
        if (NivelDeTabla()) {
            if (info.id != kImg)
                return;
            AbreCelda(Limite(), false, QStringLiteral("<td>"));
        }
        out_ += Apertura(info.id, nombre, atributos);
        return;
    case Clase::Cruda:
        Crudo(nombre, Apertura(info.id, nombre, atributos));
        return;
    case Clase::Documento:
        if (Limite() < 0)
            out_ += Apertura(info.id, nombre, atributos);
        return;
    case Clase::Otra:
        out_ += Apertura(info.id, nombre, atributos);
        return;
    }
}


void Normalizador::Fin(const InfoEtiqueta& info, const QString& nombre)
{
    switch (info.clase) {
    case Clase::Formato: {
        const int i = Cima(info.id);
        if (i >= 0) {
            // Closing past a block would break the block in two; the look
            // then ends with the block instead.
            if (!bloques_.empty() && bloques_.back() > i)
                return;
            CierraHasta(i, true);
            return;
        }
        if (NivelDeTabla()) {
            Abierto& tabla = pila_[Limite()];
            for (std::size_t k = tabla.heredado.size(); k > tabla.heredadoPropio; --k)
                if (tabla.heredado[k - 1].id == info.id) {
                    tabla.heredado.erase(tabla.heredado.begin() + qsizetype(k - 1));
                    tabla.estiloAlDia = false;
                    break;
                }
        }
        return;  // "</B>" with no B open ("</TD><TR></B>"): nothing to close
    }
    case Clase::Bloque: {
        const int i = Cima(info.id);
        if (i >= 0) {
            CierraHasta(i, true);
            return;
        }
        if (NivelDeTabla()) {
            auto& pendientes = pila_[Limite()].bloquesPendientes;
            for (std::size_t k = pendientes.size(); k > 0; --k)
                if (pendientes[k - 1].id == info.id) {
                    pendientes.erase(pendientes.begin() + qsizetype(k - 1));
                    break;
                }
        }
        return;
    }
    case Clase::Tabla: {
        const int t = Limite();
        if (t >= 0)
            CierraHasta(t, false);
        return;
    }
    case Clase::Fila:
    case Clase::Seccion: {
        const int t = Limite();
        if (t >= 0) {
            CierraFila(t);
            pila_[t].atributosFila.clear();
        }
        return;
    }
    case Clase::Celda: {
        const int t = Limite();
        if (t >= 0)
            CierraCelda(t);
        return;
    }
    case Clase::Vacia:
        if (info.id == kBr && !NivelDeTabla())  // "</BR>" is read as a break
            out_ += QLatin1String("<br>");
        return;
    case Clase::Cruda:
        return;
    case Clase::Documento:
        // Whatever is still open is closed at the end, inside the body.
        if (info.id == kHead)
            out_ += QLatin1String("</head>");
        return;
    case Clase::Otra:
        out_ += QLatin1String("</");
        out_ += nombre;
        out_ += u'>';
        return;
    }
}

}  // namespace normalizador

TNormalizadorHtml::TNormalizadorHtml(int basePuntos, bool imagenes) : basePuntos_(basePuntos), imagenes_(imagenes) {}

QString TNormalizadorHtml::Normaliza(const QString& html) const
{
    return normalizador::Normalizador(html, basePuntos_, imagenes_).Ejecuta();
}

QString NormalizaHtml(const QString& html, int basePuntos, bool imagenes)
{
    return TNormalizadorHtml(basePuntos, imagenes).Normaliza(html);
}
