// What the parts of quentil-exf check share: the file names, the settings as
// the program read them, the lookup lists and exam lines read once, and what
// was already reported. One walk over the folder (TComprobacion) runs the
// parts in the order of Corre; each job is a file of its own: the
// configuration (CompruebaConfiguracion.cpp), the applicant file and its
// lists (CompruebaFichas.cpp), the exams and their item files
// (CompruebaExamenes.cpp), the files items show (CompruebaMedios.cpp), the
// scoring tables (CompruebaTablas.cpp), the rest with the order itself
// (Comprueba.cpp). Only those files include this header.
#pragma once

#include "AjustesConocidos.h"
#include "Arbol.h"
#include "Comprueba.h"
#include "Informe.h"
#include "TextoFuente.h"

#include "datafiles/Lineas.h"
#include "datafiles/Texto1252.h"
#include "exam/DefinicionExamen.h"
#include "session/Ajustes.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QSize;
class TMyStringData;
struct TBloqueReactivo;
struct TEntradaReactivo;
struct TFalloTablas;

namespace comprueba {

inline const std::string Configuracion = "veldrix1.exf";
inline const std::string Fichas = "veldrix2.exf";
inline const std::string Datos = "Datos/";
inline const std::string Examenes = "Datos/veldrix5.exf";
inline const std::string Normas = "Datos/veldrix3.exf";
inline const std::string Secciones = "Datos/veldrix7.exf";
inline const std::string Tutor = "Datos/tutor.txt";
inline const std::string Respaldo = "Resultados/";

inline std::string N(std::size_t n) { return std::to_string(n); }
inline std::string U(const std::string& texto1252) { return Cp1252AUtf8(texto1252); }
inline std::string Q(const std::string& texto1252) { return Cita(texto1252); }

// A file name the program can open as the data files write it: the bytes
// go to the system as they are, so only ASCII reaches a file whose name the
// sources wrote in UTF-8; "\" is no folder separator here.
inline bool NombreAbrible(const std::string& nombre)
{
    return std::all_of(nombre.begin(), nombre.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7F && c != '\\';
    });
}

inline std::size_t Comas(const std::string& linea)
{
    return static_cast<std::size_t>(std::count(linea.begin(), linea.end(), ','));
}

// A lookup list as searches and registrations see it.
struct TListaBusqueda {
    bool leida = false;
    std::size_t entradas = 0;
    std::unordered_map<std::string, std::size_t> codigos;  // code -> its first line
    std::vector<std::string> claves;                       // every line's code, in order
};

// The lookup list of each data item sign-in shows, by the item's number.
using TListasMostradas = std::vector<std::pair<int, const TListaBusqueda*>>;

struct TExamen {
    std::size_t linea = 0;
    bool valido = false;
    int campoMalo = 0;
    TDefinicionExamen definicion;
};

class TComprobacion {
public:
    TComprobacion(std::string carpeta, TInforme& informe, std::string excluida)
        : carpeta_(std::move(carpeta)), excluida_(std::move(excluida)), inf_(informe)
    {
    }

    std::optional<Forma> Corre(std::optional<Forma> forma);

private:
    TArbol& Arbol() { return *arbol_; }
    const TLineas* Dato(const std::string& rel) { return Arbol().Lineas(rel, true, llave_, llaveDicha_); }
    std::size_t LineaDe(const std::string& seccion, const std::string& entrada) const
    {
        auto it = lineaDe_.find(seccion + "/" + entrada);
        return it == lineaDe_.end() ? 0 : it->second;
    }
    void ErrorAjuste(const std::string& seccion, const std::string& entrada, const std::string& texto)
    {
        inf_.Error(Configuracion, LineaDe(seccion, entrada), texto);
    }
    void AvisoAjuste(const std::string& seccion, const std::string& entrada, const std::string& texto)
    {
        inf_.Aviso(Configuracion, LineaDe(seccion, entrada), texto);
    }
    std::string Pista(const std::string& rel) const { return arbol_->OtrasMayusculas(rel); }

    std::optional<Forma> Detecta();

    // CompruebaConfiguracion.cpp
    enum class Estado { Ninguna, Leida, Repetida, Desconocida };
    bool LeeConfiguracion();
    void Recorre();
    void Entrada(const std::string& seccion, Estado estado, const std::string& nombre, const std::string& valor,
                 std::size_t n);
    void Tipo(const TAjusteConocido& k, const std::string& nombre, const std::string& valor, std::size_t n);
    void Almacen();
    void Semantica();
    void DatosVisibles();
    void AjustesDePermuta();
    void CarpetaCompartida(Forma forma);
    void ResultadosALaVista();

    // CompruebaFichas.cpp
    void Listas();
    std::string Enlace(int k) const;
    void ExamenesDeLista(const std::string& rel);
    void Registro();
    void CompruebaFichas();
    std::optional<int> Ficha(const std::string& l, std::size_t n, TMyStringData& campos,
                             std::unordered_map<std::string, std::size_t>& primeras, const TListasMostradas& codigos);
    void CompruebaAdaptaciones();
    void NumeroTecleable(const std::string& ficha, std::size_t n, const std::string& archivo = Fichas);
    bool Almohadillas(const std::string& linea, std::size_t n);
    void TomaDeRespaldo(const TMyStringData& campos, std::size_t n);

    // CompruebaExamenes.cpp
    void LeeExamenes();
    void CompruebaExamenes();
    void Examen(const TExamen& e);
    void Permutacion(const std::string& nombre, long long total, std::size_t n);
    void Items(const std::string& rel, int cantidad, std::size_t n);
    bool Corrimiento(const std::string& rel, const TLineas& l, const std::vector<TEntradaReactivo>& entradas,
                     std::size_t k, std::size_t forma, const std::string& bloques);
    void Bloques(const std::string& rel, const TLineas& l, const TEntradaReactivo& e, const std::string& item,
                 const std::string& bloques);

    // CompruebaMedios.cpp
    void Medio(const std::string& rel, std::size_t linea, const std::string& cabecera);
    void ArchivoDeMedio(const std::string& rel, std::size_t linea, const std::string& nombre,
                        const std::string& extension);
    void Cabe(const std::string& archivo, QSize tamano);

    // CompruebaTablas.cpp
    void Tablas();
    void FalloDeTablas(const TFalloTablas& f, const TLineas& normas, const TLineas& secciones);

    void CompruebaTutor();
    void CompruebaRespaldo();
    void RestosDeImporta();
    void TodosLosTextos();

    std::string carpeta_;
    std::string excluida_;
    TInforme& inf_;
    std::optional<TArbol> arbol_;
    TLineas config_;
    TAjustes a_;
    unsigned llave_ = 0;
    std::string llaveDicha_;
    std::map<std::string, std::size_t> lineaDe_;
    int opciones_ = 0;
    std::vector<int> versiones_;
    std::map<std::string, TListaBusqueda> listas_;
    bool examenesLeidos_ = false;
    std::vector<TExamen> examenes_;
    bool enlaceLeido_ = false;
    std::set<std::size_t> referidos_;
    std::map<std::string, int> bloques_;
    std::set<std::string> items_;
    std::set<std::string> vistos_;
};

}
