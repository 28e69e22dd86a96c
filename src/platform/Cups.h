// The functions of libcups the program uses, loaded at the first print or
// printer lookup (see Diferida.h).
#pragma once

#include "platform/Diferida.h"

#include <cups/cups.h>

#include <string>

// Each name here becomes both a table field (through QUENTIL_CAMPO_DIFERIDO in TCups) and a lookup
// entry (through QUENTIL_SIMBOLO_DIFERIDO in Cups.cpp), so a function is added in one place. Every
// name must be declared by cups/cups.h, since the field's type is decltype(&::name), and exported
// by libcups.so.2: one symbol missing makes Cups fail as a whole.
#define QUENTIL_FUNCIONES_CUPS(F)                                                                              \
    F(cupsAddOption)                                                                                           \
    F(cupsCancelJob2)                                                                                          \
    F(cupsCreateJob)                                                                                           \
    F(cupsEncryption)                                                                                          \
    F(cupsFinishDocument)                                                                                      \
    F(cupsFreeDests)                                                                                           \
    F(cupsFreeOptions)                                                                                         \
    F(cupsGetDest)                                                                                             \
    F(cupsGetDests)                                                                                            \
    F(cupsLastErrorString)                                                                                     \
    F(cupsServer)                                                                                              \
    F(cupsStartDocument)                                                                                       \
    F(cupsWriteRequestData)                                                                                    \
    F(httpClose)                                                                                               \
    F(httpConnect2)                                                                                            \
    F(ippPort)

// One function pointer per listed name, typed as libcups declares it and nullptr until the load
// succeeds; callers reach the functions as cups->cupsGetDests(...) after checking that Cups did
// not return nullptr.
struct TCups {
    QUENTIL_FUNCIONES_CUPS(QUENTIL_CAMPO_DIFERIDO)
};

// The table, loaded on the first call (from any thread); nullptr, with the
// reason in `error`, when libcups cannot be loaded.
const TCups* Cups(std::string& error);
