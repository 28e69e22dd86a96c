#include "exam/GrabaThread.h"

#include "datafiles/ArchivoCifrado.h"

#include <QMetaObject>

#include <map>
#include <mutex>

namespace {

// The last save started for each file, so that the next one to the same
// file can wait for it.
std::mutex turnosMutex;
std::map<std::string, std::shared_future<void>> ultimaPorArchivo;

}

std::atomic<int> TGrabaThread::vivos_{0};

TGrabaThread::TGrabaThread(const std::string& archivo, std::function<TLineas()> lineas, std::uint16_t llave,
                           QObject* receptor, Informe informe)
    : lineas_(std::move(lineas)), archivo_(archivo), llave_(llave), receptor_(receptor), informe_(std::move(informe))
{
    ++vivos_;
}

TGrabaThread::~TGrabaThread() { --vivos_; }

std::shared_future<void> TGrabaThread::Lanza(const std::string& archivo, std::function<TLineas()> lineas,
                                             std::uint16_t llave, QObject* receptor, Informe informe)
{
    auto* hilo = new TGrabaThread(archivo, std::move(lineas), llave, receptor, std::move(informe));
    std::shared_future<void> fin = hilo->hecho_.get_future().share();
    {
        std::lock_guard<std::mutex> l(turnosMutex);
        for (auto it = ultimaPorArchivo.begin(); it != ultimaPorArchivo.end();) {
            if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                it = ultimaPorArchivo.erase(it);
            else
                ++it;
        }
        auto& ultima = ultimaPorArchivo[archivo];
        hilo->anterior_ = ultima;
        ultima = fin;
    }
    // The object lives on the thread that started it; it is deleted there
    // once the thread has finished.
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start();
    if (!hilo->isRunning() && !hilo->isFinished()) {
        // Never started: whoever waits for this save must not wait forever.
        hilo->hecho_.set_value();
        delete hilo;
        return {};
    }
    return fin;
}

void TGrabaThread::run()
{
    if (anterior_.valid())
        anterior_.wait();
    anterior_ = {};
    try {
        EncryptToFile(archivo_, llave_, lineas_());
    } catch (const std::exception& e) {
        // Posted before this save counts as done: whoever waits for it
        // finds the report already on its way.
        QMetaObject::invokeMethod(
            receptor_,
            [informe = informe_, archivo = archivo_, texto = std::string(e.what())] {
                if (informe)
                    informe(archivo, texto);
            },
            Qt::QueuedConnection);
    } catch (...) {
        QMetaObject::invokeMethod(
            receptor_,
            [informe = informe_, archivo = archivo_] {
                if (informe)
                    informe(archivo, "unknown failure");
            },
            Qt::QueuedConnection);
    }
    hecho_.set_value();
}
