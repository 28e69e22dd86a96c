// One sheet save: a short-lived thread that holds a private copy of the
// sheet, builds its lines, enciphers them and writes them to the file itself
// (the atomic replace of EncryptToFile, with its flushes), so that the
// user-interface thread never waits for the disk.
//
// Saves to one file are written in the order they were started: each waits
// for the one before it to the same file, so the newest one made is the one
// that stays. Saves to different files (the results folder, the backup) run
// side by side. A write that fails is reported on the thread of the
// receiver, between two of its events. The thread frees itself once it has
// ended.
#pragma once

#include "datafiles/Lineas.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <string>

class TGrabaThread : public QThread {
public:
    // Runs on the thread of the receiver with the file and the failure's text.
    using Informe = std::function<void(const std::string& archivo, const std::string& error)>;

    // Starts the save to `archivo` of the lines `lineas` gives (called on
    // the saving thread, so it must own what it needs), enciphered with
    // `llave`. A failed write reaches `informe` on the thread
    // of `receptor`, which must outlive the save unless its owner waits for
    // the save first. Answers the save's end: ready once the file is written
    // or the failure posted; not valid when the thread could not be started.
    static std::shared_future<void> Lanza(const std::string& archivo, std::function<TLineas()> lineas,
                                          std::uint16_t llave, QObject* receptor, Informe informe);

    // Saving threads that exist right now. A save has been written, and its
    // failure reported, by the time its thread is gone.
    static int Vivos() { return vivos_.load(); }

    ~TGrabaThread() override;

protected:
    void run() override;

private:
    TGrabaThread(const std::string& archivo, std::function<TLineas()> lineas, std::uint16_t llave,
                 QObject* receptor, Informe informe);

    std::function<TLineas()> lineas_;
    std::string archivo_;
    std::uint16_t llave_;
    QObject* receptor_;
    Informe informe_;
    // The save to the same file started before this one, and this one's end.
    std::shared_future<void> anterior_;
    std::promise<void> hecho_;
    static std::atomic<int> vivos_;
};
