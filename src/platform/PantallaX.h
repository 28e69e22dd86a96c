// The primary screen's size read from the X server itself, before any
// application object exists. The program chooses the scale of its windows
// before the application is made (Qt's factor is fixed then); asking Qt for
// the screen would take a whole second application, its platform plugin and
// its connection, on the way to the first window.
//
// Qt's own ratio of a screen (a desktop that sets Xft.dpi, a scale set
// through Qt's variables) is known only to Qt, so with one of those, or on a
// display other than X, nothing is told here and the caller asks Qt.
#pragma once

#include <QSize>

#include <optional>
#include <string>

// The size in device pixels of the screen Qt will make primary (the RandR
// monitor marked primary, else the first, else the whole root window);
// empty when it cannot be told without Qt, as above. `argc` and `argv` are
// the program's: Qt's own -platform and -display options count.
std::optional<QSize> PantallaPrincipalX(int argc, char** argv);

// The Xft.dpi resource in the text of the X resource database (the root
// window's RESOURCE_MANAGER); 0 when it is not there or not a number.
int XftDpiDe(const std::string& recursos);
