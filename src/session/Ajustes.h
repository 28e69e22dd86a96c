// Every setting of an installation, as read from its enciphered configuration
// file "veldrix1.exf". The session holds one TAjustes for the whole run
// and everything that needs a setting reads it from there.
//
// Fields start at their zero values (0, false, empty): a missing
// configuration reads nothing and leaves them so; only a configuration that
// exists gives the defaults of LeeAjustes.
#pragma once

#include "datafiles/MyIniFile.h"

#include <array>
#include <string>
#include <vector>

// The most applicant data items sign-in shows: a larger DATOS/VISIBLES is
// read as this many, so a damaged count cannot make sign-in build millions
// of empty items.
inline constexpr int DatosVisiblesMaximos = 100;

struct TAjustes {
    // PROTECCION
    int C_3 = 0;  // data-file key: its low 16 bits encipher every data file but the configuration
    // AUTENTIFICA
    std::string SELLO;
    // TRAYECTORIAS
    bool RESPALDO = false;
    // DATOS
    int VISIBLES = 0;  // at most DatosVisiblesMaximos
    int POS_ENLACE = 0;
    int POSICION_CALIF = 0;
    // CONTROL
    int LIMITE = 0;
    int GRABAR = 0;
    int MAX_VISITAS = 0;  // entry "MAX VISITAS"
    bool TIENE_LIMITE = false;
    bool UNA_FICHA = false;
    bool PUEDE_CAPTURAR = false;
    bool NOGRABANADA = false;
    bool TUTOR = false;
    bool SOLO_UNA_CARRERA = false;
    std::string CARRERA_FIJA;
    bool ENCRIPTA_FICHAS = false;
    // The folder under the common data folder that holds this installation's
    // sheets and result files (CarpetaResultados.h).
    std::string CARPETA_RESULTADOS;
    // The applicant's aids on the exam window.
    bool MUESTRA_RESTANTE = false;
    std::string AVISOS;  // minutes left, a comma list: "10,5,1"
    bool MARCAS = false;
    bool AYUDA_TECLAS = false;
    // INTERFACE
    std::string LEYENDA;
    std::string LEYENDA1;
    std::string LEYENDA3;
    std::string BOTON1;
    std::string BOTON2;
    std::string BOTON3;
    std::string LETRERO1;
    std::string LETRERO3;
    // The scale of the windows: "AUTO" (the largest quarter that fits the
    // screen) or a factor such as "1.5"; "1" is the layouts at 1x.
    std::string ESCALA = "AUTO";
    // PERMUTA
    bool PERM_REACTIVOS = false;
    bool PERM_OPCIONES = false;
    bool PERM_VERSIONES = false;
    std::string VERSIONES;
    int CANT_OPCIONES = 0;
    int OPCIONES_RIGIDAS = 0;
    // RESULTADOS
    bool MUESTRA = false;
    bool SECCIONES = false;
    bool TOTAL = false;
    bool PARCIAL = false;
    bool NOMSECC = false;
    bool IMPRIME = false;
    std::string ARCH_IMP;
    bool IMP_DEFAULT = false;
    bool GRABA_RESULT_RAPIDO = false;
    double MED_PREPA = 0;
    double DESV_PREPA = 0;
    int COLS = 0;
    int ROWS = 0;
    int INCX = 0;
    int INCY = 0;
    std::array<std::string, 30> L;  // L1 .. L30
    // Weights of the final score in percent (exam score and grade-average
    // score), real numbers. A fixed 0 and 0 would make every final score 0.
    double PESO_EXAMEN = 0;
    double PESO_PROMEDIO = 0;
    // ALMACEN: where every scored attempt is kept (store/ConfigAlmacen.h):
    // TIPO SQLITE, POSTGRESQL or NINGUNO; CONEXION the lab server's libpq
    // keywords; AVISA_FALLA shows the applicant a store that failed.
    std::string TIPO;
    std::string CONEXION;
    bool AVISA_FALLA = false;
    // The results window offers a review of every answer.
    bool REVISION = false;
    // The results window offers the applicant's earlier attempts at this
    // exam from the results store (none without a store).
    bool HISTORIA = false;
    // ADAPTACIONES: the tools every applicant gets ("ELIMINADOR,LECTURA,
    // PAUSAS"; empty: none beyond each applicant's profile) and the speed of
    // reading aloud in words per minute.
    std::string HERRAMIENTAS;
    int VELOCIDAD = 0;

    // The data items shown at sign-in: title and lookup file ("-": none).
    std::vector<std::string> Titulos;
    std::vector<std::string> Enlaces;

    // True once the captions of the sign-in labels have been read.
    bool LeyendasLeidas = false;
};

// Reads every setting of an open configuration into `a`, in the order of the
// configuration table. Returns the error text: empty, the seal message, the
// unreadable-configuration message when MED_PREPA or DESV_PREPA is not a
// number (the settings read before it keep their values, the data items are
// then not read), or the results-folder message when CARPETA_RESULTADOS is
// no folder name (a name that could reach outside the common data folder is
// refused, not used).
std::string LeeAjustes(const TMyIniFile& ini, TAjustes& a);

// Splits a DATOk entry at its first comma into title and lookup file.
void SeparaDato(const std::string& dato, std::string& titulo, std::string& enlace);

// Text with "." as the decimal separator to a real number; false when it is
// not one.
bool TextoAReal(const std::string& texto, double& valor);

// The two messages of a rejected configuration (Windows-1252).
std::string MensajeSelloAjeno();
std::string MensajeConfiguracionIlegible();
std::string MensajeCarpetaResultados(const std::string& nombre);

// The factor ESCALA asks for: a number above 0 (with "." or ","), or 0 for
// AUTO and for anything that is not a number.
double EscalaPedida(const std::string& escala);
