#pragma once

class QApplication;

// The one application object of this test program, created on first use.
QApplication* AplicacionDePrueba();
