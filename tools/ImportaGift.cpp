// GIFT, Moodle's plain-text question format. Questions are separated by
// empty lines; a line starting with "//" is a comment; "$CATEGORY: path"
// sets the category of the questions after it. A question reads
//   ::title:: [format] text { answers } more text
// and the kind of question follows from its answer block: "=right ~wrong"
// is multiple choice, "~%50%a ~%50%b" multiple response, "=a =b" short
// answer, "=a -> b" matching, "#..." numerical, "T" or "F" true/false, and
// an empty block an essay. "\~ \= \# \{ \} \: \\" stand for the characters
// themselves and "\n" for a line end.
#include "ImportaLectores.h"
#include "ImportaTexto.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace {

// A question's text with, for each character, whether it was escaped: an
// escaped character never has a meaning in the format.
struct TTextoGift {
    // The text with its escapes resolved; escapado holds one flag for each character of c, and
    // both always keep the same length.
    QString c;
    std::vector<bool> escapado;

    // An index out of range answers false, so callers may probe i + 1, or a result of
    // SaltaEspacios at the end, without checking bounds.
    bool Es(qsizetype i, QChar x) const { return i >= 0 && i < c.size() && c[i] == x && !escapado[std::size_t(i)]; }
    // Answers -1 when there is no match, including when desde is past the end.
    qsizetype Busca(QChar x, qsizetype desde = 0) const
    {
        for (qsizetype i = desde; i < c.size(); ++i) {
            if (Es(i, x))
                return i;
        }
        return -1;
    }
    // The first of two adjacent unescaped x, such as the "::" closing a title; "\:\:" does not
    // count.
    qsizetype BuscaDoble(QChar x, qsizetype desde) const
    {
        for (qsizetype i = desde; i + 1 < c.size(); ++i) {
            if (Es(i, x) && Es(i + 1, x))
                return i;
        }
        return -1;
    }
    // Both bounds are clamped, so a hasta before desde gives an empty part; the escape flags are
    // copied along with the characters.
    TTextoGift Parte(qsizetype desde, qsizetype hasta) const
    {
        TTextoGift t;
        desde = std::clamp<qsizetype>(desde, 0, c.size());
        hasta = std::clamp<qsizetype>(hasta, desde, c.size());
        t.c = c.mid(desde, hasta - desde);
        t.escapado.assign(escapado.begin() + desde, escapado.begin() + hasta);
        return t;
    }
    // Answers c.size() when only spaces remain.
    qsizetype SaltaEspacios(qsizetype i) const
    {
        while (i < c.size() && c[i].isSpace())
            ++i;
        return i;
    }
};

TTextoGift SinEscapes(const QString& crudo)
{
    static const QString especiales = QStringLiteral("~=#{}:\\");
    TTextoGift t;
    for (qsizetype i = 0; i < crudo.size(); ++i) {
        if (crudo[i] == u'\\' && i + 1 < crudo.size()) {
            const QChar s = crudo[i + 1];
            if (especiales.contains(s)) {
                t.c += s;
                t.escapado.push_back(true);
                ++i;
                continue;
            }
            if (s == u'n') {
                t.c += u'\n';
                t.escapado.push_back(true);
                ++i;
                continue;
            }
        }
        t.c += crudo[i];
        t.escapado.push_back(false);
    }
    return t;
}

// The unescaped braces of a line, to know whether an answer block is open.
int Llaves(const QString& linea, int abiertas, int& primeraAbierta, int numero)
{
    for (qsizetype i = 0; i < linea.size(); ++i) {
        // A backslash skips the next character whatever it is, so "\{" opens nothing.
        if (linea[i] == u'\\') {
            ++i;
            continue;
        }
        if (linea[i] == u'{') {
            if (abiertas == 0)
                primeraAbierta = numero;
            ++abiertas;
        } else if (linea[i] == u'}' && abiertas > 0) {
            --abiertas;
        }
    }
    return abiertas;
}

// One answer as read from the block; peso is the percentage between the % signs and counts only
// when conPeso is set.
struct TRespuesta {
    QChar marca;  // '=' or '~'
    bool conPeso = false;
    double peso = 0;
    QString texto;
};

