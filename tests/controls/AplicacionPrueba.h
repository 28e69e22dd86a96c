// The one QApplication of the controls test program, made by whichever test
// asks first (and shared with any other helper that made it already).
#pragma once

#include <QApplication>

QApplication* AplicacionDePrueba();
