// quentil-exf check, the scoring tables: the norms line of every exam and
// the section lines they name.
#include "CompruebaComun.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "exam/Califica.h"
#include "exam/Permuta.h"

namespace comprueba {

void TComprobacion::Tablas()
{
    // The guard lasts to the method's end, so every report below is made under it whenever MUESTRA
    // is off.
    TInforme::Atenuacion sinResultados(inf_, !a_.MUESTRA);
    const bool normas = Arbol().Existe(Normas);
    const bool secciones = Arbol().Existe(Secciones);
    // Without MUESTRA and with neither file, nothing is checked. If only one file exists, the
    // other is still reported missing.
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
    // When Dato gives no lines for either file, the tables are skipped without a message.
    if (!n || !s)
        return;
    for (const TExamen& e : examenes_) {
        if (!e.valido || e.definicion.Reactivos() < 1)
            continue;
        // This second guard is set per exam. It applies only when enlaceLeido_ is set and the
        // exam's line is not among referidos_.
        TInforme::Atenuacion sinUso(inf_, enlaceLeido_ && !referidos_.count(e.linea));
        double media = 0, desviacion = 0;
        std::vector<TRegSeccion> filas;
        TFalloTablas fallo;
        // e.linea serves both as the exam's line in Examenes and as the norms line LeeTablas
        // reads. On failure FalloDeTablas explains, and the next exam follows.
        if (!LeeTablas(*n, *s, static_cast<int>(e.linea), media, desviacion, filas, fallo)) {
            FalloDeTablas(fallo, *n, *s);
            continue;
        }
        int cubiertos = 0;
        // Only the highest Ultimo is compared. With sections ending at 20 and 35, cubiertos is 35,
        // so a 40-item exam is reported.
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
    // Each section line is checked once, whichever exams use it, and is numbered from 1 in the
    // messages.
    for (std::size_t i = 0; i < s->size(); ++i) {
        // Resetting gives every line a fresh field list, without relying on Separa to clear an
        // earlier one.
        campos = TMyStringData{};
        campos.Separa((*s)[i], ',');
        int cantidad = 0;
        // The else-if chain yields one message per line: a bad count outranks the comma warning,
        // which outranks the length warning.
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

void TComprobacion::FalloDeTablas(const TFalloTablas& f, const TLineas& normas, const TLineas& secciones)
{
    const std::string examen = "exam " + std::to_string(f.Linea);
    // A section line's own mistakes are reported with the section file.
    if (f.Archivo == TFalloTablas::Tabla::Secciones)
        return;
    // f.Linea is 1-based. A value past the norms file's end means the exam has no norms line at
    // all.
    if (static_cast<std::size_t>(f.Linea) > normas.size()) {
        inf_.Error(Normas, 0,
                   "has no line " + std::to_string(f.Linea) + " for " + examen + " (" + Examenes + " line " +
                       std::to_string(f.Linea) + "): its results cannot be scored");
        return;
    }
    const auto linea = static_cast<std::size_t>(f.Linea);
    TMyStringData campos;
    campos.Separa(normas[linea - 1], ',');
    // When f.Campo is 0 (an empty line), field 1 is quoted instead.
    const std::string valor = Q(campos.Campo(std::max(f.Campo, 1)));
    const std::string campo = "field " + std::to_string(f.Campo) + " " + valor;
    double v = 0;
    // f.Campo names the failing field: 0 is an empty line, 2 the mean, 3 the deviation, and 4 on a
    // section line number. A field 3 that parses as a number can only have failed for being zero.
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

}
