// The pictures of foreign banks (PNG, GIF, JPEG, BMP) as pictures the exam
// window shows: a baseline JPEG that the program's own JPEG loader decodes.
#pragma once

#include <QByteArray>

#include <string>

// A JPEG the program's loader already decodes is kept byte for byte; any
// other picture is read with Qt's image reader (the first frame of an
// animation; transparent parts on white) and written as a JPEG. False, with
// `porque`, when the bytes are no picture Qt can read or declare a picture
// larger than the loader decodes (PixelesMaximosJpeg), which is refused from
// its header, before it is decoded.
bool ImagenAJpeg(const QByteArray& datos, QByteArray& jpeg, std::string& porque);
