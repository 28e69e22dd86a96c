// quentil-exf check: reads every file of a source folder or an installation
// the way the program will read it, through the program's own readers (the
// configuration reader and settings, field lists, the exam definition, the
// permutation rule, the item walk, the scoring tables, the picture loader),
// and reports what would go wrong in front of an applicant.
#pragma once

#include "Arbol.h"
#include "Informe.h"

#include <optional>
#include <string>

// Checks the folder `carpeta` (ending with "/"). With `forma` given it is
// taken as that; otherwise its configuration tells: plain text is a source
// folder, a file enciphered with this build's configuration key an
// installation. Every problem goes to `informe`; the answer is the form the
// folder was read as (nothing when its configuration could not be read).
// `excluida` is the destination of a build that checks its sources: a
// folder inside them is not part of them, and it is the installation whose
// results folder must not be another installation's.
std::optional<Forma> Comprueba(const std::string& carpeta, std::optional<Forma> forma, TInforme& informe,
                               const std::string& excluida = {});

