// quentil-exf importa SRC FILE... [--examen N] [--seccion NAME]: the item
// banks of other exam systems as a new exam of a source folder. The readers
// (ImportaMoodle, ImportaGift, ImportaQti, ImportaQtiPaquete) find the
// questions (ImportaFormatos picks the reader of each file); ImportaSecciones
// matches them to the installation's option places, converts their pictures
// and groups them into sections; here they are written as the program reads
// them: an item file per section and version, a permutation file with a
// block per section, the exam's line of veldrix5.exf, its section rows in
// veldrix7.exf and its norms line in veldrix3.exf.
#include "ImportaEscritura.h"
#include "ImportaFormatos.h"
#include "ImportaOpciones.h"
#include "ImportaSecciones.h"
#include "Orden.h"
#include "TextoFuente.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/DefinicionExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "session/Ajustes.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Real(double v)
{
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.6g", v);
    return texto;
}

// The logical lines of a UTF-8 source as the program will read them.
TLineas LineasDe(const std::string& bytes)
{
    TLineas lineas;
    SplitLines(bytes, lineas);
    return lineas;
}

bool Vacia(const TLineas& lineas, std::size_t n)
{
    if (n > lineas.size())
        return true;
    const std::string& l = lineas[n - 1];
    return l.find_first_not_of(" \t") == std::string::npos;
}

// The text file with line n (from 1) replaced, or added after empty lines;
// every other byte stays as it was.
std::string PonLinea(const std::string& bytes, std::size_t n, const std::string& linea)
{
    std::vector<std::string> partes;
    std::size_t desde = 0;
    while (desde < bytes.size()) {
        const auto fin = bytes.find('\n', desde);
        if (fin == std::string::npos) {
            partes.push_back(bytes.substr(desde));
            break;
        }
        partes.push_back(bytes.substr(desde, fin - desde));
        desde = fin + 1;
    }
    if (n <= partes.size()) {
        std::string& p = partes[n - 1];
        const bool bom = n == 1 && p.rfind("\xEF\xBB\xBF", 0) == 0;
        const bool cr = !p.empty() && p.back() == '\r';
        p = (bom ? "\xEF\xBB\xBF" : "") + linea + (cr ? "\r" : "");
    } else {
        partes.resize(n - 1);
        partes.push_back(linea);
    }
    std::string salida;
    for (const std::string& p : partes)
        salida += p + "\n";
    return salida;
}

std::string Agrega(const std::string& bytes, const std::vector<std::string>& lineas)
{
    std::string salida = bytes;
    if (!salida.empty() && salida.back() != '\n')
        salida += '\n';
    for (const std::string& l : lineas)
        salida += l + "\n";
    return salida;
}

std::string Lista(const std::set<std::string>& nombres)
{
    std::string t;
    for (const std::string& n : nombres)
        t += (t.empty() ? "" : ", ") + n;
    return t;
}

// The source folder the exam is added to, and what its configuration says
// the exam's items are.
struct TFuente {
    std::string src;  // ends with "/"
    TAjustes ajustes;
    TPlazasImporta plazas;
    std::vector<int> versiones;  // each once
};

// What an import killed half-way left behind (its process gone) goes
// first, so it can never pile up.
void QuitaRestosAnteriores(const std::string& src, std::ostream& salida)
{
    std::vector<std::string> guardados;
    const std::vector<std::string> quitados = QuitaRestos(src + "Datos", guardados);
    if (!quitados.empty()) {
        std::string lista;
        for (const std::string& n : quitados)
            lista += (lista.empty() ? "" : ", ") + n;
        salida << "quentil-exf importa: " << src << "Datos/: removed " << quitados.size()
               << (quitados.size() == 1 ? " hidden file" : " hidden files") << " an interrupted import left: " << lista
               << "\n";
    }
    for (const std::string& n : guardados)
        salida << src << "Datos/" << n << ": warning: kept: the content its file had before an import that was "
               << "interrupted after replacing it; compare the two, then remove it\n";
}

