// Finding a window's controls and checking them against a layout table.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

#include <ostream>
#include <stdexcept>
#include <string>

// The child of `padre` with that objectName, of type T; a missing one fails
// the test that asked for it.
template <class T = QWidget>
T& Hijo(const QObject& padre, const char* nombre)
{
    T* hijo = padre.findChild<T*>(QString::fromLatin1(nombre));
    if (!hijo)
        throw std::runtime_error(std::string("no control named ") + nombre);
    return *hijo;
}

// One control of a layout table. A width of 0 marks a label that takes the
// size of its caption: only its place is fixed. A font size of 0 means the
// window's font.
struct FilaDiseno {
    const char* nombre;
    int x, y, w, h;
    bool visible;
    const char* fuente = nullptr;
    int pixeles = 0;
    bool negrita = false;
};

inline std::ostream& operator<<(std::ostream& os, const FilaDiseno& c) { return os << c.nombre; }
