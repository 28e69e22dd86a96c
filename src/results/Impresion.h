// Where the results page goes: a printer of the system's printing service or
// a file or device named by the installation. Both take the page's bytes as
// they are: a character printer gets exactly the lines and CR LF the page
// holds, with no page description, no fonts and no filter in between.
#pragma once

#include <string>

// Sends `datos` to the printing service's queue `impresora` as one raw job
// titled `titulo`. False, with the service's reason in `error`, when the
// service cannot be reached or refuses the job at any step.
bool EnviaAImpresora(const std::string& impresora, const std::string& titulo, const std::string& datos,
                     std::string& error);

// Opens `ruta` for writing (a file is replaced, a device is written to as it
// is) and writes `datos` whole. False, with the reason in `error`, when it
// cannot be opened or not every byte is written.
bool EscribeEnDispositivo(const std::string& ruta, const std::string& datos, std::string& error);
