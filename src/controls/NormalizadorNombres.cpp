// The names the HTML view's normalising pass knows: the tags, by what the
// pass does with them, and the character references of old pages.
#include "controls/NormalizadorInterno.h"

namespace normalizador {

// Looks the name up exactly as given: the table holds lower-case keys only, so the caller lowers
// the name first (Etiqueta does), and "B" would come back as unknown.
InfoEtiqueta BuscaEtiqueta(const QString& nombre)
{
    // Built once, on the first call, from the rows below; the function-local static makes every
    // later call a plain hash look-up.
    static const QHash<QString, InfoEtiqueta> tabla = [] {
        struct Fila {
            const char* nombre;
            Id id;
            Clase clase;
        };
        // Each row gives a tag its Id and the Clase that decides how the pass treats it; kOtra and
        // kCuantas have no row, so kOtra only ever comes from the default below.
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
    // A name with no row, such as "marquee" or "o:p", gets the default {kOtra, Clase::Otra} rather
    // than an entry of the table.
    return tabla.value(nombre, {kOtra, Clase::Otra});
}

// Named character references: those of HTML 4 (what the texts' authors had)
// and the upper-case spellings old pages used.
const QHash<QString, char32_t>& Entidades()
{
    // Filled once on first use; look-ups are case-sensitive, so "COPY" and "copy" are separate
    // keys, and each spelling the pass accepts needs its own entry.
    static const QHash<QString, char32_t> tabla = [] {
        QHash<QString, char32_t> t;
        // The 96 names are in code-point order from 160 upwards, so a name's position alone gives
        // its character: moving or dropping one shifts every name after it.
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
        // Position i maps to 160 + i: "nbsp" at 0 gets 160, "copy" at 9 gets 169, and "yuml" at 95
        // gets 255, so every value here is below 256 and Entidad accepts these names even without
        // a closing semicolon.
        for (int i = 0; i < 96; ++i)
            t.insert(QString::fromLatin1(latin1[i]), char32_t(160 + i));
        struct Par {
            const char* nombre;
            char32_t codigo;
        };
        // Names outside that block, each with its code point written out; the first eleven
        // entries, the ASCII ones and their upper-case spellings, are below 256 and count without
        // a semicolon, while every later one is above it and needs it. Every value is below
        // 0x10000, so Entidad writes each as one UTF-16 unit.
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
        // Inserted after the Latin-1 block; QHash::insert replaces a key already present, so a
        // name repeated here would win over the one above.
        for (const Par& p : otros)
            t.insert(QString::fromLatin1(p.nombre), p.codigo);
        return t;
    }();
    // A reference to the static table, which stays valid for the rest of the program.
    return tabla;
}

// Numeric references 128..159 were written meaning the Windows-1252
// character of that byte ("&#150;" for a dash), as browsers still read them.
char32_t CorrigeNumerico(char32_t c)
{
    // Indexed by the byte less 0x80, so 0x80 reads entry 0 and 0x9F entry 31; the 32 entries must
    // stay in byte order.
    static const char32_t cp1252[32] = {
        0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    // Only 0x80..0x9F go through the table; "&#150;", for instance, is 0x96, which reads entry 22.
    if (c >= 0x80 && c <= 0x9F)
        return cp1252[c - 0x80];
    // Values no character can have become U+FFFD: zero, anything past 0x10FFFF (Entidad stops
    // adding digits once past it, so "&#99999999;" stops at 9999999 and lands here), and the
    // surrogates 0xD800..0xDFFF, which alone would leave half a UTF-16 pair.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0xFFFD;
    // Everything else up to 0x10FFFF passes unchanged; Entidad splits values above 0xFFFF into a
    // surrogate pair.
    return c;
}

}  // namespace normalizador
