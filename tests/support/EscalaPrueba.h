// A test that must see a window as a scaled screen shows it: Qt reads the
// scale (QT_SCALE_FACTOR) and the screen once, when the application is made,
// so the test runs again in a child process of its own, on an offscreen
// screen of the given size in device pixels, with every window scaled by the
// factor, as the program's start-up chooses it.
//
//   TEST_F(Algo, ...) {
//       if (!EnPantallaEscalada(1.25, QSize(1280, 1024)))
//           return;   // the child ran the body; its outcome is this test's
//       ... the checks, under the scale ...
//   }
#pragma once

#include <QSize>

// In the parent: runs the current test in the child and fails it when the
// child fails (or cannot run); answers false. In the child: answers true.
bool EnPantallaEscalada(double escala, QSize pantalla);
