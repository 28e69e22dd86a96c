/*
 * Runs quentil-exf check over one folder: Comprueba builds a TComprobacion for the call and
 * returns what Corre returns. Corre settles the form, taking it from the caller or from Detecta,
 * then builds the tree and reads the configuration. Only when that reading succeeds does it run
 * the other parts in a fixed order, because they read the settings and the data-file key the
 * configuration reading stored. An installation then has its backup folder checked; a source
 * folder has every text a build converts read.
 */
#include "Comprueba.h"

#include "CompruebaComun.h"
#include "ImportaEscritura.h"
#include "TextoFuente.h"

#include "AjustesCompilados.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/LectorPiezas.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace comprueba {

namespace {

bool TieneSeccion(const TLineas& lineas)
{
    return std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
        // Used by Detecta to tell a configuration from any other file that deciphers or reads as
        // text.
        return !l.empty() && l.front() == '[' && l.find(']') != std::string::npos;
    });
}

}

std::optional<Forma> TComprobacion::Corre(std::optional<Forma> forma)
{
    if (!forma)
        forma = Detecta();
    if (!forma)
        return {};
    arbol_.emplace(carpeta_, *forma, inf_);
    // Without settings the other parts have nothing to check against. The form is still returned
    // so the caller knows how the folder was read.
    if (!LeeConfiguracion())
        return forma;
    CarpetaCompartida(*forma);
    ResultadosALaVista();
    LeeExamenes();
    Listas();
    CompruebaFichas();
    CompruebaAdaptaciones();
    CompruebaExamenes();
    Tablas();
    CompruebaTutor();
    if (*forma == Forma::Instalacion)
        CompruebaRespaldo();
    else
        TodosLosTextos();
    RestosDeImporta();
    return forma;
}

// Plain text is a source folder; a file this build's configuration key
// deciphers to text is an installation.
std::optional<Forma> TComprobacion::Detecta()
{
    std::string bytes;
    std::error_code ec;
    if (!fs::is_regular_file(carpeta_ + Configuracion, ec)) {
        inf_.Error(Configuracion, 0, "missing: without its configuration the program reads no setting at all");
        return {};
    }
    try {
        bytes = ReadWholeFile(carpeta_ + Configuracion);
    } catch (const EArchivo& e) {
        inf_.Error(Configuracion, 0, std::string("cannot be read: ") + e.what());
        return {};
    }
    TLineas lineas;
    // The enciphered reading is tried first. Only when it does not give Windows-1252 text with a
    // section header are the same bytes taken as plain text.
    DecryptBytes(bytes, quentil::compilado::LlaveConfiguracion, lineas);
    if (EsTexto1252(lineas) && TieneSeccion(lineas))
        return Forma::Instalacion;
    SplitLines(bytes, lineas);
    if (!TieneControles(bytes) && TieneSeccion(lineas))
        return Forma::Fuentes;
    inf_.Error(Configuracion, 0,
               "is neither a plain-text configuration nor one enciphered with this build's configuration key");
    return {};
}

void TComprobacion::CompruebaTutor()
{
    if (!a_.TUTOR)
        return;
    if (!Arbol().Existe(Tutor)) {
        inf_.Error(Tutor, 0,
                   "missing: [CONTROL] TUTOR is TRUE, so the program loads it at start and shows an error box" +
                       Pista(Tutor));
        return;
    }
    // The file is read only for what Lineas reports; it is not enciphered, so no key is given.
    Arbol().Lineas(Tutor, false, 0, {});
}

void TComprobacion::CompruebaRespaldo()
{
    std::error_code ec;
    if (a_.RESPALDO && !fs::is_directory(Arbol().Ruta(Respaldo), ec))
        inf_.Error(Respaldo, 0,
                   "missing: [TRAYECTORIAS] RESPALDO is TRUE, and a copy of every exam sheet goes there (build "
                   "makes it)");
}

// Hidden files that an import killed half-way left in Datos/.
void TComprobacion::RestosDeImporta()
{
    // r.anterior separates a saved earlier content of r.destino from a new file that was never
    // moved into place; the two need different advice.
    for (const TResto& r : RestosDeEscritura(Arbol().Ruta(Datos))) {
        const std::string proceso = "(process " + std::to_string(r.proceso) + ", no longer running)";
        inf_.Aviso(Datos + r.nombre, 0,
                   r.anterior ? "the content " + Datos + r.destino + " had before an import that was interrupted " +
                                    proceso + ": the next quentil-exf importa on this folder removes it while " +
                                    r.destino + " still holds the same; otherwise compare the two, then remove it"
                              : "a new " + Datos + r.destino + " that an interrupted import " + proceso +
                                    " never put in place: the next quentil-exf importa on this folder removes "
                                    "it, or remove it by hand");
    }
}

// Every text a build converts must convert, whether the installation
// reads it or not.
void TComprobacion::TodosLosTextos()
{
    std::vector<std::string> archivos;
    try {
        archivos = ArchivosFuente(Arbol().Raiz(), excluida_);
    } catch (const EArchivo& e) {
        inf_.Error("", 0, std::string("cannot be read: ") + e.what());
        return;
    }
    for (const std::string& rel : archivos) {
        const ClaseFuente clase = ClaseDe(rel);
        // Copied files are not converted, so they are not read. In a source folder Lineas reads
        // UTF-8 whatever cifrado says, so this call only reports and caches.
        if (clase != ClaseFuente::Copia)
            Arbol().Lineas(rel, clase == ClaseFuente::Cifrada, llave_, llaveDicha_);
    }
}

}

std::optional<Forma> Comprueba(const std::string& carpeta, std::optional<Forma> forma, TInforme& informe,
                               const std::string& excluida)
{
    return comprueba::TComprobacion(carpeta, informe, excluida).Corre(forma);
}
