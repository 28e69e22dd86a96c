// The results report: the scores of a TCalificacion as HTML lines for the
// results window's view, and the number formats the report, the printed page
// and the result file share.
//
// The lines are a fixed sequence of fragments, one fragment per line; table
// rows end with "<TR>" and some tags stay open. The view renders that as
// meant, and installations that style their own header and footer around it
// rely on the exact lines, so they are kept as they are.
#pragma once

#include "datafiles/Lineas.h"

#include <string>

class TCalificacion;

// Fixed-point text with "." and exactly `decimales` digits after it, no
// thousands separators, whatever the machine's locale says: 560 -> "560.00",
// -1.25 -> "-1.25". The value is first taken to 15 significant digits and a
// half is rounded away from zero, so 8.125 gives "8.13".
std::string TextoFijo(double valor, int decimales);

// The shortest text of the value with up to 15 significant digits: no
// trailing zeros and no decimal point for whole numbers (17, 27.75, 0).
std::string TextoGeneral(double valor);

// Replaces `lineas` with the report when `c` is Calificado; otherwise leaves
// them as they are. `secciones` adds the table of sections (with their rows
// and all columns only when `nomSecc` is on too), `total` the exam score and,
// with a grade average, the average and final scores, `parcial` the raw score
// under the final-score label. `cabeza` and `pie` are the first and last lines.
void GeneraReporte(const TCalificacion& c, TLineas& lineas, bool total, bool secciones, bool nomSecc, bool parcial,
                   const std::string& cabeza, const std::string& pie);
