/*
 * Delivers the results page's bytes in one of two ways: as a raw job on a print queue through the
 * CUPS functions that Cups() returns, or by writing them to a path with POSIX calls. Both return
 * true only when every step succeeded, and otherwise leave a reason in error.
 */
#include "results/Impresion.h"

#include "platform/Cups.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A connection of our own, with a bounded wait, so a scheduler that does not
// answer cannot hold the results window for ever.
constexpr int EsperaConexionMs = 15000;

}

bool EnviaAImpresora(const std::string& impresora, const std::string& titulo, const std::string& datos,
                     std::string& error)
{
    if (impresora.empty()) {
        error = "no printer";
        return false;
    }
    const TCups* cups = Cups(error);
    if (!cups)
        return false;
    // Uses the default server, port and encryption; the blocking flag 1 with EsperaConexionMs
    // bounds how long the connect can wait.
    http_t* http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC, cups->cupsEncryption(), 1,
                                EsperaConexionMs, nullptr);
    if (!http) {
        error = cups->cupsLastErrorString();
        return false;
    }
    cups_option_t* opciones = nullptr;
    // The raw option has the service pass the bytes through unfiltered; cupsAddOption returns the
    // new option count, here 1.
    int n = cups->cupsAddOption("raw", "true", 0, &opciones);
    const int trabajo = cups->cupsCreateJob(http, impresora.c_str(), titulo.c_str(), n, opciones);
    cups->cupsFreeOptions(n, opciones);
    // A job id of 0 means the job was refused; each later step runs only while all earlier ones
    // succeeded.
    bool ok = trabajo > 0;
    if (ok)
        ok = cups->cupsStartDocument(http, impresora.c_str(), trabajo, titulo.c_str(), CUPS_FORMAT_RAW, 1) ==
             HTTP_STATUS_CONTINUE;
    if (ok)
        ok = cups->cupsWriteRequestData(http, datos.data(), datos.size()) == HTTP_STATUS_CONTINUE;
    if (ok) {
        // The IPP success statuses all lie below the first redirection status.
        ok = cups->cupsFinishDocument(http, impresora.c_str()) < IPP_STATUS_REDIRECTION_OTHER_SITE;
    }
    if (!ok) {
        error = cups->cupsLastErrorString();
        // Cancels a job already created, so no partial job stays queued.
        if (trabajo > 0)
            cups->cupsCancelJob2(http, impresora.c_str(), trabajo, 0);
    }
    cups->httpClose(http);
    return ok;
}

bool EscribeEnDispositivo(const std::string& ruta, const std::string& datos, std::string& error)
{
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t escritos = 0;
    bool ok = true;
    // A write may take fewer bytes than asked: the loop resumes at escritos, retries a call
    // interrupted by a signal, and turns a zero-byte write into EIO so it cannot spin.
    while (escritos < datos.size()) {
        const ssize_t n = ::write(fd, datos.data() + escritos, datos.size() - escritos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = std::strerror(n < 0 ? errno : EIO);
            ok = false;
            break;
        }
        escritos += static_cast<std::size_t>(n);
    }
    // A close error is reported only when no write failed, so the first failure's reason is kept.
    if (::close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    return ok;
}
