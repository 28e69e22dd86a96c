// quentil-exf importa SRC FILE... [--examen N] [--seccion NAME]: the item
// banks of other exam systems as a new exam of a source folder. The readers
// (ImportaMoodle, ImportaGift, ImportaQti, ImportaQtiPaquete) find the
// questions; here they are matched to the installation's option places,
// their pictures converted, grouped into sections, and written as the
// program reads them: an item file per section and version, a permutation
// file with a block per section, the exam's line of veldrix5.exf, its
// section rows in veldrix7.exf and its norms line in veldrix3.exf.
#include "ImportaEscritura.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/LectorPiezas.h"
#include "ImportaImagen.h"
#include "ImportaLectores.h"
#include "ImportaTexto.h"
#include "ImportaZip.h"
#include "Orden.h"
#include "TextoFuente.h"

#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/DefinicionExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "session/Ajustes.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// The option by which the applicant says that he or she does not know.
const QString NoLoSe = QStringLiteral("No lo sé.");

enum class Clase { Moodle, Gift, QtiItem, QtiPaquete };

struct Entrada {
    std::string nombre;  // as given on the command line
    Clase clase = Clase::Gift;
    TLectura lectura;
};

// The most a bank file may hold: a file given on its own is read as one
// entry of a package would be, and a package as a whole package.
qint64 LargoMaximo(bool paquete) { return paquete ? TZip::MaxTotal : TZip::MaxEntrada; }

bool PareceZip(const std::string& inicio)
{
    return inicio.rfind("PK\x03\x04", 0) == 0 || inicio.rfind("PK\x05\x06", 0) == 0;
}

Clase ClaseDe(const std::string& nombre, const QByteArray& bytes)
{
    if (PareceZip(bytes.left(4).toStdString()))
        return Clase::QtiPaquete;
    QByteArray inicio = bytes.left(4096);
    if (inicio.startsWith("\xEF\xBB\xBF"))
        inicio.remove(0, 3);
    if (!inicio.trimmed().startsWith('<'))
        return Clase::Gift;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("quiz"))
            return Clase::Moodle;
        if (xml.name() == QLatin1String("assessmentItem"))
            return Clase::QtiItem;
        FallaValor(nombre + " is XML whose root element is <" + xml.name().toString().toStdString() +
                   ">: importa reads a Moodle XML <quiz>, a QTI <assessmentItem>, a QTI package (.zip) or GIFT text");
    }
    // Not well-formed before its root: the Moodle reader says where.
    return Clase::Moodle;
}

// Looks a picture of a single QTI item file up beside it, never outside
// its folder.
TBuscaImagen BuscaJunto(const std::string& archivo)
{
    const fs::path carpeta = fs::path(archivo).parent_path();
    return [carpeta](const QString& referencia, std::string& porque) -> std::optional<QByteArray> {
        const fs::path rel = fs::path(referencia.toStdString()).lexically_normal();
        if (referencia.contains(u':') || rel.is_absolute() || rel.empty() || *rel.begin() == "..") {
            porque = "only pictures in the item's own folder are taken";
            return std::nullopt;
        }
        try {
            const std::string bytes = ReadWholeFile((carpeta / rel).string());
            return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
        } catch (const EArchivo& e) {
            porque = "cannot read " + (carpeta / rel).string() + ": " + DescripcionDe(e);
            return std::nullopt;
        }
    };
}

