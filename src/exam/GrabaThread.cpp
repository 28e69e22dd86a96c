#include "exam/GrabaThread.h"

#include <QMetaObject>

std::atomic<int> TGrabaThread::vivos_{0};

TGrabaThread::TGrabaThread(const std::string& archivo, TLineas lineas, std::uint16_t llave, QObject* receptor,
                           Escritura escribe)
    : lineas_(std::move(lineas)), archivo_(archivo), llave_(llave), receptor_(receptor), escribe_(std::move(escribe))
{
    ++vivos_;
}

TGrabaThread::~TGrabaThread() { --vivos_; }

bool TGrabaThread::Lanza(const std::string& archivo, TLineas lineas, std::uint16_t llave, QObject* receptor,
                         Escritura escribe)
{
    auto* hilo = new TGrabaThread(archivo, std::move(lineas), llave, receptor, std::move(escribe));
    // The object lives on the thread that started it; it is deleted there once
    // the thread has finished.
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    // A thread that did start cannot have finished yet: it is blocked until
    // the caller's thread takes its write. So not running means not started.
    if (!hilo->isRunning() && !hilo->isFinished()) {
        delete hilo;
        return false;
    }
    return true;
}

void TGrabaThread::run()
{
    QMetaObject::invokeMethod(
        receptor_, [this] { escribe_(archivo_, llave_, lineas_); }, Qt::BlockingQueuedConnection);
}
