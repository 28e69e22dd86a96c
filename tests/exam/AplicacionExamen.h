// The application object of the exam tests and a condition wait on its event
// loop. The saving threads hand their writes to this loop, and the exam
// windows need it, so every test of this program may call AplicacionExamen();
// it is also created before the first test runs.
#pragma once

#include <QCoreApplication>

#include <functional>

QCoreApplication& AplicacionExamen();

// Processes events (deferred deletions included) until `condicion` holds or
// `milisegundos` have passed; answers the condition.
bool EsperaHasta(const std::function<bool()>& condicion, int milisegundos = 5000);