// A whole number from 1 to `maximo`, or 0.
int Numero(const std::string& texto, int maximo)
{
    if (texto.empty() || texto.size() > 4 || !std::all_of(texto.begin(), texto.end(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return 0;
    const int n = std::stoi(texto);
    return n >= 1 && n <= maximo ? n : 0;
}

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

// A section name as the section file can hold it: no "," (the field
// separator), no leading "#" (a dropped field), HTML text for the report,
// at most the 50 characters the report shows.
std::string NombreDeSeccion(const QString& nombre)
{
    QString n = nombre.simplified();
    n.replace(u',', u';');
    while (n.startsWith(u'#'))
        n = n.mid(1).trimmed();
    QString html = EscapaHtml(n.isEmpty() ? QStringLiteral("Sección") : n);
    if (html.size() > 50) {
        html.truncate(50);
        const qsizetype amp = html.lastIndexOf(u'&');
        if (amp >= 0 && html.indexOf(u';', amp) < 0)
            html.truncate(amp);
    }
    return html.trimmed().toStdString();
}

struct Item {
    QStringList enunciado;
    std::vector<QString> opciones;
    QByteArray jpeg;
    std::size_t texto = 0;  // its reading text, from 1 in its section; 0: none
};

struct Seccion {
    QString clave;
    std::string nombre;
    std::vector<Item> items;
    std::vector<const QStringList*> textos;  // the reading texts its items name
    std::map<const TTextoFuente*, std::size_t> numeroDeTexto;
};

std::string Lista(const std::set<std::string>& nombres)
{
    std::string t;
    for (const std::string& n : nombres)
        t += (t.empty() ? "" : ", ") + n;
    return t;
}

}

int OrdenImporta(const std::vector<std::string>& args, std::ostream& salida, std::ostream&)
{
    std::vector<std::string> nombres;
    std::string examenDado;
    std::optional<std::string> seccionDada;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto valor = [&](const std::string& opcion) {
            if (a.size() > opcion.size() && a.compare(0, opcion.size() + 1, opcion + "=") == 0)
                return a.substr(opcion.size() + 1);
            if (i + 1 == args.size())
                FallaUso(opcion + " needs a value");
            return args[++i];
        };
        if (a == "--examen" || a.rfind("--examen=", 0) == 0)
            examenDado = valor("--examen");
        else if (a == "--seccion" || a.rfind("--seccion=", 0) == 0)
            seccionDada = valor("--seccion");
        else if (a.size() > 1 && a[0] == '-')
            FallaUso("unknown option " + a);
        else
            nombres.push_back(a);
    }
    if (nombres.size() < 2)
        FallaUso("importa takes a source folder and at least one file to import");
    int examen = 0;
    if (!examenDado.empty() && (examen = Numero(examenDado, TPermuta::MaxReactivos)) == 0)
        FallaValor("--examen \"" + examenDado + "\" is not an exam number (1 to 999)");
    if (seccionDada && QString::fromStdString(*seccionDada).trimmed().isEmpty())
        FallaValor("--seccion needs a name");

    std::string src = fs::path(nombres[0]).lexically_normal().string();
    if (src.back() != '/')
        src += '/';
    std::error_code ec;
    if (!fs::is_directory(src, ec))
        FallaValor("the source folder " + nombres[0] + " does not exist");
    if (!fs::is_directory(src + "Datos", ec))
        FallaValor(src + "Datos/ is missing: importa adds an exam to a source folder as init makes it");
    // What an import killed half-way left behind (its process gone) goes
    // first, so it can never pile up.
    {
        std::vector<std::string> guardados;
        const std::vector<std::string> quitados = QuitaRestos(src + "Datos", guardados);
        if (!quitados.empty()) {
            std::string lista;
            for (const std::string& n : quitados)
                lista += (lista.empty() ? "" : ", ") + n;
            salida << "quentil-exf importa: " << src << "Datos/: removed " << quitados.size()
                   << (quitados.size() == 1 ? " hidden file" : " hidden files")
                   << " an interrupted import left: " << lista << "\n";
        }
        for (const std::string& n : guardados)
            salida << src << "Datos/" << n << ": warning: kept: the content its file had before an import that was "
                   << "interrupted after replacing it; compare the two, then remove it\n";
    }
    const std::string configuracion = LeeArchivo(src + "veldrix1.exf");
    TLineas lineasConfiguracion;
    SplitLines(configuracion, lineasConfiguracion);
    const bool conSeccion = std::any_of(lineasConfiguracion.begin(), lineasConfiguracion.end(),
                                        [](const std::string& l) { return !l.empty() && l.front() == '['; });
    if (TieneControles(configuracion) || !conSeccion)
        FallaValor(src + "veldrix1.exf is not a plain-text configuration (an installation's is enciphered): importa "
                         "adds to a source folder as init makes it, which build then turns into the installation");

    // The installation's option places decide which questions fit.
    std::vector<TMalo> malos;
    TAjustes ajustes;
    LeeAjustes(TMyIniFile(LineasDeUtf8(configuracion, malos)), ajustes);
    const int cantOpciones = ajustes.CANT_OPCIONES;
    if (cantOpciones < 1 || cantOpciones > TReactivo::MaxOpciones || ajustes.OPCIONES_RIGIDAS < 0 ||
        ajustes.OPCIONES_RIGIDAS > cantOpciones)
        FallaValor(src + "veldrix1.exf: [PERMUTA] CANT_OPCIONES=" + std::to_string(cantOpciones) +
                   " and OPCIONES_RIGIDAS=" + std::to_string(ajustes.OPCIONES_RIGIDAS) +
                   " make no items (quentil-exf check " + src + " says why)");
    const bool conNoLoSe = ajustes.OPCIONES_RIGIDAS >= 1;
    const int plazas = cantOpciones - (conNoLoSe ? 1 : 0);
    std::vector<int> versiones;
    {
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
    }

    for (std::size_t i = 1; i < nombres.size(); ++i) {
        if (!fs::is_regular_file(nombres[i], ec))
            FallaValor(nombres[i] + " is not a file that can be read");
    }
    // Every file is read before anything is decided.
    std::vector<Entrada> entradas;
    entradas.reserve(nombres.size() - 1);
    for (std::size_t i = 1; i < nombres.size(); ++i) {
        Entrada& e = entradas.emplace_back();
        e.nombre = nombres[i];
        // A file too large is refused before it is read: every byte of a bank
        // is held in memory several times over while it is read.
        const std::uintmax_t tamano = fs::file_size(nombres[i], ec);
        std::string inicio;
        if (!ec && tamano > static_cast<std::uintmax_t>(LargoMaximo(false))) {
            if (std::FILE* f = std::fopen(nombres[i].c_str(), "rb")) {
                inicio.resize(4);
                inicio.resize(std::fread(inicio.data(), 1, inicio.size(), f));
                std::fclose(f);
            }
        }
        auto demasiado = [&e](std::uintmax_t largo, bool paquete) {
            if (largo <= static_cast<std::uintmax_t>(LargoMaximo(paquete)))
                return false;
            e.lectura.Error("0", "is " + std::to_string(largo) + " bytes, more than the " +
                                     std::to_string(LargoMaximo(paquete)) + (paquete ? " a QTI package" : " a bank file") +
                                     " may have here: import the bank in parts");
            return true;
        };
        if (!ec && demasiado(tamano, PareceZip(inicio)))
            continue;
        const std::string bytes = LeeArchivo(nombres[i]);
        const QByteArray datos(bytes.data(), static_cast<qsizetype>(bytes.size()));
        e.clase = ClaseDe(e.nombre, datos);
        // It may have grown since.
        if (demasiado(bytes.size(), e.clase == Clase::QtiPaquete))
            continue;
        switch (e.clase) {
        case Clase::Moodle:
            LeeMoodle(datos, e.lectura);
            break;
        case Clase::Gift:
            LeeGift(datos, e.lectura);
            break;
        case Clase::QtiItem:
            LeeQtiItem(datos, BuscaJunto(e.nombre), "", e.lectura);
            break;
        case Clase::QtiPaquete:
            LeeQtiPaquete(datos, e.lectura);
            break;
        }
    }

    // Questions that fit become items of their sections.
    std::vector<Seccion> secciones;
    std::map<QString, std::size_t> seccionDe;
    bool malformado = false;
    for (Entrada& e : entradas) {
        malformado = malformado || e.lectura.Malformado();
        const QString porArchivo = seccionDada ? QString::fromStdString(*seccionDada).trimmed()
                                               : QFileInfo(QString::fromStdString(e.nombre)).completeBaseName();
        for (TPreguntaFuente& p : e.lectura.preguntas) {
            auto omite = [&](const std::string& porque) {
                e.lectura.Nota(p.donde, TipoNota::Omitida, porque, p.orden);
            };
            const std::string nombre = p.nombre.empty() ? std::string() : "\"" + p.nombre + "\": ";
            const int cuantas = static_cast<int>(p.opciones.size());
            if (cuantas != plazas) {
                omite(nombre + std::to_string(cuantas) + " choices, but this installation's items take " +
                      std::to_string(plazas) + " ([PERMUTA] CANT_OPCIONES=" + std::to_string(cantOpciones) +
                      (conNoLoSe ? ", the last place being \"No lo sé.\")" : ")"));
                continue;
            }
            Item item;
            if (!p.imagenes.empty() && p.texto) {
                omite(nombre + "it shows the picture \"" + p.imagenes.front().nombre.toStdString() +
                      "\" and follows the description " + e.lectura.textos[*p.texto].donde +
                      ": an item carries a reading text or a picture, not both");
                continue;
            }
            if (!p.imagenes.empty()) {
                std::string porque;
                if (!ImagenAJpeg(p.imagenes.front().datos, item.jpeg, porque)) {
                    omite("the picture \"" + p.imagenes.front().nombre.toStdString() + "\" " + porque);
                    continue;
                }
                for (std::size_t k = 1; k < p.imagenes.size(); ++k)
                    e.lectura.Nota(p.donde, TipoNota::Aviso,
                                   "the picture \"" + p.imagenes[k].nombre.toStdString() +
                                       "\" is left out: an item shows one picture, \"" +
                                       p.imagenes.front().nombre.toStdString() + "\"",
                                   p.orden);
            }
            const bool sinTexto = std::all_of(p.enunciado.begin(), p.enunciado.end(), [](const QString& l) {
                return l == QLatin1String("<p></p>");
            });
            if (p.enunciado.isEmpty() || sinTexto) {
                if (item.jpeg.isEmpty()) {
                    omite("its question text is empty");
                    continue;
                }
                p.enunciado = QStringList{QStringLiteral("<p>&nbsp;</p>")};
            }
            item.enunciado = p.enunciado;
            item.opciones = p.opciones;
            if (conNoLoSe)
                item.opciones.push_back(NoLoSe);
            const QString clave = p.categoria ? *p.categoria : porArchivo;
            auto [it, nueva] = seccionDe.emplace(clave, secciones.size());
            if (nueva)
                secciones.push_back({clave, NombreDeSeccion(clave), {}, {}, {}});
            Seccion& seccion = secciones[it->second];
            if (p.texto) {
                const TTextoFuente* texto = &e.lectura.textos[*p.texto];
                auto [t, primera] = seccion.numeroDeTexto.emplace(texto, seccion.textos.size() + 1);
                if (primera)
                    seccion.textos.push_back(&texto->lineas);
                item.texto = t->second;
            }
            seccion.items.push_back(std::move(item));
        }
    }

    // Every note, file by file, in the order the file holds its questions.
    int omitidas = 0, avisos = 0;
    for (Entrada& e : entradas) {
        std::stable_sort(e.lectura.notas.begin(), e.lectura.notas.end(),
                         [](const TNota& a, const TNota& b) { return a.orden < b.orden; });
        for (const TNota& n : e.lectura.notas) {
            const char* tipo = n.tipo == TipoNota::Omitida ? "skipped" : n.tipo == TipoNota::Aviso ? "warning" : "error";
            salida << e.nombre << ":" << n.donde << ": " << tipo << ": " << n.texto << "\n";
            omitidas += n.tipo == TipoNota::Omitida;
            avisos += n.tipo == TipoNota::Aviso;
        }
    }
    std::size_t total = 0;
    for (const Seccion& s : secciones)
        total += s.items.size();
    const std::string resumen = std::to_string(omitidas) + (omitidas == 1 ? " question" : " questions") + " skipped";
    if (malformado) {
        salida << "quentil-exf importa: " << src << ": nothing imported: a file above is not what it claims to be ("
               << resumen << "); " << src << " was left as it was\n";
        return SalidaFallo;
    }
    if (total == 0) {
        salida << "quentil-exf importa: " << src << ": nothing imported: no question became an item (" << resumen
               << "); " << src << " was left as it was\n";
        return SalidaFallo;
    }
    if (total > static_cast<std::size_t>(TPermuta::MaxReactivos))
        Falla(std::to_string(total) + " questions fit, but an exam holds at most " +
              std::to_string(TPermuta::MaxReactivos) + " items: import the bank in parts; " + src +
              " was left as it was");

    // The exam's number and the names of its files.
    const std::string rel5 = "Datos/veldrix5.exf", rel3 = "Datos/veldrix3.exf", rel7 = "Datos/veldrix7.exf";
    auto leeSiHay = [&](const std::string& rel) {
        return fs::exists(src + rel, ec) ? LeeArchivo(src + rel) : std::string();
    };
    const std::string bytes5 = leeSiHay(rel5), bytes3 = leeSiHay(rel3), bytes7 = leeSiHay(rel7);
    const TLineas lineas5 = LineasDe(bytes5), lineas3 = LineasDe(bytes3), lineas7 = LineasDe(bytes7);
    if (examen > 0) {
        if (!Vacia(lineas5, static_cast<std::size_t>(examen)))
            FallaValor("exam " + std::to_string(examen) + " already exists (line " + std::to_string(examen) + " of " +
                       src + rel5 + "): importa adds a new exam; leave --examen out for the next free number");
        if (!Vacia(lineas3, static_cast<std::size_t>(examen)))
            FallaValor(src + rel3 + " already has a norms line " + std::to_string(examen) +
                       ": importa adds a new exam; leave --examen out for the next free number");
    } else {
        examen = 1;
        while (!Vacia(lineas5, static_cast<std::size_t>(examen)) || !Vacia(lineas3, static_cast<std::size_t>(examen)))
            ++examen;
        if (examen > TPermuta::MaxReactivos)
            Falla(src + rel5 + " has no free exam number left");
    }
    const std::string prefijo = "E" + std::to_string(examen);
    const std::string permutacion = prefijo + "PERM.exf";

    std::set<std::string> existentes;
    for (const auto& d : fs::directory_iterator(src + "Datos", ec))
        existentes.insert(MayusculasAscii(d.path().filename().string()));
    std::vector<TArchivoNuevo> archivos;
    std::set<std::string> chocan;
    auto nuevo = [&](const std::string& nombre, std::string bytes) {
        if (existentes.count(MayusculasAscii(nombre)))
            chocan.insert("Datos/" + nombre);
        archivos.push_back({src + "Datos/" + nombre, std::move(bytes)});
    };

    std::string definicion = permutacion;
    std::string bloques;
    std::vector<std::string> filas;
    std::string normas = std::to_string(examen) + "," + Real(total / 2.0) + "," + Real(total / 4.0);
    int numeroImagen = 0, numeroTexto = 0;
    for (std::size_t k = 0; k < secciones.size(); ++k) {
        const Seccion& s = secciones[k];
        const std::string grupo = prefijo + "S" + std::to_string(k + 1);
        std::string items;
        // A reading text is a file of its own that each of its items names.
        for (std::size_t t = 0; t < s.textos.size(); ++t) {
            std::string texto;
            for (const QString& l : *s.textos[t])
                texto += l.toStdString() + "\n";
            nuevo(grupo + "T" + std::to_string(t + 1) + ".txx", texto);
            ++numeroTexto;
        }
        for (std::size_t j = 0; j < s.items.size(); ++j) {
            const Item& it = s.items[j];
            std::string archivo;
            if (!it.jpeg.isEmpty()) {
                archivo = grupo + "R" + std::to_string(j + 1) + ".jpg";
                nuevo(archivo, std::string(it.jpeg.constData(), static_cast<std::size_t>(it.jpeg.size())));
                ++numeroImagen;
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
        for (int v : versiones)
            nuevo(ArchivoDeVersion(grupo + "V?.exf", v), items);
        definicion += "," + std::to_string(s.items.size()) + "," + grupo + "V?.exf";
        bloques += std::to_string(s.items.size()) + "\n";
        const std::size_t fila = lineas7.size() + k + 1;
        filas.push_back(std::to_string(fila) + "," + std::to_string(s.items.size()) + "," + s.nombre);
        normas += "," + std::to_string(fila);
    }
    nuevo(permutacion, bloques);
    if (!chocan.empty())
        FallaValor(src + " already holds " + Lista(chocan) + ", which exam " + std::to_string(examen) +
                   " would write: remove them, or choose another number with --examen; " + src + " was left as it was");
    // The exam becomes visible to the program last.
    archivos.push_back({src + rel7, Agrega(bytes7, filas)});
    archivos.push_back({src + rel3, PonLinea(bytes3, static_cast<std::size_t>(examen), normas)});
    archivos.push_back({src + rel5, PonLinea(bytes5, static_cast<std::size_t>(examen), definicion)});
    EscribeTodoONada(archivos);

    salida << src << rel3 << ":" << examen << ": warning: the mean " << Real(total / 2.0)
           << " and standard deviation " << Real(total / 4.0) << " of exam " << examen
           << " are stated defaults (half and a quarter of its " << total
           << " items): edit them to your applicants' real figures\n";
    ++avisos;
    std::string lista;
    for (const Seccion& s : secciones)
        lista += (lista.empty() ? "" : ", ") + s.clave.toStdString() + " " +
                 std::to_string(s.items.size());
    salida << "quentil-exf importa: " << src << ": exam " << examen << ": " << total
           << (total == 1 ? " item" : " items") << " in " << secciones.size()
           << (secciones.size() == 1 ? " section (" : " sections (") << lista << "), " << numeroImagen
           << (numeroImagen == 1 ? " picture" : " pictures");
    if (numeroTexto > 0)
        salida << ", " << numeroTexto << (numeroTexto == 1 ? " reading text" : " reading texts");
    salida << "; " << resumen << ", " << avisos
           << (avisos == 1 ? " warning" : " warnings") << "\n";
    std::string enlace;
    if (ajustes.POS_ENLACE >= 1 && static_cast<std::size_t>(ajustes.POS_ENLACE) <= ajustes.Enlaces.size() &&
        ajustes.Enlaces[static_cast<std::size_t>(ajustes.POS_ENLACE - 1)] != "-")
        enlace = " (field 3 of a line of Datos/" +
                 Cp1252AUtf8(ajustes.Enlaces[static_cast<std::size_t>(ajustes.POS_ENLACE - 1)]) + ")";
    salida << "quentil-exf importa: next: link a career to exam " << examen << enlace << ", then quentil-exf check "
           << src << " and quentil-exf build\n";
    return 0;
}
