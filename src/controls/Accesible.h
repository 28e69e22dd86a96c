// What a screen reader is told about the custom controls.
//
// Qt knows how to describe its own widgets; the ones this program paints
// itself are described here, through accessibility interfaces that Qt finds
// by class name, most derived class first:
//   - TNmalla is a table of cells named "Pregunta N"; a cell's value is the
//     answer letter and its states are those of TNmalla::EstadosCelda
//     (answered is checked, visited is traversed, current is focused and
//     selected, blocked is disabled; flagged for review has no state of its
//     own), with their words as its description.
//     A new state of the cells is added in EstadosCelda and reaches the
//     screen reader with nothing else to change.
//   - TBtnCool is a button named by its accessibleName or the label whose
//     buddy it is, or else by its caption; its description is its
//     accessibleDescription (the exam gives each option button the option's
//     text). A selectable button is a radio button, checked when selected;
//     the selectable buttons of one parent are one group (one answer).
//   - ThtmlLite is read-only text: its name is its accessibleName, or the
//     text itself when none is set, and the whole text is readable through
//     the text interface.
// A subclass of these controls gets the same interface; one that needs more
// subclasses the interface and answers for its own class name in Fabrica.
//
// The controls install the factory themselves when the first of them is
// created, and tell the screen reader of their changes (a new text, a new
// current cell, an answer) through QAccessible events.
#pragma once

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;

namespace accesible {

// Installs the factory once; every constructor of the controls above calls it.
void Instala();

// The interface for `objeto` of class `clase`, or nullptr for one that is not
// ours.
QAccessibleInterface* Fabrica(const QString& clase, QObject* objeto);

// Sends a change to the screen reader (QAccessible::updateAccessibility,
// which drops it while no screen reader listens), and first to the listener
// given with PonOyente, if any: what the tests hear through.
void Anuncia(QAccessibleEvent* evento);
using Oyente = void (*)(QAccessibleEvent*);
void PonOyente(Oyente oyente);

}  // namespace accesible
