#include "session/Sesion.h"

#include "datafiles/EscrituraAtomica.h"
#include "datafiles/MyIniFile.h"
#include "platform/Plataforma.h"
#include "session/CarpetaResultados.h"

#include "AjustesCompilados.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

bool ExisteArchivo(const std::string& ruta)
{
    struct stat st {};
    return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}

void TSesion::PonAspirante(const std::string& registro)
{
    Aspirante = TMyStringData{};
    Aspirante.Separa(registro, ',');
}

namespace {

std::string CarpetaDelPrograma()
{
    std::string carpeta = PlataformaActual().CarpetaPrograma();
    while (carpeta.size() > 1 && carpeta.back() == '/' && carpeta[carpeta.size() - 2] == '/')
        carpeta.pop_back();
    if (carpeta.empty() || carpeta.back() != '/')
        carpeta += '/';
    return carpeta;
}

}  // namespace

double TSesion::EscalaDeLaInstalacion()
{
    TSesion s;
    s.CarpetaPrograma = CarpetaDelPrograma();
    // A configuration that cannot be read is reported by the sign-in
    // window; here it only leaves AUTO.
    if (!s.LeeConfiguracion(quentil::compilado::LlaveConfiguracion).empty())
        return 0.0;
    return EscalaPedida(s.Ajustes.ESCALA);
}

void TSesion::ResuelveCarpetas()
{
    CarpetaPrograma = CarpetaDelPrograma();
    CarpetaDatos = CarpetaPrograma + "Datos/";
    // The installation's configuration names its results folder. It is read
    // here, ahead of the other settings, because the folder is made now.
    CarpetaResultados = CarpetaResultadosDe(CarpetaPrograma);
    // A folder that cannot be created shows later, when a file cannot be
    // written there. It holds applicants' sheets and scores: made for its
    // owner only, so what is written in it is too.
    CreatePrivateFolders(CarpetaResultados);
    CarpetaRespaldo = CarpetaPrograma + "Resultados/";
    // Copies of sheets whose writer was killed before its rename pile up
    // otherwise, in every folder sheets are written to; a live writer's own
    // copy is left alone.
    RemoveStaleTemporaries(CarpetaResultados);
    RemoveStaleTemporaries(CarpetaRespaldo);
}

void TSesion::AnotaInstalacion() const
{
    // The list of installations that use the name sits beside the folder.
    ::AnotaInstalacion(std::filesystem::path(CarpetaResultados).parent_path().parent_path().string() + "/",
                       CarpetaPrograma);
}

std::string TSesion::Carga(std::uint16_t llave)
{
    ResuelveCarpetas();
    const std::string error = LeeConfiguracion(llave);
    if (error.empty() && Ajustes.RESPALDO)
        CreatePrivateFolders(CarpetaRespaldo);
    return error;
}

std::string TSesion::LeeConfiguracion(std::uint16_t llave)
{
    // Numbers and dates are written with "." and "dd/mm/yyyy" by our own
    // formatting code, whatever the machine's locale says, so there is no
    // process-wide format to set here.
    const std::string archivo = CarpetaPrograma + "veldrix1.exf";
    if (!ExisteArchivo(archivo))
        return {};
    try {
        const TMyIniFile ini(archivo, llave);
        return LeeAjustes(ini, Ajustes);
    } catch (const std::exception&) {
        return MensajeConfiguracionIlegible();
    }
}

std::string CarpetaResultadosDe(const std::string& carpetaPrograma)
{
    return CarpetaDelNombre(PlataformaActual().CarpetaDatosComunes(), NombreResultadosDe(carpetaPrograma)) +
           "Resultados/";
}

bool TSesion::FuentesGrandes() const { return PlataformaActual().PuntosPorPulgada() > 96; }
