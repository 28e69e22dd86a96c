// The applicant's exam sheet, as a value: for every position (the question
// number as shown, from 1) the bank item shown there, the order of its
// options, its version and the answer recorded so far, plus the applicant
// number, the exam number, the elapsed minutes and the applicant's record
// line, and the installation's settings a new sheet is drawn with.
//
// The sheet's other jobs live beside it, each in its own unit:
//   SorteoHoja    the draw of a new sheet (GeneraPermuta hands it the settings
//                 and takes its positions);
//   ArchivoHoja   the sheet file's lines, read and written (LeeHoja,
//                 LineasHoja and ImportaRango go through it);
//   GrabadorHoja  the background saves of a sheet (GrabaHoja), owned by
//                 whoever saves: the exam start, then the exam window.
#pragma once

#include "datafiles/Lineas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The option order of one position. A position has at most the five
// places of the screen, so the order is kept inline: a sheet of 999
// positions is drawn and read without one allocation per position.
class TOpciones {
public:
    static constexpr std::size_t Max = 5;
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Sizes above Max are a caller error; the count stops at Max.
    void resize(std::size_t n) { n_ = n < Max ? n : Max; }
    int& operator[](std::size_t i) { return v_[i]; }
    int operator[](std::size_t i) const { return v_[i]; }
    const int* begin() const { return v_.data(); }
    const int* end() const { return v_.data() + n_; }
    friend bool operator==(const TOpciones& a, const TOpciones& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<int, Max> v_{};
    std::size_t n_ = 0;
};

struct TRegReactivo {
    // Bank item shown at this position (from 1); 0 while not yet placed.
    int ReactivoBanco = 0;
    // Entry k-1: the bank option (from 0) shown at place k ("a" is place 1).
    TOpciones Opciones;
    int Version = 0;
    // The place 1..5 the applicant chose; 0 for none.
    int Resp = 0;
};

class TPermuta {
public:
    static constexpr const char* Cabecera = "Ver 1.0 Permutaciones";
    static constexpr int MaxReactivos = 999;

    // Reads a sheet file; true when a sheet with at least one position was
    // read. A missing, foreign, short or damaged file answers false, leaves
    // the sheet empty and gives back the configuration the caller had set
    // (Total_Reactivos, the two permutation flags and the versions), so that
    // a new draw after a failed read follows the installation's settings.
    bool LeeHoja(const std::string& archivo);
    // The lines of the sheet file for the sheet as it stands.
    TLineas LineasHoja() const;
    // Takes the four lines a save writes after the positions. The sheet
    // keeps the applicant number it was first given: a different non-empty
    // `ficha` is ignored. False, and nothing changed, for a `ficha` that
    // could not name a file (FalloDeNombreDeArchivo) or a `registro` that
    // would break the line.
    bool AsignaDatosDeGrabacion(const std::string& ficha, const std::string& numExamen, const std::string& minutos,
                                const std::string& registro);
    void AsignaFicha(const std::string& ficha, const std::string& numExamen);

    // Position accessors: answer only for 1 <= n <= Total while the sheet is
    // Listo (and 1 <= k <= CantOpciones); otherwise 0, or -1 for the option.
    int NumReactivo(int n) const;
    int OpcionReactivo(int n, int k) const;
    int VersionReactivo(int n) const;
    int Respuesta(int n) const;

    // Answer r (a place, 1..5 whatever CantOpciones says) for position n;
    // anything out of range is ignored. Answers cannot be taken back.
    void AsignaRespuesta(int n, int r);

    // Replaces positions primero..ultimo, answers and versions included, with
    // those of another applicant's sheet file. False for a missing or foreign
    // file and on an error midway; positions already replaced stay replaced.
    bool ImportaRango(int primero, int ultimo, const std::string& archivo);

    // Draws a new sheet; true when it is Listo. When it is not, AvisoDelSorteo
    // holds what the applicant must be told, or nothing for a draw that fails
    // without a word.
    bool GeneraPermuta();
    const std::string& AvisoDelSorteo() const { return avisoSorteo_; }
    // When an entry of the version list equals `nombre` exactly, IndiceVersion
    // becomes the index of the last such entry and the answer is true.
    bool SeleccionaVersion(const std::string& nombre);
    // The version number to load for i = 1..CantVersiones: entry i-1 of the
    // version list with PermutaVersiones, else the selected entry. An index
    // outside the list or an entry that is not a number raises
    // std::out_of_range or std::invalid_argument.
    int NumVersion(int i) const;

    int Total_Reactivos() const { return total_; }
    // 1..999 and only while the sheet is not Listo; otherwise ignored.
    void SetReactivos(int valor);
    const std::string& ArchPerm() const { return archPerm_; }
    // Kept when a file of that name exists; otherwise ArchPerm becomes empty.
    void SetArchPerm(const std::string& ruta);
    bool PermutaReactivos() const { return permutaReactivos_; }
    // Only while the sheet is not Listo.
    void SetPermutaReactivos(bool valor);
    bool PermutaOpciones() const { return permutaOpciones_; }
    void SetPermutaOpciones(bool valor) { permutaOpciones_ = valor; }
    bool PermutaVersiones() const { return permutaVersiones_; }
    void SetPermutaVersiones(bool valor);
    // The version list as comma text.
    std::string Versiones() const;
    // Rebuilds the version list from a comma text; an empty text changes nothing.
    void SetVersiones(const std::string& texto);
    const TLineas& ListaDeVersiones() const { return versiones_; }
    // Follows from the versions, the draw and LeeHoja.
    int CantVersiones() const { return cantVersiones_; }
    int IndiceVersion() const { return indiceVersion_; }
    bool Listo() const { return listo_; }
    const std::string& Ficha() const { return ficha_; }
    const std::string& NumExamen() const { return numExamen_; }
    const std::string& Minutos() const { return minutos_; }
    const std::string& DatosFicha() const { return datosFicha_; }
    std::uint16_t Llave() const { return llave_; }
    void SetLlave(std::uint16_t llave) { llave_ = llave; }
    int CantOpciones() const { return cantOpciones_; }
    // 0..5, the places of the screen; other values are ignored.
    void SetCantOpciones(int n);
    int OpcionesRigidas() const { return opcionesRigidas_; }
    void SetOpcionesRigidas(int n) { opcionesRigidas_ = n; }

    const std::vector<TRegReactivo>& Posiciones() const { return posiciones_; }
    const std::vector<int>& Bloques() const { return bloques_; }

private:
    void Vacia();
    void RecuentaVersiones() { cantVersiones_ = permutaVersiones_ ? static_cast<int>(versiones_.size()) : 1; }

    std::vector<TRegReactivo> posiciones_;
    std::vector<int> bloques_;
    int total_ = 0;
    std::string archPerm_;
    bool permutaReactivos_ = false;
    bool permutaOpciones_ = false;
    bool permutaVersiones_ = false;
    TLineas versiones_{"1"};
    int cantVersiones_ = 1;
    bool listo_ = false;
    std::string ficha_;
    std::string numExamen_;
    std::string minutos_ = "0";
    std::string datosFicha_;
    int indiceVersion_ = 0;
    std::uint16_t llave_ = 0;
    int cantOpciones_ = 5;
    int opcionesRigidas_ = 1;
    std::string avisoSorteo_;
};
