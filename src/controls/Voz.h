// Reading aloud: the speech synthesiser (espeak-ng, its Spanish voice) on a
// thread of its own, its samples handed chunk by chunk to a sound player of
// the program (TMediaPlayer, on a stream), so that the first words sound
// while the rest is still being made.
//
// The synthesiser's library is loaded at first use (platform/Diferida.h): a
// run that never reads aloud never maps it. Prepara loads it in the
// background ahead of the first reading.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class TMediaPlayer;

class TVoz : public QObject {
    Q_OBJECT
public:
    explicit TVoz(QObject* parent = nullptr);
    ~TVoz() override;

    // Loads the synthesiser and its voice on the reading thread, if that was
    // not done yet; returns at once.
    void Prepara();
    // Stops any reading and reads `texto` at `palabrasPorMinuto` (80 to
    // 450). Raises std::runtime_error when the synthesiser or its Spanish
    // voice cannot be loaded or the sound server is known to be unreachable.
    void Lee(const QString& texto, int palabrasPorMinuto);
    // Stops the reading at once: the synthesiser and the sound.
    void Calla();
    // From Lee until the last sample was heard, or Calla.
    bool Leyendo() const { return leyendo_; }

    // The player the speech goes through (tests and the benchmark read when
    // its first sample reached the server).
    const TMediaPlayer& Reproductor() const { return *reproductor_; }

    // From the reading thread, queued: sentence at `posicion` of reading
    // `lectura` begins `milisegundos` into its sound.
    void Evento(unsigned lectura, int posicion, int milisegundos);

signals:
    // A sentence starting at `posicion` (a character of the text given to
    // Lee) is being heard now.
    void Oracion(int posicion);
    // The reading reached its end (or the sound server failed it: `causa`
    // then says why). Not sent after Calla.
    void Termino(const QString& causa);

private:
    void Fin(const QString& causa);

    TMediaPlayer* const reproductor_;
    bool leyendo_ = false;
    // The number of the current reading; events of an older one are dropped.
    unsigned lectura_ = 0;
    QElapsedTimer desde_;
};
