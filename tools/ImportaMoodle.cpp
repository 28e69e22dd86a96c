// Moodle XML: <quiz> holds <question type="..."> elements in order; a
// question of type "category" sets the category of the questions after it.
// Pictures travel inside the text that shows them, as <file
// encoding="base64"> elements, and the HTML refers to them as
// "@@PLUGINFILE@@/name".
#include "ImportaLectores.h"
#include "ImportaTexto.h"
#include "ImportaXml.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// This is stripped from picture references, and a reference without it is refused.
const QString Plugin = QStringLiteral("@@PLUGINFILE@@/");

std::string U8(const QString& s) { return s.toStdString(); }

// The last component of a category path. Moodle writes a "/" inside a
// category's name as "//".
QString UltimaCategoria(const QString& ruta)
{
    // Segments split on single slashes, with "//" kept as a literal slash, and the last non-blank
    // segment wins: "$course$/Top/Unit 1//2/" gives "Unit 1/2". All blank gives an empty string.
    QString actual;
    QString ultima;
    const QString t = ruta.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'/' && i + 1 < t.size() && t[i + 1] == u'/') {
            actual += u'/';
            ++i;
        } else if (t[i] == u'/') {
            if (!actual.trimmed().isEmpty())
                ultima = actual;
            actual.clear();
        } else {
            actual += t[i];
        }
    }
    if (!actual.trimmed().isEmpty())
        ultima = actual;
    return ultima.trimmed();
}

// A text element (questiontext, an answer) with its format and the pictures
// it carries.
struct TTextoMoodle {
    QString texto;
    FormatoTexto formato = FormatoTexto::Html;
    std::map<QString, QByteArray> archivos;
};

// Fails only on an unknown format name. Without a format attribute, `t.formato` keeps the value
// the caller preset.
bool LeeTexto(const TNodoXml& nodo, TTextoMoodle& t, std::string& porque)
{
    const QString nombre = nodo.Atributo(QStringLiteral("format"));
    if (!nombre.isEmpty() && !FormatoPorNombre(nombre, t.formato)) {
        porque = "its text is in the format \"" + U8(nombre) + "\", which is not html, moodle_auto_format, "
                 "markdown or plain_text";
        return false;
    }
    if (const TNodoXml* texto = nodo.Hijo(QStringLiteral("text")))
        t.texto = texto->TextoCompleto();
    for (const TNodoXml* f : nodo.Hijos(QStringLiteral("file"))) {
        const QString codigo = f->Atributo(QStringLiteral("encoding"));
        // A file in another encoding is skipped silently, so a picture that refers to it is later
        // reported missing.
        if (!codigo.isEmpty() && codigo != QLatin1String("base64"))
            continue;
        const QString ruta = f->Atributo(QStringLiteral("path"));
        QString clave = f->Atributo(QStringLiteral("name"));
        // The key is the path without its leading slash plus the name: path "/sub/" and name
        // "a.png" give "sub/a.png". If two files share a key, the later one wins.
        if (!ruta.isEmpty() && ruta != QLatin1String("/"))
            clave = (ruta.startsWith(u'/') ? ruta.mid(1) : ruta) + clave;
        t.archivos[clave] = QByteArray::fromBase64(f->TextoCompleto().toLatin1());
    }
    return true;
}

// Walks one <quiz> in order, keeping the current category and the open description across
// questions. Every taken question is added through TLectura::Nueva.
class Moodle {
public:
    explicit Moodle(TLectura& lectura) : l_(lectura) {}

