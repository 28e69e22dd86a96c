/*
 * Works out everything the end of an exam produces from the session and one scored sheet. Califica
 * fills calificacion_, and Reporte returns nothing until it has succeeded. ImprimeResultados
 * blanks the page, lays every print line setting onto it through TextoLineaImpresion and PonTexto,
 * and sends TextoPagina to the default printer or to ARCH_IMP. GrabaResultado checks the file name
 * and the line before writing. The print and result texts read calificacion_ as it stands.
 */
#include "results/Resultados.h"

#include "datafiles/EntradaSegura.h"
#include "datafiles/EscrituraAtomica.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "datafiles/Texto1252.h"
#include "exam/Reporte.h"
#include "platform/Plataforma.h"
#include "results/Impresion.h"
#include "session/Sesion.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

std::string FechaCorta()
{
    const Fecha f = PlataformaActual().Hoy();
    char texto[32];
    // Zero-padded: day 5 and month 3 give "05/03/" followed by the four-digit year.
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return texto;
}

// A print line field that must be a whole number.
int Entero(const TMyStringData& campos, int n)
{
    int valor = 0;
    // The exception reaches ImprimeResultados' catch, so one malformed number stops the whole page
    // from being sent.
    if (!TextoAEntero(campos.Campo(n), valor))
        throw std::invalid_argument("'" + campos.Campo(n) + "' no es un entero");
    return valor;
}

}

TResultados::TResultados(TSesion& sesion) : sesion_(sesion) {}

bool TResultados::Califica(const TPermuta& hoja)
{
    const TAjustes& a = sesion_.Ajustes;
    // Returns the scoring's own success, passing two tables of the data folder, the session's
    // grade average and the weighting settings.
    return calificacion_.Califica(hoja, sesion_.CarpetaDatos + "veldrix3.exf", sesion_.CarpetaDatos + "veldrix7.exf",
                                  sesion_.Promedio, a.MED_PREPA, a.DESV_PREPA, a.PESO_EXAMEN, a.PESO_PROMEDIO);
}

TLineas TResultados::Reporte() const
{
    const TAjustes& a = sesion_.Ajustes;
    TLineas lineas;
    if (!calificacion_.Calificado())
        return lineas;
    GeneraReporte(calificacion_, lineas, a.TOTAL, a.SECCIONES, a.NOMSECC, a.PARCIAL, "", "");
    // The opening tag goes first and the closing tag last, so the whole report is wrapped.
    lineas.insert(lineas.begin(), "<FONT SIZE=2>");
    lineas.push_back("</FONT>");
    return lineas;
}

void TResultados::BlanqueaPagina()
{
    // The settings are clamped to the page limits: COLS 250 gives 200 columns, and a negative
    // value gives 0, an empty page.
    columnas_ = std::clamp(sesion_.Ajustes.COLS, 0, MaxColumnas);
    renglones_ = std::clamp(sesion_.Ajustes.ROWS, 0, MaxRenglones);
    // Every row starts as exactly columnas_ spaces, and each print run starts here, so nothing
    // from an earlier page remains.
    pagina_.assign(static_cast<std::size_t>(renglones_), std::string(static_cast<std::size_t>(columnas_), ' '));
}

void TResultados::PonTexto(int columna, int renglon, const std::string& texto)
{
    // Coordinates are 1-based. A row outside the page drops the whole text.
    if (renglon < 1 || renglon > renglones_)
        return;
    std::string& linea = pagina_[static_cast<std::size_t>(renglon - 1)];
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // Computed in long long, so a column near the int limit plus the index cannot overflow.
        // Example: with 10 columns, columna -1 and "ABCDE", A and B fall before column 1 and are
        // skipped, and C, D and E land in columns 1 to 3.
        const long long c = static_cast<long long>(columna) + static_cast<long long>(i);
        if (c > columnas_)
            break;
        if (c >= 1)
            linea[static_cast<std::size_t>(c - 1)] = texto[i];
    }
}

std::string TResultados::TextoLineaImpresion(const std::string& etiqueta, int tipo) const
{
    const TMyStringData& ficha = sesion_.Aspirante;
    const TCalificacion& c = calificacion_;
    // Types 1 to 4 append the applicant field of the same number. For example, type 5 with label
    // "Aciertos: " and 37 correct answers gives "Aciertos: 37".
    switch (tipo) {
    case 0: return etiqueta;
    case 1:
    case 2:
    case 3:
    case 4: return etiqueta + ficha.Campo(tipo);
    case 5: return etiqueta + std::to_string(c.TotalAciertos());
    case 6: return etiqueta + std::to_string(c.TotalErrores());
    case 7: return etiqueta + TextoGeneral(c.PuntajeBruto());
    case 8: return etiqueta + FechaCorta();
    case 9: return etiqueta + sesion_.NombreEnlace;
    case 10: return etiqueta + std::to_string(c.PuntajeExamen());
    case 11: return etiqueta + std::to_string(c.PuntajePromedio());
    case 12: return etiqueta + std::to_string(c.PuntajeFinal());
    case 13: {
        const int campo = sesion_.Ajustes.POSICION_CALIF;
        return etiqueta + "(" + (campo > 0 ? ficha.Campo(campo) : std::string()) + ")";
    }
    // An unknown type gives empty text, so PonTexto places nothing for that line.
    default: return {};
    }
}