// The settings of the source folder's configuration, which must be the
// plain text init makes.
TAjustes LeeAjustesFuente(const std::string& src)
{
    const std::string configuracion = LeeArchivo(src + "veldrix1.exf");
    TLineas lineasConfiguracion;
    SplitLines(configuracion, lineasConfiguracion);
    const bool conSeccion = std::any_of(lineasConfiguracion.begin(), lineasConfiguracion.end(),
                                        [](const std::string& l) { return !l.empty() && l.front() == '['; });
    if (TieneControles(configuracion) || !conSeccion)
        FallaValor(src + "veldrix1.exf is not a plain-text configuration (an installation's is enciphered): importa "
                         "adds to a source folder as init makes it, which build then turns into the installation");
    std::vector<TMalo> malos;
    TAjustes ajustes;
    LeeAjustes(TMyIniFile(LineasDeUtf8(configuracion, malos)), ajustes);
    return ajustes;
}

// The installation's option places decide which questions fit.
TPlazasImporta PlazasDe(const std::string& src, const TAjustes& ajustes)
{
    const int cantOpciones = ajustes.CANT_OPCIONES;
    if (cantOpciones < 1 || cantOpciones > TReactivo::MaxOpciones || ajustes.OPCIONES_RIGIDAS < 0 ||
        ajustes.OPCIONES_RIGIDAS > cantOpciones)
        FallaValor(src + "veldrix1.exf: [PERMUTA] CANT_OPCIONES=" + std::to_string(cantOpciones) +
                   " and OPCIONES_RIGIDAS=" + std::to_string(ajustes.OPCIONES_RIGIDAS) +
                   " make no items (quentil-exf check " + src + " says why)");
    return {cantOpciones, ajustes.OPCIONES_RIGIDAS >= 1};
}

// The versions the sheet deals, each once: an item file is written for each.
std::vector<int> VersionesDe(const std::string& src, const TAjustes& ajustes)
{
    std::vector<int> versiones;
    TPermuta hoja;
    hoja.SetVersiones(ajustes.VERSIONES);
    hoja.SetPermutaVersiones(true);
    for (int i = 1; i <= hoja.CantVersiones(); ++i) {
        int v = 0;
        try {
            v = hoja.NumVersion(i);
        } catch (const std::exception&) {
            FallaValor(src + "veldrix1.exf: [PERMUTA] VERSIONES=\"" + Cp1252AUtf8(ajustes.VERSIONES) +
                       "\" is not a list of version numbers (quentil-exf check " + src + " says why)");
        }
        if (std::find(versiones.begin(), versiones.end(), v) == versiones.end())
            versiones.push_back(v);
    }
    return versiones;
}

TFuente AbreFuente(const std::string& carpeta, std::ostream& salida)
{
    TFuente f;
    f.src = fs::path(carpeta).lexically_normal().string();
    if (!f.src.empty() && f.src.back() != '/')
        f.src += '/';
    std::error_code ec;
    if (f.src.empty() || !fs::is_directory(f.src, ec))
        FallaValor("the source folder " + carpeta + " does not exist");
    if (!fs::is_directory(f.src + "Datos", ec))
        FallaValor(f.src + "Datos/ is missing: importa adds an exam to a source folder as init makes it");
    QuitaRestosAnteriores(f.src, salida);
    f.ajustes = LeeAjustesFuente(f.src);
    f.plazas = PlazasDe(f.src, f.ajustes);
    f.versiones = VersionesDe(f.src, f.ajustes);
    return f;
}

struct TCuentaNotas {
    int omitidas = 0;
    int avisos = 0;
};

// Every note, file by file, in the order the file holds its questions.
TCuentaNotas EscribeNotas(std::vector<TEntradaImporta>& entradas, std::ostream& salida)
{
    TCuentaNotas cuenta;
    for (TEntradaImporta& e : entradas) {
        std::stable_sort(e.lectura.notas.begin(), e.lectura.notas.end(),
                         [](const TNota& a, const TNota& b) { return a.orden < b.orden; });
        for (const TNota& n : e.lectura.notas) {
            const char* tipo = n.tipo == TipoNota::Omitida ? "skipped" : n.tipo == TipoNota::Aviso ? "warning" : "error";
            salida << e.nombre << ":" << n.donde << ": " << tipo << ": " << n.texto << "\n";
            cuenta.omitidas += n.tipo == TipoNota::Omitida;
            cuenta.avisos += n.tipo == TipoNota::Aviso;
        }
    }
    return cuenta;
}