// Lee groups lines into one question's raw text, Pregunta resolves escapes, title and format, and
// Respuestas decides the kind and keeps only multiple choice with one right option. categoria_ and
// texto_ carry across questions, while nombre_ belongs to the question being read.
class Gift {
public:
    explicit Gift(TLectura& lectura) : l_(lectura) {}

    void Lee(const QStringList& lineas)
    {
        QString pregunta;
        int inicio = 0;
        int abiertas = 0;
        int lineaLlave = 0;
        // A question longer than any text may be is not kept in memory.
        qsizetype largo = 0;
        // Hands the gathered question to Pregunta, or notes it as left out when too long, then
        // resets; with no question started, inicio is 0 and it only resets.
        auto termina = [&] {
            if (inicio > 0 && largo > LargoTextoMaximo)
                l_.Omite(std::to_string(inicio), "the question is " + std::to_string(largo) +
                                                     " characters long, more than the " +
                                                     std::to_string(LargoTextoMaximo) + " a text may have here");
            else if (inicio > 0)
                Pregunta(pregunta, inicio);
            pregunta.clear();
            inicio = 0;
            largo = 0;
        };
        for (qsizetype k = 0; k < lineas.size(); ++k) {
            const int numero = static_cast<int>(k + 1);
            const QString& linea = lineas[k];
            const QString recortada = linea.trimmed();
            // "//" lines are dropped only outside a block, so inside answers they are kept as
            // text.
            if (abiertas == 0 && recortada.startsWith(QLatin1String("//")))
                continue;
            // An empty line inside an open block becomes a line end instead of ending the
            // question.
            if (recortada.isEmpty()) {
                if (abiertas == 0)
                    termina();
                else if (largo <= LargoTextoMaximo)
                    pregunta += u'\n';
                continue;
            }
            // Without an empty line before it, a category or a title at the
            // start of a line still begins something new: the file's
            // questions are not run together.
            if (abiertas == 0 && recortada.startsWith(QLatin1String("$CATEGORY:"), Qt::CaseInsensitive)) {
                termina();
                Categoria(recortada.mid(10));
                continue;
            }
            if (abiertas == 0 && inicio > 0 && recortada.startsWith(QLatin1String("::")))
                termina();
            // largo counts each line plus one for each line end joining them: lines of 5 and 7
            // characters give 5 + 1 + 7 = 13.
            if (inicio == 0)
                inicio = numero;
            else
                ++largo;
            largo += linea.size();
            // Past the limit the text stops growing but largo keeps counting, so termina reports
            // the full length.
            if (largo <= LargoTextoMaximo) {
                if (inicio != numero)
                    pregunta += u'\n';
                pregunta += linea;
            }
            // Braces are counted on the raw line, before escapes are resolved.
            abiertas = Llaves(linea, abiertas, lineaLlave, numero);
        }
        // The pending question is not read, since every line after the open brace was gathered
        // into it.
        if (abiertas > 0) {
            l_.Error(std::to_string(lineaLlave), "the answer block opened with \"{\" on this line is never closed");
            return;
        }
        termina();
        texto_.Termina();
    }

private:
    // A note on the question being read, naming it as the teacher wrote it.
    void Omite(const std::string& donde, const std::string& porque)
    {
        // Prefixes the question's name when one was found, as "Title": reason.
        l_.Omite(donde, nombre_.empty() ? porque : "\"" + nombre_ + "\": " + porque);
    }


    // Takes the last non-blank part of the path: " Math/ Algebra /" gives "Algebra". A path with
    // no such part clears the category.
    void Categoria(const QString& ruta)
    {
        texto_.Termina();
        const QStringList partes = ruta.split(u'/', Qt::SkipEmptyParts);
        QString ultima;
        for (const QString& p : partes) {
            if (!p.trimmed().isEmpty())
                ultima = p.trimmed();
        }
        categoria_ = ultima.isEmpty() ? std::optional<QString>() : std::optional<QString>(ultima);
    }

