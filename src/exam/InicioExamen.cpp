#include "exam/InicioExamen.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/EntradaSegura.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/DefinicionExamen.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "session/Sesion.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

namespace {

const char* const ErrorLectura = "Error al tratar de leer un archivo. (5)";

bool ExisteArchivo(const std::string& ruta)
{
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A failure's text as the default error report shows it: our own texts are
// UTF-8 (sources, paths), anything else passes as it is.
std::string TextoDeFallo(const std::exception& e)
{
    std::string texto;
    if (!Utf8ACp1252(e.what(), texto))
        texto = e.what();
    return texto;
}

// Moves an unreadable sheet aside as <sheet>.ilegible, or .ilegible.2, .3 ...
// when earlier ones are there, so that no sheet is ever overwritten: it may
// still hold an applicant's answers for someone to recover.
void ApartaHojaIlegible(const std::string& hoja)
{
    std::string destino = hoja + ".ilegible";
    for (int n = 2; std::filesystem::exists(destino); ++n)
        destino = hoja + ".ilegible." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(hoja, destino, ec);
    if (ec)
        throw EArchivo(hoja, ec.message());
}

// Line `examen` (from 1) of the exam definition file, taken apart. Raises
// when the number or the line is not there, or a count is not a number.
TDefinicionExamen LineaDeExamen(const std::string& archivo, unsigned llave, const std::string& examen)
{
    int numero = 0;
    if (!TextoAEntero(examen, numero))
        throw std::invalid_argument("exam number");
    TLineas lineas;
    DecryptFromFile(archivo, llave, lineas);
    if (numero < 1 || static_cast<std::size_t>(numero) > lineas.size())
        throw std::out_of_range("exam line");
    TDefinicionExamen definicion;
    if (!LeeDefinicion(lineas[static_cast<std::size_t>(numero - 1)], definicion))
        throw std::invalid_argument("item count");
    return definicion;
}

TInicio Falla(const std::string& mensaje, TipoMensaje tipo)
{
    TInicio r;
    r.Mensaje = mensaje;
    r.Tipo = tipo;
    return r;
}

}

TInicioExamen::TInicioExamen(TSesion& sesion, std::uint16_t llave) : sesion_(sesion), llave_(llave) {}

TInicioExamen::~TInicioExamen() = default;

TInicio TInicioExamen::Comienza()
{
    avisos_.clear();
    TInicio r;
    // A failure nobody foresaw stops the start as the default error report
    // would: its text in an error box, and nothing started.
    try {
        r = Ejecuta();
    } catch (const std::exception& e) {
        r = Falla(TextoDeFallo(e), TipoMensaje::Error);
    }
    r.Avisos = std::move(avisos_);
    return r;
}

TInicio TInicioExamen::Ejecuta()
{
    TSesion& s = sesion_;
    const TAjustes& a = s.Ajustes;
    s.Ficha = s.Aspirante.Campo(1);
    // The applicant number names the sheet, its backup and the result file,
    // and the record line becomes a line of the sheet: before anything is
    // read, moved aside or written, they are checked once more, whatever
    // the applicant file or a registration held.
    if (!FalloDeNombreDeArchivo(s.Ficha).empty() || !FalloDeLinea(s.Aspirante.Texto()).empty())
        return Falla("No se pueden grabar los resultados en : " + s.CarpetaResultados + s.Ficha + ".dat",
                     TipoMensaje::Error);
    s.InicioExamen = std::chrono::system_clock::now();
    s.Promedio = 0;
    if (a.POSICION_CALIF > 0) {
        const std::string calificacion = s.Aspirante.Campo(a.POSICION_CALIF);
        if (!calificacion.empty() && !TextoAReal(calificacion, s.Promedio))
            return Falla("'" + calificacion + W("' no es un número válido"), TipoMensaje::Error);
    }

    std::string permutacion;
    int reactivos = 0;
    const std::string error = CuentaReactivos(s.NumExamen, permutacion, reactivos);
    if (!error.empty())
        return Falla(error, TipoMensaje::Simple);

    const std::string principal = s.CarpetaResultados + s.Ficha + ".dat";
    hoja_ = std::make_shared<TPermuta>();
    hoja_->SetLlave(llave_);
    hoja_->SetReactivos(reactivos);
    hoja_->SetPermutaReactivos(a.PERM_REACTIVOS);
    hoja_->SetCantOpciones(a.CANT_OPCIONES);
    hoja_->SetOpcionesRigidas(a.OPCIONES_RIGIDAS);
    hoja_->SetPermutaOpciones(a.PERM_OPCIONES);
    hoja_->SetPermutaVersiones(a.PERM_VERSIONES);
    hoja_->SetVersiones(a.VERSIONES);
    hoja_->SetArchPerm(s.CarpetaDatos + permutacion);
    grabador_ = std::make_shared<TGrabadorHoja>(*hoja_);
    // Until the exam window takes the sheet over, a save of the start that
    // fails once written is told as any failed save of the results folder;
    // the backup copy of a new sheet is not looked at. The report is copied:
    // the saver may outlive this start.
    grabador_->OnErrorGrabacion = [principal, informa = OnErrorGrabacion](const std::string& archivo,
                                                                          const std::string&) {
        if (archivo == principal && informa)
            informa("No se pueden grabar los resultados en : " + archivo, TipoMensaje::Error);
    };
    banco_ = std::make_shared<TReactivo>();
    banco_->SetLlave(llave_);
    banco_->SetDelimitador(DelimitadorReactivos);
    banco_->SetCantOpciones(a.CANT_OPCIONES);

    if (!ExisteArchivo(principal))
        return CreaHoja();
    if (ExisteArchivo(s.CarpetaPrograma + "CONTROL.dat"))
        return Falla("No se permite entrar de nuevo al examen !!", TipoMensaje::Simple);
    if (!hoja_->LeeHoja(principal)) {
        ApartaHojaIlegible(principal);
        return CreaHoja();
    }
    retomada_ = true;
    banco_->Prepara(hoja_->Total_Reactivos());
    banco_->SetPathDeDatos(s.CarpetaDatos);
    const std::string errorCarga = CargaReactivos(s.NumExamen);
    int minutos = 0;
    if (!TextoAEntero(hoja_->Minutos(), minutos))
        return Falla("'" + hoja_->Minutos() + W("' no es un número entero válido"), TipoMensaje::Error);
    s.Minutos = minutos;
    if (!errorCarga.empty())
        return Falla(errorCarga, TipoMensaje::Simple);
    return Listo();
}

TInicio TInicioExamen::CreaHoja()
{
    TSesion& s = sesion_;
    // A new sheet starts with no time spent on it.
    s.Minutos = 0;
    // An applicant number whose last character names a version takes that
    // version for the whole exam; any other draws a version per position.
    const std::string version = s.Ficha.empty() ? std::string() : s.Ficha.substr(s.Ficha.size() - 1);
    hoja_->SetPermutaVersiones(!hoja_->SeleccionaVersion(version));
    if (!hoja_->GeneraPermuta()) {
        if (!hoja_->AvisoDelSorteo().empty())
            avisos_.emplace_back(hoja_->AvisoDelSorteo(), TipoMensaje::Simple);
        return Falla("No se puede crear las permutas", TipoMensaje::Simple);
    }
    if (s.Ajustes.NOGRABANADA) {
        hoja_->AsignaFicha(s.Ficha, s.NumExamen);
    } else {
        const std::string archivo = s.CarpetaResultados + s.Ficha + ".dat";
        const std::string minutos = std::to_string(s.Minutos);
        const std::string& registro = s.Aspirante.Texto();
        if (!grabador_->GrabaHoja(archivo, s.Ficha, s.NumExamen, minutos, registro)) {
            avisos_.emplace_back("No es posible grabar examen en el primer intento. ", TipoMensaje::Advertencia);
            if (!grabador_->GrabaHoja(archivo, s.Ficha, s.NumExamen, minutos, registro))
                return Falla("No es posible grabar examen en segundo intento.", TipoMensaje::Simple);
        }
        if (s.Ajustes.RESPALDO)
            grabador_->GrabaHoja(s.CarpetaRespaldo + s.Ficha + ".dat", s.Ficha, s.NumExamen, minutos, registro);
    }
    banco_->Prepara(hoja_->Total_Reactivos());
    banco_->SetPathDeDatos(s.CarpetaDatos);
    const std::string error = CargaReactivos(s.NumExamen);
    if (!error.empty())
        return Falla(error, TipoMensaje::Simple);
    return Listo();
}

TInicio TInicioExamen::Listo()
{
    const TSesion& s = sesion_;
    TInicio r;
    TExamenListo& e = r.Examen;
    const std::string anterior = s.Aspirante.Campo(9);
    int primero = 0, ultimo = 0;
    if (!anterior.empty() && TextoAEntero(s.Aspirante.Campo(10), primero) &&
        TextoAEntero(s.Aspirante.Campo(11), ultimo) &&
        hoja_->ImportaRango(primero, ultimo, s.CarpetaRespaldo + anterior + ".dat")) {
        e.Tomado = true;
        e.PrimeroTomado = primero;
        e.UltimoTomado = ultimo;
    }
    e.Hoja = hoja_;
    e.Grabador = grabador_;
    e.Banco = banco_;
    e.Versiones = versiones_;
    e.Retomada = retomada_;
    e.Ficha = s.Aspirante.Campo(1);
    e.RelojHoras = s.Minutos / 60;
    e.RelojMinutos = s.Minutos - 60 * e.RelojHoras;
    return r;
}

std::string TInicioExamen::CuentaReactivos(const std::string& examen, std::string& permutacion,
                                           int& reactivos) const
{
    reactivos = 0;
    const std::string archivo = sesion_.CarpetaDatos + "veldrix5.exf";
    if (!ExisteArchivo(archivo))
        return "No se encuentra el archivo :" + sesion_.CarpetaDatos + "(5)";
    try {
        const TDefinicionExamen definicion = LineaDeExamen(archivo, llave_, examen);
        permutacion = definicion.ArchivoPermutacion;
        reactivos = static_cast<int>(definicion.Reactivos());
    } catch (const std::exception&) {
        return ErrorLectura;
    }
    return {};
}

std::string TInicioExamen::CargaReactivos(const std::string& examen)
{
    versiones_.clear();
    ListaVersiones(versiones_);
    const std::string archivo = sesion_.CarpetaDatos + "veldrix5.exf";
    if (!ExisteArchivo(archivo))
        return "No se encuentra el archivo :" + sesion_.CarpetaDatos + "(5)";
    try {
        const TDefinicionExamen definicion = LineaDeExamen(archivo, llave_, examen);
        int primero = 1;
        for (const TGrupoReactivos& grupo : definicion.Grupos) {
            for (int i = 1; i <= hoja_->CantVersiones(); ++i) {
                const int v = hoja_->NumVersion(i);
                banco_->Carga(ArchivoDeVersion(grupo.Patron, v), versiones_, std::to_string(v), primero, 1,
                              grupo.Cantidad);
            }
            primero += grupo.Cantidad;
        }
    } catch (const std::exception&) {
        return ErrorLectura;
    }
    return {};
}

void TInicioExamen::ListaVersiones(TLineas& lista) const
{
    const int total = hoja_->Total_Reactivos();
    lista.assign(static_cast<std::size_t>(std::max(total, 0)), "1");
    for (int j = 1; j <= total; ++j) {
        const int item = hoja_->NumReactivo(j);
        if (item >= 1 && item <= total)
            lista[static_cast<std::size_t>(item - 1)] = std::to_string(hoja_->VersionReactivo(j));
    }
}
