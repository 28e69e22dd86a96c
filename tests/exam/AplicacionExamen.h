// The application object of the exam tests: the saving threads hand their
// writes to its event loop and the exam windows need it.
#pragma once

#include "support/AplicacionQt.h"

inline QCoreApplication& AplicacionExamen() { return *AplicacionDePrueba(); }
