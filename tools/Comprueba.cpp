#include "Comprueba.h"

#include "AjustesConocidos.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/LectorPiezas.h"
#include "ImportaEscritura.h"
#include "TextoFuente.h"

#include "AjustesCompilados.h"
#include "controls/CargaJpeg.h"
#include "datafiles/BuscaArchivo.h"
#include "datafiles/EntradaSegura.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "datafiles/StringData.h"
#include "session/Adaptaciones.h"
#include "signin/Acceso.h"
#include "datafiles/Texto1252.h"
#include "exam/Califica.h"
#include "exam/DefinicionExamen.h"
#include "exam/Permuta.h"
#include "exam/SorteoHoja.h"
#include "exam/Reactivo.h"
#include "platform/PlataformaQt.h"
#include "session/Ajustes.h"
#include "session/CarpetaResultados.h"
#include "store/ConexionPostgres.h"
#include "store/EAlmacen.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

const std::string Configuracion = "veldrix1.exf";
const std::string Fichas = "veldrix2.exf";
const std::string Datos = "Datos/";
const std::string Examenes = "Datos/veldrix5.exf";
const std::string Normas = "Datos/veldrix3.exf";
const std::string Secciones = "Datos/veldrix7.exf";
const std::string Tutor = "Datos/tutor.txt";
const std::string Respaldo = "Resultados/";

std::string N(std::size_t n) { return std::to_string(n); }
std::string U(const std::string& texto1252) { return Cp1252AUtf8(texto1252); }
std::string Q(const std::string& texto1252) { return Cita(texto1252); }

std::string Recorta(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A file name the program can open as the data files write it: the bytes
// go to the system as they are, so only ASCII reaches a file whose name the
// sources wrote in UTF-8; "\" is no folder separator here.
bool NombreAbrible(const std::string& nombre)
{
    return std::all_of(nombre.begin(), nombre.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7F && c != '\\';
    });
}

std::size_t Comas(const std::string& linea) { return static_cast<std::size_t>(std::count(linea.begin(), linea.end(), ',')); }

bool TieneSeccion(const TLineas& lineas)
{
    return std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
        return !l.empty() && l.front() == '[' && l.find(']') != std::string::npos;
    });
}

