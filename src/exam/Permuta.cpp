/*
 * Holds the sheet's state and answers for its positions, with draws through SorteaHoja and file
 * reads through LeeArchivoHoja, whose results are moved into the members. The listo_ flag gates
 * the sheet: the position accessors answer only while it is set, and SetReactivos and
 * SetPermutaReactivos are ignored once it is. LeeHoja and GeneraPermuta both clear it and the
 * positions first, then set it only on success, so a failure leaves an empty sheet that is not
 * ready. The version list is kept as strings, written and read as comma text, and cantVersiones_
 * follows it through RecuentaVersiones.
 */
#include "exam/Permuta.h"

#include "datafiles/BuscaArchivo.h"
#include "datafiles/EntradaSegura.h"
#include "exam/ArchivoHoja.h"
#include "exam/SorteoHoja.h"
#include "platform/Plataforma.h"

#include <algorithm>
#include <stdexcept>

void TPermuta::Vacia()
{
    posiciones_.clear();
    bloques_.clear();
}

bool TPermuta::LeeHoja(const std::string& archivo)
{
    // Cleared before any check, so a failed read keeps nothing of an earlier sheet; total_, the
    // permutation flags and the versions are left untouched.
    datosFicha_.clear();
    Vacia();
    listo_ = false;
    if (!EsArchivo(archivo))
        return false;
    THojaLeida leida;
    try {
        // A read that is incomplete or has no positions is refused like one that throws; any
        // std::exception from the reader counts as unreadable.
        if (!LeeArchivoHoja(archivo, llave_, cantOpciones_, leida) || !leida.Completa || leida.Total < 1)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Only a sheet read whole replaces what the exam start configured, so a
    // new draw after a failed read follows the installation's settings.
    total_ = leida.Total;
    permutaReactivos_ = leida.PermutaReactivos;
    permutaOpciones_ = leida.PermutaOpciones;
    posiciones_ = std::move(leida.Posiciones);
    // The versions are taken as written, so that loading the items asks for
    // exactly the files this sheet was drawn with.
    for (std::string& version : leida.Versiones) {
        // Entries are added to the configured list, skipping ones already there: configured {"1"}
        // and a sheet with {"2","1"} give {"1","2"}.
        if (std::find(versiones_.begin(), versiones_.end(), version) == versiones_.end())
            versiones_.push_back(std::move(version));
    }
    ficha_ = std::move(leida.Ficha);
    numExamen_ = std::move(leida.NumExamen);
    minutos_ = std::move(leida.Minutos);
    datosFicha_ = std::move(leida.DatosFicha);
    listo_ = true;
    indiceVersion_ = 0;
    // Permuting versions follows from the merged list: any count but exactly one turns it on, and
    // cantVersiones_ is that count.
    permutaVersiones_ = versiones_.size() != 1;
    cantVersiones_ = static_cast<int>(versiones_.size());
    return true;
}

TLineas TPermuta::LineasHoja() const { return LineasDeHoja(*this); }

bool TPermuta::AsignaDatosDeGrabacion(const std::string& ficha, const std::string& numExamen,
                                      const std::string& minutos, const std::string& registro)
{
    // The applicant number names the file and the record line is one line
    // of it: checked once more at the save, whoever calls.
    if (!FalloDeNombreDeArchivo(ficha).empty() || !FalloDeLinea(registro).empty())
        return false;
    // The first non-empty applicant number stays, and an empty one accepts any number.
    if (ficha_.empty() || ficha_ == ficha)
        ficha_ = ficha;
    numExamen_ = numExamen;
    minutos_ = minutos;
    datosFicha_ = registro;
    return true;
}

void TPermuta::AsignaFicha(const std::string& ficha, const std::string& numExamen)
{
    ficha_ = ficha;
    numExamen_ = numExamen;
}

int TPermuta::NumReactivo(int n) const
{
    // A position must be within both total_ and the stored positions, so a sheet whose vector is
    // shorter than total_ answers 0 past its end.
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].ReactivoBanco;
}

int TPermuta::OpcionReactivo(int n, int k) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()) || k < 1 || k > cantOpciones_)
        return -1;
    const auto& opciones = posiciones_[static_cast<std::size_t>(n - 1)].Opciones;
    // A position drawn with fewer options than cantOpciones_ answers -1 for the missing places.
    if (k > static_cast<int>(opciones.size()))
        return -1;
    return opciones[static_cast<std::size_t>(k - 1)];
}

int TPermuta::VersionReactivo(int n) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].Version;
}

int TPermuta::Respuesta(int n) const
{
    if (!listo_ || n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()))
        return 0;
    return posiciones_[static_cast<std::size_t>(n - 1)].Resp;
}

void TPermuta::AsignaRespuesta(int n, int r)
{
    // The bound is the five option buttons of the screen, not CantOpciones.
    if (n < 1 || n > total_ || n > static_cast<int>(posiciones_.size()) || r < 1 || r > 5)
        return;
    posiciones_[static_cast<std::size_t>(n - 1)].Resp = r;
}

