// quentil-exf check, the exams: the exam lines, their permutation files and
// the item files of every version, walked as the item bank walks them.
#include "CompruebaComun.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/StringData.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "exam/SorteoHoja.h"

namespace comprueba {

// Fills examenes_ with one TExamen per line of the exam file, numbered from 1, and sets
// examenesLeidos_ only once that file's lines were read. ExamenesDeLista checks field 3 of the
// linking list against examenes_.size() only while that flag is set, so a missing or unreadable
// exam file accepts any exam number there.
void TComprobacion::LeeExamenes()
{
    if (!Arbol().Existe(Examenes)) {
        inf_.Error(Examenes, 0,
                   "missing: no exam can start (\"No se encuentra el archivo :...(5)\")" + Pista(Examenes));
        return;
    }
    // A null result leaves examenes_ empty and examenesLeidos_ false, so CompruebaExamenes walks
    // no exam at all.
    const TLineas* lineas = Dato(Examenes);
    if (!lineas)
        return;
    examenesLeidos_ = true;
    for (std::size_t i = 0; i < lineas->size(); ++i) {
        TExamen e;
        // Exam numbers are 1-based line numbers: line index 0 is exam 1, the same numbering
        // ExamenesDeLista stores in referidos_ and Examen uses to index back into the lines.
        e.linea = i + 1;
        // LeeDefinicion reports success and, on failure, the number of the field it could not
        // read. Examen quotes that field and reports nothing else for the line.
        e.valido = LeeDefinicion((*lineas)[i], e.definicion, &e.campoMalo);
        examenes_.push_back(std::move(e));
    }
}

void TComprobacion::CompruebaExamenes()
{
    // Exams that some entry of the linking list names first, so that a
    // file they share with an unused exam is checked as used.
    for (const bool usados : {true, false}) {
        for (const TExamen& e : examenes_) {
            // While the linking list was not read, enlaceLeido_ is false, so every exam counts as
            // used and the second pass skips them all.
            const bool usado = !enlaceLeido_ || referidos_.count(e.linea);
            if (usado != usados)
                continue;
            // The guard lives for the rest of this iteration, so it covers both the warning below
            // and every report Examen makes for an unused exam.
            TInforme::Atenuacion atenua(inf_, !usado);
            // An empty unused line gets no "not named" warning; Examen reports it as empty
            // instead, so it is not reported twice.
            if (!usado && !(*Dato(Examenes))[e.linea - 1].empty())
                inf_.Aviso(Examenes, e.linea,
                           "exam " + N(e.linea) + " is not named in field 3 of any entry of " +
                               U(Enlace(a_.POS_ENLACE)) + ": no applicant takes it");
            Examen(e);
        }
    }
}

void TComprobacion::Examen(const TExamen& e)
{
    const std::size_t n = e.linea;
    // The line is read again from the exam file's data rather than kept in TExamen, so
    // Dato(Examenes) must still give the lines LeeExamenes read.
    const std::string& texto = (*Dato(Examenes))[n - 1];
    const std::string forma = ": a line reads the permutation file, then an item count and an item file for "
                              "each group";
    if (texto.empty()) {
        inf_.Error(Examenes, n, "empty: exam " + N(n) + " has no items");
        return;
    }
    if (!e.valido) {
        // The line is split again only to quote the field LeeDefinicion rejected, for example
        // field 4 when the second group's count is not a number.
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
    // Field 1 names the permutation file, so group g (from 0) has its count in field 2+2g and its
    // item file in field 3+2g: the third group's count is field 6.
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
    // The total over all groups is what the permutation blocks must add up to. For groups of 10
    // and 25 items, Permutacion expects 35 positions.
    const long long total = d.Reactivos();
    if (total > TPermuta::MaxReactivos)
        inf_.Error(Examenes, n, std::to_string(total) + " items: an exam holds at most 999");
    // The permutation file is checked only while [PERMUTA] PERM_REACTIVOS is set; otherwise field
    // 1 is never looked at.
    if (a_.PERM_REACTIVOS)
        Permutacion(d.ArchivoPermutacion, total, n);
    for (const TGrupoReactivos& g : d.Grupos) {
        // Groups already reported above as having no file or no positive count are not expanded,
        // so a bad group gets one error, not one per version.
        if (g.Patron.empty() || g.Cantidad < 1)
            continue;
        // Each group pattern becomes one file per entry of versiones_, and each of those files is
        // checked on its own, so one missing version gives one error.
        for (int v : versiones_) {
            const std::string nombre = ArchivoDeVersion(g.Patron, v);
            const std::string rel = Datos + nombre;
            // The name is tested before the tree, because a name that cannot be opened would
            // otherwise be reported as missing.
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

// Parses each permutation file once, caching the sum of its blocks in bloques_ under its path. A
// sum of 0 marks a file that holds no usable block. Every exam that names the file then compares
// that sum with its own item total, so blocks 10 and 20 against an exam of 31 items give one error
// on that exam's line.
void TComprobacion::Permutacion(const std::string& nombre, long long total, std::size_t n)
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
    // Emplacing 0 first means a second exam naming the same file finds the entry already there,
    // neither rereads the file nor repeats its errors, and only compares totals.
    auto [it, nuevo] = bloques_.emplace(rel, 0);
    if (nuevo) {
        if (const TLineas* lineas = Dato(rel)) {
            std::vector<int> bloques;
            std::size_t malo = 0;
            it->second = BloquesDePermutacion(*lineas, bloques, &malo);
            if (it->second == 0) {
                // A bad index at or past the end means every line was read, yet the blocks sum to
                // 0, as with an empty file.
                if (malo >= lineas->size()) {
                    inf_.Error(rel, 0, "holds no block: its blocks add up to 0 positions");
                } else {
                    const std::string& l = (*lineas)[malo];
                    int v = 0;
                    // Leading spaces are dropped before parsing. A line of only spaces makes
                    // find_first_not_of return npos, min clamps it to the size, and substr yields
                    // "", which TextoAEntero rejects.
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
    // A cached 0 skips this comparison, since the file's own error already explains why no sheet
    // can be drawn.
    if (it->second > 0 && it->second != total)
        inf_.Error(Examenes, n,
                   "the blocks of " + U(rel) + " add up to " + std::to_string(it->second) +
                       " positions, but this exam has " + std::to_string(total) + " items");
}

void TComprobacion::Items(const std::string& rel, int cantidad, std::size_t n)
{
    // The key joins path and count, so a file is checked once per count: the same file given 20
    // items by one exam and 30 by another is read twice, because the trailing-line warning depends
    // on the count.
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
    // EntradasDeReactivos reads at most cantidad items and leaves in siguiente the index of the
    // first line it did not read.
    const auto entradas = EntradasDeReactivos(l, DelimitadorReactivos, opciones_, cantidad, &siguiente);
    const std::string bloques = "every item has " + std::to_string(opciones_) + " option blocks ([PERMUTA] CANT_OPCIONES)";
    // The comma count of the first item's header is the reference every later header is compared
    // with.
    const std::size_t forma = entradas.empty() ? 0 : Comas(l[entradas.front().Cabecera]);
    bool corrido = false;
    for (std::size_t k = 0; k < entradas.size(); ++k) {
        const TEntradaReactivo& e = entradas[k];
        const std::string item = "item " + N(k + 1);
        // Corrimiento runs at the first header whose comma count differs. Once it returns true,
        // every later item is skipped. A false result leaves corrido unset, so a later differing
        // header calls it again.
        if (!corrido && k > 0 && Comas(l[e.Cabecera]) != forma)
            corrido = Corrimiento(rel, l, entradas, k, forma, bloques);
        // After a shift every block is read out of place; saying so for
        // each would bury the one mistake.
        if (corrido)
            continue;
        Bloques(rel, l, e, item, bloques);
        Medio(rel, e.Cabecera + 1, l[e.Cabecera]);
    }
    // A short file is an error at its last line. Only a file holding all cantidad items can have
    // unread trailing lines, which get a warning from siguiente+1 to the end.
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
bool TComprobacion::Corrimiento(const std::string& rel, const TLineas& l,
                                const std::vector<TEntradaReactivo>& entradas, std::size_t k, std::size_t forma,
                                const std::string& bloques)
{
    const TEntradaReactivo& e = entradas[k];
    const TEntradaReactivo& antes = entradas[k - 1];
    // Returns the first line in [Inicio, Fin) of the block whose comma count matches item 1's
    // header, or npos when none does.
    auto busca = [&](const TBloqueReactivo& b) {
        for (std::size_t i = b.Inicio; i < b.Fin; ++i) {
            if (Comas(l[i]) == forma)
                return i;
        }
        return std::string::npos;
    };
    const std::string item = "item " + N(k + 1);
    const std::string previo = "item " + N(k);
    // A header-like line inside an option of the previous item means that item took this item's
    // header into a block, because it lacks one block or a closing line. Options are searched from
    // the last one back.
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
    // A header-like line inside the current item's stem or options means the previous item took
    // one block too many, so what the program takes as this header is really later text.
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
    // With no header-like line in either item, nothing shows a shift: only the field counts are
    // reported, and checking of this item goes on.
    inf_.Aviso(rel, e.Cabecera + 1,
               item + "'s header has " + N(Comas(l[e.Cabecera]) + 1) + " fields where item 1's has " +
                   N(forma + 1));
    return false;
}

void TComprobacion::Bloques(const std::string& rel, const TLineas& l, const TEntradaReactivo& e,
                            const std::string& item, const std::string& bloques)
{
    const std::string cierre = " has no closing \"" + std::string(DelimitadorReactivos) +
                               "\" line: the file ends inside it, and its last line is lost";
    // An unclosed stem runs to the end of the file, so its options do not exist and nothing more
    // is checked for this item.
    if (!e.Pregunta.Cerrado) {
        inf_.Error(rel, e.Pregunta.Inicio + 1, item + "'s stem" + cierre);
        return;
    }
    // Inicio equal to Fin means no line between the delimiters. An empty stem is an error, while
    // an empty option below is only a warning.
    if (e.Pregunta.Inicio == e.Pregunta.Fin)
        inf_.Error(rel, e.Pregunta.Fin + 1, item + " has an empty stem");
    for (int j = 0; j < e.CantOpciones; ++j) {
        const TBloqueReactivo& b = e.Opciones[static_cast<std::size_t>(j)];
        const std::string opcion = item + "'s option " + std::to_string(j + 1);
        if (!b.Cerrado) {
            inf_.Error(rel, b.Inicio + 1, opcion + cierre);
            // An unclosed option also runs to the end of the file, so later options and the count
            // check below would only repeat it.
            return;
        }
        if (b.Inicio == b.Fin)
            inf_.Aviso(rel, b.Fin + 1, opcion + " is empty");
    }
    // Fewer option blocks than opciones_ can only come from the file ending, since the parser
    // otherwise reads opciones_ blocks for each item.
    if (e.CantOpciones < opciones_)
        inf_.Error(rel, l.size(),
                   "the file ends after " + std::to_string(e.CantOpciones) + " option blocks of " + item +
                       "; " + bloques);
}

}
