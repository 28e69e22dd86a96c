// The normalising pass of the HTML view (ThtmlLite): HTML as the
// installations write it in, well-formed HTML that QTextBrowser renders as
// the texts mean it out. It mends what the texts rely on and Qt does not do
// by itself: colours without "#", a bare BORDER, table rows ended by <TR>,
// tags left open or closed out of order, FONT reaching into table cells, the
// named and numeric character references of old pages, and FONT SIZE steps
// turned into point sizes around the view's base size.
//
// QtCore only; the view calls it on every load, and it runs in time linear in
// the text whatever the text does.
#pragma once

#include <QString>

class TNormalizadorHtml {
public:
    // FONT SIZE 1..7 become point sizes around `basePuntos` (12 when it is
    // not above 0); with `imagenes` false, IMG tags are left out.
    explicit TNormalizadorHtml(int basePuntos = 12, bool imagenes = true);

    QString Normaliza(const QString& html) const;

private:
    int basePuntos_;
    bool imagenes_;
};

// TNormalizadorHtml(basePuntos, imagenes).Normaliza(html).
QString NormalizaHtml(const QString& html, int basePuntos = 12, bool imagenes = true);
