#include "controls/NormalizadorHtml.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// One scan over the text, keeping a stack of the elements it opened, and
// writing well-formed HTML out: every element it opens it also closes, in
// order. QTextBrowser's own parser guesses on its own for the rest, and in
// ways the installations' texts do not expect (no border for a table whose
// rows are implicit, an empty row after a closing <TR>, outer FONT not
// reaching table cells), so the pass leaves it nothing to guess.
//
// Every stack look-up is O(1) (the position of the topmost element of each
// kind is kept), and the stack depth is capped, so the pass stays linear in
// the text size whatever the text does.

enum class Clase {
    Formato,    // inline look: closed at a cell's end, reopened after an out-of-order close
    Bloque,     // paragraphs and other blocks
    Tabla,
    Fila,
    Celda,
    Seccion,    // THEAD, TBODY, CAPTION...: only their rows matter
    Vacia,      // no content, no end tag
    Cruda,      // content passed through as is (style sheets, scripts)
    Documento,  // HTML, HEAD, BODY
    Otra,       // unknown: passed through, not tracked
};

enum Id : int {
    kB, kStrong, kI, kEm, kU, kS, kStrike, kFont, kBig, kSmall, kTt, kCode, kSub, kSup, kSpan, kA,
    kNobr, kKbd, kSamp, kVar, kCite, kDfn,
    kCenter, kDiv, kP, kH1, kH2, kH3, kH4, kH5, kH6, kBlockquote, kPre, kUl, kOl, kLi, kDl, kDt, kDd,
    kAddress,
    kTable, kTr, kTd, kTh, kThead, kTbody, kTfoot, kCaption, kColgroup, kCol,
    kBr, kImg, kHr, kWbr, kBasefont, kMeta, kLink, kInput, kArea, kParam, kEmbed, kSource,
    kStyle, kScript,
    kHtml, kHead, kBody,
    kOtra,
    kCuantas
};

struct InfoEtiqueta {
    Id id;
    Clase clase;
};

InfoEtiqueta BuscaEtiqueta(const QString& nombre)
{
    static const QHash<QString, InfoEtiqueta> tabla = [] {
        struct Fila {
            const char* nombre;
            Id id;
            Clase clase;
        };
        static const Fila filas[] = {
            {"b", kB, Clase::Formato}, {"strong", kStrong, Clase::Formato}, {"i", kI, Clase::Formato},
            {"em", kEm, Clase::Formato}, {"u", kU, Clase::Formato}, {"s", kS, Clase::Formato},
            {"strike", kStrike, Clase::Formato}, {"font", kFont, Clase::Formato},
            {"big", kBig, Clase::Formato}, {"small", kSmall, Clase::Formato}, {"tt", kTt, Clase::Formato},
            {"code", kCode, Clase::Formato}, {"sub", kSub, Clase::Formato}, {"sup", kSup, Clase::Formato},
            {"span", kSpan, Clase::Formato}, {"a", kA, Clase::Formato}, {"nobr", kNobr, Clase::Formato},
            {"kbd", kKbd, Clase::Formato}, {"samp", kSamp, Clase::Formato}, {"var", kVar, Clase::Formato},
            {"cite", kCite, Clase::Formato}, {"dfn", kDfn, Clase::Formato},
            {"center", kCenter, Clase::Bloque}, {"div", kDiv, Clase::Bloque}, {"p", kP, Clase::Bloque},
            {"h1", kH1, Clase::Bloque}, {"h2", kH2, Clase::Bloque}, {"h3", kH3, Clase::Bloque},
            {"h4", kH4, Clase::Bloque}, {"h5", kH5, Clase::Bloque}, {"h6", kH6, Clase::Bloque},
            {"blockquote", kBlockquote, Clase::Bloque}, {"pre", kPre, Clase::Bloque},
            {"ul", kUl, Clase::Bloque}, {"ol", kOl, Clase::Bloque}, {"li", kLi, Clase::Bloque},
            {"dl", kDl, Clase::Bloque}, {"dt", kDt, Clase::Bloque}, {"dd", kDd, Clase::Bloque},
            {"address", kAddress, Clase::Bloque},
            {"table", kTable, Clase::Tabla}, {"tr", kTr, Clase::Fila}, {"td", kTd, Clase::Celda},
            {"th", kTh, Clase::Celda}, {"thead", kThead, Clase::Seccion}, {"tbody", kTbody, Clase::Seccion},
            {"tfoot", kTfoot, Clase::Seccion}, {"caption", kCaption, Clase::Seccion},
            {"colgroup", kColgroup, Clase::Seccion}, {"col", kCol, Clase::Seccion},
            {"br", kBr, Clase::Vacia}, {"img", kImg, Clase::Vacia}, {"hr", kHr, Clase::Vacia},
            {"wbr", kWbr, Clase::Vacia}, {"basefont", kBasefont, Clase::Vacia}, {"meta", kMeta, Clase::Vacia},
            {"link", kLink, Clase::Vacia}, {"input", kInput, Clase::Vacia}, {"area", kArea, Clase::Vacia},
            {"param", kParam, Clase::Vacia}, {"embed", kEmbed, Clase::Vacia}, {"source", kSource, Clase::Vacia},
            {"style", kStyle, Clase::Cruda}, {"script", kScript, Clase::Cruda},
            {"html", kHtml, Clase::Documento}, {"head", kHead, Clase::Documento}, {"body", kBody, Clase::Documento},
        };
        QHash<QString, InfoEtiqueta> t;
        for (const Fila& f : filas)
            t.insert(QString::fromLatin1(f.nombre), {f.id, f.clase});
        return t;
    }();
    return tabla.value(nombre, {kOtra, Clase::Otra});
}

