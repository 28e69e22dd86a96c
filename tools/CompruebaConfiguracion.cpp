// quentil-exf check, the configuration: every line as the configuration
// reader takes it, each value as its entry's type reads it, and what the
// settings ask of the rest of the folder and of this machine.
#include "CompruebaComun.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "platform/PlataformaQt.h"
#include "session/CarpetaResultados.h"
#include "store/ConexionPostgres.h"
#include "store/EAlmacen.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace comprueba {

namespace {

// Trims spaces and tabs from both ends only: "  A B" followed by a tab gives "A B", and a line of
// blanks gives "".
std::string Recorta(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The same folder, whether the two exist yet or not.
bool MismaCarpeta(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // equivalent needs both paths to exist and sets ec otherwise, so a folder not yet made falls
    // through to the comparison below.
    if (fs::equivalent(a, b, ec))
        return true;
    auto forma = [](std::string ruta) {
        // Trailing slashes are removed, except a lone "/", so "/srv/a/" and "/srv/a" compare
        // equal. weakly_canonical resolves the part that exists; on an error the path is only
        // normalised.
        while (ruta.size() > 1 && ruta.back() == '/')
            ruta.pop_back();
        std::error_code e;
        const fs::path p = fs::weakly_canonical(ruta, e);
        return e ? fs::path(ruta).lexically_normal() : p;
    };
    return forma(a) == forma(b);
}

}

bool TComprobacion::LeeConfiguracion()
{
    // The configuration has its own key compiled into the build. In a source folder Lineas ignores
    // the key and reads UTF-8.
    const TLineas* leidas =
        Arbol().Lineas(Configuracion, true, quentil::compilado::LlaveConfiguracion, "this build's configuration key");
    if (!leidas)
        return false;
    config_ = *leidas;
    // Recorre must run before LeeAjustes because it fills lineaDe_. LineaDe needs that map below
    // to find the lines of the two reals, and every later report uses it to point at a setting.
    Recorre();
    const TMyIniFile ini(config_);
    // A required real that does not read makes the reader reject everything; Tipo has already
    // reported it on its own line.
    if (LeeAjustes(ini, a_) == MensajeConfiguracionIlegible()) {
        // The two reals stopped the reading (reported on their lines);
        // the rest is read without them so the other files can be checked.
        TLineas sin = config_;
        for (const char* e : {"MED_PREPA", "DESV_PREPA"}) {
            // LineaDe counts from 1 and gives 0 when the entry has no line, so only an entry that
            // is present is blanked, at index n - 1.
            if (const std::size_t n = LineaDe("RESULTADOS", e))
                sin[n - 1].clear();
        }
        LeeAjustes(TMyIniFile(sin), a_);
    }
    // Only the low 16 bits are used: C_3=70000 gives 70000 & 0xFFFF = 4464, and -1 gives 65535.
    llave_ = static_cast<unsigned>(a_.C_3) & 0xFFFF;
    llaveDicha_ = "the data-file key " + N(llave_) + " ([PROTECCION] C_3)";
    // Semantica runs after the key is set, since its C_3 message quotes llave_.
    Semantica();
    return true;
}

// The configuration reader's own rules, line by line: a section begins at
// its first header, a line without a name that holds "]" ends it, entry
// names are exact, the first of two equal entries wins.
void TComprobacion::Recorre()
{
    std::string seccion;
    Estado estado = Estado::Ninguna;
    std::map<std::string, std::size_t> vistas;
    // seccion and estado carry over from line to line. vistas keeps the first line of each known
    // section, so it can be named when the section repeats.
    for (std::size_t i = 0; i < config_.size(); ++i) {
        const std::string& l = config_[i];
        const std::size_t n = i + 1;
        if (l.empty())
            continue;
        const bool comentario = l[0] == ';' || l[0] == '#';
        const auto igual = l.find('=');
        // The name is everything before the first "=". So "A=b=c" is A with the value b=c, and a
        // line starting with "=" has no name.
        const std::string nombre = igual == std::string::npos ? std::string() : l.substr(0, igual);
        if (!nombre.empty()) {
            // A commented-out entry is passed over silently.
            if (comentario)
                continue;
            Entrada(seccion, estado, nombre, l.substr(igual + 1), n);
            continue;
        }
        // The line is neither an entry nor a bracket line; only a comment is passed over without a
        // warning.
        if (l.find(']') == std::string::npos) {
            if (!comentario)
                inf_.Aviso(Configuracion, n,
                           igual == 0 ? "no entry name before \"=\": the program passes over this line"
                                      : "not an entry (no \"=\"): the program passes over this line; "
                                        "comments begin with \";\"");
            continue;
        }
        // Taken before estado changes, so the messages below can say whether a section being read
        // ends here.
        const bool leida = estado == Estado::Leida;
        if (l.front() == '[' && l.back() == ']') {
            // The name inside the brackets is matched in capitals. A section already seen switches
            // to Repetida, so Entrada skips its entries without a report for each one.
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
                // "[ CONTROL ]" is not known as written but is known once trimmed, so it gets an
                // error rather than the unknown-section warning.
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
        // A line with "]" and no name that is not an exact header, such as " [DATOS]" or a comment
        // holding "]", ends the current section for the reader. From here on, entries are outside
        // any section until the next header.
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

void TComprobacion::Entrada(const std::string& seccion, Estado estado, const std::string& nombre,
                            const std::string& valor, std::size_t n)
{
    // Covers entries before the first header or after a line that ended a section.
    if (estado == Estado::Ninguna) {
        inf_.Aviso(Configuracion, n, U(nombre) + " is outside any section: the program never reads it");
        return;
    }
    if (estado == Estado::Repetida)
        return;
    // These forms make lookups forgive case and blanks. SeccionDe names the section where the
    // entry would be known, and is empty when there is none.
    const std::string mayusculas = MayusculasAscii(Recorta(nombre));
    const std::string otra = SeccionDe(mayusculas);
    if (estado == Estado::Desconocida) {
        if (!otra.empty())
            inf_.Error(Configuracion, n,
                       mayusculas + " belongs in [" + otra + "]; the program does not read it here");
        return;
    }
    // The exact name is looked up first, since the program finds only an exact match.
    if (const TAjusteConocido* k = AjusteConocido(seccion, nombre)) {
        const std::string clave = seccion + "/" + nombre;
        // Keyed the way LineaDe builds its key. The first line stays recorded, so later messages
        // point at the entry the program uses.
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
        // The entry is known only once trimmed and put in capitals. If capitals alone make it
        // match, only the case was wrong; otherwise it had blanks. "TIPO " (a space before "=")
        // gives the first message, "tipo" the second.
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
    // The entry is known, but in another section.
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
void TComprobacion::Tipo(const TAjusteConocido& k, const std::string& nombre, const std::string& valor,
                         std::size_t n)
{
    const std::string dicho = U(nombre) + "=" + Q(valor);
    // An empty value takes the default, and is reported only when the entry has a default to take.
    if (valor.empty()) {
        if (*k.Defecto != '\0')
            inf_.Aviso(Configuracion, n, U(nombre) + " is empty: the program uses the default " + Q(k.Defecto));
        return;
    }
    // True when the value has leading or trailing spaces or tabs. Used to explain a failed whole
    // number and to warn about text.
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
        // Only TRUE and FALSE exactly are read as written; anything else reads as FALSE. " false"
        // trims and capitalises to FALSE and only warns, while "True" was meant to be true and is
        // an error.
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
        // This is the failure that stops the whole reading, which LeeConfiguracion works around by
        // rereading without MED_PREPA and DESV_PREPA.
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
void TComprobacion::Almacen()
{
    const bool laboratorio = a_.TIPO == "POSTGRESQL";
    // An empty TIPO gives no error here; any other name outside the three does.
    if (!a_.TIPO.empty() && !laboratorio && a_.TIPO != "SQLITE" && a_.TIPO != "NINGUNO")
        ErrorAjuste("ALMACEN", "TIPO",
                    "TIPO=" + U(a_.TIPO) +
                        " is not SQLITE, POSTGRESQL or NINGUNO: the program keeps no attempt anywhere");
    if (!laboratorio) {
        // CONEXION is mentioned only when it is written with a value.
        if (LineaDe("ALMACEN", "CONEXION") && !a_.CONEXION.empty())
            AvisoAjuste("ALMACEN", "CONEXION", "CONEXION is read only with TIPO=POSTGRESQL");
        return;
    }
    try {
        // The connection text is parsed as start-up parses it. Only a failure matters, and it
        // arrives as EAlmacen.
        LeeConexionPostgres(U(a_.CONEXION));
    } catch (const EAlmacen& e) {
        ErrorAjuste("ALMACEN", "CONEXION",
                    std::string(e.what()) + ": attempts wait on each workstation and never reach the server");
    }
}

// What the settings, as the program read them, ask of the installation.
void TComprobacion::Semantica()
{
    Almacen();
    if (a_.SELLO != quentil::compilado::Sello)
        ErrorAjuste("AUTENTIFICA", "SELLO",
                    "the seal [AUTENTIFICA] SELLO is not the one this build was made with: the program refuses "
                    "the configuration (\"El archivo de configuración no pertenece a esta versión.\")");
    // A missing C_3 line is an error with no line to point at. A present value outside 0 to 65535
    // is only a warning, quoting the key that results.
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
    DatosVisibles();
    AjustesDePermuta();
}

// The data items sign-in shows, and the lookup file each one names.
void TComprobacion::DatosVisibles()
{
    // The written value is read again from the lines, with default 5, because a_.VISIBLES holds
    // the value as the program took it, and the warning needs the number the file gives.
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
    // Bounded by both VISIBLES and the number of links read, so a count above the list stops at
    // its end. k counts from 1 and Enlaces from 0.
    for (int k = 1; k <= a_.VISIBLES && k <= static_cast<int>(a_.Enlaces.size()); ++k) {
        const std::string dato = "DATO" + std::to_string(k);
        const std::string& enlace = a_.Enlaces[static_cast<std::size_t>(k - 1)];
        if (!LineaDe("DATOS", dato))
            inf_.Aviso(Configuracion, 0,
                       "[DATOS] " + dato + " is missing: data item " + std::to_string(k) +
                           " is titled \"DATOS\" and shows field " + std::to_string(k) + " as it is");
        // "-" means no lookup file. Only the data item that links applicants to an exam must have
        // one.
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
        // Only a list whose file exists is recorded, still unread. emplace keeps a single entry
        // when two data items name the same file.
        listas_.emplace(Datos + enlace, TListaBusqueda{});
    }
}

// The option count and the versions every exam sheet is drawn with.
void TComprobacion::AjustesDePermuta()
{
    // CANT_OPCIONES must be 1 to TReactivo::MaxOpciones. The rigid count is checked only when
    // CANT_OPCIONES is within that range.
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
    // Each version is tried on its own. A bad one is reported and skipped, and the ones that read
    // still fill versiones_.
    for (int i = 1; i <= hoja.CantVersiones(); ++i) {
        try {
            versiones_.push_back(hoja.NumVersion(i));
        } catch (const std::exception&) {
            // Versions count from 1 while ListaDeVersiones counts from 0, hence i - 1.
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
void TComprobacion::CarpetaCompartida(Forma forma)
{
    // A source folder checked on its own has no installation to compare (excluida_ is empty), so
    // the check ends there.
    const std::string propia = forma == Forma::Instalacion ? carpeta_ : excluida_;
    const std::string comun = PlataformaActual().CarpetaDatosComunes();
    // Without a machine-wide data folder or a valid folder name there is no shared results folder
    // to look at.
    if (propia.empty() || comun.empty() || !NombreDeResultadosValido(a_.CARPETA_RESULTADOS))
        return;
    const std::string carpetaNombre = CarpetaDelNombre(comun, a_.CARPETA_RESULTADOS);
    std::error_code ec;
    for (const std::string& otra : InstalacionesAnotadas(carpetaNombre)) {
        // The listing holds this installation too. MismaCarpeta matches it even when it is written
        // with a trailing slash or in another path form.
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
void TComprobacion::ResultadosALaVista()
{
    const std::string comun = PlataformaActual().CarpetaDatosComunes();
    if (comun.empty() || !NombreDeResultadosValido(a_.CARPETA_RESULTADOS))
        return;
    const std::string carpeta = CarpetaDelNombre(comun, a_.CARPETA_RESULTADOS) + "Resultados/";
    std::error_code ec;
    // Errors go to ec, so a results folder not yet made gives nothing to report.
    const fs::perms p = fs::status(carpeta, ec).permissions();
    if (ec || !fs::is_directory(carpeta, ec))
        return;
    // Only the bits for others count: mode 0755 is reported, 0770 is not.
    if ((p & (fs::perms::others_read | fs::perms::others_exec)) != fs::perms::none)
        AvisoAjuste("CONTROL", "CARPETA_RESULTADOS",
                    "the results folder " + carpeta +
                        " can be read by every user of this machine (applicants' names and scores): chmod o-rwx it");
}

}
