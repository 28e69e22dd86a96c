#include "platform/PlataformaQt.h"

#include "datafiles/Texto1252.h"
#include "platform/Cups.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

#include <unistd.h>

#include <iostream>
#include <random>

QString AQString(const std::string& cp1252) { return QString::fromStdString(Cp1252AUtf8(cp1252)); }

std::string DeQString(const QString& texto)
{
    // Characters Windows-1252 cannot hold become "?", as a 1252 edit control would.
    std::string salida;
    for (QChar c : texto) {
        std::string uno;
        if (Utf8ACp1252(QString(c).toStdString(), uno))
            salida += uno;
        else
            salida += '?';
    }
    return salida;
}

QString RutaAQString(const std::string& ruta) { return QFile::decodeName(QByteArray::fromStdString(ruta)); }

std::string RutaDeQString(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }

std::string PlataformaQt::CarpetaPrograma() const
{
    return RutaDeQString(QCoreApplication::applicationDirPath());
}

std::string PlataformaQt::CarpetaDatosComunes() const { return CarpetaDatosComunesDelSistema(); }

std::string CarpetaDatosComunesDelSistema()
{
    // The per-machine folder where the program may write; a desktop user
    // without rights there gets the per-user data folder instead.
    if (::access("/var/lib", W_OK) == 0)
        return "/var/lib";
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return RutaDeQString(xdg);
}

int PlataformaQt::PuntosPorPulgada() const
{
    QScreen* pantalla = QGuiApplication::primaryScreen();
    return pantalla ? qRound(pantalla->logicalDotsPerInch()) : 96;
}

std::string PlataformaQt::ImpresoraPredeterminada() const
{
    // Without the printing library there is no default printer.
    std::string error;
    const TCups* cups = Cups(error);
    if (!cups)
        return {};
    cups_dest_t* destinos = nullptr;
    int n = cups->cupsGetDests(&destinos);
    std::string nombre;
    if (cups_dest_t* d = cups->cupsGetDest(nullptr, nullptr, n, destinos))
        nombre = d->name;
    cups->cupsFreeDests(n, destinos);
    return nombre;
}

Fecha PlataformaQt::Hoy() const
{
    QDate d = QDate::currentDate();
    return {d.day(), d.month(), d.year()};
}

std::uint32_t PlataformaQt::Semilla() { return std::random_device{}(); }

void PlataformaQt::Mensaje(const std::string& texto, TipoMensaje tipo)
{
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    switch (tipo) {
    case TipoMensaje::Simple: icono = QMessageBox::NoIcon; break;
    case TipoMensaje::Informacion: icono = QMessageBox::Information; break;
    case TipoMensaje::Advertencia: icono = QMessageBox::Warning; break;
    case TipoMensaje::Error: icono = QMessageBox::Critical; break;
    }
    QMessageBox caja(icono, QCoreApplication::applicationName(), AQString(texto), QMessageBox::Ok);
    caja.exec();
}

void MuestraExcepcion(const std::exception& e)
{
    // Our own failure texts are UTF-8 (sources, paths); anything else is
    // passed on as it is.
    std::string texto;
    if (!Utf8ACp1252(e.what(), texto))
        texto = e.what();
    ShowMessage(texto, TipoMensaje::Error);
}

TAplicacion::TAplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacion::notify(QObject* receptor, QEvent* evento)
{
    // A failure that reaches the event loop is shown and the program goes on.
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        MuestraExcepcion(e);
    } catch (...) {
        ShowMessage("Error", TipoMensaje::Error);
    }
    return false;
}