// A lookup list as searches and registrations see it.
struct TListaBusqueda {
    bool leida = false;
    std::size_t entradas = 0;
    std::unordered_map<std::string, std::size_t> codigos;  // code -> its first line
    std::vector<std::string> claves;                       // every line's code, in order
};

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

    std::optional<Forma> Corre(std::optional<Forma> forma)
    {
        if (!forma)
            forma = Detecta();
        if (!forma)
            return {};
        arbol_.emplace(carpeta_, *forma, inf_);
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

    // Plain text is a source folder; a file this build's configuration key
    // deciphers to text is an installation.
    std::optional<Forma> Detecta()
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

    // --- The configuration ---------------------------------------------

    bool LeeConfiguracion()
    {
        const TLineas* leidas =
            Arbol().Lineas(Configuracion, true, quentil::compilado::LlaveConfiguracion, "this build's configuration key");
        if (!leidas)
            return false;
        config_ = *leidas;
        Recorre();
        const TMyIniFile ini(config_);
        if (LeeAjustes(ini, a_) == MensajeConfiguracionIlegible()) {
            // The two reals stopped the reading (reported on their lines);
            // the rest is read without them so the other files can be checked.
            TLineas sin = config_;
            for (const char* e : {"MED_PREPA", "DESV_PREPA"}) {
                if (const std::size_t n = LineaDe("RESULTADOS", e))
                    sin[n - 1].clear();
            }
            LeeAjustes(TMyIniFile(sin), a_);
        }
        llave_ = static_cast<unsigned>(a_.C_3) & 0xFFFF;
        llaveDicha_ = "the data-file key " + N(llave_) + " ([PROTECCION] C_3)";
        Semantica();
        return true;
    }

    enum class Estado { Ninguna, Leida, Repetida, Desconocida };

    // The configuration reader's own rules, line by line: a section begins at
    // its first header, a line without a name that holds "]" ends it, entry
    // names are exact, the first of two equal entries wins.
    void Recorre()
    {
        std::string seccion;
        Estado estado = Estado::Ninguna;
        std::map<std::string, std::size_t> vistas;
        for (std::size_t i = 0; i < config_.size(); ++i) {
            const std::string& l = config_[i];
            const std::size_t n = i + 1;
            if (l.empty())
                continue;
            const bool comentario = l[0] == ';' || l[0] == '#';
            const auto igual = l.find('=');
            const std::string nombre = igual == std::string::npos ? std::string() : l.substr(0, igual);
            if (!nombre.empty()) {
                if (comentario)
                    continue;
                Entrada(seccion, estado, nombre, l.substr(igual + 1), n);
                continue;
            }
            if (l.find(']') == std::string::npos) {
                if (!comentario)
                    inf_.Aviso(Configuracion, n,
                               igual == 0 ? "no entry name before \"=\": the program passes over this line"
                                          : "not an entry (no \"=\"): the program passes over this line; "
                                            "comments begin with \";\"");
                continue;
            }
            const bool leida = estado == Estado::Leida;
            if (l.front() == '[' && l.back() == ']') {
                const std::string s = MayusculasAscii(l.substr(1, l.size() - 2));
                if (SeccionConocida(s)) {
                    if (auto it = vistas.find(s); it != vistas.end()) {
                        inf_.Error(Configuracion, n,
                                   "[" + s + "] again (first at line " + N(it->second) +
                                       "): the program reads only the first, so the entries under this one are not read");
                        estado = Estado::Repetida;
                    } else {
                        vistas[s] = n;
                        estado = Estado::Leida;
                    }
                } else if (SeccionConocida(Recorta(s))) {
                    inf_.Error(Configuracion, n,
                               Q(l) + ": no spaces inside the brackets; the program looks for [" + Recorta(s) +
                                   "] and does not read the entries under this one");
                    estado = Estado::Desconocida;
                } else {
                    inf_.Aviso(Configuracion, n,
                               "unknown section " + Q(l) + " (nearest known: [" + MasParecido(s) +
                                   "]); the program reads nothing under it");
                    estado = Estado::Desconocida;
                }
                seccion = s;
                continue;
            }
            const std::string limpia = Recorta(l);
            if (limpia.size() > 1 && limpia.front() == '[' && limpia.back() == ']')
                inf_.Error(Configuracion, n,
                           Q(l) + ": no spaces around a section header; the program does not find it here" +
                               (leida ? " and ends [" + seccion + "] at this line" : std::string()));
            else if (comentario && leida)
                inf_.Error(Configuracion, n,
                           "this comment holds \"]\", so the program ends [" + seccion +
                               "] here: the entries below it are not read");
            else if (!comentario)
                inf_.Aviso(Configuracion, n,
                           "holds \"]\" but no \"=\": the program takes it for the end of a section");
            seccion.clear();
            estado = Estado::Ninguna;
        }
    }

    void Entrada(const std::string& seccion, Estado estado, const std::string& nombre, const std::string& valor,
                 std::size_t n)
    {
        if (estado == Estado::Ninguna) {
            inf_.Aviso(Configuracion, n, U(nombre) + " is outside any section: the program never reads it");
            return;
        }
        if (estado == Estado::Repetida)
            return;
        const std::string mayusculas = MayusculasAscii(Recorta(nombre));
        const std::string otra = SeccionDe(mayusculas);
        if (estado == Estado::Desconocida) {
            if (!otra.empty())
                inf_.Error(Configuracion, n,
                           mayusculas + " belongs in [" + otra + "]; the program does not read it here");
            return;
        }
        if (const TAjusteConocido* k = AjusteConocido(seccion, nombre)) {
            const std::string clave = seccion + "/" + nombre;
            if (auto it = lineaDe_.find(clave); it != lineaDe_.end()) {
                inf_.Aviso(Configuracion, n,
                           nombre + " again (first at line " + N(it->second) + "): the program uses the first");
                return;
            }
            lineaDe_[clave] = n;
            Tipo(*k, nombre, valor, n);
            return;
        }
        if (AjusteConocido(seccion, mayusculas)) {
            if (mayusculas != MayusculasAscii(nombre))
                inf_.Error(Configuracion, n,
                           Q(nombre) + ": no spaces around \"=\"; the program looks for " + mayusculas +
                               " and never finds this entry");
            else
                inf_.Error(Configuracion, n,
                           Q(nombre) + ": entry names are written in capitals; the program looks for " + mayusculas +
                               " and never finds this one");
            return;
        }
        if (!otra.empty()) {
            inf_.Error(Configuracion, n,
                       mayusculas + " belongs in [" + otra + "]; under [" + seccion + "] the program does not read it");
            return;
        }
        inf_.Aviso(Configuracion, n,
                   "unknown entry " + Q(nombre) + " in [" + seccion + "] (nearest known: " +
                       MasParecido(mayusculas, seccion) + ")");
    }

    // The value as the program reads it for the entry's type.
    void Tipo(const TAjusteConocido& k, const std::string& nombre, const std::string& valor, std::size_t n)
    {
        const std::string dicho = U(nombre) + "=" + Q(valor);
        if (valor.empty()) {
            if (*k.Defecto != '\0')
                inf_.Aviso(Configuracion, n, U(nombre) + " is empty: the program uses the default " + Q(k.Defecto));
            return;
        }
        const bool espacio = Recorta(valor) != valor;
        switch (k.Tipo) {
        case TipoAjuste::Entero: {
            int v = 0;
            if (!TextoAEntero(valor, v))
                inf_.Error(Configuracion, n,
                           dicho + (espacio ? " holds a space, so it" : "") +
                               " is not a whole number: the program uses the default " + k.Defecto);
            break;
        }
        case TipoAjuste::Logico:
            if (valor == "TRUE" || valor == "FALSE")
                break;
            if (MayusculasAscii(Recorta(valor)) == "FALSE")
                inf_.Aviso(Configuracion, n, dicho + " reads as FALSE, as meant; write FALSE");
            else
                inf_.Error(Configuracion, n,
                           dicho + " reads as FALSE: only TRUE, in capitals and without spaces, is true");
            break;
        case TipoAjuste::Real: {
            double v = 0;
            if (TextoAReal(valor, v))
                break;
            if (k.Regla == ReglaAjuste::RealObligatorio)
                inf_.Error(Configuracion, n,
                           dicho + " is not a number written with \".\": the program rejects the whole "
                                   "configuration (\"No se reconoce el archivo de configuración.\")");
            else
                inf_.Error(Configuracion, n,
                           dicho + " is not a number written with \".\": the program uses the default " + k.Defecto);
            break;
        }
        case TipoAjuste::Texto:
            if (espacio)
                inf_.Aviso(Configuracion, n, dicho + " starts or ends with a space, which is part of the value");
            break;
        }
    }

    // The results store as ConfigDeAjustes reads it at start-up.
    void Almacen()
    {
        const bool laboratorio = a_.TIPO == "POSTGRESQL";
        if (!a_.TIPO.empty() && !laboratorio && a_.TIPO != "SQLITE" && a_.TIPO != "NINGUNO")
            ErrorAjuste("ALMACEN", "TIPO",
                        "TIPO=" + U(a_.TIPO) +
                            " is not SQLITE, POSTGRESQL or NINGUNO: the program keeps no attempt anywhere");
        if (!laboratorio) {
            if (LineaDe("ALMACEN", "CONEXION") && !a_.CONEXION.empty())
                AvisoAjuste("ALMACEN", "CONEXION", "CONEXION is read only with TIPO=POSTGRESQL");
            return;
        }
        try {
            LeeConexionPostgres(U(a_.CONEXION));
        } catch (const EAlmacen& e) {
            ErrorAjuste("ALMACEN", "CONEXION",
                        std::string(e.what()) + ": attempts wait on each workstation and never reach the server");
        }
    }

    // What the settings, as the program read them, ask of the installation.
    void Semantica()
    {
        Almacen();
        if (a_.SELLO != quentil::compilado::Sello)
            ErrorAjuste("AUTENTIFICA", "SELLO",
                        "the seal [AUTENTIFICA] SELLO is not the one this build was made with: the program refuses "
                        "the configuration (\"El archivo de configuración no pertenece a esta versión.\")");
        if (!LineaDe("PROTECCION", "C_3"))
            inf_.Error(Configuracion, 0,
                       "[PROTECCION] C_3, the data-file key, is missing: every data file is read with key 0");
        else if (a_.C_3 < 0 || a_.C_3 > 0xFFFF)
            AvisoAjuste("PROTECCION", "C_3",
                        "C_3=" + std::to_string(a_.C_3) + ": only its low 16 bits count, so the data-file key is " +
                            N(llave_));

        if (!NombreDeResultadosValido(a_.CARPETA_RESULTADOS))
            ErrorAjuste("CONTROL", "CARPETA_RESULTADOS",
                        "CARPETA_RESULTADOS=" + Q(a_.CARPETA_RESULTADOS) +
                            " is not a folder name (1 to 64 ASCII letters, digits, \".\", \"_\" and \"-\", not "
                            "beginning with \".\"): the program refuses the configuration (\"El nombre de la carpeta "
                            "de resultados no es válido: ...\")");

        const int visiblesEscritos = TMyIniFile(config_).ReadInteger("DATOS", "VISIBLES", 5);
        if (visiblesEscritos > DatosVisiblesMaximos)
            AvisoAjuste("DATOS", "VISIBLES",
                        "VISIBLES=" + std::to_string(visiblesEscritos) + ": sign-in shows at most " +
                            std::to_string(DatosVisiblesMaximos) + " data items, and reads it as " +
                            std::to_string(DatosVisiblesMaximos));
        if (a_.VISIBLES < 1)
            ErrorAjuste("DATOS", "VISIBLES",
                        "VISIBLES=" + std::to_string(a_.VISIBLES) +
                            ": sign-in shows no applicant data and links no applicant to an exam, so no exam starts");
        else if (a_.POS_ENLACE < 1 || a_.POS_ENLACE > a_.VISIBLES)
            ErrorAjuste("DATOS", "POS_ENLACE",
                        "POS_ENLACE=" + std::to_string(a_.POS_ENLACE) + " is not one of the " +
                            std::to_string(a_.VISIBLES) +
                            " data items shown (VISIBLES): sign-in links no applicant to an exam, so no exam starts "
                            "(\"Error al tratar de leer un archivo. (5)\")");
        for (int k = 1; k <= a_.VISIBLES && k <= static_cast<int>(a_.Enlaces.size()); ++k) {
            const std::string dato = "DATO" + std::to_string(k);
            const std::string& enlace = a_.Enlaces[static_cast<std::size_t>(k - 1)];
            if (!LineaDe("DATOS", dato))
                inf_.Aviso(Configuracion, 0,
                           "[DATOS] " + dato + " is missing: data item " + std::to_string(k) +
                               " is titled \"DATOS\" and shows field " + std::to_string(k) + " as it is");
            if (enlace == "-") {
                if (k == a_.POS_ENLACE)
                    ErrorAjuste("DATOS", dato,
                                dato + ", the data item that links applicants to an exam (POS_ENLACE), names no "
                                       "lookup file after a \",\": no exam starts");
                continue;
            }
            if (enlace.empty() || !NombreAbrible(enlace)) {
                ErrorAjuste("DATOS", dato,
                            dato + " names the lookup file " + Q(enlace) +
                                ", which the program cannot open: name it with ASCII letters and digits");
                continue;
            }
            if (!Arbol().Existe(Datos + enlace)) {
                ErrorAjuste("DATOS", dato,
                            dato + " names the lookup file " + U(Datos + enlace) + ", which is missing" +
                                Pista(Datos + enlace));
                continue;
            }
            listas_.emplace(Datos + enlace, TListaBusqueda{});
        }

        if (a_.CANT_OPCIONES < 1 || a_.CANT_OPCIONES > TReactivo::MaxOpciones)
            ErrorAjuste("PERMUTA", "CANT_OPCIONES",
                        "CANT_OPCIONES=" + std::to_string(a_.CANT_OPCIONES) + ": an item has 1 to 5 options");
        else if (a_.OPCIONES_RIGIDAS < 0 || a_.OPCIONES_RIGIDAS > a_.CANT_OPCIONES)
            ErrorAjuste("PERMUTA", "OPCIONES_RIGIDAS",
                        "OPCIONES_RIGIDAS=" + std::to_string(a_.OPCIONES_RIGIDAS) + " is not 0 to CANT_OPCIONES (" +
                            std::to_string(a_.CANT_OPCIONES) + "): no sheet can be drawn (\"No se puede crear las permutas\")");
        // The bank takes an option count it can hold and ignores any other.
        opciones_ = a_.CANT_OPCIONES >= 0 && a_.CANT_OPCIONES <= TReactivo::MaxOpciones ? a_.CANT_OPCIONES : 0;

        // A new sheet may draw any version of the list, so every one is loaded.
        TPermuta hoja;
        hoja.SetVersiones(a_.VERSIONES);
        hoja.SetPermutaVersiones(true);
        for (int i = 1; i <= hoja.CantVersiones(); ++i) {
            try {
                versiones_.push_back(hoja.NumVersion(i));
            } catch (const std::exception&) {
                ErrorAjuste("PERMUTA", "VERSIONES",
                            "VERSIONES=" + Q(a_.VERSIONES) + ": " +
                                Q(hoja.ListaDeVersiones()[static_cast<std::size_t>(i - 1)]) +
                                " is not a version number: no sheet can be drawn (\"No se puede crear las permutas\")");
            }
        }
    }

    // Another installation of this machine that keeps its exam sheets in
    // the same results folder: the program lists beside that folder every
    // installation that used it. Sources become an installation only when
    // a build names it, so they are compared when a build checks them.
    void CarpetaCompartida(Forma forma)
    {
        const std::string propia = forma == Forma::Instalacion ? carpeta_ : excluida_;
        const std::string comun = PlataformaActual().CarpetaDatosComunes();
        if (propia.empty() || comun.empty() || !NombreDeResultadosValido(a_.CARPETA_RESULTADOS))
            return;
        const std::string carpetaNombre = CarpetaDelNombre(comun, a_.CARPETA_RESULTADOS);
        std::error_code ec;
        for (const std::string& otra : InstalacionesAnotadas(carpetaNombre)) {
            if (MismaCarpeta(otra, propia))
                continue;
            // One removed or renamed since shares nothing any more.
            if (!fs::is_regular_file(otra + Configuracion, ec) || NombreResultadosDe(otra) != a_.CARPETA_RESULTADOS)
                continue;
            AvisoAjuste("CONTROL", "CARPETA_RESULTADOS",
                        "the results folder " + carpetaNombre + "Resultados/ is also that of the installation in " +
                            otra + ": the exam sheets of equal applicant numbers would mix (one installation "
                                   "resumes the other's exam, or sets its sheet aside); give each installation a "
                                   "[CONTROL] CARPETA_RESULTADOS of its own");
        }
    }

    // The results folder holds applicants' sheets, result files and the
    // store, names and scores: nobody but its owner (and, in a lab's
    // set-group-ID folder, the group) should read it.
    void ResultadosALaVista()
    {
        const std::string comun = PlataformaActual().CarpetaDatosComunes();
        if (comun.empty() || !NombreDeResultadosValido(a_.CARPETA_RESULTADOS))
            return;
        const std::string carpeta = CarpetaDelNombre(comun, a_.CARPETA_RESULTADOS) + "Resultados/";
        std::error_code ec;
        const fs::perms p = fs::status(carpeta, ec).permissions();
        if (ec || !fs::is_directory(carpeta, ec))
            return;
        if ((p & (fs::perms::others_read | fs::perms::others_exec)) != fs::perms::none)
            AvisoAjuste("CONTROL", "CARPETA_RESULTADOS",
                        "the results folder " + carpeta +
                            " can be read by every user of this machine (applicants' names and scores): chmod o-rwx it");
    }

    // The same folder, whether the two exist yet or not.
    static bool MismaCarpeta(const std::string& a, const std::string& b)
    {
        std::error_code ec;
        if (fs::equivalent(a, b, ec))
            return true;
        auto forma = [](std::string ruta) {
            while (ruta.size() > 1 && ruta.back() == '/')
                ruta.pop_back();
            std::error_code e;
            const fs::path p = fs::weakly_canonical(ruta, e);
            return e ? fs::path(ruta).lexically_normal() : p;
        };
        return forma(a) == forma(b);
    }

    // --- Lookup lists and the applicant file ------------------------------

    void LeeExamenes()
    {
        if (!Arbol().Existe(Examenes)) {
            inf_.Error(Examenes, 0,
                       "missing: no exam can start (\"No se encuentra el archivo :...(5)\")" + Pista(Examenes));
            return;
        }
        const TLineas* lineas = Dato(Examenes);
        if (!lineas)
            return;
        examenesLeidos_ = true;
        for (std::size_t i = 0; i < lineas->size(); ++i) {
            TExamen e;
            e.linea = i + 1;
            e.valido = LeeDefinicion((*lineas)[i], e.definicion, &e.campoMalo);
            examenes_.push_back(std::move(e));
        }
    }

    void Listas()
    {
        for (auto& [rel, lista] : listas_) {
            const TLineas* lineas = Dato(rel);
            if (!lineas)
                continue;
            lista.leida = true;
            for (std::size_t i = 0; i < lineas->size(); ++i) {
                const std::string& l = (*lineas)[i];
                ++lista.entradas;
                const auto coma = l.find(',');
                const std::string clave = coma == std::string::npos ? std::string() : l.substr(0, coma);
                lista.claves.push_back(clave);
                if (coma == std::string::npos) {
                    inf_.Aviso(rel, i + 1, "no \",\": this entry has no code, and searches never find it");
                    continue;
                }
                if (clave.empty()) {
                    inf_.Aviso(rel, i + 1, "empty code before the first \",\"");
                    continue;
                }
                if (auto it = lista.codigos.find(clave); it != lista.codigos.end())
                    inf_.Aviso(rel, i + 1,
                               "code " + Q(clave) + " again (first at line " + N(it->second) +
                                   "): searches find the first");
                else
                    lista.codigos.emplace(clave, i + 1);
            }
            if (lista.entradas == 0)
                inf_.Aviso(rel, 0, "is empty: no code is found in it");
        }

        const std::string enlace = Enlace(a_.POS_ENLACE);
        if (!enlace.empty()) {
            const TListaBusqueda& lista = listas_.at(enlace);
            enlaceLeido_ = lista.leida;
            if (lista.leida)
                ExamenesDeLista(enlace);
            if (lista.leida && lista.entradas == 0)
                inf_.Error(enlace, 0, "is empty, and it links applicants to an exam: no exam starts");
        }
        Registro();
    }

    // The lookup file of data item k when it was found, else "".
    std::string Enlace(int k) const
    {
        if (k < 1 || k > a_.VISIBLES || k > static_cast<int>(a_.Enlaces.size()))
            return {};
        const std::string rel = Datos + a_.Enlaces[static_cast<std::size_t>(k - 1)];
        return listas_.count(rel) ? rel : std::string();
    }

    // Field 3 of the linking list is the exam: a line of veldrix5.exf.
    void ExamenesDeLista(const std::string& rel)
    {
        const TLineas& lineas = *Dato(rel);
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            if (lineas[i].find(',') == std::string::npos)
                continue;
            TMyStringData campos;
            campos.Separa(lineas[i], ',');
            const std::string examen = campos.Campo(3);
            const std::string quien = "applicants with code " + Q(campos.Campo(1));
            int numero = 0;
            if (!TextoAEntero(examen, numero))
                inf_.Error(rel, i + 1,
                           "field 3 " + Q(examen) + " is not an exam number (a line of veldrix5.exf): " + quien +
                               " cannot start an exam");
            else if (examenesLeidos_ && (numero < 1 || static_cast<std::size_t>(numero) > examenes_.size()))
                inf_.Error(rel, i + 1,
                           "exam " + examen + " has no line in " + Examenes + " (it has " + N(examenes_.size()) +
                               "): " + quien + " cannot start an exam");
            else
                referidos_.insert(static_cast<std::size_t>(numero));
        }
    }

    // A registration offers the linking list and takes the code at the same
    // place of the next data item's list.
    void Registro()
    {
        if (!a_.PUEDE_CAPTURAR)
            return;
        const std::string primera = Enlace(a_.POS_ENLACE);
        if (primera.empty() || !listas_.at(primera).leida)
            return;
        const TListaBusqueda& uno = listas_.at(primera);
        bool solo = false;
        if (a_.SOLO_UNA_CARRERA) {
            solo = !a_.CARRERA_FIJA.empty() &&
                   std::any_of(uno.claves.begin(), uno.claves.end(),
                               [this](const std::string& c) { return IgualSinMayusculasAscii(c, a_.CARRERA_FIJA); });
            if (!solo && !uno.claves.empty())
                inf_.Aviso(Configuracion,
                           LineaDe("CONTROL", LineaDe("CONTROL", "CARRERA_FIJA") ? "CARRERA_FIJA" : "SOLO_UNA_CARRERA"),
                           "SOLO_UNA_CARRERA is TRUE but CARRERA_FIJA " +
                               (a_.CARRERA_FIJA.empty() ? std::string("is empty")
                                                        : Q(a_.CARRERA_FIJA) + " is not a code of " + U(primera)) +
                               ": every registration silently takes the list's first entry");
        }
        const std::string segunda = Enlace(a_.POS_ENLACE + 1);
        if (solo || segunda.empty() || !listas_.at(segunda).leida)
            return;
        const TListaBusqueda& dos = listas_.at(segunda);
        if (dos.entradas > 0 && dos.entradas < uno.entradas)
            inf_.Aviso(segunda, 0,
                       "a registration takes the entry at the place chosen in " + U(primera) + ": this list has " +
                           N(dos.entradas) + " entries and that one " + N(uno.entradas) +
                           ", so choosing one of its last entries fails");
    }

    void CompruebaFichas()
    {
        const bool cifradas = a_.ENCRIPTA_FICHAS;
        if (!Arbol().Existe(Fichas)) {
            if (cifradas)
                inf_.Error(Fichas, 0,
                           "missing: no applicant is found, and registering fails while [CONTROL] ENCRIPTA_FICHAS "
                           "is TRUE");
            else
                inf_.Aviso(Fichas, 0, "missing: no applicant is listed; the first registration makes it");
            return;
        }
        const TLineas* leidas = Arbol().Lineas(Fichas, cifradas, llave_, llaveDicha_);
        if (!leidas)
            return;
        const TLineas& lineas = *leidas;

        // The lookup list of each data item shown, when it could be read.
        std::vector<std::pair<int, const TListaBusqueda*>> codigos;
        for (int k = 1; k <= a_.VISIBLES; ++k) {
            const std::string rel = Enlace(k);
            if (!rel.empty() && listas_.at(rel).leida)
                codigos.emplace_back(k, &listas_.at(rel));
        }
        const bool enlaceValido = a_.POS_ENLACE >= 1 && a_.POS_ENLACE <= a_.VISIBLES;

        std::unordered_map<std::string, std::size_t> primeras;
        primeras.reserve(lineas.size());
        std::vector<int> totales(lineas.size(), 0);
        std::map<int, std::size_t> cuantas;
        TMyStringData campos;
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            const std::string& l = lineas[i];
            const std::size_t n = i + 1;
            if (l.empty()) {
                inf_.Aviso(Fichas, n, "empty line");
                continue;
            }
            const auto coma = l.find(',');
            if (coma == std::string::npos) {
                inf_.Aviso(Fichas, n, "no \",\": this line has no applicant number, and sign-in never finds it");
                continue;
            }
            const std::string ficha = l.substr(0, coma);
            if (auto [it, nueva] = primeras.emplace(ficha, n); !nueva)
                inf_.Error(Fichas, n,
                           "applicant " + Q(ficha) + " again (first at line " + N(it->second) +
                               "): sign-in always finds the first");
            NumeroTecleable(ficha, n);
            // A dropped field moves every later one; what they hold then says
            // nothing more.
            if (l.find('#') != std::string::npos && Almohadillas(l, n))
                continue;

            campos.Separa(l, ',');
            const int total = campos.Total();
            totales[i] = total;
            ++cuantas[total];
            if (enlaceValido && total < a_.POS_ENLACE)
                inf_.Error(Fichas, n,
                           "no field " + std::to_string(a_.POS_ENLACE) +
                               " ([DATOS] POS_ENLACE), the code that links the applicant to an exam");
            else if (total < a_.VISIBLES)
                inf_.Aviso(Fichas, n,
                           std::to_string(total) + " fields, but sign-in shows " + std::to_string(a_.VISIBLES) +
                               " ([DATOS] VISIBLES): the last ones show empty");
            for (const auto& [k, lista] : codigos) {
                const std::string codigo = campos.Campo(k);
                if (k > total || lista->codigos.count(codigo))
                    continue;
                const bool liga = k == a_.POS_ENLACE;
                inf_.Error(Fichas, n,
                           "field " + std::to_string(k) + " " + Q(codigo) + " is not a code of " + U(Enlace(k)) +
                               " (DATO" + std::to_string(k) + "): sign-in shows " +
                               (liga ? "the exam of an earlier search, or none" : "the name of an earlier search"));
            }
            if (a_.POSICION_CALIF > 0) {
                const std::string calificacion = campos.Campo(a_.POSICION_CALIF);
                double v = 0;
                if (!calificacion.empty() && !TextoAReal(calificacion, v))
                    inf_.Error(Fichas, n,
                               "field " + std::to_string(a_.POSICION_CALIF) + " " + Q(calificacion) +
                                   " ([DATOS] POSICION_CALIF) is not a grade written with \".\": the exam start "
                                   "stops with an error");
            }
            if (!campos.Campo(9).empty())
                TomaDeRespaldo(campos, n);
        }

        // A "," inside a field (a name) gives a record one field more than
        // its neighbours, and every field after it moves.
        std::size_t mas = 0;
        int comun = 0;
        for (const auto& [total, veces] : cuantas) {
            if (veces > mas) {
                mas = veces;
                comun = total;
            }
        }
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            if (totales[i] > comun && mas > 1)
                inf_.Aviso(Fichas, i + 1,
                           std::to_string(totales[i]) + " fields where most applicants have " + std::to_string(comun) +
                               ": a \",\" inside a field (a name?) moves every field after it");
        }
    }

    // The sign-in field takes at most ten characters and refuses some.
    // Datos/adaptaciones.exf, when there is one: every profile line as the
    // program reads it, and the tools every applicant gets.
    void CompruebaAdaptaciones()
    {
        TAdaptaciones todos;
        for (const std::string& ajena : AgregaHerramientas(a_.HERRAMIENTAS, todos))
            ErrorAjuste("ADAPTACIONES", "HERRAMIENTAS",
                        "HERRAMIENTAS names " + Q(ajena) +
                            ", which is no tool (ELIMINADOR, LECTURA or PAUSAS): it gives nothing");
        const std::string rel = std::string("Datos/") + ArchivoAdaptaciones;
        if (!Arbol().Existe(rel))
            return;
        const TLineas* leidas = Dato(rel);
        if (!leidas)
            return;
        std::set<std::string> inscritas;
        if (const TLineas* fichas = Arbol().Existe(Fichas) ? Arbol().Lineas(Fichas, a_.ENCRIPTA_FICHAS, llave_, llaveDicha_)
                                                           : nullptr) {
            for (const std::string& l : *fichas)
                inscritas.insert(l.substr(0, l.find(',')));
        }
        std::map<std::string, std::size_t> primera;
        for (std::size_t i = 0; i < leidas->size(); ++i) {
            const std::size_t n = i + 1;
            if (!EsLineaDePerfil((*leidas)[i]))
                continue;
            const TPerfil p = LeePerfil((*leidas)[i]);
            for (const std::string& e : p.Errores)
                inf_.Error(rel, n, e + (e.find("again") == std::string::npos ? ": that entry is left out" : ""));
            if (p.Ficha.empty())
                continue;
            NumeroTecleable(p.Ficha, n, rel);
            if (const auto [it, nueva] = primera.emplace(p.Ficha, n); !nueva) {
                inf_.Aviso(rel, n,
                           "applicant " + Q(p.Ficha) + " again (first at line " + N(it->second) +
                               "): the program uses the first");
                continue;
            }
            if (inscritas.count(p.Ficha))
                continue;
            if (a_.PUEDE_CAPTURAR)
                inf_.Aviso(rel, n,
                           "applicant " + Q(p.Ficha) +
                               " is not in the applicant file: the profile applies once that number registers");
            else
                inf_.Error(rel, n,
                           "applicant " + Q(p.Ficha) +
                               " is not in the applicant file and [CONTROL] PUEDE_CAPTURAR is FALSE: the profile "
                               "never applies");
        }
    }

    void NumeroTecleable(const std::string& ficha, std::size_t n, const std::string& archivo = Fichas)
    {
        if (ficha.empty()) {
            inf_.Error(archivo, n, "empty applicant number before the first \",\"");
            return;
        }
        const auto vedado = ficha.find_first_of(CaracteresVedados);
        const auto control = std::find_if(ficha.begin(), ficha.end(),
                                          [](char c) { return EsControl1252(static_cast<unsigned char>(c)); });
        if (control != ficha.end())
            inf_.Error(archivo, n,
                       "applicant number " + Q(ficha) + " holds a control character (code " +
                           std::to_string(static_cast<unsigned char>(*control)) +
                           "), which the number field refuses: it can never be typed, and it would name no file");
        else if (vedado != std::string::npos)
            inf_.Error(archivo, n,
                       "applicant number " + Q(ficha) + " holds " + Q(ficha.substr(vedado, 1)) +
                           ", which the number field refuses: it can never be typed at sign-in");
        else if (ficha.size() > LargoFicha)
            inf_.Error(archivo, n,
                       "applicant number " + Q(ficha) + " has " + N(ficha.size()) +
                           " characters; the number field takes " + N(LargoFicha));
    }

    bool Almohadillas(const std::string& linea, std::size_t n)
    {
        std::size_t inicio = 0;
        for (int campo = 1;; ++campo) {
            const auto coma = linea.find(',', inicio);
            if (inicio < linea.size() && linea[inicio] == '#') {
                const std::string texto = linea.substr(inicio, coma == std::string::npos ? std::string::npos : coma - inicio);
                inf_.Error(Fichas, n,
                           "field " + std::to_string(campo) + " " + Q(texto) +
                               " begins with \"#\": the program drops it, and every field after it moves up one");
                return true;
            }
            if (coma == std::string::npos)
                return false;
            inicio = coma + 1;
        }
    }

    // Fields 9 to 11: an earlier sheet in the backup folder whose answers
    // from position field 10 to field 11 are taken over.
    void TomaDeRespaldo(const TMyStringData& campos, std::size_t n)
    {
        int primero = 0, ultimo = 0;
        if (!TextoAEntero(campos.Campo(10), primero) || !TextoAEntero(campos.Campo(11), ultimo) || primero < 1 ||
            ultimo < primero) {
            inf_.Aviso(Fichas, n,
                       "field 9 names the earlier sheet " + Q(campos.Campo(9)) +
                           ", but fields 10 and 11 are not its first and last position: nothing is taken over");
            return;
        }
        if (Arbol().Tipo() == Forma::Instalacion && !Arbol().Existe(Respaldo + campos.Campo(9) + ".dat"))
            inf_.Aviso(Fichas, n,
                       "field 9 names the earlier sheet " + U(Respaldo + campos.Campo(9) + ".dat") +
                           ", which is missing: nothing is taken over");
    }

    // --- Exams, permutation files, items ----------------------------------

    void CompruebaExamenes()
    {
        // Exams that some entry of the linking list names first, so that a
        // file they share with an unused exam is checked as used.
        for (const bool usados : {true, false}) {
            for (const TExamen& e : examenes_) {
                const bool usado = !enlaceLeido_ || referidos_.count(e.linea);
                if (usado != usados)
                    continue;
                TInforme::Atenuacion atenua(inf_, !usado);
                if (!usado && !(*Dato(Examenes))[e.linea - 1].empty())
                    inf_.Aviso(Examenes, e.linea,
                               "exam " + N(e.linea) + " is not named in field 3 of any entry of " +
                                   U(Enlace(a_.POS_ENLACE)) + ": no applicant takes it");
                Examen(e);
            }
        }
    }

    void Examen(const TExamen& e)
    {
        const std::size_t n = e.linea;
        const std::string& texto = (*Dato(Examenes))[n - 1];
        const std::string forma = ": a line reads the permutation file, then an item count and an item file for "
                                  "each group";
        if (texto.empty()) {
            inf_.Error(Examenes, n, "empty: exam " + N(n) + " has no items");
            return;
        }
        if (!e.valido) {
            TStringData campos;
            campos.Separa(texto);
            inf_.Error(Examenes, n,
                       "field " + std::to_string(e.campoMalo) + " " + Q(campos.Campo(e.campoMalo)) +
                           " is not an item count" + forma);
            return;
        }
        const TDefinicionExamen& d = e.definicion;
        if (d.Grupos.empty()) {
            inf_.Error(Examenes, n, "names no item group" + forma);
            return;
        }
        int campo = 2;
        for (const TGrupoReactivos& g : d.Grupos) {
            if (g.Cantidad < 1)
                inf_.Error(Examenes, n, "field " + std::to_string(campo) + ": a group of " + std::to_string(g.Cantidad) + " items");
            if (g.Patron.empty())
                inf_.Error(Examenes, n,
                           "the item count " + std::to_string(g.Cantidad) + " in field " + std::to_string(campo) +
                               " has no item file after it");
            campo += 2;
        }
        const long long total = d.Reactivos();
        if (total > TPermuta::MaxReactivos)
            inf_.Error(Examenes, n, std::to_string(total) + " items: an exam holds at most 999");
        if (a_.PERM_REACTIVOS)
            Permutacion(d.ArchivoPermutacion, total, n);
        for (const TGrupoReactivos& g : d.Grupos) {
            if (g.Patron.empty() || g.Cantidad < 1)
                continue;
            for (int v : versiones_) {
                const std::string nombre = ArchivoDeVersion(g.Patron, v);
                const std::string rel = Datos + nombre;
                if (!NombreAbrible(nombre))
                    inf_.Error(Examenes, n,
                               "the item file " + Q(nombre) + " cannot be opened: name it with ASCII letters and digits");
                else if (!Arbol().Existe(rel))
                    inf_.Error(Examenes, n,
                               "the item file " + U(rel) + " (version " + std::to_string(v) + " of " + Q(g.Patron) +
                                   ") is missing: its items show \"nada\"" + Pista(rel));
                else
                    Items(rel, g.Cantidad, n);
            }
        }
    }

    void Permutacion(const std::string& nombre, long long total, std::size_t n)
    {
        const std::string rel = Datos + nombre;
        if (nombre.empty() || !NombreAbrible(nombre)) {
            inf_.Error(Examenes, n,
                       "field 1 " + Q(nombre) + " names no permutation file the program can open, and [PERMUTA] "
                       "PERM_REACTIVOS is TRUE: no sheet can be drawn");
            return;
        }
        if (!Arbol().Existe(rel)) {
            inf_.Error(Examenes, n,
                       "the permutation file " + U(rel) + " is missing: no sheet can be drawn (\"No se puede leer el "
                       "archivo de permutaciones\")" + Pista(rel));
            return;
        }
        auto [it, nuevo] = bloques_.emplace(rel, 0);
        if (nuevo) {
            if (const TLineas* lineas = Dato(rel)) {
                std::vector<int> bloques;
                std::size_t malo = 0;
                it->second = BloquesDePermutacion(*lineas, bloques, &malo);
                if (it->second == 0) {
                    if (malo >= lineas->size()) {
                        inf_.Error(rel, 0, "holds no block: its blocks add up to 0 positions");
                    } else {
                        const std::string& l = (*lineas)[malo];
                        int v = 0;
                        const std::string sin = l.substr(std::min(l.find_first_not_of(' '), l.size()));
                        if (!TextoAEntero(sin, v))
                            inf_.Error(rel, malo + 1, Q(l) + " is not a block size (a whole number on its own)");
                        else if (v < 0)
                            inf_.Error(rel, malo + 1, "a block of " + std::to_string(v) + " positions");
                        else
                            inf_.Error(rel, malo + 1, "with this block the blocks add up to more than 999 positions");
                    }
                }
            }
        }
        if (it->second > 0 && it->second != total)
            inf_.Error(Examenes, n,
                       "the blocks of " + U(rel) + " add up to " + std::to_string(it->second) +
                           " positions, but this exam has " + std::to_string(total) + " items");
    }

    void Items(const std::string& rel, int cantidad, std::size_t n)
    {
        if (!items_.insert(rel + "\n" + std::to_string(cantidad)).second)
            return;
        const TLineas* leidas = Dato(rel);
        if (!leidas)
            return;
        const TLineas& l = *leidas;
        if (l.empty()) {
            inf_.Error(rel, 0, "is empty: its items show \"nada\"");
            return;
        }
        std::size_t siguiente = 0;
        const auto entradas = EntradasDeReactivos(l, DelimitadorReactivos, opciones_, cantidad, &siguiente);
        const std::string bloques = "every item has " + std::to_string(opciones_) + " option blocks ([PERMUTA] CANT_OPCIONES)";
        const std::size_t forma = entradas.empty() ? 0 : Comas(l[entradas.front().Cabecera]);
        bool corrido = false;
        for (std::size_t k = 0; k < entradas.size(); ++k) {
            const TEntradaReactivo& e = entradas[k];
            const std::string item = "item " + N(k + 1);
            if (!corrido && k > 0 && Comas(l[e.Cabecera]) != forma)
                corrido = Corrimiento(rel, l, entradas, k, forma, bloques);
            // After a shift every block is read out of place; saying so for
            // each would bury the one mistake.
            if (corrido)
                continue;
            Bloques(rel, l, e, item, bloques);
            Medio(rel, e.Cabecera + 1, l[e.Cabecera]);
        }
        if (entradas.size() < static_cast<std::size_t>(cantidad))
            inf_.Error(rel, l.size(),
                       "holds " + N(entradas.size()) + " items, but " + Examenes + " line " + N(n) + " gives it " +
                           std::to_string(cantidad) + ": the others show \"nada\"");
        else if (siguiente < l.size())
            inf_.Aviso(rel, siguiente + 1,
                       "the program reads the " + std::to_string(cantidad) + " items " + Examenes + " line " + N(n) +
                           " gives this file; lines " + N(siguiente + 1) + " to " + N(l.size()) +
                           " after them are not read");
    }

    // Entry k's header line does not look like the first one. When a line
    // that does lies inside the blocks around it, an item before it has a
    // block too few or too many: say where. True when so.
    bool Corrimiento(const std::string& rel, const TLineas& l, const std::vector<TEntradaReactivo>& entradas,
                     std::size_t k, std::size_t forma, const std::string& bloques)
    {
        const TEntradaReactivo& e = entradas[k];
        const TEntradaReactivo& antes = entradas[k - 1];
        auto busca = [&](const TBloqueReactivo& b) {
            for (std::size_t i = b.Inicio; i < b.Fin; ++i) {
                if (Comas(l[i]) == forma)
                    return i;
            }
            return std::string::npos;
        };
        const std::string item = "item " + N(k + 1);
        const std::string previo = "item " + N(k);
        for (int j = antes.CantOpciones - 1; j >= 0; --j) {
            const std::size_t i = busca(antes.Opciones[static_cast<std::size_t>(j)]);
            if (i == std::string::npos)
                continue;
            inf_.Error(rel, i + 1,
                       "this looks like the header of " + item + ", but the program reads it inside option " +
                           std::to_string(j + 1) + " of " + previo + ": " + previo +
                           " lacks an option block or a closing \"" + DelimitadorReactivos +
                           "\" line, so every item after it is shifted; " + bloques);
            return true;
        }
        std::vector<const TBloqueReactivo*> despues{&e.Pregunta};
        for (int j = 0; j < e.CantOpciones; ++j)
            despues.push_back(&e.Opciones[static_cast<std::size_t>(j)]);
        for (const TBloqueReactivo* b : despues) {
            const std::size_t i = busca(*b);
            if (i == std::string::npos)
                continue;
            inf_.Error(rel, i + 1,
                       "this looks like the header of " + item + ", but the program takes line " +
                           N(e.Cabecera + 1) + " for that header: " + previo +
                           " has an option block too many, so every item after it is shifted; " + bloques);
            return true;
        }
        inf_.Aviso(rel, e.Cabecera + 1,
                   item + "'s header has " + N(Comas(l[e.Cabecera]) + 1) + " fields where item 1's has " +
                       N(forma + 1));
        return false;
    }

    void Bloques(const std::string& rel, const TLineas& l, const TEntradaReactivo& e, const std::string& item,
                 const std::string& bloques)
    {
        const std::string cierre = " has no closing \"" + std::string(DelimitadorReactivos) +
                                   "\" line: the file ends inside it, and its last line is lost";
        if (!e.Pregunta.Cerrado) {
            inf_.Error(rel, e.Pregunta.Inicio + 1, item + "'s stem" + cierre);
            return;
        }
        if (e.Pregunta.Inicio == e.Pregunta.Fin)
            inf_.Error(rel, e.Pregunta.Fin + 1, item + " has an empty stem");
        for (int j = 0; j < e.CantOpciones; ++j) {
            const TBloqueReactivo& b = e.Opciones[static_cast<std::size_t>(j)];
            const std::string opcion = item + "'s option " + std::to_string(j + 1);
            if (!b.Cerrado) {
                inf_.Error(rel, b.Inicio + 1, opcion + cierre);
                return;
            }
            if (b.Inicio == b.Fin)
                inf_.Aviso(rel, b.Fin + 1, opcion + " is empty");
        }
        if (e.CantOpciones < opciones_)
            inf_.Error(rel, l.size(),
                       "the file ends after " + std::to_string(e.CantOpciones) + " option blocks of " + item +
                           "; " + bloques);
    }

    // Field 5 of an item header: its reading text or its picture or clip.
    void Medio(const std::string& rel, std::size_t linea, const std::string& cabecera)
    {
        TMyStringData campos;
        campos.Separa(cabecera, ',');
        const std::string nombre = campos.Campo(5);
        if (nombre.empty())
            return;
        if (nombre.size() > TReactivo::LargoNombre) {
            inf_.Error(rel, linea,
                       "the file name " + Q(nombre) + " is longer than " + N(TReactivo::LargoNombre) +
                           " characters: the program cuts it to " + Q(nombre.substr(0, TReactivo::LargoNombre)));
            return;
        }
        if (!NombreAbrible(nombre)) {
            inf_.Error(rel, linea,
                       "the file name " + Q(nombre) +
                           " cannot be opened by the program: name files with ASCII letters and digits, \"/\" "
                           "between folders");
            return;
        }
        if (TReactivo::EsArchivoTexto(nombre)) {
            const std::string texto = Datos + nombre;
            if (!Arbol().Existe(texto)) {
                inf_.Error(rel, linea,
                           "the reading text " + U(texto) + " is missing: showing this item stops with an error box" +
                               Pista(texto));
                return;
            }
            if (const TLineas* lineas = Dato(texto); lineas && lineas->empty() && vistos_.insert(texto).second)
                inf_.Aviso(texto, 0, "is empty");
            return;
        }
        // The exam window decides by the extension of the file-name part.
        const auto barra = nombre.find_last_of('/');
        const auto punto = nombre.find_last_of('.');
        const std::string extension = punto == std::string::npos || (barra != std::string::npos && punto < barra)
                                          ? std::string()
                                          : MayusculasAscii(nombre.substr(punto));
        if (extension.empty()) {
            if (nombre.find("_JPG") == std::string::npos) {
                inf_.Aviso(rel, linea,
                           Q(nombre) + " has no extension and is not a picture the program carries: the item shows "
                                       "nothing for it");
                return;
            }
            QImage imagen;
            if (!CargaImagen(QString::fromLatin1(nombre.c_str()), imagen))
                inf_.Error(rel, linea,
                           Q(nombre) + " is not a picture the program carries: the item shows an empty picture");
            return;
        }
        if (extension != ".JPG" && extension != ".BMP" && extension != ".WAV") {
            inf_.Error(rel, linea,
                       "the program shows nothing for a " + Q(extension) +
                           " file: pictures are .jpg or .bmp, clips .wav");
            return;
        }
        const bool clip = extension == ".WAV";
        const std::string ruta = BuscaArchivo(Arbol().Raiz() + Datos, nombre);
        std::error_code ec;
        if (!fs::is_regular_file(ruta, ec)) {
            inf_.Error(rel, linea,
                       std::string(clip ? "the clip " : "the picture ") + U(Datos + nombre) + " is missing: " +
                           (clip ? "playing it says \"No se localiza archivo de audio\""
                                 : "showing this item stops with an error box"));
            return;
        }
        const std::string hallado = ruta.substr(Arbol().Raiz().size());
        if (!vistos_.insert(hallado).second)
            return;
        if (clip) {
            std::ifstream archivo(ruta, std::ios::binary);
            char cabeza[12] = {};
            archivo.read(cabeza, sizeof cabeza);
            if (archivo.gcount() != sizeof cabeza || std::string(cabeza, 4) != "RIFF" ||
                std::string(cabeza + 8, 4) != "WAVE")
                inf_.Aviso(hallado, 0, "does not begin like a WAV file: the clip may not play");
            return;
        }
        QImage imagen;
        if (CargaArchivoImagen(RutaAQString(ruta), imagen)) {
            Cabe(hallado, imagen.size());
            return;
        }
        const QSize tamano = QImageReader(RutaAQString(ruta)).size();
        if (extension == ".JPG" && qint64(tamano.width()) * tamano.height() > PixelesMaximosJpeg)
            inf_.Error(hallado, 0,
                       "is " + std::to_string(tamano.width()) + " x " + std::to_string(tamano.height()) +
                           " pixels, more than the 4096 x 4096 the program decodes: showing its item stops "
                           "with an error box");
        else
            inf_.Error(hallado, 0,
                       std::string("does not decode as a ") + (extension == ".JPG" ? "JPEG" : "BMP") +
                           " picture: showing its item stops with an error box");
    }

    // A picture wider than 200 pixels stands at the left of the wide layout's
    // frame (325 pixels into the exam's panel), one up to 200 pixels over
    // the classic frame, and either from 10 pixels below the panel's top
    // when it is 400 or more high: what lies past the panel's 639 x 513 is
    // not shown.
    static constexpr int AnchoQueCabe = 639 - 325;
    static constexpr int AltoQueCabe = 513 - 10;

    void Cabe(const std::string& archivo, QSize tamano)
    {
        const int sobraAncho = tamano.width() - AnchoQueCabe;
        const int sobraAlto = tamano.height() - AltoQueCabe;
        if (sobraAncho <= 0 && sobraAlto <= 0)
            return;
        std::string cortes;
        if (sobraAncho > 0)
            cortes = "its right " + std::to_string(sobraAncho) + " pixels";
        if (sobraAlto > 0)
            cortes += std::string(cortes.empty() ? "its" : " and its") + " bottom " + std::to_string(sobraAlto) +
                      " pixels";
        inf_.Aviso(archivo, 0,
                   "is " + std::to_string(tamano.width()) + " x " + std::to_string(tamano.height()) +
                       " pixels: the exam window has room for " + std::to_string(AnchoQueCabe) + " x " +
                       std::to_string(AltoQueCabe) + ", so " + cortes + " are cut off");
    }

    // --- Scoring tables, tutor, backup folder, every text -------------------

    void Tablas()
    {
        TInforme::Atenuacion sinResultados(inf_, !a_.MUESTRA);
        const bool normas = Arbol().Existe(Normas);
        const bool secciones = Arbol().Existe(Secciones);
        if (!a_.MUESTRA && !normas && !secciones)
            return;
        for (const auto& [rel, hay] : {std::pair{Normas, normas}, std::pair{Secciones, secciones}}) {
            if (!hay)
                inf_.Error(rel, 0, "missing: the results cannot be scored ([RESULTADOS] MUESTRA is TRUE)" + Pista(rel));
        }
        if (!normas || !secciones)
            return;
        const TLineas* n = Dato(Normas);
        const TLineas* s = Dato(Secciones);
        if (!n || !s)
            return;
        for (const TExamen& e : examenes_) {
            if (!e.valido || e.definicion.Reactivos() < 1)
                continue;
            TInforme::Atenuacion sinUso(inf_, enlaceLeido_ && !referidos_.count(e.linea));
            double media = 0, desviacion = 0;
            std::vector<TRegSeccion> filas;
            TFalloTablas fallo;
            if (!LeeTablas(*n, *s, static_cast<int>(e.linea), media, desviacion, filas, fallo)) {
                FalloDeTablas(fallo, *n, *s);
                continue;
            }
            int cubiertos = 0;
            for (const TRegSeccion& f : filas)
                cubiertos = std::max(cubiertos, f.Ultimo);
            if (cubiertos != e.definicion.Reactivos())
                inf_.Error(Normas, e.linea,
                           "its sections cover " + std::to_string(cubiertos) + " items, but exam " + N(e.linea) +
                               " has " + std::to_string(e.definicion.Reactivos()) + " (" + Examenes + " line " +
                               N(e.linea) + ")");
            if (desviacion < 0)
                inf_.Aviso(Normas, e.linea, "a negative standard deviation turns the scores upside down");
        }
        TMyStringData campos;
        for (std::size_t i = 0; i < s->size(); ++i) {
            campos = TMyStringData{};
            campos.Separa((*s)[i], ',');
            int cantidad = 0;
            if (!TextoAEntero(campos.Campo(2), cantidad))
                inf_.Error(Secciones, i + 1,
                           "field 2 " + Q(campos.Campo(2)) +
                               " is not an item count: a section line reads number, item count, name");
            else if (Comas((*s)[i]) > 2)
                inf_.Aviso(Secciones, i + 1,
                           "the section name holds a \",\": the fields end at each comma, so the report and the "
                           "results store show only " + Q(campos.Campo(3)) + "; write the name without commas");
            else if (campos.Campo(3).size() > TCalificacion::LargoNombre)
                inf_.Aviso(Secciones, i + 1, "the section name is longer than 50 characters: the report shows its first 50");
        }
    }

    void FalloDeTablas(const TFalloTablas& f, const TLineas& normas, const TLineas& secciones)
    {
        const std::string examen = "exam " + std::to_string(f.Linea);
        // A section line's own mistakes are reported with the section file.
        if (f.Archivo == TFalloTablas::Tabla::Secciones)
            return;
        if (static_cast<std::size_t>(f.Linea) > normas.size()) {
            inf_.Error(Normas, 0,
                       "has no line " + std::to_string(f.Linea) + " for " + examen + " (" + Examenes + " line " +
                           std::to_string(f.Linea) + "): its results cannot be scored");
            return;
        }
        const auto linea = static_cast<std::size_t>(f.Linea);
        TMyStringData campos;
        campos.Separa(normas[linea - 1], ',');
        const std::string valor = Q(campos.Campo(std::max(f.Campo, 1)));
        const std::string campo = "field " + std::to_string(f.Campo) + " " + valor;
        double v = 0;
        if (f.Campo == 0)
            inf_.Error(Normas, linea, "empty: " + examen + "'s results cannot be scored");
        else if (f.Campo == 2)
            inf_.Error(Normas, linea, campo + ", the mean raw score, is not a number written with \".\"");
        else if (f.Campo == 3 && TextoAReal(campos.Campo(3), v))
            inf_.Error(Normas, linea, "the standard deviation (field 3) is 0: no score can be computed");
        else if (f.Campo == 3)
            inf_.Error(Normas, linea, campo + ", the standard deviation, is not a number written with \".\"");
        else if (int m = 0; !TextoAEntero(campos.Campo(f.Campo), m))
            inf_.Error(Normas, linea,
                       campo + " is not a line number of veldrix7.exf: from field 4 on a norms line names the lines "
                               "of its exam's sections");
        else if (m >= 1 && static_cast<std::size_t>(m) <= secciones.size())
            inf_.Error(Normas, linea,
                       "its sections add up to more than " + std::to_string(TPermuta::MaxReactivos) +
                           " items at " + campo + ", more than any exam sheet holds: no score can be computed");
        else
            inf_.Error(Normas, linea,
                       campo + " names line " + std::to_string(m) + " of " + Secciones + ", which has " +
                           N(secciones.size()) + " lines");
    }

    void CompruebaTutor()
    {
        if (!a_.TUTOR)
            return;
        if (!Arbol().Existe(Tutor)) {
            inf_.Error(Tutor, 0,
                       "missing: [CONTROL] TUTOR is TRUE, so the program loads it at start and shows an error box" +
                           Pista(Tutor));
            return;
        }
        Arbol().Lineas(Tutor, false, 0, {});
    }

    void CompruebaRespaldo()
    {
        std::error_code ec;
        if (a_.RESPALDO && !fs::is_directory(Arbol().Ruta(Respaldo), ec))
            inf_.Error(Respaldo, 0,
                       "missing: [TRAYECTORIAS] RESPALDO is TRUE, and a copy of every exam sheet goes there (build "
                       "makes it)");
    }

    // Hidden files that an import killed half-way left in Datos/.
    void RestosDeImporta()
    {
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
    void TodosLosTextos()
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
            if (clase != ClaseFuente::Copia)
                Arbol().Lineas(rel, clase == ClaseFuente::Cifrada, llave_, llaveDicha_);
        }
    }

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

std::optional<Forma> Comprueba(const std::string& carpeta, std::optional<Forma> forma, TInforme& informe,
                               const std::string& excluida)
{
    return TComprobacion(carpeta, informe, excluida).Corre(forma);
}
