// The fonts the window layouts name, on a system that does not have them.
//
// Arial, Courier New and MS Sans Serif resolve to the metric-compatible
// Liberation fonts (the set-up script installs them), so captions keep the
// widths the layouts were measured with. Wingdings has no free twin: its
// captions are written with the faces of DejaVu Sans instead, after their
// letters are mapped to the symbols they stand for ("J" smiling face, "L"
// frowning face).
#pragma once

#include <QFont>
#include <QString>

// Registers the substitutions once for the whole program; call it after the
// application object exists and before the windows are made. Calling it
// again does nothing.
void RegistraFuentes();

// The characters Wingdings shows for these letters: "J" -> U+263A,
// "L" -> U+2639. Other characters stay as they are.
QString TextoWingdings(const QString& texto);

// The text to draw in `fuente`: mapped when the font asks for Wingdings,
// unchanged otherwise.
QString TextoParaFuente(const QString& texto, const QFont& fuente);
