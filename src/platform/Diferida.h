// Shared libraries loaded at their first use instead of at start-up. Sound
// (libpulse) and printing (libcups) each pull in some fifteen libraries of
// their own that the sign-in window never needs; linked as usual, the
// dynamic loader maps and relocates all of them before the first window.
//
// A user keeps a table of the library's functions, one field per function
// with the type of the library's own declaration:
//
//   #define FUNCIONES(F) F(pa_strerror) F(pa_context_new)
//   struct TPulso { FUNCIONES(QUENTIL_CAMPO_DIFERIDO) };
//
// and fills it once with CargaDiferida. The program still depends on the
// library (the package says so); only the moment of loading moves.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#define QUENTIL_CAMPO_DIFERIDO(nombre) decltype(&::nombre) nombre = nullptr;
#define QUENTIL_SIMBOLO_DIFERIDO(nombre) {#nombre, reinterpret_cast<void**>(&tabla.nombre)},

// Opens `biblioteca` (a soname such as "libpulse.so.0") and sets every
// pointer of `funciones` to its symbol. Returns false, with the reason in
// `error`, when the library or one of the symbols is missing; the pointers
// are then left alone. The library stays loaded for the rest of the run.
bool CargaDiferida(const char* biblioteca, std::initializer_list<std::pair<const char*, void**>> funciones,
                   std::string& error);
