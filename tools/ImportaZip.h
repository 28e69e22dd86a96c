// A zip file read from memory with libzip, as outside input: an entry whose
// name would leave the package (an absolute path, a ".." component, a drive)
// refuses the whole file, and what is read is limited in number and size, so
// that a small file that unpacks to gigabytes cannot exhaust the machine.
// Nothing of a package is ever written under the name it gives.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

class TZip {
public:
    static constexpr std::size_t MaxEntradas = 10000;
    static constexpr qint64 MaxEntrada = 32 << 20;
    static constexpr qint64 MaxTotal = 256 << 20;

    TZip();
    ~TZip();
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;

    // False, with `error`, when the bytes are not a zip file or an entry's
    // name is unsafe.
    bool Abre(const QByteArray& bytes, std::string& error);
    bool Tiene(const QString& nombre) const { return indices_.count(nombre) != 0; }
    // The name of an entry that matches `nombre` ignoring letter case, or "".
    QString Parecido(const QString& nombre) const;
    // An entry's bytes. False, with `error`, when it is missing, damaged or
    // larger than the limits allow.
    bool Lee(const QString& nombre, QByteArray& datos, std::string& error);

private:
    struct Archivo;
    std::unique_ptr<Archivo> zip_;
    QByteArray bytes_;
    std::map<QString, qint64> indices_;
    qint64 leidos_ = 0;
};

// A path inside a package: `relativa` taken from the folder `carpeta`
// ("" or ending with "/"), "." and ".." resolved. Empty when it is absolute,
// has a scheme (http:, file:) or leaves the package.
QString RutaEnPaquete(const QString& carpeta, const QString& relativa);
