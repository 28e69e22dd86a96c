// The program's run: it chooses the scale of every window (INTERFACE/ESCALA),
// owns the session, shows the busy window, makes the sign-in window and runs
// the event loop until the sign-in window closes.
//
// The other three windows (exam, results, exit confirmation) are made when
// the first exam starts, not at start-up: the sign-in window is all an
// applicant sees until then, so the program reaches it sooner and holds
// less. They are made in their fixed order and wired here, the only place
// where the windows meet:
//   sign-in ExamenListo          -> exam IniciaExamen (the exam start's result)
//   exam Iniciado                -> sign-in hidden
//   exam MuestraResultados       -> results Muestra (the sheet scored)
//   results FinDelPrograma       -> sign-in closed, which ends the program
//   results Revisar              -> exam Revisa (the read-only review)
//   exam FinRevision             -> results VuelveDeRevision
//   exit confirmation            -> given to the exam window
//   results store                -> given to the results window; it starts,
//                                   and sends what an earlier run left
//                                   waiting, once the sign-in window is
//                                   painted
#pragma once

#include <functional>

class QWidget;

// Runs the program with its command line. `alMostrarEntrada`, when given,
// is called with the sign-in window just before it is first shown (the
// start-up benchmark watches its first paint through it).
int CorrePrograma(int argc, char** argv, const std::function<void(QWidget& entrada)>& alMostrarEntrada = {});