// Whether there is an exam to write: none when a file is not what it
// claims to be or no question fit, said on `salida`. More items than an exam
// holds end the command.
bool HayExamen(bool malformado, std::size_t total, const std::string& resumen, const std::string& src,
               std::ostream& salida)
{
    if (malformado) {
        salida << "quentil-exf importa: " << src << ": nothing imported: a file above is not what it claims to be ("
               << resumen << "); " << src << " was left as it was\n";
        return false;
    }
    if (total == 0) {
        salida << "quentil-exf importa: " << src << ": nothing imported: no question became an item (" << resumen
               << "); " << src << " was left as it was\n";
        return false;
    }
    if (total > static_cast<std::size_t>(TPermuta::MaxReactivos))
        Falla(std::to_string(total) + " questions fit, but an exam holds at most " +
              std::to_string(TPermuta::MaxReactivos) + " items: import the bank in parts; " + src +
              " was left as it was");
    return true;
}

const std::string Rel5 = "Datos/veldrix5.exf", Rel3 = "Datos/veldrix3.exf", Rel7 = "Datos/veldrix7.exf";

// The exams' definitions, norms and section rows as the folder holds them.
struct TIndices {
    std::string bytes5, bytes3, bytes7;
    TLineas lineas5, lineas3, lineas7;
};

TIndices LeeIndices(const std::string& src)
{
    std::error_code ec;
    auto leeSiHay = [&](const std::string& rel) {
        return fs::exists(src + rel, ec) ? LeeArchivo(src + rel) : std::string();
    };
    TIndices ix;
    ix.bytes5 = leeSiHay(Rel5);
    ix.bytes3 = leeSiHay(Rel3);
    ix.bytes7 = leeSiHay(Rel7);
    ix.lineas5 = LineasDe(ix.bytes5);
    ix.lineas3 = LineasDe(ix.bytes3);
    ix.lineas7 = LineasDe(ix.bytes7);
    return ix;
}

// The number given, which must be free, or else the first free one.
int NumeroDeExamen(int dado, const TIndices& ix, const std::string& src)
{
    if (dado > 0) {
        if (!Vacia(ix.lineas5, static_cast<std::size_t>(dado)))
            FallaValor("exam " + std::to_string(dado) + " already exists (line " + std::to_string(dado) + " of " + src +
                       Rel5 + "): importa adds a new exam; leave --examen out for the next free number");
        if (!Vacia(ix.lineas3, static_cast<std::size_t>(dado)))
            FallaValor(src + Rel3 + " already has a norms line " + std::to_string(dado) +
                       ": importa adds a new exam; leave --examen out for the next free number");
        return dado;
    }
    int examen = 1;
    while (!Vacia(ix.lineas5, static_cast<std::size_t>(examen)) || !Vacia(ix.lineas3, static_cast<std::size_t>(examen)))
        ++examen;
    if (examen > TPermuta::MaxReactivos)
        Falla(src + Rel5 + " has no free exam number left");
    return examen;
}

// The files an exam adds to Datos/, and those of them the folder already
// holds under any case of their names.
class TArchivosNuevos {
public:
    explicit TArchivosNuevos(const std::string& src) : src_(src)
    {
        std::error_code ec;
        for (const auto& d : fs::directory_iterator(src + "Datos", ec))
            existentes_.insert(MayusculasAscii(d.path().filename().string()));
    }
    void Nuevo(const std::string& nombre, std::string bytes)
    {
        if (existentes_.count(MayusculasAscii(nombre)))
            chocan_.insert("Datos/" + nombre);
        archivos.push_back({src_ + "Datos/" + nombre, std::move(bytes)});
    }
    const std::set<std::string>& Chocan() const { return chocan_; }

