// `check`'s questions about the configuration's entries, answered from the
// program's own table of settings (session/TablaAjustes.h): what the program
// reads is exactly what `check` knows.
#pragma once

#include "session/TablaAjustes.h"

#include <string>

using TAjusteConocido = TDefinicionAjuste;

// The known entry of that section (names exact), or null. DATO1, DATO2, ...
// and L1 to L30 are known by their pattern.
const TAjusteConocido* AjusteConocido(const std::string& seccion, const std::string& entrada);
// True for a section the program reads.
bool SeccionConocida(const std::string& seccion);
// The known section in which that entry is, or "".
std::string SeccionDe(const std::string& entrada);
// The known name nearest to `nombre`: of the sections when `seccion` is
// empty, else of that section's entries.
std::string MasParecido(const std::string& nombre, const std::string& seccion = {});
