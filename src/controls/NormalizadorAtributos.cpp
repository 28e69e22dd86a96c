// A tag's opening as the normalising pass writes it out: its attributes
// mended where the texts write them their own way (colours without "#",
// FONT SIZE steps and NAME, a bare BORDER), then written well-formed.
#include "controls/NormalizadorInterno.h"

#include <algorithm>

namespace normalizador {

namespace {

bool EsHex(const QString& v)
{
    for (QChar c : v)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The size steps of FONT SIZE 1..7 for a 12-point base: 8, 10, 12, 14, 18,
// 24 and 36 points, scaled with the base.
double PuntosDePaso(int paso, int basePuntos)
{
    static const double escala[7] = {8, 10, 12, 14, 18, 24, 36};
    return escala[std::clamp(paso, 1, 7) - 1] * basePuntos / 12.0;
}

// "2", " 3 ", "-2", "+1" -> the step 1..7 (relative ones around 3); false
// when the value holds no number.
bool PasoDeTamano(const QString& valor, int& paso)
{
    const QString v = valor.trimmed();
    int i = 0;
    int signo = 0;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        signo = v[i++] == u'+' ? 1 : -1;
    int n = 0;
    int digitos = 0;
    while (i < v.size() && v[i] >= u'0' && v[i] <= u'9' && digitos < 4) {
        n = n * 10 + (v[i++].unicode() - u'0');
        ++digitos;
    }
    if (!digitos)
        return false;
    paso = std::clamp(signo ? 3 + signo * n : n, 1, 7);
    return true;
}

Atributos::iterator BuscaAtributo(Atributos& atributos, QLatin1String nombre)
{
    return std::find_if(atributos.begin(), atributos.end(), [&](const Atributo& b) { return b.nombre == nombre; });
}

// The attributes that hold a colour; BODY has four of its own.
bool EsDeColor(Id id, const QString& nombre)
{
    return nombre == QLatin1String("color") || nombre == QLatin1String("bgcolor") ||
           (id == kBody && (nombre == QLatin1String("text") || nombre == QLatin1String("link") ||
                            nombre == QLatin1String("vlink") || nombre == QLatin1String("alink")));
}

// The texts write colours as six hex digits without "#".
void CompletaColor(Atributo& a)
{
    const QString v = a.valor.trimmed();
    if ((v.size() == 6 || v.size() == 3) && EsHex(v))
        a.valor = u'#' + v;
}

// A bare BORDER means a one-pixel border.
void CompletaBorde(Atributo& a)
{
    bool numero = false;
    a.valor.trimmed().toInt(&numero);
    if (!a.conValor || !numero) {
        a.valor = QStringLiteral("1");
        a.conValor = true;
    }
}

// The family a FONT names (FACE, or NAME made FACE), as CSS; empty when none.
QString FamiliaDeFuente(const Atributos& atributos)
{
    QString css;
    for (const Atributo& a : atributos)
        if (a.nombre == QLatin1String("face") && a.conValor) {
            QString familia = a.valor;
            familia.remove(u'\'').remove(u'"').remove(u';').remove(u'\\');
            css = QStringLiteral("font-family:'%1';").arg(familia);
        }
    return css;
}

// Puts `estilo` before the tag's own STYLE, so that a style written in the
// tag itself still wins.
void AnteponEstilo(Atributos& atributos, const QString& estilo)
{
    const auto it = BuscaAtributo(atributos, QLatin1String("style"));
    if (it == atributos.end())
        atributos.push_back({QStringLiteral("style"), estilo, true});
    else
        it->valor = estilo + it->valor;
}

// "<nombre a="v" b>", every value quoted and its quotes and brackets escaped.
QString EscribeApertura(const QString& nombre, const Atributos& atributos)
{
    QString s;
    s.reserve(nombre.size() + 2 + int(atributos.size()) * 16);
    s += u'<';
    s += nombre;
    for (const Atributo& a : atributos) {
        s += u' ';
        s += a.nombre;
        if (a.conValor) {
            s += QLatin1String("=\"");
            for (QChar c : a.valor) {
                if (c == u'"')
                    s += QLatin1String("&quot;");
                else if (c == u'<')
                    s += QLatin1String("&lt;");
                else if (c == u'>')
                    s += QLatin1String("&gt;");
                else
                    s += c;
            }
            s += u'"';
        }
    }
    s += u'>';
    return s;
}

}  // namespace

QString Normalizador::Apertura(Id id, const QString& nombre, Atributos& atributos, EstiloFuente* estiloFuente) const
{
    const QString tamano = EnmiendaAtributos(id, atributos);
    if (estiloFuente && id == kFont) {
        estiloFuente->tamano = tamano;
        const QString familia = FamiliaDeFuente(atributos);
        if (!familia.isEmpty())
            estiloFuente->familia = familia;
    }
    if (!tamano.isEmpty())
        AnteponEstilo(atributos, tamano);
    return EscribeApertura(nombre, atributos);
}

QString Normalizador::EnmiendaAtributos(Id id, Atributos& atributos) const
{
    QString tamano;
    for (auto it = atributos.begin(); it != atributos.end();) {
        Atributo& a = *it;
        if (a.conValor && EsDeColor(id, a.nombre))
            CompletaColor(a);
        if (id == kFont && a.nombre == QLatin1String("size")) {
            int paso;
            if (a.conValor && PasoDeTamano(a.valor, paso))
                tamano = QStringLiteral("font-size:%1pt;").arg(PuntosDePaso(paso, base_), 0, 'g', 6);
            it = atributos.erase(it);
            continue;
        }
        if (id == kFont && a.nombre == QLatin1String("name")) {
            // The texts name the family with NAME; FACE, when there, wins.
            if (BuscaAtributo(atributos, QLatin1String("face")) != atributos.end()) {
                it = atributos.erase(it);
                continue;
            }
            a.nombre = QStringLiteral("face");
        }
        if (id == kTable && a.nombre == QLatin1String("border"))
            CompletaBorde(a);
        ++it;
    }
    return tamano;
}

}  // namespace normalizador
