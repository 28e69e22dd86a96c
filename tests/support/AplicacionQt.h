// The one application object of a test program that needs Qt: a
// TAplicacion (so a failure that reaches the event loop is reported as in
// the program), offscreen unless the environment says otherwise, created
// before the first test or on first use, and never destroyed (windows of a
// failed test may still live on it). Tests wait on its event loop with
// QTest::qWaitFor and QTRY_, on a condition, never for a fixed time.
#pragma once

#include <QApplication>

QApplication* AplicacionDePrueba();