std::string TResultados::TextoPagina() const
{
    std::string texto;
    // Reserves columns plus 2 bytes per row for CR LF: 80 columns by 2 rows makes 164 bytes.
    texto.reserve(pagina_.size() * (static_cast<std::size_t>(columnas_) + 2));
    for (const std::string& linea : pagina_)
        texto += linea + "\r\n";
    return texto;
}

bool TResultados::ImprimeResultados()
{
    TAjustes& a = sesion_.Ajustes;
    // Copied first, so the failure message names the output even when nothing was sent.
    std::string salida = a.ARCH_IMP;
    std::string error;
    bool ok = true;
    BlanqueaPagina();
    try {
        TMyStringData campos;
        for (const std::string& l : a.L) {
            if (l.empty())
                continue;
            // Each setting is split into fresh fields: 1 is the label, 2 the column, 3 the row and
            // 4 the type.
            campos = TMyStringData{};
            campos.Separa(l, ',');
            const int columna = Entero(campos, 2);
            const int renglon = Entero(campos, 3);
            const std::string texto = TextoLineaImpresion(campos.Campo(1), Entero(campos, 4));
            PonTexto(columna, renglon, texto);
            // Each text is placed twice, the second copy shifted by INCX and INCY. For example,
            // "Ficha:" at column 5, row 3 with INCX 40 and INCY 0 also appears at column 45, row
            // 3.
            PonTexto(columna + a.INCX, renglon + a.INCY, texto);
        }
    } catch (const std::exception& e) {
        ok = false;
        error = e.what();
    }
    // The page is sent only when every print line parsed.
    if (ok) {
        const std::string datos = TextoPagina();
        if (a.IMP_DEFAULT) {
            salida = PlataformaActual().ImpresoraPredeterminada();
            if (salida.empty()) {
                ok = false;
                error = "no default printer";
            } else {
                // Stored in the settings, so later prints in this run use the default printer's
                // name.
                a.ARCH_IMP = salida;
                // The job's name travels as UTF-8; the page itself goes as its bytes.
                const std::string titulo = "Resultados " + Cp1252AUtf8(sesion_.Aspirante.Campo(1));
                ok = EnviaAImpresora(salida, titulo, datos, error);
            }
        } else {
            ok = EscribeEnDispositivo(salida, datos, error);
        }
    }
    if (!ok)
        ShowMessage("No se puede imprimir a: " + salida, TipoMensaje::Error);
    return ok;
}

std::string TResultados::ArchivoResultado() const
{
    const std::string ficha = sesion_.Aspirante.Campo(1);
    // The applicant number names a file of the results folder and nothing else.
    if (const std::string fallo = FalloDeNombreDeArchivo(ficha); !fallo.empty())
        throw std::invalid_argument("numero de ficha no valido para un archivo: " + fallo);
    // The applicant number has passed FalloDeNombreDeArchivo, so it names a file directly in the
    // results folder.
    return sesion_.CarpetaResultados + ficha + ".rra";
}

std::string TResultados::LineaResultado() const
{
    const TMyStringData& f = sesion_.Aspirante;
    const TCalificacion& c = calificacion_;
    const int campo = sesion_.Ajustes.POSICION_CALIF;
    const std::string valores[] = {f.Campo(1),
                                   f.Campo(2),
                                   f.Campo(4),
                                   sesion_.NombreEnlace,
                                   std::to_string(c.PuntajeExamen()),
                                   campo > 0 ? f.Campo(campo) : std::string(),
                                   std::to_string(c.PuntajePromedio()),
                                   std::to_string(c.PuntajeFinal()),
                                   FechaCorta(),
                                   std::to_string(c.TotalOmitidas()),
                                   std::to_string(c.TotalAciertos()),
                                   std::to_string(c.TotalErrores()),
                                   TextoFijo(c.PuntajeBruto(), 3)};
    std::string linea;
    for (const std::string& v : valores) {
        // Compares addresses with the first element, so a comma goes before every value but the
        // first: 13 values, 12 commas.
        if (&v != valores)
            linea += ',';
        linea += v;
    }
    return linea;
}

void TResultados::GrabaResultado()
{
    // The file name is worked out first, so an invalid applicant number raises before the line is
    // built or anything is written.
    const std::string archivo = ArchivoResultado();
    const std::string linea = LineaResultado();
    // The file is one line: a value that would break it is never written.
    if (const std::string fallo = FalloDeLinea(linea); !fallo.empty())
        throw std::invalid_argument("linea de resultado no valida: " + fallo);
    // The line ends with CR LF and replaces any earlier file of that name.
    WriteFileAtomically(archivo, linea + "\r\n");
}
