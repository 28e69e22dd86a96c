// The one table of settings against the installer's reference: every entry
// the program reads is described in docs/installation.md's configuration
// table with the same section, type and default, and the reference
// describes no entry the program does not read.
#include "session/TablaAjustes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One entry as the reference describes it: a type in the same vocabulary as NombreDeTipo, and a
// default text where "(empty)" already means "".
struct Descrito {
    std::string tipo;
    std::string defecto;
};

std::string Recorta(const std::string& s)
{
    // Only spaces are trimmed, not tabs; a cell of spaces alone becomes empty.
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::vector<std::string> Celdas(const std::string& fila)
{
    std::vector<std::string> celdas;
    // substr(1) drops the row's leading '|'. The trailing '|' leaves nothing after it, so getline
    // produces no extra empty cell.
    std::stringstream s(fila.substr(1));
    std::string celda;
    while (std::getline(s, celda, '|'))
        celdas.push_back(Recorta(celda));
    return celdas;
}

std::string TipoDescrito(const std::string& texto)
{
    if (texto == "int")
        return "Entero";
    if (texto == "bool")
        return "Logico";
    if (texto == "real")
        return "Real";
    return "Texto";  // "text", "text (HTML)", "`AUTO` or a number"
}

std::string NombreDeTipo(TipoAjuste t)
{
    switch (t) {
    case TipoAjuste::Entero: return "Entero";
    case TipoAjuste::Logico: return "Logico";
    case TipoAjuste::Real: return "Real";
    case TipoAjuste::Texto: return "Texto";
    }
    // Reached only for a value outside the four enumerators; the empty name then matches no
    // described type.
    return {};
}

// The configuration's table of the reference: section/entry (numbered
// entries by their pattern) to type and default.
std::map<std::string, Descrito> Referencia()
{
    std::ifstream archivo(QUENTIL_DEMO_DIR "/../docs/installation.md");
    // If the file cannot be opened, the loop reads nothing and the empty map also trips the ASSERT
    // in the test.
    EXPECT_TRUE(archivo) << "docs/installation.md";
    std::map<std::string, Descrito> descritos;
    bool dentro = false;
    std::string linea;
    const std::regex nombre("`([^`]+)`");
    while (std::getline(archivo, linea)) {
        // Each level-2 heading decides whether the following rows count; only sections whose
        // heading names `veldrix1.exf` are read.
        if (linea.rfind("## ", 0) == 0)
            dentro = linea.find("`veldrix1.exf`") != std::string::npos;
        // Only rows starting with "| `" are entries; header and separator rows are skipped.
        if (!dentro || linea.rfind("| `", 0) != 0)
            continue;
        const std::vector<std::string> c = Celdas(linea);
        if (c.size() < 4)
            continue;
        // Strips the backticks: "`CONTROL`" becomes "CONTROL".
        const std::string seccion = c[0].substr(1, c[0].size() - 2);
        std::vector<std::string> entradas;
        // A row may list several backticked names. Each is mapped through DefinicionAjuste, so a
        // numbered name takes its pattern entry, and consecutive names mapping to the same entry
        // collapse into one.
        for (auto it = std::sregex_iterator(c[1].begin(), c[1].end(), nombre); it != std::sregex_iterator(); ++it) {
            const TDefinicionAjuste* d = DefinicionAjuste(seccion, (*it)[1]);
            const std::string entrada = d ? d->Entrada : std::string((*it)[1]);
            if (entradas.empty() || entradas.back() != entrada)
                entradas.push_back(entrada);
        }
        std::vector<std::string> defectos;
        std::stringstream s(c[3]);
        std::string uno;
        // A row with several entries gives one comma-separated default per entry. A single-entry
        // row keeps the whole cell, so commas inside its default survive.
        if (entradas.size() > 1)
            while (std::getline(s, uno, ','))
                defectos.push_back(Recorta(uno));
        else
            defectos.push_back(c[3]);
        // A count mismatch flags the row, and the loop below stops at the shorter list.
        EXPECT_EQ(defectos.size(), entradas.size()) << linea;
        for (std::size_t k = 0; k < entradas.size() && k < defectos.size(); ++k) {
            const std::string defecto = defectos[k] == "(empty)" ? "" : defectos[k];
            // A later row with the same section and entry overwrites the earlier one.
            descritos[seccion + "/" + entradas[k]] = {TipoDescrito(c[2]), defecto};
        }
    }
    return descritos;
}

TEST(TablaAjustes, LaReferenciaDelInstaladorDescribeCadaAjusteComoElProgramaLoLee)
{
    const std::map<std::string, Descrito> descritos = Referencia();
    ASSERT_FALSE(descritos.empty()) << "no configuration table found in docs/installation.md";
    std::set<std::string> leidos;
    // Each entry the program reads must be described with the same type and default. An
    // undescribed one is reported once and skipped.
    for (const TDefinicionAjuste& d : TablaAjustes()) {
        const std::string clave = std::string(d.Seccion) + "/" + d.Entrada;
        leidos.insert(clave);
        const auto it = descritos.find(clave);
        if (it == descritos.end()) {
            ADD_FAILURE() << clave << " is read by the program but not described in docs/installation.md";
            continue;
        }
        EXPECT_EQ(it->second.tipo, NombreDeTipo(d.Tipo)) << clave;
        EXPECT_EQ(it->second.defecto, d.Defecto) << clave;
    }
    // The reverse check: a described entry that no table entry produced is reported.
    for (const auto& [clave, descrito] : descritos)
        EXPECT_TRUE(leidos.count(clave)) << clave << " is described in docs/installation.md but the program does not read it";
}

TEST(TablaAjustes, CadaEntradaEstaUnaVezYLasNumeradasSeHallanPorSuPatron)
{
    std::set<std::string> vistas;
    // insert().second is false on a repeated section/entry pair.
    for (const TDefinicionAjuste& d : TablaAjustes())
        EXPECT_TRUE(vistas.insert(std::string(d.Seccion) + "/" + d.Entrada).second) << d.Seccion << "/" << d.Entrada;

    // Numbered entries at both ends of their range must resolve through their pattern.
    const std::pair<const char*, const char*> casos[] = {
        {"DATOS", "DATO1"}, {"DATOS", "DATO12"}, {"RESULTADOS", "L1"}, {"RESULTADOS", "L30"}};
    for (const auto& [seccion, entrada] : casos)
        EXPECT_NE(DefinicionAjuste(seccion, entrada), nullptr) << entrada;
    // Out-of-range numbers, a pattern asked for in the wrong section and a lowercase name all
    // resolve to null, so lookup depends on section, range and exact case.
    const std::pair<const char*, const char*> ajenos[] = {
        {"RESULTADOS", "L31"}, {"RESULTADOS", "L0"}, {"DATOS", "DATO0"}, {"CONTROL", "L1"},
        {"CONTROL", "limite"}};
    for (const auto& [seccion, entrada] : ajenos)
        EXPECT_EQ(DefinicionAjuste(seccion, entrada), nullptr) << seccion << "/" << entrada;
}

}
