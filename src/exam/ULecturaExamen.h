// Read aloud in the exam window, for an applicant whose accommodations
// allow it (TAdaptaciones::Lectura Si or Auto): F9 or the button "Leer"
// reads the question on screen, then each option with its letter, then the
// item's reading text; F9 again stops, and so does showing another question
// or leaving the window. With Auto each question is read when shown. The
// sentence being heard is marked in the view it comes from.
//
// What is read is what the views show: their documents' text, the tags gone
// and the entities decoded by the view's own normalising pass, so that a
// sentence's place in the text is its place in the view.
//
// Without the accommodation this does nothing at all: no button, F9 not
// taken, the synthesiser never loaded.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QWidget;
class TLMDSpeedButton;
class TVoz;
class ThtmlLite;
struct TSesion;

// One part of what is read: the view it comes from, what is said before it
// (an option's letter) and the view's text.
struct TParteLeida {
    ThtmlLite* Vista = nullptr;
    QString Prefijo;
    QString Texto;
};

// The view's text as read: the document's characters one for one (a
// picture or a table's frame reads as a space), so that a position in it is
// a position in the view.
QString TextoLeido(const ThtmlLite& vista);

// What is read of the question on screen: the question, each option that
// has a text with its letter ("a: "), then the reading text when there is
// one (`lectura` may be null).
std::vector<TParteLeida> PartesALeer(ThtmlLite& pregunta, const std::array<ThtmlLite*, 5>& opciones,
                                     ThtmlLite* lectura);

// The sentence of `texto` at `posicion` as the synthesiser tells it (it may
// point at the stop or the space before the sentence): where it starts and
// where it ends (after its stop); {-1, -1} when only stops and spaces follow.
// A point between figures ("1.5") ends no sentence.
std::pair<int, int> OracionEn(const QString& texto, int posicion);

// The text the voice is given for `partes`: each part's prefix and text, a
// stop put between two parts where the first has none of its own (so that
// each part is a sentence of its own). `inicios` gets where each part's text
// (after its prefix) starts in it.
QString TextoALeer(const std::vector<TParteLeida>& partes, std::vector<int>& inicios);

class TLecturaExamen : public QObject {
    Q_OBJECT
public:
    // `ventana` is the exam window: its panel gets the button, and hiding it
    // stops the reading.
    TLecturaExamen(const TSesion& sesion, QWidget* ventana, QWidget* panel, ThtmlLite* pregunta,
                   const std::array<ThtmlLite*, 5>& opciones, ThtmlLite* lectura);
    ~TLecturaExamen() override;

    // A question is on screen, its views loaded: any reading stops (it was
    // of the question left); with Auto this one is read. `conLectura` when
    // the item has a reading text.
    void Muestra(bool conLectura);
    // F9: reads the question on screen, or stops the reading going on.
    // False when reading aloud is not allowed (the key is not taken).
    bool Alterna();
    // Stops the reading and its mark.
    void Calla();

    // The applicant's accommodations allow it.
    bool Permitida() const;
    bool Leyendo() const;
    // The button "Leer", once the window has shown with reading allowed.
    QWidget* Boton() const;
    // The reading's voice, once made (tests and the benchmark listen to it).
    const TVoz* Voz() const { return voz_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // When the window shows: the button, and the synthesiser loading in the
    // background, once reading is allowed.
    void Prepara();
    void Lee();
    void Senala(int posicion);
    void QuitaSenal();
    void Termino(const QString& causa);

    const TSesion& sesion_;
    QWidget* const panel_;
    ThtmlLite* const pregunta_;
    const std::array<ThtmlLite*, 5> opciones_;
    ThtmlLite* const lectura_;
    TLMDSpeedButton* boton_ = nullptr;
    TVoz* voz_ = nullptr;
    bool mostrada_ = false;
    bool conLectura_ = false;
    // The parts of the reading going on and where each starts in its text.
    std::vector<TParteLeida> partes_;
    std::vector<int> inicios_;
    ThtmlLite* senalada_ = nullptr;
};
