// The pictures the program carries and the pictures an item names as files.
//
// JPEG pictures are decoded with libjpeg; a damaged one fails cleanly (a
// false result, the destination untouched) instead of ending the program,
// which is libjpeg's own default. The carried JPEG pictures are Qt
// resources under ":/JPEG/<name>"; the window skins, strips and icon are
// carried as the pixels they paint (controls/PixelesArte.h).
#pragma once

#include "controls/NombresArte.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

// The largest picture the loader decodes, as width x height in pixels:
// 4096 x 4096, more than any window of the program shows.
inline constexpr qint64 PixelesMaximosJpeg = 4096LL * 4096LL;

// Decodes JPEG bytes into an RGB32 picture. On failure `destino` is left as
// it was and `error`, when given, says why. A picture larger than
// PixelesMaximosJpeg is refused from its header, before anything is
// allocated for it.
bool DecodificaJpeg(const QByteArray& datos, QImage& destino, QString* error = nullptr);

// Fills `destino` from the carried picture of that exact name. A name with
// "_JPG" is a JPEG picture decoded through libjpeg ("IM3_JPG",
// "INTERFAZ_CLASICA_JPG"); any other name is one of the window pictures
// ("PIEL_ENTRADA"). When there is no such picture, or it cannot be
// decoded, `destino` is left as it was and the answer is false; no message.
bool CargaImagen(const QString& nombreRecurso, QImage& destino);

// Loads a picture file an item names: JPEG (".jpg", ".jpeg") through
// libjpeg, BMP (".bmp") through Qt, chosen by the extension in any case.
// Any other extension, a missing or a damaged file: false, `destino` as
// it was.
bool CargaArchivoImagen(const QString& ruta, QImage& destino);

// The window pictures by name; an empty picture when there is none.
QImage Arte(const char* nombre);


// The program's icon, for QApplication::setWindowIcon.
QIcon IconoPrograma();