    void Pregunta(const QString& crudo, int linea)
    {
        const std::string donde = std::to_string(linea);
        const TTextoGift t = SinEscapes(crudo);
        nombre_.clear();
        qsizetype i = t.SaltaEspacios(0);
        // A title is "::" at the start, closed by the next unescaped "::"; the text begins after
        // the spaces that follow it.
        if (t.Es(i, u':') && t.Es(i + 1, u':')) {
            const qsizetype fin = t.BuscaDoble(u':', i + 2);
            if (fin < 0) {
                l_.Error(donde, "the title opened with \"::\" is never closed with \"::\"");
                return;
            }
            nombre_ = Corto(t.c.mid(i + 2, fin - i - 2));
            i = t.SaltaEspacios(fin + 2);
        }
        // An empty title, such as "::::", also falls back to the first words.
        if (nombre_.empty()) {
            // No title: the first words, as they read without markup.
            static const QRegularExpression etiqueta(QStringLiteral("<[^>]*>|\\[[a-z]+\\]"));
            const qsizetype abre = t.Busca(u'{', i);
            // The words up to the block, or all of them when there is none, with tags and
            // lower-case [name] markers removed.
            nombre_ = Corto(t.c.mid(i, abre < 0 ? -1 : abre - i).remove(etiqueta));
        }
        FormatoTexto formato = FormatoTexto::Moodle;
        // A bracketed name that FormatoPorNombre does not know is left in the text.
        if (t.Es(i, u'[')) {
            const qsizetype fin = t.Busca(u']', i);
            if (fin > 0 && FormatoPorNombre(t.c.mid(i + 1, fin - i - 1), formato))
                i = fin + 1;
        }
        const qsizetype abre = t.Busca(u'{', i);
        const qsizetype cierraAntes = t.Busca(u'}', i);
        // A "}" before any "{" is an error, not text.
        if (cierraAntes >= 0 && (abre < 0 || cierraAntes < abre)) {
            l_.Error(donde, "a \"}\" closes no answer block (write \\} for the character)");
            return;
        }
        if (abre < 0) {
            Descripcion(t.c.mid(i).trimmed(), formato, donde);
            return;
        }
        const qsizetype cierra = t.Busca(u'}', abre + 1);
        if (cierra < 0) {
            l_.Error(donde, "the answer block opened with \"{\" is never closed");
            return;
        }
        // Only one block is allowed per question: the text after it may not open another.
        const TTextoGift despues = t.Parte(cierra + 1, t.c.size());
        if (despues.Busca(u'{') >= 0) {
            Omite(donde, OtroTipo("cloze") + " (it has more than one answer block)");
            return;
        }
        if (despues.Busca(u'}') >= 0) {
            l_.Error(donde, "a \"}\" closes no answer block (write \\} for the character)");
            return;
        }
        QString texto = t.c.mid(i, abre - i).trimmed();
        // Text after the block is joined with a blank: "Paris is the {=capital} of France" reads
        // "Paris is the _____ of France".
        if (!despues.c.trimmed().isEmpty())
            texto += QStringLiteral(" _____ ") + despues.c.trimmed();
        // The block's inside, without its braces, goes on with its escape flags.
        Respuestas(t.Parte(abre + 1, cierra), texto, formato, donde);
    }

