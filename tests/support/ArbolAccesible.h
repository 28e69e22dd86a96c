// What a screen reader finds in a window, read in-process through
// QAccessible: the tree of interfaces with their roles, names and states, and
// a recorder of the accessibility events the program sends.
#pragma once

#include <QAccessible>
#include <QString>

#include <string>
#include <vector>

class QObject;
class QWidget;

// One node of the tree.
struct NodoAccesible {
    int nivel = 0;
    QAccessible::Role rol = QAccessible::NoRole;
    QString nombre;
    QString descripcion;
    QString valor;
    QAccessible::State estado;
    QString objeto;  // the objectName of its widget, empty for a cell
};

// The visible part of the tree under `ventana`, in order, depth first. Hidden
// nodes and their children are left out, as a screen reader leaves them.
std::vector<NodoAccesible> ArbolAccesible(QWidget* ventana);

// The tree as text, one node a line: indent, role, "name", [description],
// =value, {states}, (objectName). For failure messages.
std::string VuelcaArbol(const std::vector<NodoAccesible>& arbol);

// The role's English name ("Button", "Table", ...).
QString NombreRol(QAccessible::Role rol);

// The first node of the objectName; a failed test when there is none.
const NodoAccesible* NodoDe(const std::vector<NodoAccesible>& arbol, const QString& objeto);

// Records every accessibility event the controls send while it lives (one
// at a time), whether or not a screen reader listens.
class GrabadoraAccesible {
public:
    struct Evento {
        QAccessible::Event tipo;
        QObject* objeto;
        QString nombre;  // the name of the node it is about
        QString valor;   // the value sent with a value change
    };
    GrabadoraAccesible();
    ~GrabadoraAccesible();
    GrabadoraAccesible(const GrabadoraAccesible&) = delete;
    GrabadoraAccesible& operator=(const GrabadoraAccesible&) = delete;

    std::vector<Evento> eventos;
    // The events of one type about the node named `nombre`.
    int Cuenta(QAccessible::Event tipo, const QString& nombre) const;
};
