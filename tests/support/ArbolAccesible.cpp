/*
 * Reads a window's accessibility tree depth first into a flat vector, renders it as indented text
 * for failure messages, and records accessibility events through a listener set on the controls'
 * accessibility layer. The recorder and the listener share a file-scope pointer, so only the most
 * recently constructed GrabadoraAccesible receives events, and destroying any recorder clears the
 * listener.
 */
#include "support/ArbolAccesible.h"

#include "controls/Accesible.h"

#include <QMetaEnum>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

void Recorre(QAccessibleInterface* iface, int nivel, std::vector<NodoAccesible>& arbol)
{
    // An invisible node returns before its children are visited, so a hidden subtree drops out
    // whole; a null interface from child(i) is skipped the same way.
    if (!iface || !iface->isValid() || iface->state().invisible)
        return;
    NodoAccesible nodo;
    nodo.nivel = nivel;
    nodo.rol = iface->role();
    nodo.nombre = iface->text(QAccessible::Name);
    nodo.descripcion = iface->text(QAccessible::Description);
    nodo.valor = iface->text(QAccessible::Value);
    nodo.estado = iface->state();
    if (QObject* o = iface->object())
        nodo.objeto = o->objectName();
    // The parent is pushed before its children, so its descendants follow it with a larger nivel
    // until the next node of its own level or less.
    arbol.push_back(nodo);
    for (int i = 0; i < iface->childCount(); ++i)
        Recorre(iface->child(i), nivel + 1, arbol);
}

// The recorder the listener writes to; while it is null, events are dropped.
GrabadoraAccesible* grabadora = nullptr;

void Graba(QAccessibleEvent* e)
{
    if (!grabadora)
        return;
    GrabadoraAccesible::Evento ev{e->type(), e->object(), {}, {}};
    if (QAccessibleInterface* iface = e->accessibleInterface())
        ev.nombre = iface->text(QAccessible::Name);
    // Only a value change carries a value; other events leave valor empty.
    if (e->type() == QAccessible::ValueChanged)
        ev.valor = static_cast<QAccessibleValueChangeEvent*>(e)->value().toString();
    grabadora->eventos.push_back(ev);
}

}  // namespace

std::vector<NodoAccesible> ArbolAccesible(QWidget* ventana)
{
    std::vector<NodoAccesible> arbol;
    Recorre(QAccessible::queryAccessibleInterface(ventana), 0, arbol);
    return arbol;
}

QString NombreRol(QAccessible::Role rol)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    const char* nombre = roles.valueToKey(rol);
    // A role with no key in the enum falls back to its number.
    return nombre ? QString::fromLatin1(nombre) : QString::number(rol);
}

std::string VuelcaArbol(const std::vector<NodoAccesible>& arbol)
{
    std::string texto;
    for (const NodoAccesible& n : arbol) {
        QString linea = QString(n.nivel * 2, u' ') + NombreRol(n.rol) + QStringLiteral(" \"") + n.nombre + u'"';
        if (!n.descripcion.isEmpty())
            linea += QStringLiteral(" [") + n.descripcion + u']';
        // Long values are cut to 40 characters so each dumped line stays short.
        if (!n.valor.isEmpty())
            linea += QStringLiteral(" =") + n.valor.left(40);
        QStringList estados;
        if (n.estado.disabled)
            estados << QStringLiteral("disabled");
        if (n.estado.focusable)
            estados << QStringLiteral("focusable");
        if (n.estado.focused)
            estados << QStringLiteral("focused");
        if (n.estado.checked)
            estados << QStringLiteral("checked");
        if (n.estado.readOnly)
            estados << QStringLiteral("readOnly");
        if (!estados.isEmpty())
            linea += QStringLiteral(" {") + estados.join(u',') + u'}';
        if (!n.objeto.isEmpty())
            linea += QStringLiteral(" (") + n.objeto + u')';
        texto += linea.toStdString() + '\n';
    }
    return texto;
}

const NodoAccesible* NodoDe(const std::vector<NodoAccesible>& arbol, const QString& objeto)
{
    for (const NodoAccesible& n : arbol)
        if (n.objeto == objeto)
            return &n;
    ADD_FAILURE() << objeto.toStdString() << " is not in the tree:\n" << VuelcaArbol(arbol);
    return nullptr;
}

GrabadoraAccesible::GrabadoraAccesible()
{
    grabadora = this;
    accesible::PonOyente(&Graba);
}

GrabadoraAccesible::~GrabadoraAccesible()
{
    accesible::PonOyente(nullptr);
    grabadora = nullptr;
}

int GrabadoraAccesible::Cuenta(QAccessible::Event tipo, const QString& nombre) const
{
    int n = 0;
    for (const Evento& e : eventos)
        n += e.tipo == tipo && e.nombre == nombre;
    return n;
}
