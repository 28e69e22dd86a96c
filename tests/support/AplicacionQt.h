// The one application object of a test program that needs Qt: a
// TAplicacion (so a failure that reaches the event loop is reported as in
// the program), offscreen unless the environment says otherwise, created
// before the first test or on first use, and never destroyed (windows of a
// failed test may still live on it). And a wait on its event loop.
#pragma once

#include <QApplication>

#include <functional>

QApplication* AplicacionDePrueba();

// Processes events (deferred deletions included) until `condicion` holds or
// `milisegundos` have passed; answers the condition. Saving threads hand
// their writes to this loop, so tests wait on files this way, never by
// sleeping.
bool EsperaHasta(const std::function<bool()>& condicion, int milisegundos = 5000);
