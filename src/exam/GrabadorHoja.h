// The saves of one exam sheet. Each GrabaHoja takes a private copy of the
// sheet as it stands and hands it to a short-lived TGrabaThread, which builds
// the file's lines, enciphers and writes them itself: the caller never waits
// for the disk. Held by whoever saves the sheet (the exam start, then the
// exam window, which takes it over with the sheet); the sheet itself is a
// plain value and knows nothing of threads.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QObject;
class TPermuta;

class TGrabadorHoja {
public:
    // Saves `hoja`, which must outlive this object.
    explicit TGrabadorHoja(TPermuta& hoja);
    // Waits for the saves still under way, so the last save of a closing
    // exam is never lost.
    ~TGrabadorHoja();
    TGrabadorHoja(const TGrabadorHoja&) = delete;
    TGrabadorHoja& operator=(const TGrabadorHoja&) = delete;

    // Gives the sheet its four last lines (TPermuta::AsignaDatosDeGrabacion)
    // and starts the background write of its lines to `archivo`; true once
    // the write is under way. Answers recorded after the call are not in
    // that file. A later failure of the write itself reaches
    // OnErrorGrabacion. Saves to one file are written in the order they were
    // made, so the last one made is the one that stays. False, and nothing
    // written, for a `ficha` that could not name a file or a `registro` that
    // would break the line.
    bool GrabaHoja(const std::string& archivo, const std::string& ficha, const std::string& numExamen,
                   const std::string& minutos, const std::string& registro);

    // Called on the user-interface thread after a background write failed,
    // with the file and the error text; the file on disk is as it was.
    std::function<void(const std::string& archivo, const std::string& error)> OnErrorGrabacion;

private:
    TPermuta& hoja_;
    // Lives on the user-interface thread: the saving threads post their
    // failures to it.
    std::unique_ptr<QObject> receptor_;
    // The saves started and not known to be done.
    std::vector<std::shared_future<void>> grabaciones_;
};
