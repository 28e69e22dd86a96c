// What the source files of the HTML view's normalising pass (NormalizaHtml)
// share: the tags the pass knows, a tag's attributes as read, and the pass
// itself. Private to those files; the view includes NormalizadorHtml.h.
//
//   NormalizadorNombres.cpp    the tag and character-reference tables
//   NormalizadorLectura.cpp    the scan of the text: tags, attributes, references
//   NormalizadorAtributos.cpp  a tag's attributes mended and written out
//   NormalizadorTablas.cpp     table rows and cells
//   NormalizadorHtml.cpp       the stack of open elements, and the public calls
#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace normalizador {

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

// The tag of a lower-case name; {kOtra, Clase::Otra} for one it does not know.
InfoEtiqueta BuscaEtiqueta(const QString& nombre);

// Named character references: those of HTML 4 (what the texts' authors had)
// and the upper-case spellings old pages used.
const QHash<QString, char32_t>& Entidades();

// Numeric references 128..159 were written meaning the Windows-1252
// character of that byte ("&#150;" for a dash), as browsers still read them.
char32_t CorrigeNumerico(char32_t c);

struct Atributo {
    QString nombre;  // lower case
    QString valor;
    bool conValor = false;
};

using Atributos = std::vector<Atributo>;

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

    // The tag's opening as written out; a FONT also tells what it sets in
    // `estilo`.
    QString Apertura(Id id, const QString& nombre, Atributos& atributos, EstiloFuente* estilo = nullptr) const;
    // Mends the attributes the texts write their own way; answers the CSS
    // font size of a FONT SIZE (empty when none), which it takes out.
    QString EnmiendaAtributos(Id id, Atributos& atributos) const;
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

}  // namespace normalizador
