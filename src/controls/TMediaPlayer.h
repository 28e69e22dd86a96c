// The hidden player of the exam window's WAV clips, on Qt Multimedia. It
// keeps the behaviour the exam relies on: no automatic rewind, so a clip that
// has played to its end stays silent until it is opened again.
#pragma once

#include <QObject>

#include <string>

class QAudioOutput;
class QMediaPlayer;

class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject* parent = nullptr);
    ~TMediaPlayer() override;

    std::string FileName;  // a file system path
    bool AutoRewind = false;
    bool Notify = false;

    // Closes any open clip and opens FileName, ready at its start. A file
    // that is not there or cannot be read raises std::runtime_error.
    void Open();
    void Close();
    // Plays from where the clip stands. Raises std::runtime_error when no
    // clip is open or the media system failed on it.
    void Play();
    void Stop();

    bool Abierto() const { return abierto_; }
    bool Tocando() const;
    bool AlFinal() const { return alFinal_; }
    qint64 Posicion() const;
    // Null until the first clip is opened.
    QMediaPlayer* Reproductor() const { return reproductor_; }

signals:
    void OnNotify(QObject* Sender);

private:
    // The media system (and with it the connection to the sound server) is
    // set up with the first clip, not with the window: most exams never
    // play one, and a program or test that opens no clip never touches it.
    void Prepara();

    QMediaPlayer* reproductor_ = nullptr;
    QAudioOutput* salida_ = nullptr;
    bool abierto_ = false;
    bool alFinal_ = false;
    QString error_;
};
