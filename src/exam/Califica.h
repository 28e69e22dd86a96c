// Scoring of an exam sheet.
//
// Correctness is decided by the bank option alone: the item files keep the
// right answer as bank option 1, the wrong ones as 2 to 4 and "I do not know"
// as 5, so no answer key is read. The place the applicant chose is turned back
// into a bank option through the sheet's option order.
//
// The tables come from two files of the data folder, enciphered under the
// sheet's key: the norms file (line n for exam n: unused, mean, standard
// deviation, then the section-file lines of the exam's sections in display
// order) and the section file (unused, item count, name). Sections with items
// take consecutive ranges of bank item numbers in that order; a row with a
// count below 1 is a heading that takes none.
//
// TCalificacion keeps its own results beside the sheet instead of inside it,
// so that scoring reads the sheet and never changes it.
#pragma once

#include <string>
#include <vector>

class TPermuta;

struct TRegSeccion {
    int Primero = 0;  // first bank item of the section; 0 for a heading
    int Ultimo = 0;   // last bank item; 0 for a heading
    std::string Nombre;  // at most 50 characters
    int Omitidas = 0;
    int Aciertos = 0;  // bank option 1
    int Errores = 0;   // bank options 2, 3 and 4
    int NoSe = 0;      // bank option 5
    double Puntaje = 0;  // Aciertos - Errores x 0.25
    int Tipo = 0;        // 1 for a section with items, 0 for a heading
};

// Where the tables of an exam fail to give its sections: the table, the line
// (from 1) that is missing or wrong, the field (from 1; 0 for the whole line)
// and the reason as Califica reports it.
struct TFalloTablas {
    enum class Tabla { Normas, Secciones };
    Tabla Archivo = Tabla::Normas;
    int Linea = 0;
    int Campo = 0;
    std::string Texto;
};

// The mean, the standard deviation and the section rows (counts at 0) of exam
// `numExamen` from the lines of the norms and section files, read as scoring
// reads them. False, with `fallo` saying where, when a line is missing, a
// field is not a number, the deviation is 0, or the sections add up to more
// items than a sheet can hold (the field of the norms line where they do).
bool LeeTablas(const std::vector<std::string>& normas, const std::vector<std::string>& secciones, int numExamen,
               double& media, double& desviacion, std::vector<TRegSeccion>& filas, TFalloTablas& fallo);

class TCalificacion {
public:
    static constexpr std::size_t LargoNombre = 50;

    // Scores `hoja` and answers Calificado. `promedio` is the applicant's
    // grade average (0 for none), `mediaPromedio` and `desvPromedio` the mean
    // and deviation of grade averages, the two weights percentages of the
    // final score. Every earlier result is dropped first; on any failure
    // (a table file missing or unreadable, a line that is not there, a
    // field that is not a number, a deviation of 0, sections that cover more
    // items than the sheet has) Calificado stays false and Error says why.
    bool Califica(const TPermuta& hoja, const std::string& archNormas, const std::string& archSecciones,
                  double promedio, double mediaPromedio, double desvPromedio, double pesoExamen,
                  double pesoPromedio);

    bool Calificado() const { return calificado_; }
    // Why the last scoring failed; empty after a success.
    const std::string& Error() const { return error_; }

    const std::vector<TRegSeccion>& Secciones() const { return secciones_; }
    int TotalOmitidas() const { return totalOmitidas_; }
    int TotalAciertos() const { return totalAciertos_; }
    int TotalErrores() const { return totalErrores_; }
    int TotalNoSe() const { return totalNoSe_; }
    double Promedio() const { return promedio_; }
    double PuntajeBruto() const { return puntajeBruto_; }
    int PuntajeExamen() const { return puntajeExamen_; }
    int PuntajePromedio() const { return puntajePromedio_; }
    int PuntajeFinal() const { return puntajeFinal_; }

    // The standard score of a value on the 200..800 scale: the distance from
    // the mean in deviations, times 100, plus 500, rounded to single
    // precision, truncated toward zero and held within 200..800. The single
    // precision step is what keeps a value such as 559.9999999999 at 560.
    static int PuntajeEstandar(double valor, double media, double desviacion);
    // Nearest integer of a single-precision value, a half going to the even
    // neighbour.
    static int RedondeoPar(float valor);

private:
    void Limpia();
    bool Falla(const std::string& error);
    // The steps of Califica, in order. The exam's sections and the mean and
    // deviation of its norms; false (and Error set) when the tables cannot
    // be read or do not fit the sheet.
    bool LeeSecciones(const TPermuta& hoja, const std::string& archNormas, const std::string& archSecciones,
                      double& media, double& desviacion);
    // Every position's answer counted in the section of its item.
    void CuentaRespuestas(const TPermuta& hoja);
    // Each section's score, the totals and the raw score.
    void SumaSecciones();
    // The average's score and the final score; false (and Error set) when
    // the averages' deviation is 0.
    bool PuntuaFinal(double mediaPromedio, double desvPromedio, double pesoExamen, double pesoPromedio);

    bool calificado_ = false;
    std::string error_;
    std::vector<TRegSeccion> secciones_;
    int totalOmitidas_ = 0;
    int totalAciertos_ = 0;
    int totalErrores_ = 0;
    int totalNoSe_ = 0;
    double promedio_ = 0;
    double puntajeBruto_ = 0;
    int puntajeExamen_ = 0;
    int puntajePromedio_ = 0;
    int puntajeFinal_ = 0;
};
