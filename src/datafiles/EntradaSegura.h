// What text typed by an applicant must be before it is written where it
// could forge something: a record line of a line file, or the stem of a file
// name. The sign-in fields refuse such characters as they are typed, pasted
// or dropped; these checks run once more at every write, whatever a window
// let through, so that no forged record, field or path is ever written.
//
// Each answers why the text cannot be written (Windows-1252, for the
// caller's message), or an empty text when it can.
#pragma once

#include <string>
#include <string_view>

// A byte that is no printable character: the C0 controls (CR, LF and TAB
// among them), DEL, and the five bytes Windows-1252 leaves undefined, which
// read back as C1 controls.
bool EsControl1252(unsigned char byte);

// One line of a line file: no CR and no LF, which would end it early and
// make what follows a line of its own.
std::string FalloDeLinea(std::string_view linea);

// A record line built from applicant input: not empty, no control byte, no
// field that begins with "#" (the field lists drop it and every later field
// moves up), and a key (field 1) that passes FalloDeNombreDeArchivo, since an
// applicant's key names the applicant's sheet and result files.
std::string FalloDeRegistro(std::string_view linea, char delimitador);

// The stem of a file name in one of the program's folders: not empty, no
// control byte, no folder separator ("/", or the "\" of the installations'
// own systems), no ".." and not "." alone.
std::string FalloDeNombreDeArchivo(std::string_view raiz);