    std::vector<TArchivoNuevo> archivos;

private:
    std::string src_;
    std::set<std::string> existentes_;
    std::set<std::string> chocan_;
};

struct TExamenEscrito {
    int examen = 0;
    int imagenes = 0;
    int textos = 0;
};

// A section's item file; its reading texts and pictures become files of
// their own.
std::string ItemsDeSeccion(const TSeccionImporta& s, const std::string& grupo, TArchivosNuevos& nuevos,
                           TExamenEscrito& escrito)
{
    // A reading text is a file of its own that each of its items names.
    for (std::size_t t = 0; t < s.textos.size(); ++t) {
        std::string texto;
        for (const QString& l : *s.textos[t])
            texto += l.toStdString() + "\n";
        nuevos.Nuevo(grupo + "T" + std::to_string(t + 1) + ".txx", texto);
        ++escrito.textos;
    }
    std::string items;
    for (std::size_t j = 0; j < s.items.size(); ++j) {
        const TItemImporta& it = s.items[j];
        std::string archivo;
        if (!it.jpeg.isEmpty()) {
            archivo = grupo + "R" + std::to_string(j + 1) + ".jpg";
            nuevos.Nuevo(archivo, std::string(it.jpeg.constData(), static_cast<std::size_t>(it.jpeg.size())));
            ++escrito.imagenes;
        } else if (it.texto > 0) {
            archivo = grupo + "T" + std::to_string(it.texto) + ".txx";
        }
        items += "I" + std::to_string(j + 1) + "," + grupo + ",1,0," + archivo + "\n";
        for (const QString& l : it.enunciado)
            items += l.toStdString() + "\n";
        items += std::string(DelimitadorReactivos) + "\n";
        for (const QString& o : it.opciones) {
            std::string linea = o.toStdString();
            // A line that reads as the delimiter would end the block.
            if (linea == DelimitadorReactivos)
                linea = "&#35;" + linea.substr(1);
            items += linea + "\n" + DelimitadorReactivos + "\n";
        }
    }
    return items;
}

// Writes the exam all or nothing, refusing to replace any file it would
// write.
TExamenEscrito EscribeExamen(const TFuente& f, int dado, const std::vector<TSeccionImporta>& secciones,
                             std::size_t total)
{
    const TIndices ix = LeeIndices(f.src);
    TExamenEscrito escrito;
    escrito.examen = NumeroDeExamen(dado, ix, f.src);
    const std::string prefijo = "E" + std::to_string(escrito.examen);
    const std::string permutacion = prefijo + "PERM.exf";
    TArchivosNuevos nuevos(f.src);
    std::string definicion = permutacion;
    std::string bloques;
    std::vector<std::string> filas;
    std::string normas = std::to_string(escrito.examen) + "," + Real(total / 2.0) + "," + Real(total / 4.0);
    for (std::size_t k = 0; k < secciones.size(); ++k) {
        const TSeccionImporta& s = secciones[k];
        const std::string grupo = prefijo + "S" + std::to_string(k + 1);
        const std::string items = ItemsDeSeccion(s, grupo, nuevos, escrito);
        for (int v : f.versiones)
            nuevos.Nuevo(ArchivoDeVersion(grupo + "V?.exf", v), items);
        definicion += "," + std::to_string(s.items.size()) + "," + grupo + "V?.exf";
        bloques += std::to_string(s.items.size()) + "\n";
        const std::size_t fila = ix.lineas7.size() + k + 1;
        filas.push_back(std::to_string(fila) + "," + std::to_string(s.items.size()) + "," + s.nombre);
        normas += "," + std::to_string(fila);
    }
    nuevos.Nuevo(permutacion, bloques);
    if (!nuevos.Chocan().empty())
        FallaValor(f.src + " already holds " + Lista(nuevos.Chocan()) + ", which exam " +
                   std::to_string(escrito.examen) + " would write: remove them, or choose another number with --examen; " +
                   f.src + " was left as it was");
    // The exam becomes visible to the program last.
    const auto linea = static_cast<std::size_t>(escrito.examen);
    nuevos.archivos.push_back({f.src + Rel7, Agrega(ix.bytes7, filas)});
    nuevos.archivos.push_back({f.src + Rel3, PonLinea(ix.bytes3, linea, normas)});
    nuevos.archivos.push_back({f.src + Rel5, PonLinea(ix.bytes5, linea, definicion)});
    EscribeTodoONada(nuevos.archivos);
    return escrito;
}

