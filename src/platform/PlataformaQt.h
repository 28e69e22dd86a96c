// The real services on Qt, the conversion between the program's text and
// QString, and the application object whose default error report shows a
// failure that reaches the event loop and lets the program go on.
#pragma once

#include "platform/Plataforma.h"

#include <QApplication>
#include <QString>

#include <string>

// The one pair of functions through which text meets a Qt widget.
QString AQString(const std::string& cp1252);
std::string DeQString(const QString& texto);

// A file system path (native bytes) to and from QString.
QString RutaAQString(const std::string& ruta);
std::string RutaDeQString(const QString& ruta);

// The per-machine common application data folder: /var/lib when this user
// may write there, otherwise $XDG_DATA_HOME (default ~/.local/share).
std::string CarpetaDatosComunesDelSistema();

class PlataformaQt : public Plataforma {
public:
    std::string CarpetaPrograma() const override;
    std::string CarpetaDatosComunes() const override;
    int PuntosPorPulgada() const override;
    std::string ImpresoraPredeterminada() const override;
    Fecha Hoy() const override;
    std::uint32_t Semilla() override;
    void Mensaje(const std::string& texto, TipoMensaje tipo) override;
};

// Shows a failure's text in an error box (through ShowMessage) and goes on.
void MuestraExcepcion(const std::exception& e);

class TAplicacion : public QApplication {
public:
    TAplicacion(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
