#include "exam/ULecturaExamen.h"

#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "controls/Voz.h"
#include "platform/PlataformaQt.h"
#include "session/Sesion.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// The character at `i` ends a sentence for the mark: a stop followed by a
// space or the end (not the point of "1.5"), or the end of a line.
bool FinDeOracion(const QString& t, int i)
{
    const QChar c = t[i];
    if (c == u'?' || c == u'!' || c == u'\n')
        return true;
    return c == u'.' && (i + 1 == t.size() || t[i + 1].isSpace());
}

// Said between two parts when the first does not end in a stop of its own,
// so that the voice pauses and the next part is a sentence of its own.
bool TerminaConPausa(const QString& t)
{
    const QString s = t.trimmed();
    return !s.isEmpty() && QStringLiteral(".?!:;").contains(s.back());
}

}

QString TextoLeido(const ThtmlLite& vista)
{
    QString texto = vista.document()->toPlainText();
    // A picture's place holder; the rest (paragraphs, cells, non-breaking
    // spaces) already reads as line breaks and spaces.
    texto.replace(QChar::ObjectReplacementCharacter, u' ');
    return texto;
}

std::vector<TParteLeida> PartesALeer(ThtmlLite& pregunta, const std::array<ThtmlLite*, 5>& opciones,
                                     ThtmlLite* lectura)
{
    std::vector<TParteLeida> partes;
    auto agrega = [&](ThtmlLite* v, const QString& prefijo) {
        QString texto = TextoLeido(*v);
        if (!texto.trimmed().isEmpty())
            partes.push_back({v, prefijo, std::move(texto)});
    };
    agrega(&pregunta, QString());
    for (int k = 0; k < 5; ++k)
        if (opciones[k])
            agrega(opciones[k], QString(QChar(u'a' + k)) + QStringLiteral(": "));
    if (lectura)
        agrega(lectura, QString());
    return partes;
}

std::pair<int, int> OracionEn(const QString& t, int posicion)
{
    const int n = static_cast<int>(t.size());
    int p = std::clamp(posicion, 0, std::max(0, n - 1));
    // The synthesiser may place a sentence on the stop or the space before
    // it: the sentence is the first one from there.
    while (p < n && (FinDeOracion(t, p) || t[p].isSpace()))
        ++p;
    if (p >= n)
        return {-1, -1};
    int inicio = p;
    while (inicio > 0 && !FinDeOracion(t, inicio - 1))
        --inicio;
    while (inicio < p && t[inicio].isSpace())
        ++inicio;
    int fin = p;
    while (fin < n && !FinDeOracion(t, fin))
        ++fin;
    if (fin < n && t[fin] != u'\n')
        ++fin;
    return {inicio, fin};
}

QString TextoALeer(const std::vector<TParteLeida>& partes, std::vector<int>& inicios)
{
    inicios.clear();
    QString texto;
    for (const TParteLeida& p : partes) {
        if (!texto.isEmpty())
            texto += TerminaConPausa(texto) ? QStringLiteral("\n") : QStringLiteral(".\n");
        inicios.push_back(static_cast<int>(texto.size() + p.Prefijo.size()));
        texto += p.Prefijo + p.Texto;
    }
    return texto;
}

TLecturaExamen::TLecturaExamen(const TSesion& sesion, QWidget* ventana, QWidget* panel, ThtmlLite* pregunta,
                               const std::array<ThtmlLite*, 5>& opciones, ThtmlLite* lectura)
    : QObject(ventana),
      sesion_(sesion),
      panel_(panel),
      pregunta_(pregunta),
      opciones_(opciones),
      lectura_(lectura)
{
    setObjectName(QStringLiteral("LecturaExamen"));
    // The window is made before anyone signs in: what the applicant may use
    // is known when it shows.
    ventana->installEventFilter(this);
}

bool TLecturaExamen::Permitida() const { return sesion_.Adaptaciones.Lectura != TLectura::No; }

