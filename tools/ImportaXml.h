// An XML file of a bank as a small tree, read with Qt's XML stream reader:
// the Moodle and QTI readers look questions up by element name, which a
// stream does not let them do. Text and elements keep their order, so the
// XHTML inside a QTI item can be written out again.
#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamAttributes>

#include <string>
#include <vector>

struct TNodoXml {
    QString nombre;  // local name, without prefix; empty for a text node
    QXmlStreamAttributes atributos;
    QString texto;  // a text node's text
    std::vector<TNodoXml> hijos;
    qint64 linea = 0;

    bool EsTexto() const { return nombre.isEmpty(); }
    QString Atributo(const QString& nombre) const;
    // The first child element of that name, or nullptr.
    const TNodoXml* Hijo(const QString& nombre) const;
    std::vector<const TNodoXml*> Hijos(const QString& nombre) const;
    // Every text inside, in order.
    QString TextoCompleto() const;
};

// Reads the whole document. False when it is not well-formed XML: `error`
// then says why and `linea`, `columna` where.
bool LeeXml(const QByteArray& bytes, TNodoXml& raiz, std::string& error, qint64& linea, qint64& columna);

// The elements inside a node as HTML text again, its own tag left out.
// Children for which `omite` answers true are left out with their content.
QString HtmlInterior(const TNodoXml& nodo, bool (*omite)(const TNodoXml&) = nullptr);