    void Quiz(const TNodoXml& quiz)
    {
        // Counts every <question>, categories and descriptions included, so the "question n" in a
        // note is its position among all of them.
        int n = 0;
        for (const TNodoXml* q : quiz.Hijos(QStringLiteral("question"))) {
            ++n;
            Pregunta(*q, n);
        }
        // Reports a final description that no question followed.
        texto_.Termina();
        if (n == 0)
            l_.Avisa(std::to_string(quiz.linea), "the <quiz> holds no question");
    }

private:
    void Pregunta(const TNodoXml& q, int n)
    {
        const QString tipo = q.Atributo(QStringLiteral("type"));
        if (tipo == QLatin1String("category")) {
            const TNodoXml* c = q.Hijo(QStringLiteral("category"));
            // Takes the path from <category><text> when present, else the <category> text itself.
            const QString ruta = c ? (c->Hijo(QStringLiteral("text")) ? c->Hijo(QStringLiteral("text"))->TextoCompleto()
                                                                       : c->TextoCompleto())
                                   : QString();
            const QString ultima = UltimaCategoria(ruta);
            // A description never carries over into a new category.
            texto_.Termina();
            // An empty last component leaves the category unset, so the question goes to the
            // section given on the command line or to the file's section.
            categoria_ = ultima.isEmpty() ? std::optional<QString>() : std::optional<QString>(ultima);
            return;
        }
        std::string donde;
        if (const TNodoXml* nombre = q.Hijo(QStringLiteral("name")))
            donde = U8(nombre->TextoCompleto().simplified());
        // Without a <name>, the note names the question by position and line.
        if (donde.empty())
            donde = "question " + std::to_string(n) + " (line " + std::to_string(q.linea) + ")";

        static const std::map<QString, std::string> tipos = {
            {QStringLiteral("essay"), "essay"},
            {QStringLiteral("matching"), "matching"},
            {QStringLiteral("randomsamatch"), "random short-answer matching"},
            {QStringLiteral("ddmatch"), "matching"},
            {QStringLiteral("numerical"), "numerical"},
            {QStringLiteral("calculated"), "calculated"},
            {QStringLiteral("calculatedsimple"), "calculated"},
            {QStringLiteral("calculatedmulti"), "calculated multiple-choice"},
            {QStringLiteral("shortanswer"), "short answer"},
            {QStringLiteral("truefalse"), "true/false"},
            {QStringLiteral("cloze"), "cloze"},
            {QStringLiteral("multianswer"), "cloze"},
            {QStringLiteral("ddwtos"), "drag-and-drop"},
            {QStringLiteral("gapselect"), "select-missing-words"},
        };
        if (tipo == QLatin1String("description")) {
            Descripcion(q, donde);
            return;
        }
        if (tipo != QLatin1String("multichoice")) {
            const auto it = tipos.find(tipo);
            l_.Omite(donde, OtroTipo(it != tipos.end() ? it->second : "\"" + U8(tipo) + "\""));
            return;
        }
        const TNodoXml* single = q.Hijo(QStringLiteral("single"));
        // A missing <single> counts as single, and "TRUE" or "1" also pass. Anything else is
        // multiple-response.
        const QString s = single ? single->TextoCompleto().trimmed().toLower() : QStringLiteral("true");
        if (s != QLatin1String("true") && s != QLatin1String("1")) {
            l_.Omite(donde, OtroTipo("multiple-response"));
            return;
        }

        TTextoMoodle enunciado;
        std::string porque;
        const TNodoXml* qt = q.Hijo(QStringLiteral("questiontext"));
        if (!qt) {
            l_.Omite(donde, "it has no <questiontext>");
            return;
        }
        if (!LeeTexto(*qt, enunciado, porque)) {
            l_.Omite(donde, porque);
            return;
        }
        struct Respuesta {
            double fraccion;
            TTextoMoodle texto;
        };
        std::vector<Respuesta> respuestas;
        for (const TNodoXml* a : q.Hijos(QStringLiteral("answer"))) {
            Respuesta r{0, {}};
            bool bien = false;
            r.fraccion = a->Atributo(QStringLiteral("fraction")).toDouble(&bien);
            if (!bien) {
                l_.Omite(donde, "an answer's fraction \"" + U8(a->Atributo(QStringLiteral("fraction"))) +
                                    "\" is not a number");
                return;
            }
            // An answer without a format attribute is in the question's.
            r.texto.formato = enunciado.formato;
            if (!LeeTexto(*a, r.texto, porque)) {
                l_.Omite(donde, porque);
                return;
            }
            respuestas.push_back(std::move(r));
        }
        int correctas = 0;
        bool parcial = false;
        for (const Respuesta& r : respuestas) {
            // Only a fraction within 1e-6 of 100 is correct. Zero or a negative fraction such as
            // -33.3 is a plain wrong answer, and only a positive fraction below 100 is partial
            // credit.
            if (std::abs(r.fraccion - 100) < 1e-6)
                ++correctas;
            else if (r.fraccion > 1e-6)
                parcial = true;
        }
        if (correctas > 1) {
            l_.Omite(donde, "more than one answer is fully correct: the program's items have one right option");
            return;
        }
        if (parcial) {
            l_.Omite(donde, "an answer gives partial credit: the program scores an option right or wrong");
            return;
        }
        if (correctas == 0) {
            l_.Omite(donde, "no answer is marked correct (fraction 100)");
            return;
        }
        // Moves the one correct answer to the front and keeps the wrong ones in file order, as
        // TPreguntaFuente::opciones requires.
        std::stable_partition(respuestas.begin(), respuestas.end(),
                              [](const Respuesta& r) { return std::abs(r.fraccion - 100) < 1e-6; });

        TPreguntaFuente p;
        p.donde = donde;
        p.categoria = categoria_;
        const TTextoHtml e = ConvierteTexto(enunciado.texto, enunciado.formato, false);
        if (!e.fallo.empty()) {
            l_.Omite(donde, e.fallo);
            return;
        }
        p.enunciado = e.lineas;
        // The statement looks only in its own files; the same map is passed for both lookups.
        if (!Imagenes(e.imagenes, enunciado.archivos, enunciado.archivos, p, porque)) {
            l_.Omite(donde, porque);
            return;
        }
        for (const Respuesta& r : respuestas) {
            const TTextoHtml o = ConvierteTexto(r.texto.texto, r.texto.formato, true);
            if (!o.fallo.empty()) {
                l_.Omite(donde, "an answer: " + o.fallo);
                return;
            }
            // Only an answer's first HTML line becomes the option, and an answer with no line
            // gives an empty option.
            p.opciones.push_back(o.lineas.value(0));
            if (!Imagenes(o.imagenes, r.texto.archivos, enunciado.archivos, p, porque)) {
                l_.Omite(donde, porque);
                return;
            }
        }
        // The reading text is taken only after every check has passed, so a description followed
        // by nothing but omitted questions is still reported as unfollowed by Termina.
        p.texto = texto_.Toma();
        // The slot and its `orden` are created only now, so an omitted question leaves none.
        // `orden` is saved before the move overwrites the slot.
        TPreguntaFuente& nueva = l_.Nueva(donde);
        p.orden = nueva.orden;
        nueva = std::move(p);
    }