    void Respuestas(const TTextoGift& bloque, const QString& texto, FormatoTexto formato, const std::string& donde)
    {
        const qsizetype primero = bloque.SaltaEspacios(0);
        // A block of spaces only is an essay.
        if (primero == bloque.c.size()) {
            Omite(donde, OtroTipo("essay"));
            return;
        }
        if (bloque.Es(primero, u'#')) {
            Omite(donde, OtroTipo("numerical"));
            return;
        }
        {
            // The value before any "#" feedback decides true/false, so "{T#well done}" and "{
            // false }" both match.
            const qsizetype almohadilla = bloque.Busca(u'#');
            const QString valor = (almohadilla < 0 ? bloque.c : bloque.c.left(almohadilla)).trimmed().toUpper();
            if (valor == QLatin1String("T") || valor == QLatin1String("F") || valor == QLatin1String("TRUE") ||
                valor == QLatin1String("FALSE")) {
                Omite(donde, OtroTipo("true/false"));
                return;
            }
        }
        if (!bloque.Es(primero, u'=') && !bloque.Es(primero, u'~')) {
            l_.Error(donde, "the answer block starts with neither \"=\" nor \"~\", nor is it \"T\", \"F\", \"#\" "
                            "or empty");
            return;
        }
        std::vector<TRespuesta> respuestas;
        // Each unescaped = or ~ opens a new answer, and every other character goes to the current
        // one. respuestas is never empty at that point, because the loop starts at the block's
        // first non-space character, which is = or ~.
        for (qsizetype k = primero; k < bloque.c.size(); ++k) {
            // "~=" is how many teachers write the right answer among the
            // wrong ones: one right answer, not an empty wrong one.
            if (bloque.Es(k, u'~') && bloque.Es(bloque.SaltaEspacios(k + 1), u'=')) {
                // k lands on the "=", which the loop's ++k then passes.
                k = bloque.SaltaEspacios(k + 1);
                respuestas.push_back({u'=', false, 0, {}});
                continue;
            }
            if (bloque.Es(k, u'=') || bloque.Es(k, u'~')) {
                respuestas.push_back({bloque.c[k], false, 0, {}});
                continue;
            }
            respuestas.back().texto += bloque.c[k];
            // The feedback after "#" is left for the answer's own parser below.
            if (bloque.Es(k, u'#'))
                respuestas.back().texto.back() = QChar(0xFFFF);
        }
        int correctas = 0;
        bool parcial = false;
        bool emparejadas = true;
        for (TRespuesta& r : respuestas) {
            const qsizetype feedback = r.texto.indexOf(QChar(0xFFFF));
            if (feedback >= 0)
                r.texto.truncate(feedback);
            r.texto = r.texto.trimmed();
            // A leading %n% sets the weight: "%50%Paris" gives peso 50 and text "Paris". A
            // non-number between the signs leaves the text as it was.
            if (r.texto.startsWith(u'%')) {
                const qsizetype fin = r.texto.indexOf(u'%', 1);
                bool bien = false;
                const double peso = fin > 0 ? r.texto.mid(1, fin - 1).toDouble(&bien) : 0;
                if (bien) {
                    r.conPeso = true;
                    r.peso = peso;
                    r.texto = r.texto.mid(fin + 1).trimmed();
                }
            }
            // The question is matching only when every answer is "=" and holds "->".
            emparejadas = emparejadas && r.marca == u'=' && r.texto.contains(QLatin1String("->"));
            // An "=" answer is fully right unless its weight differs from 100, and a "~" answer
            // only with weight 100. Any other positive weight marks partial credit, so "~%50%a
            // ~%50%b" gives correctas 0 and parcial true: multiple response.
            const bool completa = r.marca == u'=' ? (!r.conPeso || std::abs(r.peso - 100) < 1e-6)
                                                  : (r.conPeso && std::abs(r.peso - 100) < 1e-6);
            if (completa)
                ++correctas;
            else if (r.conPeso && r.peso > 1e-6)
                parcial = true;
        }
        // A wrong answer with no text is a stray "~", not a choice.
        std::erase_if(respuestas, [](const TRespuesta& r) { return r.marca == u'~' && r.texto.isEmpty(); });
        const bool conTilde =
            std::any_of(respuestas.begin(), respuestas.end(), [](const TRespuesta& r) { return r.marca == u'~'; });
        // The checks run in this order, so "{=Paris ~}" is short answer, because its empty "~" was
        // dropped and no "~" remains.
        if (emparejadas) {
            Omite(donde, OtroTipo("matching"));
            return;
        }
        if (!conTilde) {
            Omite(donde, OtroTipo("short answer"));
            return;
        }
        if (parcial && correctas == 0) {
            Omite(donde, OtroTipo("multiple-response"));
            return;
        }
        if (correctas > 1) {
            Omite(donde, "more than one answer is fully correct: the program's items have one right option");
            return;
        }
        if (parcial) {
            Omite(donde, "an answer gives partial credit: the program scores an option right or wrong");
            return;
        }
        if (correctas == 0) {
            Omite(donde, "no answer is marked correct");
            return;
        }
        // Moves answers marked "=" or weighted 100 ahead of the rest, keeping the order within
        // each group.
        std::stable_partition(respuestas.begin(), respuestas.end(), [](const TRespuesta& r) {
            return r.marca == u'=' || (r.conPeso && std::abs(r.peso - 100) < 1e-6);
        });

        // Only "=" answers can still be empty here, since empty "~" answers were dropped.
        if (std::any_of(respuestas.begin(), respuestas.end(), [](const TRespuesta& r) { return r.texto.isEmpty(); })) {
            Omite(donde, "its right answer has no text");
            return;
        }

        TPreguntaFuente p;
        p.nombre = nombre_;
        p.categoria = categoria_;
        const TTextoHtml e = ConvierteTexto(texto, formato, false);
        if (!e.fallo.empty()) {
            Omite(donde, e.fallo);
            return;
        }
        p.enunciado = e.lineas;
        QStringList imagenes = e.imagenes;
        for (const TRespuesta& r : respuestas) {
            const TTextoHtml o = ConvierteTexto(r.texto, formato, true);
            if (!o.fallo.empty()) {
                Omite(donde, "a choice: " + o.fallo);
                return;
            }
            // Each choice keeps only its first converted line, or an empty one when there is none.
            p.opciones.push_back(o.lineas.value(0));
            imagenes << o.imagenes;
        }
        // Any picture reference leaves the whole question out.
        if (!imagenes.isEmpty()) {
            Omite(donde, "the picture \"" + imagenes.front().toStdString() +
                                "\" it shows is not in the file: a GIFT file carries no pictures");
            return;
        }
        p.texto = texto_.Toma();
        // The entry from Nueva supplies donde and orden, which p takes before replacing it whole.
        TPreguntaFuente& nueva = l_.Nueva(donde);
        p.donde = nueva.donde;
        p.orden = nueva.orden;
        nueva = std::move(p);
    }