// What was written, and what the teacher does next.
void Resume(const TFuente& f, const TExamenEscrito& escrito, const std::vector<TSeccionImporta>& secciones,
            std::size_t total, const std::string& omitidas, int avisos, std::ostream& salida)
{
    salida << f.src << Rel3 << ":" << escrito.examen << ": warning: the mean " << Real(total / 2.0)
           << " and standard deviation " << Real(total / 4.0) << " of exam " << escrito.examen
           << " are stated defaults (half and a quarter of its " << total
           << " items): edit them to your applicants' real figures\n";
    ++avisos;
    std::string lista;
    for (const TSeccionImporta& s : secciones)
        lista += (lista.empty() ? "" : ", ") + s.clave.toStdString() + " " + std::to_string(s.items.size());
    salida << "quentil-exf importa: " << f.src << ": exam " << escrito.examen << ": " << total
           << (total == 1 ? " item" : " items") << " in " << secciones.size()
           << (secciones.size() == 1 ? " section (" : " sections (") << lista << "), " << escrito.imagenes
           << (escrito.imagenes == 1 ? " picture" : " pictures");
    if (escrito.textos > 0)
        salida << ", " << escrito.textos << (escrito.textos == 1 ? " reading text" : " reading texts");
    salida << "; " << omitidas << ", " << avisos << (avisos == 1 ? " warning" : " warnings") << "\n";
    const TAjustes& a = f.ajustes;
    std::string enlace;
    if (a.POS_ENLACE >= 1 && static_cast<std::size_t>(a.POS_ENLACE) <= a.Enlaces.size() &&
        a.Enlaces[static_cast<std::size_t>(a.POS_ENLACE - 1)] != "-")
        enlace = " (field 3 of a line of Datos/" + Cp1252AUtf8(a.Enlaces[static_cast<std::size_t>(a.POS_ENLACE - 1)]) +
                 ")";
    salida << "quentil-exf importa: next: link a career to exam " << escrito.examen << enlace
           << ", then quentil-exf check " << f.src << " and quentil-exf build\n";
}

}

int OrdenImporta(const std::vector<std::string>& args, std::ostream& salida, std::ostream&)
{
    const TOpcionesImporta opciones = LeeOpcionesImporta(args);
    const TFuente fuente = AbreFuente(opciones.fuente, salida);
    std::vector<TEntradaImporta> entradas = LeeArchivosImporta(opciones.archivos);

    // Questions that fit become items of their sections.
    TSeccionesImporta secciones(fuente.plazas);
    for (TEntradaImporta& e : entradas)
        secciones.Toma(e.lectura, opciones.seccion ? *opciones.seccion
                                                   : QFileInfo(QString::fromStdString(e.nombre)).completeBaseName());
    const bool malformado = std::any_of(entradas.begin(), entradas.end(),
                                        [](const TEntradaImporta& e) { return e.lectura.Malformado(); });
    const TCuentaNotas notas = EscribeNotas(entradas, salida);
    const std::size_t total = secciones.Items();
    const std::string omitidas =
        std::to_string(notas.omitidas) + (notas.omitidas == 1 ? " question" : " questions") + " skipped";
    if (!HayExamen(malformado, total, omitidas, fuente.src, salida))
        return SalidaFallo;
    const TExamenEscrito escrito = EscribeExamen(fuente, opciones.examen, secciones.Secciones(), total);
    Resume(fuente, escrito, secciones.Secciones(), total, omitidas, notas.avisos, salida);
    return 0;
}
