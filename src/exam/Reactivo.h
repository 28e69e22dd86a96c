// The item bank: the stem, the option texts and the names of the reading
// text and media file of every item of the exam being taken.
//
// How the exam core fits together: the exam start prepares the bank for the
// sheet's positions and fills it with one Carga per section and version in
// use; the sheet (TPermuta) says which bank item, which option order and which
// version each position shows; the exam window asks the bank for the texts of
// the bank item of the position on screen and records answers in the sheet,
// which saves itself in the background (TGrabaThread).
//
// Item files are enciphered line files. Each entry is a header line (field 5:
// the item's reading-text or media file name), the stem lines, and one block
// of lines per option, every block ended by a line equal to the delimiter.
// Bank option 1 is always the correct answer and option 5 the "I do not know"
// answer: scoring relies on that order, since no answer key is stored.
#pragma once

#include "datafiles/Lineas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The line that ends every text block of the exam's item files.
inline constexpr char DelimitadorReactivos[] = "#####";

// One text block of an item file as Carga reads it: lines Inicio up to, not
// including, Fin. Cerrado when a delimiter line (at Fin) ended it; otherwise
// the file ended inside the block and its last line, at Fin, is lost.
struct TBloqueReactivo {
    std::size_t Inicio = 0;
    std::size_t Fin = 0;
    bool Cerrado = false;
};

// One entry of an item file as Carga reads it: the header line, the stem and
// the option blocks the file still held (CantOpciones of them, fewer when the
// file ends first).
struct TEntradaReactivo {
    std::size_t Cabecera = 0;
    TBloqueReactivo Pregunta;
    std::array<TBloqueReactivo, 5> Opciones;
    int CantOpciones = 0;
};

// The first `cantidad` entries of an item file's lines, walked as Carga walks
// them: a header line, then the stem block and `cantOpciones` option blocks,
// each ended by a line equal to `delimitador`. An entry needs at least one
// line after its header. `siguiente`, when given, receives the index of the
// first line the walk did not read.
std::vector<TEntradaReactivo> EntradasDeReactivos(const TLineas& lineas, const std::string& delimitador,
                                                  int cantOpciones, int cantidad, std::size_t* siguiente = nullptr);

struct TReactivoRec {
    TLineas Pregunta;
    // Only options 1..CantOpciones of the bank exist.
    std::array<TLineas, 5> Opciones;
    std::string ArchivoTexto;
    std::string ArchivoMedio;
};

class TReactivo {
public:
    static constexpr int MaxOpciones = 5;
    // Longest file name an item header may give; longer names are cut.
    static constexpr std::size_t LargoNombre = 25;

    // Folder of the item files, ending with "/"; prefixed unchanged.
    const std::string& PathDeDatos() const { return pathDeDatos_; }
    void SetPathDeDatos(const std::string& ruta) { pathDeDatos_ = ruta; }
    // Records created by the last Prepara; kept by Libera.
    int Contador() const { return contador_; }
    // The whole line that ends every text block, compared exactly.
    const std::string& Delimitador() const { return delimitador_; }
    void SetDelimitador(const std::string& d) { delimitador_ = d; }
    std::uint16_t Llave() const { return llave_; }
    void SetLlave(std::uint16_t llave) { llave_ = llave; }
    // Options per item, 0..5; other values are ignored because a record has
    // five option slots only.
    int CantOpciones() const { return cantOpciones_; }
    void SetCantOpciones(int n);

    // N records whose stem and options 1..CantOpciones read "nada" until an
    // item file fills them. A bank that was prepared before is released first.
    void Prepara(int n);
    // Fills records from the item file PathDeDatos + archivo: entry k (from 1)
    // is bank item inicio + k - 1, stored only when desde <= k <= cantidad
    // and versiones[item - 1] equals versionArchivo; other entries are read
    // and dropped. A missing file, or an unprepared bank, changes nothing.
    // A file that exists but cannot be read raises EArchivo; a stored entry
    // beyond Contador, or a `versiones` list without a line for an item the
    // call reaches, raises std::out_of_range (the caller reports either as
    // its read error).
    void Carga(const std::string& archivo, const TLineas& versiones, const std::string& versionArchivo,
               int inicio, int desde, int cantidad);

    // The caller's list receives a copy of the stem of item n; outside
    // 1..Contador, or before Prepara, the list is left exactly as it was.
    void Pregunta(int n, TLineas& destino) const;
    // The same for option k of item n; an option the bank does not hold
    // (k outside 1..CantOpciones) also leaves the list as it was.
    void Opcion(int n, int k, TLineas& destino) const;
    // Empty outside 1..Contador or before Prepara.
    std::string ArchivoTexto(int n) const;
    std::string ArchivoMedio(int n) const;

    // True when a header's file name names a reading text: the part from its
    // first "." is ".TXX" in any letter case. Any other name is a media file.
    static bool EsArchivoTexto(const std::string& nombre);

    // Releases every record; Contador keeps its value.
    void Libera();
    bool Preparado() const { return preparado_; }

private:
    const TReactivoRec* Registro(int n) const;
    void GuardaNombre(TReactivoRec& rec, const std::string& nombre) const;

    std::string pathDeDatos_;
    std::string delimitador_;
    std::uint16_t llave_ = 0;
    int cantOpciones_ = 0;
    int contador_ = 0;
    bool preparado_ = false;
    std::vector<TReactivoRec> registros_;
    // The deciphered item file being walked, and the fields of a header.
    TLineas trabajo_;
    std::vector<std::string> campos_;
};
