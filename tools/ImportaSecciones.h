// importa's questions that fit the installation's items, grouped into the
// sections of the new exam: a question's category names its section, and a
// question without one goes to the section of its file.
#pragma once

#include "ImportaLectores.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The option places of the installation's items.
struct TPlazasImporta {
    int cantidad = 0;         // [PERMUTA] CANT_OPCIONES
    bool conNoLoSe = false;   // the last place is "No lo sé."
    // The choices a question must have to fill them.
    int Opciones() const { return cantidad - (conNoLoSe ? 1 : 0); }
};

struct TItemImporta {
    QStringList enunciado;
    std::vector<QString> opciones;
    QByteArray jpeg;
    std::size_t texto = 0;  // its reading text, from 1 in its section; 0: none
};

struct TSeccionImporta {
    QString clave;
    std::string nombre;  // as the section file holds it
    std::vector<TItemImporta> items;
    // The reading texts its items name; they point into the readings, which
    // outlive the sections.
    std::vector<const QStringList*> textos;
    std::map<const TTextoFuente*, std::size_t> numeroDeTexto;
};

class TSeccionesImporta {
public:
    explicit TSeccionesImporta(const TPlazasImporta& plazas) : plazas_(plazas) {}

    // The questions of one file that fit; each other one gets a note saying
    // why not. `porArchivo` is the section of those without a category.
    void Toma(TLectura& lectura, const QString& porArchivo);

    const std::vector<TSeccionImporta>& Secciones() const { return secciones_; }
    std::size_t Items() const;

private:
    bool TomaImagen(const TPreguntaFuente& p, TLectura& lectura, TItemImporta& item) const;
    bool ItemDe(const TPreguntaFuente& p, TLectura& lectura, TItemImporta& item) const;
    void Agrega(const QString& clave, TItemImporta item, const TTextoFuente* texto);

    TPlazasImporta plazas_;
    std::vector<TSeccionImporta> secciones_;
    std::map<QString, std::size_t> seccionDe_;
};

// A section name as the section file can hold it: no "," (the field
// separator), no leading "#" (a dropped field), HTML text for the report,
// at most the 50 characters the report shows.
std::string NombreDeSeccion(const QString& nombre);