    // A description is the reading text of the questions after it in its
    // category, up to the next description.
    void Descripcion(const TNodoXml& q, const std::string& donde)
    {
        // Closes the previous description first. If this one is then omitted, the questions after
        // it get no reading text.
        texto_.Termina();
        TTextoMoodle texto;
        std::string porque;
        const TNodoXml* qt = q.Hijo(QStringLiteral("questiontext"));
        // Without a <questiontext>, the text stays empty and goes to the conversion below.
        if (qt && !LeeTexto(*qt, texto, porque)) {
            l_.Omite(donde, "a description: " + porque);
            return;
        }
        const TTextoHtml e = ConvierteTexto(texto.texto, texto.formato, false);
        if (!e.fallo.empty()) {
            l_.Omite(donde, "a description: " + e.fallo);
            return;
        }
        if (e.lineas.isEmpty()) {
            l_.Omite(donde, "a description with no text");
            return;
        }
        // Reading texts keep no pictures, so each one is only reported.
        for (const QString& imagen : e.imagenes)
            l_.Avisa(donde, "the picture \"" + U8(imagen) +
                                "\" of the description is left out: a reading text shows no pictures");
        // Becomes the reading text of the following questions until the next description, category
        // or end of quiz.
        texto_.Empieza(donde, e.lineas);
    }


    // The pictures a text refers to, from its own files (or, for an answer,
    // the question text's).
    static bool Imagenes(const QStringList& referencias, const std::map<QString, QByteArray>& propios,
                         const std::map<QString, QByteArray>& delEnunciado, TPreguntaFuente& p, std::string& porque)
    {
        // All or nothing: the first unresolved reference fails the whole question.
        for (const QString& ref : referencias) {
            if (!ref.startsWith(Plugin)) {
                porque = "the picture \"" + U8(ref) + "\" is not inside the file (only @@PLUGINFILE@@ pictures "
                         "travel with a Moodle export)";
                return false;
            }
            // Strips the prefix, decodes percent escapes and cuts any query:
            // "@@PLUGINFILE@@/my%20pic.png?time=1" becomes "my pic.png".
            QString nombre = QUrl::fromPercentEncoding(ref.mid(Plugin.size()).toUtf8());
            if (const auto q = nombre.indexOf(u'?'); q >= 0)
                nombre.truncate(q);
            const QByteArray* datos = nullptr;
            // The text's own files are searched first, then the statement's, so an answer may show
            // a picture carried by its question text.
            for (const auto* archivos : {&propios, &delEnunciado}) {
                if (const auto it = archivos->find(nombre); it != archivos->end()) {
                    datos = &it->second;
                    break;
                }
            }
            if (!datos) {
                porque = "the picture \"" + U8(nombre) + "\" it shows is missing: no <file name=\"" + U8(nombre) +
                         "\"> carries it";
                return false;
            }
            p.imagenes.push_back({nombre, *datos});
        }
        return true;
    }

    TLectura& l_;
    std::optional<QString> categoria_;
    // Initialised from `l_`, which is declared above it and so is already bound.
    TTextoEnCurso texto_{l_};
};

}

// Malformed XML or a root other than <quiz> is an Error, which marks the reading malformed and
// reads no question.
void LeeMoodle(const QByteArray& bytes, TLectura& lectura)
{
    TNodoXml raiz;
    std::string error;
    qint64 linea = 0, columna = 0;
    if (!LeeXml(bytes, raiz, error, linea, columna)) {
        lectura.Error(std::to_string(linea), "not well-formed XML at column " + std::to_string(columna) + ": " + error);
        return;
    }
    if (raiz.nombre != QLatin1String("quiz")) {
        lectura.Error(std::to_string(raiz.linea), "the root element is <" + raiz.nombre.toStdString() +
                                                      ">, not a Moodle XML <quiz>");
        return;
    }
    Moodle(lectura).Quiz(raiz);
}
