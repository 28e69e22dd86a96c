// The scan of the HTML view's normalising pass: text, character references,
// comments and tags with their attributes, read off the text one by one and
// handed to the building of the output (Inicio, Fin).
#include "controls/NormalizadorInterno.h"

#include <algorithm>

namespace normalizador {

namespace {

bool EsEspacio(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool EsLetraAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool EsAlnumAscii(QChar c)
{
    return EsLetraAscii(c) || (c >= u'0' && c <= u'9');
}

bool NombreAtributoValido(const QString& n)
{
    if (n.isEmpty())
        return false;
    for (QChar c : n)
        if (!EsAlnumAscii(c) && c != u'-' && c != u'_' && c != u':' && c != u'.')
            return false;
    return true;
}

}  // namespace

QString Normalizador::Ejecuta()
{
    const qsizetype n = in_.size();
    while (i_ < n) {
        const QChar c = in_[i_];
        if (c == u'<') {
            if (!Etiqueta())
                Texto(in_[i_++]);
        } else if (c == u'&') {
            Entidad();
        } else if (c == u'\r') {
            // CR LF and a lone CR are both one line break.
            ++i_;
            if (i_ < n && in_[i_] == u'\n')
                ++i_;
            Texto(u'\n');
        } else {
            Texto(c);
            ++i_;
        }
    }
    VaciaTexto();
    if (!pila_.empty())
        CierraHasta(0, false);
    return out_;
}

void Normalizador::Texto(QChar c)
{
    if (!EsEspacio(c))
        textoVisible_ = true;
    switch (c.unicode()) {
    case u'&': texto_ += QStringLiteral("&amp;"); break;
    case u'<': texto_ += QStringLiteral("&lt;"); break;
    case u'>': texto_ += QStringLiteral("&gt;"); break;
    case 0: texto_ += QChar(0xFFFD); break;
    default: texto_ += c;
    }
}

void Normalizador::Entidad()
{
    const qsizetype n = in_.size();
    qsizetype j = i_ + 1;
    if (j < n && in_[j] == u'#') {
        ++j;
        const bool hex = j < n && (in_[j] == u'x' || in_[j] == u'X');
        if (hex)
            ++j;
        char32_t valor = 0;
        qsizetype digitos = 0;
        while (j < n) {
            const QChar d = in_[j];
            int v;
            if (d >= u'0' && d <= u'9')
                v = d.unicode() - u'0';
            else if (hex && d >= u'a' && d <= u'f')
                v = d.unicode() - u'a' + 10;
            else if (hex && d >= u'A' && d <= u'F')
                v = d.unicode() - u'A' + 10;
            else
                break;
            if (valor <= 0x10FFFF)
                valor = valor * (hex ? 16 : 10) + v;
            ++digitos;
            ++j;
        }
        if (!digitos) {
            Texto(in_[i_++]);
            return;
        }
        if (j < n && in_[j] == u';')
            ++j;
        const char32_t cp = CorrigeNumerico(valor);
        if (cp > 0xFFFF) {
            const char32_t u = cp;
            const QString par = QString::fromUcs4(&u, 1);
            for (QChar c : par)
                Texto(c);
        } else {
            Texto(QChar(char16_t(cp)));
        }
        i_ = j;
        return;
    }
    while (j < n && EsAlnumAscii(in_[j]) && j - i_ <= 10)
        ++j;
    const QString nombre = in_.mid(i_ + 1, j - i_ - 1);
    const auto& tabla = Entidades();
    const auto it = tabla.constFind(nombre);
    const bool conPuntoYComa = j < n && in_[j] == u';';
    // Without the semicolon only the old Latin-1 names count, as browsers
    // still read "&eacute" or "&amp".
    if (it != tabla.constEnd() && (conPuntoYComa || it.value() < 256)) {
        Texto(QChar(char16_t(it.value())));
        i_ = conPuntoYComa ? j + 1 : j;
        return;
    }
    Texto(in_[i_++]);  // a lone "&", or a name nobody knows: shown as written
}

void Normalizador::SaltaHasta(const QString& fin)
{
    const qsizetype k = in_.indexOf(fin, i_, Qt::CaseInsensitive);
    i_ = k < 0 ? in_.size() : k + fin.size();
}

// At "<". Returns false when it is not a tag but a literal "<".
bool Normalizador::Etiqueta()
{
    const qsizetype n = in_.size();
    if (i_ + 1 >= n)
        return false;
    const QChar sig = in_[i_ + 1];
    if (sig == u'!') {
        VaciaTexto();
        if (in_.mid(i_, 4) == QLatin1String("<!--")) {
            i_ += 4;
            SaltaHasta(QStringLiteral("-->"));
        } else {
            SaltaHasta(QStringLiteral(">"));
        }
        return true;
    }
    if (sig == u'?') {
        VaciaTexto();
        SaltaHasta(QStringLiteral(">"));
        return true;
    }
    const bool cierre = sig == u'/';
    qsizetype j = i_ + (cierre ? 2 : 1);
    if (j >= n || !EsLetraAscii(in_[j])) {
        if (cierre && j < n) {  // "</>", "</ 3": nothing to show
            VaciaTexto();
            i_ = j;
            SaltaHasta(QStringLiteral(">"));
            return true;
        }
        return false;
    }
    const qsizetype ini = j;
    while (j < n && !EsEspacio(in_[j]) && in_[j] != u'/' && in_[j] != u'>')
        ++j;
    const QString nombre = in_.mid(ini, j - ini).toLower();
    i_ = j;
    Atributos atributos;
    if (!LeeAtributos(atributos)) {
        // A tag cut off at the end of the text is dropped, as browsers do.
        VaciaTexto();
        i_ = n;
        return true;
    }
    const InfoEtiqueta info = BuscaEtiqueta(nombre);
    // Spaces at a cell's edge ("</CENTER> </TD>") would make Qt add an empty
    // line to the cell; browsers drop them.
    const bool deTabla = info.clase == Clase::Tabla || info.clase == Clase::Fila ||
                         info.clase == Clase::Celda || info.clase == Clase::Seccion;
    if (deTabla && !textoVisible_)
        texto_.clear();
    VaciaTexto();
    if (cierre)
        Fin(info, nombre);
    else
        Inicio(info, nombre, atributos);
    return true;
}

// The closing quote for the one at `k`, or -1. Once a quote character is
// known to appear no more, later tags do not search the rest again.
qsizetype Normalizador::CierreDeComilla(qsizetype k)
{
    qsizetype& sinMas = in_[k] == u'"' ? sinDobles_ : sinSimples_;
    if (k + 1 >= sinMas)
        return -1;
    const qsizetype cierre = in_.indexOf(in_[k], k + 1);
    if (cierre < 0)
        sinMas = k + 1;
    return cierre;
}

// Reads up to and past the ">" of the tag; false when the text ends first.
bool Normalizador::LeeAtributos(Atributos& atributos)
{
    const qsizetype n = in_.size();
    while (true) {
        while (i_ < n && (EsEspacio(in_[i_]) || in_[i_] == u'/'))
            ++i_;
        if (i_ >= n)
            return false;
        if (in_[i_] == u'>') {
            ++i_;
            return true;
        }
        const qsizetype ini = i_;
        ++i_;  // a name may begin with "="
        while (i_ < n && !EsEspacio(in_[i_]) && in_[i_] != u'/' && in_[i_] != u'>' && in_[i_] != u'=')
            ++i_;
        Atributo a;
        a.nombre = in_.mid(ini, i_ - ini).toLower();
        qsizetype k = i_;
        while (k < n && EsEspacio(in_[k]))
            ++k;
        if (k < n && in_[k] == u'=') {
            ++k;
            while (k < n && EsEspacio(in_[k]))
                ++k;
            if (k >= n)
                return false;
            a.conValor = true;
            if (in_[k] == u'"' || in_[k] == u'\'') {
                const qsizetype cierre = CierreDeComilla(k);
                if (cierre >= 0) {
                    a.valor = in_.mid(k + 1, cierre - k - 1);
                    i_ = cierre + 1;
                } else {
                    // A quote never closed ("COLOR="00FF01>") ends at the
                    // tag's end rather than taking the rest of the text.
                    const qsizetype fin = in_.indexOf(u'>', k + 1);
                    if (fin < 0)
                        return false;
                    a.valor = in_.mid(k + 1, fin - k - 1);
                    i_ = fin;
                }
            } else {
                const qsizetype v = k;
                while (k < n && !EsEspacio(in_[k]) && in_[k] != u'>')
                    ++k;
                a.valor = in_.mid(v, k - v);
                i_ = k;
            }
        }
        // Past a few dozen, attributes are noise; the cap keeps the check
        // for repeats cheap.
        if (atributos.size() < 32 && NombreAtributoValido(a.nombre)) {
            const auto repetido = std::find_if(atributos.begin(), atributos.end(),
                                               [&](const Atributo& b) { return b.nombre == a.nombre; });
            if (repetido == atributos.end())  // the first one counts
                atributos.push_back(std::move(a));
        }
    }
}

void Normalizador::Crudo(const QString& nombre, const QString& apertura)
{
    const QString fin = QStringLiteral("</") + nombre;
    const qsizetype k = in_.indexOf(fin, i_, Qt::CaseInsensitive);
    const qsizetype hasta = k < 0 ? in_.size() : k;
    out_ += apertura;
    out_ += QStringView(in_).mid(i_, hasta - i_);
    out_ += fin;
    out_ += u'>';
    i_ = hasta;
    if (k >= 0)
        SaltaHasta(QStringLiteral(">"));
}

}  // namespace normalizador
