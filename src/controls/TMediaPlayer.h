// The hidden player of the exam window's WAV clips. It talks to the sound
// server (PulseAudio, or anything that speaks its protocol) from a thread of
// its own: the window's thread never waits on the server, neither at a press
// nor when the program closes.
//
// Open reads the whole clip and starts connecting; every Play sends the clip
// from its start on a fresh stream, so the first sound follows the press at
// once, however long the clip has been open, and a press while it plays
// starts it over. The stream is drained to its last sample before the clip
// counts as played.
//
// Instead of a clip, the player can take a stream of samples that another
// thread produces as it goes (read aloud): AbreFlujo, then Play, while the
// producer calls Agrega and finally TerminaFlujo. The sound starts with the
// first samples, not with the last.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject* parent = nullptr);
    ~TMediaPlayer() override;

    std::string FileName;  // a file system path
    bool Notify = false;

    // Closes any open clip and opens FileName, ready at its start. A file
    // that is not there, cannot be read or is not a WAV file this player
    // plays raises EArchivo. The connection to the sound server is made (in
    // the background) with the first clip: a program that opens none never
    // touches the server.
    void Open();
    // Stops the clip and forgets it.
    void Close();
    // Plays the open clip from its start, stopping a play still going.
    // Raises std::runtime_error when no clip is open or the sound server is
    // known to be unreachable. While the connection is still being made the
    // play waits for it; should it then fail, OnError tells.
    void Play();
    // Stops the clip; it stays open.
    void Stop();

    // Closes any open clip and opens an empty stream of 16-bit mono samples
    // at `frecuencia`; answers the stream's number, which the producer gives
    // back with its samples. Play starts it as it does a clip; it plays what
    // has arrived and waits for more until TerminaFlujo.
    unsigned AbreFlujo(unsigned frecuencia);
    // From any thread: samples of stream `flujo`, and its end. Those of a
    // stream that was closed or replaced since are dropped.
    void Agrega(unsigned flujo, const std::int16_t* muestras, std::size_t cuantas);
    void TerminaFlujo(unsigned flujo);
    // When the latest play handed the server its first sample (the epoch
    // while it has not).
    std::chrono::steady_clock::time_point PrimeraMuestra() const;

    bool Abierto() const { return abierto_; }
    // From a press until the clip's last sample was played, or it stopped.
    bool Tocando() const { return tocando_; }
    // The latest play reached the clip's end.
    bool AlFinal() const { return alFinal_; }
    // The open clip's length.
    double Milisegundos() const { return milisegundos_; }

signals:
    // After a play reached its end, when Notify was set (which it clears).
    void OnNotify(QObject* Sender);
    // A play that was accepted could not be heard to its end: the sound
    // server went away or refused the stream.
    void OnError(QObject* Sender, const QString& Causa);

private:
    struct Sonido;

    void Conecta();
    void Recibe(unsigned flujo, const std::int16_t* muestras, std::size_t cuantas, bool fin);
    void Termino(unsigned generacion, bool bien, const QString& causa);

    std::unique_ptr<Sonido> sonido_;
    bool abierto_ = false;
    bool tocando_ = false;
    bool alFinal_ = false;
    double milisegundos_ = 0;
    // Each play and stop starts a new generation, so that the end or the
    // failure of a stream that was already replaced is ignored.
    unsigned generacion_ = 0;
};
