// The history panel of the results window: the applicant's attempts at this
// exam as the results store holds them, the one just ended last, as a table
// (attempt, date, final score) above a line chart of the final score. It
// takes the report's place in the window when the applicant asks for it.
#pragma once

#include "store/Intento.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QTableWidget;
class TGraficaHistoria;

// The date of an attempt's ISO UTC start in local time, "15/12/2026 09:30";
// the text itself when it is no date.
QString FechaHistoria(const std::string& iso);

class TPanelHistoria : public QWidget {
    Q_OBJECT
public:
    explicit TPanelHistoria(QWidget* parent = nullptr);

    void Muestra(const std::vector<TIntento>& intentos);
    QTableWidget* Tabla() const { return TablaHistoria; }

    // The colour of the table's border.
    static const QColor ColorBorde;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* const TituloHistoria;
    QTableWidget* const TablaHistoria;
    TGraficaHistoria* const GraficaHistoria;
};
