// Each installation keeps its exam sheets and result files in a folder of
// its own under the machine's common data folder, <common>/<name>/Resultados/,
// the name coming from CONTROL/CARPETA_RESULTADOS. Two installations under
// one name would mix the sheets of equal applicant numbers: one would resume
// the other's exam, or set its sheet aside as unreadable when the keys
// differ. So the program notes, beside the folder, every installation that
// used it (one program folder a line), and `quentil-exf check` warns when
// the list names another installation that still uses the name.
#pragma once

#include <string>
#include <vector>

// The folder of every installation that names none: the one the program
// always used, so an existing installation keeps its sheets.
inline constexpr const char* NombreResultadosPredeterminado = "QUENTIL_DEMO";
// The list of installations, in <common>/<name>/.
inline constexpr const char* ArchivoInstalaciones = "instalaciones.txt";

// A name the program takes: 1 to 64 ASCII letters, digits, ".", "_" and "-",
// not beginning with "."; so it is one folder of the common data folder and
// can never reach outside it.
bool NombreDeResultadosValido(const std::string& nombre);

// The name the installation in `carpetaPrograma` (ending with "/") uses:
// CONTROL/CARPETA_RESULTADOS of its configuration when the configuration
// reads with this build's key and seal and the name is valid, else the
// default (a configuration the program refuses ends it before any sheet).
std::string NombreResultadosDe(const std::string& carpetaPrograma);

// <comun>/<nombre>/: the folder that holds Resultados/ and the list.
std::string CarpetaDelNombre(const std::string& comun, const std::string& nombre);

// Adds `carpetaPrograma` to the list in `carpetaNombre` unless it is there.
// Answers whether it is listed afterwards; the list is a hint for the
// installer, so a failure is nothing the applicant needs to hear about.
bool AnotaInstalacion(const std::string& carpetaNombre, const std::string& carpetaPrograma);

// The program folders the list in `carpetaNombre` names, in order; none when
// there is no list.
std::vector<std::string> InstalacionesAnotadas(const std::string& carpetaNombre);
