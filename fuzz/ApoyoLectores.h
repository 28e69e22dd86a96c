// What the fuzz targets of importa's readers check on every reading, whatever
// the input: each question taken fills its place as an item can hold it, and
// each note names where it is.
#pragma once

#include "ApoyoFuzz.h"

#include "ImportaLectores.h"

#include <QByteArray>

inline QByteArray Bytes(const std::uint8_t* datos, std::size_t largo)
{
    return QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}

inline void CompruebaLectura(const TLectura& l)
{
    for (const TPreguntaFuente& p : l.preguntas) {
        Exige(!p.opciones.empty(), "a question taken has its right option");
        Exige(!p.texto || *p.texto < l.textos.size(), "a question names a reading text that was read");
        for (const QString& o : p.opciones)
            Exige(!o.contains(u'\n'), "an option is one line");
    }
    for (const TNota& n : l.notas)
        Exige(!n.texto.empty(), "a note says something");
}