// Named character references: those of HTML 4 (what the texts' authors had)
// and the upper-case spellings old pages used.
const QHash<QString, char32_t>& Entidades()
{
    static const QHash<QString, char32_t> tabla = [] {
        QHash<QString, char32_t> t;
        static const char* const latin1[96] = {
            "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
            "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro",
            "para", "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest",
            "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave",
            "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve",
            "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml",
            "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig",
            "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth",
            "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
            "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
        for (int i = 0; i < 96; ++i)
            t.insert(QString::fromLatin1(latin1[i]), char32_t(160 + i));
        struct Par {
            const char* nombre;
            char32_t codigo;
        };
        static const Par otros[] = {
            {"quot", 34}, {"amp", 38}, {"apos", 39}, {"lt", 60}, {"gt", 62}, {"QUOT", 34}, {"AMP", 38},
            {"LT", 60}, {"GT", 62}, {"COPY", 169}, {"REG", 174},
            {"OElig", 338}, {"oelig", 339}, {"Scaron", 352}, {"scaron", 353}, {"Yuml", 376}, {"fnof", 402},
            {"circ", 710}, {"tilde", 732}, {"ensp", 8194}, {"emsp", 8195}, {"thinsp", 8201},
            {"zwnj", 8204}, {"zwj", 8205}, {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211},
            {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"sbquo", 8218}, {"ldquo", 8220},
            {"rdquo", 8221}, {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225}, {"bull", 8226},
            {"hellip", 8230}, {"permil", 8240}, {"prime", 8242}, {"Prime", 8243}, {"lsaquo", 8249},
            {"rsaquo", 8250}, {"oline", 8254}, {"frasl", 8260}, {"euro", 8364}, {"image", 8465},
            {"weierp", 8472}, {"real", 8476}, {"trade", 8482}, {"alefsym", 8501},
            {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917},
            {"Zeta", 918}, {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922}, {"Lambda", 923},
            {"Mu", 924}, {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928}, {"Rho", 929},
            {"Sigma", 931}, {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934}, {"Chi", 935}, {"Psi", 936},
            {"Omega", 937}, {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948},
            {"epsilon", 949}, {"zeta", 950}, {"eta", 951}, {"theta", 952}, {"iota", 953},
            {"kappa", 954}, {"lambda", 955}, {"mu", 956}, {"nu", 957}, {"xi", 958}, {"omicron", 959},
            {"pi", 960}, {"rho", 961}, {"sigmaf", 962}, {"sigma", 963}, {"tau", 964}, {"upsilon", 965},
            {"phi", 966}, {"chi", 967}, {"psi", 968}, {"omega", 969}, {"thetasym", 977}, {"upsih", 978},
            {"piv", 982}, {"larr", 8592}, {"uarr", 8593}, {"rarr", 8594}, {"darr", 8595},
            {"harr", 8596}, {"crarr", 8629}, {"lArr", 8656}, {"uArr", 8657}, {"rArr", 8658},
            {"dArr", 8659}, {"hArr", 8660}, {"forall", 8704}, {"part", 8706}, {"exist", 8707},
            {"empty", 8709}, {"nabla", 8711}, {"isin", 8712}, {"notin", 8713}, {"ni", 8715},
            {"prod", 8719}, {"sum", 8721}, {"minus", 8722}, {"lowast", 8727}, {"radic", 8730},
            {"prop", 8733}, {"infin", 8734}, {"ang", 8736}, {"and", 8743}, {"or", 8744}, {"cap", 8745},
            {"cup", 8746}, {"int", 8747}, {"there4", 8756}, {"sim", 8764}, {"cong", 8773},
            {"asymp", 8776}, {"ne", 8800}, {"equiv", 8801}, {"le", 8804}, {"ge", 8805}, {"sub", 8834},
            {"sup", 8835}, {"nsub", 8836}, {"sube", 8838}, {"supe", 8839}, {"oplus", 8853},
            {"otimes", 8855}, {"perp", 8869}, {"sdot", 8901}, {"lceil", 8968}, {"rceil", 8969},
            {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001}, {"rang", 9002}, {"loz", 9674},
            {"spades", 9824}, {"clubs", 9827}, {"hearts", 9829}, {"diams", 9830},
        };
        for (const Par& p : otros)
            t.insert(QString::fromLatin1(p.nombre), p.codigo);
        return t;
    }();
    return tabla;
}

// Numeric references 128..159 were written meaning the Windows-1252
// character of that byte ("&#150;" for a dash), as browsers still read them.
char32_t CorrigeNumerico(char32_t c)
{
    static const char32_t cp1252[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    if (c >= 0x80 && c <= 0x9F)
        return cp1252[c - 0x80];
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    return c;
}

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

bool EsHex(const QString& v)
{
    for (QChar c : v)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

struct Atributo {
    QString nombre;  // lower case
    QString valor;
    bool conValor = false;
};

using Atributos = std::vector<Atributo>;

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

class Normalizador {
public:
    Normalizador(const QString& entrada, int basePuntos, bool imagenes)
        : in_(entrada), base_(basePuntos > 0 ? basePuntos : 12), imagenes_(imagenes)
    {
        out_.reserve(entrada.size() + entrada.size() / 4 + 64);
    }

    QString Ejecuta();

private:
    static constexpr std::size_t kProfundidad = 256;

    // What a FONT sets, as CSS, so that an empty cell takes it too.
    struct EstiloFuente {
        QString tamano;
        QString familia;
    };

    struct Heredado {
        Id id;
        QString nombre;
        QString apertura;
        EstiloFuente estilo;
    };

    struct Abierto {
        Abierto(Id i, Clase c, QString n, QString a, EstiloFuente e = {})
            : id(i), clase(c), nombre(std::move(n)), apertura(std::move(a)), estilo(std::move(e))
        {
        }
        Id id;
        Clase clase;
        QString nombre;
        QString apertura;
        EstiloFuente estilo;
        // Only for tables:
        bool fila = false;
        bool celda = false;
        bool celdaTh = false;
        int columnas = 0;     // columns of the open row
        int maxColumnas = 0;  // of the widest row so far
        bool sinRelleno = false;
        QString atributosFila;                  // of the last <TR>, for the row it begins
        std::vector<Heredado> heredado;         // inline looks every cell opens again
        std::size_t heredadoPropio = 0;         // from here on, opened between cells
        QString estiloCelda;                    // what `heredado` gives an empty cell
        bool estiloAlDia = false;
        std::vector<Heredado> bloquesPendientes;  // blocks met between cells
    };

    // Scanning.
    void Texto(QChar c);
    void Entidad();
    bool Etiqueta();
    bool LeeAtributos(Atributos& atributos);
    qsizetype CierreDeComilla(qsizetype k);
    void SaltaHasta(const QString& fin);
    void Crudo(const QString& nombre, const QString& apertura);

    // Tree building.
    void VaciaTexto();
    void Inicio(const InfoEtiqueta& info, const QString& nombre, Atributos& atributos);
    void Fin(const InfoEtiqueta& info, const QString& nombre);
    void InicioBloque(Id id, const QString& nombre, const QString& apertura);
    void InicioTabla(const QString& apertura);

    QString Apertura(Id id, const QString& nombre, Atributos& atributos, EstiloFuente* estilo = nullptr) const;
    static void Hereda(Abierto& tabla, Heredado h);
    static const QString& EstiloCelda(Abierto& tabla);
    void Empuja(Abierto&& a);
    void Saca();
    void CierraHasta(int indice, bool reabrir);
    void Reabre(const std::vector<Heredado>& lista);
    int Limite() const { return pos_[kTable].empty() ? -1 : pos_[kTable].back(); }
    bool NivelDeTabla() const
    {
        const int t = Limite();
        return t >= 0 && !pila_[t].celda;
    }
    int Cima(Id id) const
    {
        if (pos_[id].empty())
            return -1;
        const int i = pos_[id].back();
        return i > Limite() ? i : -1;
    }
    void CierraCelda(int t);
    void CierraFila(int t);
    void AbreCelda(int t, bool th, const QString& apertura, int columnas = 1, bool variasFilas = false);
    void CierraParrafo();

    const QString& in_;
    qsizetype i_ = 0;
    int base_;
    bool imagenes_;
    QString out_;
    QString texto_;
    bool textoVisible_ = false;
    qsizetype sinDobles_ = std::numeric_limits<qsizetype>::max();
    qsizetype sinSimples_ = std::numeric_limits<qsizetype>::max();
    std::vector<Abierto> pila_;
    std::array<std::vector<int>, kCuantas> pos_;
    std::vector<int> bloques_;  // stack positions of the open blocks
};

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

QString Normalizador::Apertura(Id id, const QString& nombre, Atributos& atributos, EstiloFuente* estiloFuente) const
{
    QString estilo;
    for (auto it = atributos.begin(); it != atributos.end();) {
        Atributo& a = *it;
        const bool color = a.nombre == QLatin1String("color") || a.nombre == QLatin1String("bgcolor") ||
                           (id == kBody && (a.nombre == QLatin1String("text") || a.nombre == QLatin1String("link") ||
                                            a.nombre == QLatin1String("vlink") || a.nombre == QLatin1String("alink")));
        if (color && a.conValor) {
            // The texts write colours as six hex digits without "#".
            const QString v = a.valor.trimmed();
            if ((v.size() == 6 || v.size() == 3) && EsHex(v))
                a.valor = u'#' + v;
        }
        if (id == kFont && a.nombre == QLatin1String("size")) {
            int paso;
            if (a.conValor && PasoDeTamano(a.valor, paso))
                estilo = QStringLiteral("font-size:%1pt;").arg(PuntosDePaso(paso, base_), 0, 'g', 6);
            it = atributos.erase(it);
            continue;
        }
        if (id == kFont && a.nombre == QLatin1String("name")) {
            // The texts name the family with NAME; FACE, when there, wins.
            const bool hayFace = std::any_of(atributos.begin(), atributos.end(),
                                             [](const Atributo& b) { return b.nombre == QLatin1String("face"); });
            if (hayFace) {
                it = atributos.erase(it);
                continue;
            }
            a.nombre = QStringLiteral("face");
        }
        if (id == kTable && a.nombre == QLatin1String("border")) {
            // A bare BORDER means a one-pixel border.
            bool numero = false;
            a.valor.trimmed().toInt(&numero);
            if (!a.conValor || !numero) {
                a.valor = QStringLiteral("1");
                a.conValor = true;
            }
        }
        ++it;
    }
    if (estiloFuente && id == kFont) {
        estiloFuente->tamano = estilo;
        for (const Atributo& a : atributos)
            if (a.nombre == QLatin1String("face") && a.conValor) {
                QString familia = a.valor;
                familia.remove(u'\'').remove(u'"').remove(u';').remove(u'\\');
                estiloFuente->familia = QStringLiteral("font-family:'%1';").arg(familia);
            }
    }
    if (!estilo.isEmpty()) {
        // A style written in the tag itself still wins over the size.
        auto it = std::find_if(atributos.begin(), atributos.end(),
                               [](const Atributo& b) { return b.nombre == QLatin1String("style"); });
        if (it == atributos.end())
            atributos.push_back({QStringLiteral("style"), estilo, true});
        else
            it->valor = estilo + it->valor;
    }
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

}  // namespace

TNormalizadorHtml::TNormalizadorHtml(int basePuntos, bool imagenes) : basePuntos_(basePuntos), imagenes_(imagenes) {}

QString TNormalizadorHtml::Normaliza(const QString& html) const
{
    return Normalizador(html, basePuntos_, imagenes_).Ejecuta();
}

QString NormalizaHtml(const QString& html, int basePuntos, bool imagenes)
{
    return TNormalizadorHtml(basePuntos, imagenes).Normaliza(html);
}
