// One sheet save: a short-lived thread that holds a private copy of the
// sheet's lines and has the user-interface thread write them. The write runs
// there, between two events, so it is serialised with answer recording and
// never sees a half-recorded answer; writes run in the order in which the
// threads hand them over. The thread frees itself once its write has run and
// nobody waits for it: a thread blocked in a hand-over to the user-interface
// thread must never be waited for from that thread.
#pragma once

#include "datafiles/EncryptIt.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TGrabaThread : public QThread {
public:
    // Runs on the thread of `receptor` with this save's file, key and lines.
    using Escritura = std::function<void(const std::string& archivo, std::uint16_t llave, const TLineas& lineas)>;

    // Starts a save of `lineas` (the thread's own copy) to `archivo`;
    // `escribe` is called on the thread of `receptor`, which must outlive the
    // save. False, with nothing started, when the thread cannot be created.
    static bool Lanza(const std::string& archivo, TLineas lineas, std::uint16_t llave, QObject* receptor,
                      Escritura escribe);

    // Saving threads that exist right now, for tests.
    static int Vivos() { return vivos_.load(); }

    ~TGrabaThread() override;

protected:
    void run() override;

private:
    TGrabaThread(const std::string& archivo, TLineas lineas, std::uint16_t llave, QObject* receptor,
                 Escritura escribe);

    TLineas lineas_;
    std::string archivo_;
    std::uint16_t llave_;
    QObject* receptor_;
    Escritura escribe_;
    static std::atomic<int> vivos_;
};
