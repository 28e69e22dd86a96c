#include "exam/GrabadorHoja.h"

#include "exam/ArchivoHoja.h"
#include "exam/GrabaThread.h"
#include "exam/Permuta.h"

#include <QObject>

#include <chrono>

TGrabadorHoja::TGrabadorHoja(TPermuta& hoja) : hoja_(hoja), receptor_(std::make_unique<QObject>()) {}

TGrabadorHoja::~TGrabadorHoja()
{
    // The program never ends, and a sheet's saver never goes, with a save
    // under way. Failures still on their way are dropped with the receiver.
    for (const auto& g : grabaciones_)
        g.wait();
}

bool TGrabadorHoja::GrabaHoja(const std::string& archivo, const std::string& ficha, const std::string& numExamen,
                              const std::string& minutos, const std::string& registro)
{
    if (!hoja_.AsignaDatosDeGrabacion(ficha, numExamen, minutos, registro))
        return false;
    try {
        // Runs on this thread, between two events, after the save failed.
        auto informe = [this](const std::string& a, const std::string& error) {
            if (OnErrorGrabacion)
                OnErrorGrabacion(a, error);
        };
        // The copy is all the caller's thread does; the saving thread builds
        // the lines from it.
        auto copia = std::make_shared<const TPermuta>(hoja_);
        std::shared_future<void> fin = TGrabaThread::Lanza(
            archivo, [copia] { return LineasDeHoja(*copia); }, hoja_.Llave(), receptor_.get(), informe);
        if (!fin.valid())
            return false;
        std::erase_if(grabaciones_, [](const std::shared_future<void>& g) {
            return g.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        grabaciones_.push_back(std::move(fin));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
