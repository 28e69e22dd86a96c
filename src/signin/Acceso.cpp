/*
 * Turns the session's configuration and data files into the sign-in's answers. PonLlave copies the
 * data-file key into the applicant file, the lookup file and both registration lists, and saves
 * the configured time limit. Busca or Registra makes a record of veldrix2.exf in the program
 * folder current and reloads its accommodations into the session. DatosDelAspirante then renders
 * that record as HTML lines and sets the exam number. PreparaRegistro must run before Registra,
 * since it fills the lists whose codes the new record takes.
 */
#include "signin/Acceso.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/LectorPiezas.h"
#include "datafiles/Texto1252.h"
#include "platform/Plataforma.h"
#include "session/Sesion.h"

#include <cstdio>
#include <filesystem>
#include <string_view>

// Only code points below 0x80 are checked, so a wider character is never refused just because its
// low byte matches a listed one.
bool CaracterVedadoEnFicha(char32_t c)
{
    return c < 0x80 && std::string_view(CaracteresVedados).find(static_cast<char>(c)) != std::string_view::npos;
}

TAcceso::TAcceso(TSesion& sesion) : sesion_(sesion) {}

// The configured limit is kept here because AplicaTiempo overwrites the session's copy; working
// from this saved value keeps extra time from piling up over several exams.
void TAcceso::PonLlave(std::uint16_t llave, bool fichasEncriptadas)
{
    limite_ = sesion_.Ajustes.LIMITE;
    tieneLimite_ = sesion_.Ajustes.TIENE_LIMITE;
    Fichas1.Llave = llave;
    Fichas1.Encriptado = fichasEncriptadas;
    Contenedor.Llave = llave;
    Lista1.Llave = llave;
    Lista2.Llave = llave;
}

bool TAcceso::Busca(const std::string& ficha)
{
    if (!Fichas1.Busca(ficha, sesion_.CarpetaPrograma + "veldrix2.exf"))
        return false;
    sesion_.Adaptaciones = AdaptacionesDe(ficha);
    return true;
}

TAdaptaciones TAcceso::AdaptacionesDe(const std::string& ficha) const
{
    TAdaptaciones a;
    const std::string archivo = sesion_.CarpetaDatos + ArchivoAdaptaciones;
    std::error_code ec;
    // Without the profiles file the default accommodations stand, yet the installation-wide tools
    // are still added.
    if (std::filesystem::exists(archivo, ec)) {
        TLineas lineas;
        DecryptFromFile(archivo, Fichas1.Llave, lineas);
        a = PerfilDe(lineas, ficha);
    }
    AgregaHerramientas(sesion_.Ajustes.HERRAMIENTAS, a);
    return a;
}

void TAcceso::AplicaTiempo()
{
    const TAdaptaciones& a = sesion_.Adaptaciones;
    // For example, a configured limit with an accommodation that has no limit gives TIENE_LIMITE
    // false while LIMITE keeps the configured value.
    sesion_.Ajustes.TIENE_LIMITE = tieneLimite_ && !a.SinLimite();
    sesion_.Ajustes.LIMITE = a.SinLimite() ? limite_ : a.Limite(limite_);
}

TLineas TAcceso::DatosDelAspirante()
{
    const TAjustes& a = sesion_.Ajustes;
    TLineas lineas;
    for (int k = 1; k <= a.VISIBLES; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        // A title or link missing past the end of its list gives an empty title and the raw field,
        // just as a "-" link does.
        const std::string titulo = i < a.Titulos.size() ? a.Titulos[i] : std::string();
        const std::string enlace = i < a.Enlaces.size() ? a.Enlaces[i] : std::string("-");
        const std::string inicio = "<B><FONT COLOR=\"00FF01\">" + titulo + " </B></FONT>";
        if (enlace == "-") {
            lineas.push_back(inicio + Fichas1.Campo(k) + "<BR></FONT>");
        } else {
            // The search result is not checked: on a miss Contenedor keeps its earlier record, so
            // field 2 is the last name found.
            Contenedor.Busca(Fichas1.Campo(k), sesion_.CarpetaDatos + enlace);
            lineas.push_back(inicio + Contenedor.Campo(2) + "<BR>");
            if (k == a.POS_ENLACE) {
                sesion_.NumExamen = Contenedor.Campo(3);
                sesion_.NombreEnlace = Contenedor.Campo(2);
            }
        }
    }
    if (sesion_.Adaptaciones.Alguna())
        lineas.push_back("<B><FONT COLOR=\"00FF01\">Adaptaciones : </B></FONT>" +
                         DescripcionDeAdaptaciones(sesion_.Adaptaciones) + "<BR>");
    return lineas;
}

std::string TAcceso::PreparaRegistro()
{
    const TAjustes& a = sesion_.Ajustes;
    // The data item that links an applicant to an exam must be one of the
    // items shown, and its lists must be readable; otherwise a registration
    // could not give the applicant an exam.
    if (a.POS_ENLACE < 1 || a.POS_ENLACE > a.VISIBLES || static_cast<std::size_t>(a.POS_ENLACE) > a.Enlaces.size())
        return W("No es posible registrar: la configuración no indica cuál de los datos enlaza "
                 "al aspirante con su examen (DATOS/POS_ENLACE).");
    const std::size_t enlace = static_cast<std::size_t>(a.POS_ENLACE - 1);
    // Index enlace fills Lista1 and the next index fills Lista2; an item without a list leaves its
    // list as it was.
    for (std::size_t i : {enlace, enlace + 1}) {
        if (i >= a.Enlaces.size() || a.Enlaces[i] == "-")
            continue;
        TLista& lista = i == enlace ? Lista1 : Lista2;
        try {
            lista.Lee(sesion_.CarpetaDatos + a.Enlaces[i]);
        } catch (const std::exception&) {
            return W("No es posible registrar: no se puede leer la lista ") + a.Enlaces[i] + ".";
        }
    }
    if (a.SOLO_UNA_CARRERA)
        Lista1.DejaSolo(a.CARRERA_FIJA);
    return {};
}

bool TAcceso::Registra(const std::string& ficha, const std::string& nombre, int elegida)
{
    std::string registro = ficha + "," + nombre;
    if (!Lista1.Renglones().empty())
        registro += "," + Lista1.ClaveDe(elegida);
    if (!Lista2.Renglones().empty())
        registro += "," + Lista2.ClaveDe(elegida);
    const Fecha hoy = PlataformaActual().Hoy();
    char fecha[16];
    // Gives dd/mm/yyyy, so the record ends with the date and then a 0 field.
    std::snprintf(fecha, sizeof fecha, "%02d/%02d/%04d", hoy.dia, hoy.mes, hoy.anio);
    registro += std::string(",") + fecha + ",0";
    if (!Fichas1.Agrega(registro, sesion_.CarpetaPrograma + "veldrix2.exf"))
        return false;
    sesion_.Adaptaciones = AdaptacionesDe(ficha);
    // The applicant's school becomes the one a later registration offers.
    sesion_.Ajustes.CARRERA_FIJA = Fichas1.Campo(3);
    return true;
}

TLineas TAcceso::TextoTutor() const
{
    TLineas lineas;
    SplitLines(ReadWholeFile(sesion_.CarpetaDatos + "tutor.txt"), lineas);
    return lineas;
}
