// quentil-exf importa takes item banks written by other exam systems: Moodle
// XML, GIFT, QTI 2.x items and QTI content packages. Each format has a reader
// of its own; every reader hands the same things back: the single-answer
// multiple-choice questions it found, with their texts already in the HTML
// the program's view renders, and one note for every question it could not
// take and every mistake in the file. Choosing what fits the installation,
// converting pictures and writing the files is the command's work
// (Importa.cpp), the same for every format.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A picture a question shows, as the bank carries it.
struct TImagenFuente {
    QString nombre;  // as the text refers to it, for messages
    QByteArray datos;
};

// A description (a passage with no answers): the reading text of the
// questions after it in its category, up to the next description.
struct TTextoFuente {
    std::string donde;
    std::size_t orden = 0;
    QStringList lineas;  // HTML lines
};

// A single-answer multiple-choice question.
struct TPreguntaFuente {
    std::string donde;  // the line (GIFT), the name or identifier (XML)
    // What a teacher sees of it in the file when `donde` does not say: a
    // GIFT question's title, or its first words.
    std::string nombre;
    std::size_t orden = 0;
    // The last component of the question's category; none: the section given
    // on the command line, or one named after the file.
    std::optional<QString> categoria;
    QStringList enunciado;  // HTML lines
    std::vector<QString> opciones;  // HTML; the correct one first, then the wrong ones in their order
    std::vector<TImagenFuente> imagenes;  // every picture of its texts, in order
    // The description it follows, an index into TLectura::textos.
    std::optional<std::size_t> texto;
};

enum class TipoNota { Omitida, Aviso, Error };

struct TNota {
    std::string donde;
    TipoNota tipo = TipoNota::Aviso;
    std::string texto;  // UTF-8
    std::size_t orden = 0;
};

// What one file held. Notes and questions keep the order they were met in.
class TLectura {
public:
    std::vector<TPreguntaFuente> preguntas;
    std::vector<TTextoFuente> textos;
    std::vector<TNota> notas;

    // A question that is not taken, and why.
    void Omite(const std::string& donde, const std::string& porque) { Nota(donde, TipoNota::Omitida, porque); }
    void Avisa(const std::string& donde, const std::string& texto) { Nota(donde, TipoNota::Aviso, texto); }
    // The file itself is wrong: nothing of the import is written.
    void Error(const std::string& donde, const std::string& texto)
    {
        malformado_ = true;
        Nota(donde, TipoNota::Error, texto);
    }
    bool Malformado() const { return malformado_; }

    TPreguntaFuente& Nueva(const std::string& donde)
    {
        preguntas.emplace_back();
        preguntas.back().donde = donde;
        preguntas.back().orden = turno_++;
        return preguntas.back();
    }
    // A description, in its place among the questions; its index.
    std::size_t NuevoTexto(const std::string& donde, const QStringList& lineas)
    {
        textos.push_back({donde, turno_++, lineas});
        return textos.size() - 1;
    }
    // A note about a question already taken, in its place.
    void Nota(const std::string& donde, TipoNota tipo, const std::string& texto, std::size_t orden)
    {
        notas.push_back({donde, tipo, texto, orden});
    }

private:
    void Nota(const std::string& donde, TipoNota tipo, const std::string& texto)
    {
        notas.push_back({donde, tipo, texto, turno_++});
    }

    bool malformado_ = false;
    std::size_t turno_ = 0;
};

// The description whose questions a reader is reading: the reading text of
// every question after it, until the next description or category. One that
// no question followed is named, as it becomes nobody's reading text.
class TTextoEnCurso {
public:
    explicit TTextoEnCurso(TLectura& lectura) : l_(lectura) {}

    void Empieza(const std::string& donde, const QStringList& lineas)
    {
        Termina();
        texto_ = l_.NuevoTexto(donde, lineas);
    }
    // The reading text of the question being taken now.
    std::optional<std::size_t> Toma()
    {
        usado_ = usado_ || texto_.has_value();
        return texto_;
    }
    void Termina()
    {
        if (texto_ && !usado_)
            l_.Nota(l_.textos[*texto_].donde, TipoNota::Omitida,
                    "a description that no question follows in its category: it would be the reading text of the "
                    "questions after it",
                    l_.textos[*texto_].orden);
        texto_.reset();
        usado_ = false;
    }

private:
    TLectura& l_;
    std::optional<std::size_t> texto_;
    bool usado_ = false;
};

// The reason given for a question of a kind the program has no item for.
inline std::string OtroTipo(const std::string& tipo)
{
    return tipo + " question: only single-answer multiple-choice questions become items";
}

// Finds a picture by the reference a text makes to it (already without any
// "@@PLUGINFILE@@/" and percent escapes); nothing, with `porque`, when the
// bank does not carry it.
using TBuscaImagen = std::function<std::optional<QByteArray>(const QString& referencia, std::string& porque)>;

// Moodle XML: a <quiz> of <question> elements.
void LeeMoodle(const QByteArray& bytes, TLectura& lectura);

// GIFT: plain UTF-8 text, one question per paragraph.
void LeeGift(const QByteArray& bytes, TLectura& lectura);

// One QTI 2.x assessmentItem, named by its identifier. `prefijo` goes in
// front of the line of a mistake (a package names the item's file inside
// it); `busca` resolves the item's picture references, relative to the item.
void LeeQtiItem(const QByteArray& bytes, const TBuscaImagen& busca, const std::string& prefijo, TLectura& lectura);

// A QTI content package: a zip file whose imsmanifest.xml lists the items.
void LeeQtiPaquete(const QByteArray& bytes, TLectura& lectura);
