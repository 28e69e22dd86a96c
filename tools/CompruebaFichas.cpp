// quentil-exf check, who sits the exam: the lookup lists of the data items
// sign-in shows, the applicant file and the accommodation profiles.
#include "CompruebaComun.h"

#include "datafiles/EntradaSegura.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "session/Adaptaciones.h"
#include "signin/Acceso.h"

namespace comprueba {

// Reads every lookup list in listas_. For each it counts entries, keeps every line's code in line
// order and records the first line of each code. It then marks whether the linking list was read,
// collects the exam numbers it names, and runs Registro, which relies on the counts and codes
// gathered here.
void TComprobacion::Listas()
{
    for (auto& [rel, lista] : listas_) {
        const TLineas* lineas = Dato(rel);
        if (!lineas)
            continue;
        lista.leida = true;
        for (std::size_t i = 0; i < lineas->size(); ++i) {
            const std::string& l = (*lineas)[i];
            // Every line counts as an entry, even one with no code, because a registration picks
            // entries by position.
            ++lista.entradas;
            const auto coma = l.find(',');
            // A line with no "," still adds "" to claves, so claves[i] stays the code of line i+1.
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
            // A repeated code keeps the line of its first occurrence, which the warning quotes.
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
        // Enlace returns only paths that are keys of listas_, so at() finds this one.
        const TListaBusqueda& lista = listas_.at(enlace);
        // While this stays false, CompruebaExamenes treats every exam as used and reports no exam
        // as unnamed.
        enlaceLeido_ = lista.leida;
        if (lista.leida)
            ExamenesDeLista(enlace);
        if (lista.leida && lista.entradas == 0)
            inf_.Error(enlace, 0, "is empty, and it links applicants to an exam: no exam starts");
    }
    Registro();
}

// The lookup file of data item k when it was found, else "".
std::string TComprobacion::Enlace(int k) const
{
    // k is 1-based and must lie within VISIBLES and within Enlaces: k = 3 uses Enlaces[2]. An item
    // past VISIBLES yields "", which ends Registro before its second check.
    if (k < 1 || k > a_.VISIBLES || k > static_cast<int>(a_.Enlaces.size()))
        return {};
    const std::string rel = Datos + a_.Enlaces[static_cast<std::size_t>(k - 1)];
    return listas_.count(rel) ? rel : std::string();
}

// Field 3 of the linking list is the exam: a line of veldrix5.exf.
void TComprobacion::ExamenesDeLista(const std::string& rel)
{
    // Listas calls this only after Dato(rel) returned lines for this list, so the pointer is not
    // null here.
    const TLineas& lineas = *Dato(rel);
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        // Lines without "," were already warned about in Listas and carry no exam number.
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
void TComprobacion::Registro()
{
    if (!a_.PUEDE_CAPTURAR)
        return;
    const std::string primera = Enlace(a_.POS_ENLACE);
    if (primera.empty() || !listas_.at(primera).leida)
        return;
    const TListaBusqueda& uno = listas_.at(primera);
    bool solo = false;
    if (a_.SOLO_UNA_CARRERA) {
        // solo holds only when CARRERA_FIJA is set and matches a code of the linking list,
        // ignoring ASCII case. Registration then takes that fixed code, and the second list is not
        // compared.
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
    // The code is taken by position from the next list. With 12 entries in the linking list and 10
    // in the next, choosing entry 11 or 12 fails. An empty next list is left out here, since
    // Listas already warned that it is empty.
    if (dos.entradas > 0 && dos.entradas < uno.entradas)
        inf_.Aviso(segunda, 0,
                   "a registration takes the entry at the place chosen in " + U(primera) + ": this list has " +
                       N(dos.entradas) + " entries and that one " + N(uno.entradas) +
                       ", so choosing one of its last entries fails");
}

void TComprobacion::CompruebaFichas()
{
    // With encryption on, a missing file is an error because registering needs it. Without it, the
    // first registration creates the file, so only a warning is given.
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
    // The applicant file is read with llave_ when ENCRIPTA_FICHAS is set. A null result ends the
    // check.
    const TLineas* leidas = Arbol().Lineas(Fichas, cifradas, llave_, llaveDicha_);
    if (!leidas)
        return;
    const TLineas& lineas = *leidas;

    // The lookup list of each data item shown, when it could be read.
    TListasMostradas codigos;
    for (int k = 1; k <= a_.VISIBLES; ++k) {
        const std::string rel = Enlace(k);
        if (!rel.empty() && listas_.at(rel).leida)
            codigos.emplace_back(k, &listas_.at(rel));
    }

    std::unordered_map<std::string, std::size_t> primeras;
    primeras.reserve(lineas.size());
    // Lines that Ficha rejects keep a total of 0, which never exceeds the common count, so the
    // field-count warning below never reports them.
    std::vector<int> totales(lineas.size(), 0);
    std::map<int, std::size_t> cuantas;
    TMyStringData campos;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        if (const std::optional<int> total = Ficha(lineas[i], i + 1, campos, primeras, codigos)) {
            totales[i] = *total;
            ++cuantas[*total];
        }
    }

    // A "," inside a field (a name) gives a record one field more than
    // its neighbours, and every field after it moves.
    std::size_t mas = 0;
    int comun = 0;
    // std::map iterates by ascending field count, and only a strictly larger tally replaces the
    // leader, so ties go to the smaller count. With 40 lines of 8 fields and 40 of 9, comun is 8
    // and the 9-field lines are warned.
    for (const auto& [total, veces] : cuantas) {
        if (veces > mas) {
            mas = veces;
            comun = total;
        }
    }
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        // Only lines with more fields than the common count are flagged, and only when that count
        // occurs more than once, so a file of one applicant is never compared.
        if (totales[i] > comun && mas > 1)
            inf_.Aviso(Fichas, i + 1,
                       std::to_string(totales[i]) + " fields where most applicants have " + std::to_string(comun) +
                           ": a \",\" inside a field (a name?) moves every field after it");
    }
}

// One line of the applicant file; its field count when its fields were
// read.
std::optional<int> TComprobacion::Ficha(const std::string& l, std::size_t n, TMyStringData& campos,
                                        std::unordered_map<std::string, std::size_t>& primeras,
                                        const TListasMostradas& codigos)
{
    // Returns nullopt for lines whose fields are not read, so CompruebaFichas leaves them out of
    // the field-count tally.
    if (l.empty()) {
        inf_.Aviso(Fichas, n, "empty line");
        return std::nullopt;
    }
    const auto coma = l.find(',');
    if (coma == std::string::npos) {
        inf_.Aviso(Fichas, n, "no \",\": this line has no applicant number, and sign-in never finds it");
        return std::nullopt;
    }
    const std::string ficha = l.substr(0, coma);
    // primeras lives across all lines, so a repeated applicant number names the line of its first
    // occurrence. The number is still checked for typeability afterwards.
    if (auto [it, nueva] = primeras.emplace(ficha, n); !nueva)
        inf_.Error(Fichas, n,
                   "applicant " + Q(ficha) + " again (first at line " + N(it->second) +
                       "): sign-in always finds the first");
    NumeroTecleable(ficha, n);
    // A dropped field moves every later one; what they hold then says
    // nothing more.
    if (l.find('#') != std::string::npos && Almohadillas(l, n))
        return std::nullopt;

    campos.Separa(l, ',');
    const int total = campos.Total();
    // A missing link field is reported only when POS_ENLACE lies within the shown items. The else
    // means a line lacking it gets no second warning about VISIBLES.
    if (a_.POS_ENLACE >= 1 && a_.POS_ENLACE <= a_.VISIBLES && total < a_.POS_ENLACE)
        inf_.Error(Fichas, n,
                   "no field " + std::to_string(a_.POS_ENLACE) +
                       " ([DATOS] POS_ENLACE), the code that links the applicant to an exam");
    else if (total < a_.VISIBLES)
        inf_.Aviso(Fichas, n,
                   std::to_string(total) + " fields, but sign-in shows " + std::to_string(a_.VISIBLES) +
                       " ([DATOS] VISIBLES): the last ones show empty");
    for (const auto& [k, lista] : codigos) {
        const std::string codigo = campos.Campo(k);
        // Fields past the line's end were already reported as missing. An empty field inside the
        // line is not a key of the list's codes, so it is reported.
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
        // An empty grade field is accepted; only text that TextoAReal rejects is an error.
        if (!calificacion.empty() && !TextoAReal(calificacion, v))
            inf_.Error(Fichas, n,
                       "field " + std::to_string(a_.POSICION_CALIF) + " " + Q(calificacion) +
                           " ([DATOS] POSICION_CALIF) is not a grade written with \".\": the exam start "
                           "stops with an error");
    }
    // A non-empty field 9 is what asks for answers to be taken from an earlier sheet.
    if (!campos.Campo(9).empty())
        TomaDeRespaldo(campos, n);
    return total;
}

// Datos/adaptaciones.exf, when there is one: every profile line as the
// program reads it, and the tools every applicant gets.
void TComprobacion::CompruebaAdaptaciones()
{
    TAdaptaciones todos;
    // HERRAMIENTAS is checked before looking for the profile file, so an unknown tool is reported
    // even when no such file exists.
    for (const std::string& ajena : AgregaHerramientas(a_.HERRAMIENTAS, todos))
        ErrorAjuste("ADAPTACIONES", "HERRAMIENTAS",
                    "HERRAMIENTAS names " + Q(ajena) +
                        ", which is no tool (ELIMINADOR, LECTURA or PAUSAS): it gives nothing");
    const std::string rel = Datos + ArchivoAdaptaciones;
    if (!Arbol().Existe(rel))
        return;
    const TLineas* leidas = Dato(rel);
    if (!leidas)
        return;
    std::set<std::string> inscritas;
    // The applicant file is read again, with the same key, to know which numbers are listed. A
    // line without "," adds the whole line, since find gives npos and substr takes everything.
    if (const TLineas* fichas = Arbol().Existe(Fichas) ? Arbol().Lineas(Fichas, a_.ENCRIPTA_FICHAS, llave_, llaveDicha_)
                                                       : nullptr) {
        for (const std::string& l : *fichas)
            inscritas.insert(l.substr(0, l.find(',')));
    }
    std::map<std::string, std::size_t> primera;
    for (std::size_t i = 0; i < leidas->size(); ++i) {
        const std::size_t n = i + 1;
        // Lines that EsLineaDePerfil rejects are skipped without any report.
        if (!EsLineaDePerfil((*leidas)[i]))
            continue;
        const TPerfil p = LeePerfil((*leidas)[i]);
        for (const std::string& e : p.Errores)
            inf_.Error(rel, n, e + (e.find("again") == std::string::npos ? ": that entry is left out" : ""));
        if (p.Ficha.empty())
            continue;
        NumeroTecleable(p.Ficha, n, rel);
        // A repeated applicant is reported once, at its later line, and is not checked against the
        // applicant file again.
        if (const auto [it, nueva] = primera.emplace(p.Ficha, n); !nueva) {
            inf_.Aviso(rel, n,
                       "applicant " + Q(p.Ficha) + " again (first at line " + N(it->second) +
                           "): the program uses the first");
            continue;
        }
        if (inscritas.count(p.Ficha))
            continue;
        // Whether PUEDE_CAPTURAR is set decides between a warning and an error: a profile for an
        // unlisted number applies only if that number can still register.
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

// The sign-in field takes at most ten characters and refuses some.
void TComprobacion::NumeroTecleable(const std::string& ficha, std::size_t n, const std::string& archivo)
{
    // Reports at most one error per number, checked in this order: empty, control character,
    // refused character, length. For example, a number with both a tab and a refused character
    // reports only the tab.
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

// Walks the fields from 1 and reports the first field that starts with "#". For "12,#A,B", field 1
// is "12", the next field starts at index 3, and field 2 "#A" is reported, giving true. An empty
// last field ends the walk and returns false.
bool TComprobacion::Almohadillas(const std::string& linea, std::size_t n)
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
void TComprobacion::TomaDeRespaldo(const TMyStringData& campos, std::size_t n)
{
    int primero = 0, ultimo = 0;
    // Fields 10 and 11 must be whole numbers with 1 ≤ first ≤ last. With 5 and 3, nothing is taken
    // over.
    if (!TextoAEntero(campos.Campo(10), primero) || !TextoAEntero(campos.Campo(11), ultimo) || primero < 1 ||
        ultimo < primero) {
        inf_.Aviso(Fichas, n,
                   "field 9 names the earlier sheet " + Q(campos.Campo(9)) +
                       ", but fields 10 and 11 are not its first and last position: nothing is taken over");
        return;
    }
    // The earlier sheet's file in the backup folder is looked for only when the tree is an
    // installation.
    if (Arbol().Tipo() == Forma::Instalacion && !Arbol().Existe(Respaldo + campos.Campo(9) + ".dat"))
        inf_.Aviso(Fichas, n,
                   "field 9 names the earlier sheet " + U(Respaldo + campos.Campo(9) + ".dat") +
                       ", which is missing: nothing is taken over");
}

}