void TLecturaExamen::Prepara()
{
    if (boton_) {
        boton_->setVisible(Permitida());
    } else if (Permitida()) {
        boton_ = new TLMDSpeedButton(QStringLiteral("Leer"), panel_);
        boton_->setObjectName(QStringLiteral("LeerBtn"));
        boton_->setGeometry(592, 480, 42, 25);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        f.setBold(true);
        boton_->setFont(f);
        boton_->SetFace(QColor(0x00, 0xFF, 0xFF), Qt::black, Qt::white);
        // Checked while it reads, which a screen reader tells.
        boton_->setCheckable(true);
        boton_->setToolTip(QStringLiteral("Leer en voz alta la pregunta o dejar de leerla (tecla F9)"));
        boton_->setAccessibleName(QStringLiteral("Leer en voz alta"));
        connect(boton_, &QPushButton::clicked, this, [this] {
            Alterna();
            boton_->setChecked(Leyendo());
        });
        boton_->show();
    }
    if (Permitida() && !voz_) {
        voz_ = new TVoz(this);
        connect(voz_, &TVoz::Oracion, this, &TLecturaExamen::Senala);
        connect(voz_, &TVoz::Termino, this, &TLecturaExamen::Termino);
        // The synthesiser loads in the background while the window waits
        // for the first question.
        voz_->Prepara();
    }
}

TLecturaExamen::~TLecturaExamen() = default;

QWidget* TLecturaExamen::Boton() const { return boton_; }

bool TLecturaExamen::Leyendo() const { return voz_ && voz_->Leyendo(); }

void TLecturaExamen::Muestra(bool conLectura)
{
    if (!Permitida())
        return;
    Prepara();
    Calla();
    mostrada_ = true;
    conLectura_ = conLectura;
    if (sesion_.Adaptaciones.Lectura == TLectura::Auto)
        Lee();
}

bool TLecturaExamen::Alterna()
{
    if (!Permitida())
        return false;
    if (Leyendo())
        Calla();
    else if (mostrada_)
        Lee();
    return true;
}

void TLecturaExamen::Calla()
{
    if (voz_)
        voz_->Calla();
    QuitaSenal();
    partes_.clear();
    inicios_.clear();
    if (boton_)
        boton_->setChecked(false);
}

void TLecturaExamen::Lee()
{
    partes_ = PartesALeer(*pregunta_, opciones_, conLectura_ ? lectura_ : nullptr);
    const QString texto = TextoALeer(partes_, inicios_);
    if (texto.isEmpty())
        return;
    try {
        voz_->Lee(texto, sesion_.Ajustes.VELOCIDAD > 0 ? sesion_.Ajustes.VELOCIDAD : 160);
    } catch (const std::exception& e) {
        Calla();
        MuestraExcepcion(e);
        return;
    }
    if (boton_)
        boton_->setChecked(true);
}

void TLecturaExamen::Senala(int posicion)
{
    // The part holding the position; the letter before an option marks its
    // text's first sentence.
    int i = static_cast<int>(partes_.size()) - 1;
    while (i > 0 && posicion < inicios_[static_cast<std::size_t>(i)] -
                                   static_cast<int>(partes_[static_cast<std::size_t>(i)].Prefijo.size()))
        --i;
    if (i < 0)
        return;
    const TParteLeida& parte = partes_[static_cast<std::size_t>(i)];
    const auto [inicio, fin] = OracionEn(parte.Texto, posicion - inicios_[static_cast<std::size_t>(i)]);
    if (inicio < 0)
        return;
    QuitaSenal();
    QTextEdit::ExtraSelection marca;
    marca.cursor = QTextCursor(parte.Vista->document());
    marca.cursor.setPosition(inicio);
    marca.cursor.setPosition(fin, QTextCursor::KeepAnchor);
    // The view's own colours swapped: as readable on every scheme.
    marca.format.setBackground(parte.Vista->DefFontColor());
    marca.format.setForeground(parte.Vista->DefBackground());
    parte.Vista->setExtraSelections({marca});
    senalada_ = parte.Vista;
}

void TLecturaExamen::QuitaSenal()
{
    if (senalada_)
        senalada_->setExtraSelections({});
    senalada_ = nullptr;
}

void TLecturaExamen::Termino(const QString& causa)
{
    QuitaSenal();
    if (boton_)
        boton_->setChecked(false);
    if (!causa.isEmpty())
        ShowMessage(DeQString(QStringLiteral("No se puede leer en voz alta: ") + causa), TipoMensaje::Simple);
}

bool TLecturaExamen::eventFilter(QObject* objeto, QEvent* evento)
{
    // The window going away (the end of the exam, the way out) ends the
    // reading.
    if (objeto == parent() && evento->type() == QEvent::Show)
        Prepara();
    else if (objeto == parent() && evento->type() == QEvent::Hide)
        Calla();
    return QObject::eventFilter(objeto, evento);
}
