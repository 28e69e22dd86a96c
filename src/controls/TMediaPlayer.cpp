#include "controls/TMediaPlayer.h"

#include "platform/PlataformaQt.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include <stdexcept>

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {}

void TMediaPlayer::Prepara()
{
    if (reproductor_)
        return;
    reproductor_ = new QMediaPlayer(this);
    salida_ = new QAudioOutput(this);
    reproductor_->setAudioOutput(salida_);
    connect(reproductor_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia) {
            alFinal_ = !AutoRewind;
            if (Notify) {
                Notify = false;
                emit OnNotify(this);
            }
        }
    });
    connect(reproductor_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& texto) { error_ = texto; });
}

TMediaPlayer::~TMediaPlayer()
{
    if (reproductor_)
        reproductor_->stop();
}

void TMediaPlayer::Open()
{
    Close();
    const QString ruta = RutaAQString(FileName);
    const QFileInfo info(ruta);
    if (!info.isFile() || !info.isReadable())
        throw std::runtime_error("No se puede abrir el archivo de audio " + FileName);
    error_.clear();
    alFinal_ = false;
    Prepara();
    reproductor_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    abierto_ = true;
}

void TMediaPlayer::Close()
{
    if (reproductor_) {
        reproductor_->stop();
        reproductor_->setSource(QUrl());
    }
    abierto_ = false;
    alFinal_ = false;
}

void TMediaPlayer::Play()
{
    if (!abierto_)
        throw std::runtime_error("No hay un archivo de audio abierto");
    if (!error_.isEmpty() || reproductor_->mediaStatus() == QMediaPlayer::InvalidMedia)
        throw std::runtime_error(error_.isEmpty() ? std::string("Archivo de audio no reconocido") : error_.toStdString());
    // Without rewind a clip at its end has nothing left to play.
    if (alFinal_)
        return;
    reproductor_->play();
}

void TMediaPlayer::Stop()
{
    if (reproductor_)
        reproductor_->pause();
}

bool TMediaPlayer::Tocando() const
{
    return reproductor_ && reproductor_->playbackState() == QMediaPlayer::PlayingState;
}

qint64 TMediaPlayer::Posicion() const { return reproductor_ ? reproductor_->position() : 0; }
