// What the end of an exam leaves besides the screen: the sheet scored with
// the installation's tables, the HTML report, the printed character page and
// the one-line result file. Plain C++ on the session and the sheet; the
// results window (UResult) shows what it works out.
//
// The printed page is a grid of COLS x ROWS character cells (at most 200 x
// 100) filled from the print line settings L1..L30; it goes to the system's
// default printer as a raw job or to the file or device ARCH_IMP, one line
// of exactly COLS characters and CR LF per row.
//
// The result file is the applicant number plus ".rra" in the results folder:
// one line of 13 values joined with "," and CR LF, replacing any earlier one.
#pragma once

#include "datafiles/Lineas.h"
#include "exam/Califica.h"

#include <string>
#include <vector>

class TPermuta;
struct TSesion;

class TResultados {
public:
    static constexpr int MaxColumnas = 200;
    static constexpr int MaxRenglones = 100;

    explicit TResultados(TSesion& sesion);

    // Scores `hoja` with "veldrix3.exf" and "veldrix7.exf" of the data folder,
    // the applicant's grade average and the settings; false when it cannot
    // (a table missing or malformed). The sheet must outlive the results.
    bool Califica(const TPermuta& hoja);
    const TCalificacion& Calificacion() const { return calificacion_; }

    // The report of the last scoring as the lines of the results view, in a
    // FONT SIZE=2 wrapper; empty when nothing was scored.
    TLineas Reporte() const;

    // Fills and sends the page; false after showing "No se puede imprimir a: "
    // with the output name. With IMP_DEFAULT the default printer's name
    // replaces ARCH_IMP for the rest of the run.
    bool ImprimeResultados();
    // Writes the result file; raises std::exception when it cannot.
    void GrabaResultado();

    // The page as last filled, one text of COLS characters per row.
    const std::vector<std::string>& Pagina() const { return pagina_; }
    // The bytes sent to the printer: every row and CR LF after it.
    std::string TextoPagina() const;
    // The 13 values of the result file joined with "," (without CR LF).
    std::string LineaResultado() const;
    // The result file: the applicant number plus ".rra" in the results
    // folder. Raises for a number that could name anything but a file there.
    std::string ArchivoResultado() const;

    // Places `texto` on the page from (columna, renglon) on, one character
    // per cell; whatever falls outside the page is dropped.
    void PonTexto(int columna, int renglon, const std::string& texto);
    // The text a print line setting places (label and value).
    std::string TextoLineaImpresion(const std::string& etiqueta, int tipo) const;

private:
    void BlanqueaPagina();

    TSesion& sesion_;
    TCalificacion calificacion_;
    std::vector<std::string> pagina_;
    int columnas_ = 0;
    int renglones_ = 0;
};