bool TPermuta::ImportaRango(int primero, int ultimo, const std::string& archivo)
{
    if (!EsArchivo(archivo))
        return false;
    THojaLeida otra;
    if (!LeeArchivoHoja(archivo, llave_, cantOpciones_, otra))
        return false;
    // Line 4 of the other sheet is not used: PermutaOpciones keeps its value.
    permutaReactivos_ = otra.PermutaReactivos;
    // The range is clipped to the other sheet's positions, and positions below 1 are skipped:
    // primero 0 starts at 1.
    for (int p = primero; p <= ultimo && p <= static_cast<int>(otra.Posiciones.size()); ++p) {
        if (p < 1)
            continue;
        if (p > total_ || p > static_cast<int>(posiciones_.size()))
            return false;
        posiciones_[static_cast<std::size_t>(p - 1)] = otra.Posiciones[static_cast<std::size_t>(p - 1)];
    }
    // A file read only in part still has its positions copied, but the answer is false.
    return otra.Completa;
}

void TPermuta::SetReactivos(int valor)
{
    if (valor >= 1 && valor <= MaxReactivos && !listo_)
        total_ = valor;
}

void TPermuta::SetArchPerm(const std::string& ruta) { archPerm_ = EsArchivo(ruta) ? ruta : std::string(); }

void TPermuta::SetPermutaReactivos(bool valor)
{
    if (!listo_)
        permutaReactivos_ = valor;
}

void TPermuta::SetCantOpciones(int n)
{
    // 0 is accepted; any value above TOpciones::Max is ignored.
    if (n >= 0 && n <= static_cast<int>(TOpciones::Max))
        cantOpciones_ = n;
}

void TPermuta::SetPermutaVersiones(bool valor)
{
    permutaVersiones_ = valor;
    RecuentaVersiones();
}

std::string TPermuta::Versiones() const
{
    // Comma text as the settings write lists: entries that are empty or hold
    // blanks or quotes are quoted.
    std::string texto;
    for (std::size_t i = 0; i < versiones_.size(); ++i) {
        const std::string& e = versiones_[i];
        if (i > 0)
            texto += ',';
        // An entry is quoted when empty or when it holds a control character, blank, quote or
        // comma; a quote inside is doubled, so a"b is written as "a""b".
        const bool cita =
            e.empty() || std::any_of(e.begin(), e.end(), [](char c) {
                return static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',';
            });
        if (!cita) {
            texto += e;
            continue;
        }
        texto += '"';
        for (char c : e) {
            if (c == '"')
                texto += '"';
            texto += c;
        }
        texto += '"';
    }
    return texto;
}

void TPermuta::SetVersiones(const std::string& texto)
{
    if (texto.empty())
        return;
    // The split does not unquote: "1,2" gives {"1","2"}, a trailing comma adds nothing, and ",2"
    // gives {"","2"}.
    versiones_.clear();
    std::string::size_type inicio = 0;
    for (;;) {
        const auto coma = texto.find(',', inicio);
        if (coma == std::string::npos) {
            if (inicio < texto.size())
                versiones_.push_back(texto.substr(inicio));
            break;
        }
        versiones_.push_back(texto.substr(inicio, coma - inicio));
        inicio = coma + 1;
        if (inicio >= texto.size())
            break;
    }
    RecuentaVersiones();
}

bool TPermuta::SeleccionaVersion(const std::string& nombre)
{
    // The search runs from the end, so with duplicate entries the last one is selected.
    for (std::size_t i = versiones_.size(); i-- > 0;) {
        if (versiones_[i] == nombre) {
            indiceVersion_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int TPermuta::NumVersion(int i) const
{
    // With permuted versions, i chooses the entry (i 2 is index 1); otherwise i is ignored and the
    // selected entry is used, and the error text counts from 1.
    const int indice = permutaVersiones_ ? i - 1 : indiceVersion_;
    if (indice < 0 || indice >= static_cast<int>(versiones_.size()))
        throw std::out_of_range("no version " + std::to_string(indice + 1));
    int v = 0;
    if (!EnteroDeRenglon(versiones_[static_cast<std::size_t>(indice)], v))
        throw std::invalid_argument("not a number: " + versiones_[static_cast<std::size_t>(indice)]);
    return v;
}

bool TPermuta::GeneraPermuta()
{
    // Cleared first, so a failed draw leaves a sheet that is not ready and no warning from an
    // earlier draw.
    listo_ = false;
    Vacia();
    avisoSorteo_.clear();
    TSorteo sorteo = SorteaHoja(*this, SemillaAleatoria());
    // The draw's total is taken even when it fails, as is its request to forget the permutation
    // file.
    total_ = sorteo.Total;
    if (sorteo.OlvidaArchPerm)
        archPerm_.clear();
    if (!sorteo.Listo) {
        avisoSorteo_ = std::move(sorteo.Aviso);
        return false;
    }
    posiciones_ = std::move(sorteo.Posiciones);
    bloques_ = std::move(sorteo.Bloques);
    cantVersiones_ = sorteo.CantVersiones;
    listo_ = true;
    return true;
}