    // A passage with no answer block: the questions after it read it.
    void Descripcion(const QString& texto, FormatoTexto formato, const std::string& donde)
    {
        texto_.Termina();
        const TTextoHtml e = ConvierteTexto(texto, formato, false);
        if (!e.fallo.empty()) {
            Omite(donde, "a description: " + e.fallo);
            return;
        }
        // A passage that converts to no lines is left out.
        if (e.lineas.isEmpty()) {
            Omite(donde, "a description with no text");
            return;
        }
        // In a description a picture only warns, whereas in a question it leaves the question out.
        for (const QString& imagen : e.imagenes)
            l_.Avisa(donde, "the picture \"" + imagen.toStdString() +
                                "\" of the description is left out: a GIFT file carries no pictures");
        texto_.Empieza(donde, e.lineas);
    }

    // At most 40 characters of a title or a text, on one line.
    static std::string Corto(const QString& texto)
    {
        QString t = texto.simplified();
        if (t.size() > 40) {
            t.truncate(40);
            const qsizetype espacio = t.lastIndexOf(u' ');
            if (espacio > 20)
                t.truncate(espacio);
            t += QStringLiteral("...");
        }
        return t.toStdString();
    }

    TLectura& l_;
    std::optional<QString> categoria_;
    std::string nombre_;
    // Built from l_, which must stay declared before it.
    TTextoEnCurso texto_{l_};
};

}

// A UTF-8 byte order mark is dropped and the bytes are split on "\n". The first line that is not
// UTF-8 stops the file with nothing read, and its number is 1-based. A trailing "\r" is cut, so
// files with CRLF line ends read the same.
void LeeGift(const QByteArray& bytes, TLectura& lectura)
{
    QByteArray datos = bytes;
    if (datos.startsWith("\xEF\xBB\xBF"))
        datos.remove(0, 3);
    QStringList lineas;
    const QList<QByteArray> crudas = datos.split('\n');
    for (qsizetype k = 0; k < crudas.size(); ++k) {
        // A fresh stateless decoder for each line, so an error is tied to the line that has it.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString linea = utf8(crudas[k]);
        if (utf8.hasError()) {
            lectura.Error(std::to_string(k + 1), "is not UTF-8 text (save the GIFT file as UTF-8)");
            return;
        }
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        lineas << linea;
    }
    Gift(lectura).Lee(lineas);
}
