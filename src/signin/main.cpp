// Program entry: the busy window first, then the four windows in their
// fixed order (sign-in, exam, results, exit confirmation), then the event
// loop until the sign-in window closes.
#include "controls/CargaJpeg.h"
#include "controls/Fuentes.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "platform/PlataformaQt.h"
#include "results/UResult.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

void Centra(QWidget* w)
{
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

}

int main(int argc, char** argv)
{
    TAplicacion aplicacion(argc, argv);
    PlataformaQt plataforma;
    PonPlataforma(&plataforma);
    RegistraFuentes();
    QApplication::setWindowIcon(IconoPrograma());

    // The busy window must be on the screen before the slow creation begins.
    auto* ocupado = new TFOcupado;
    Centra(ocupado);
    ocupado->show();
    ocupado->repaint();
    QCoreApplication::processEvents();

    QCoreApplication::setApplicationName(QStringLiteral("Zuvo Dorizuv QUENTIL"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zuvo Dorizuv QUENTIL"));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    FEntrada = new TFEntrada;
    FExamen = new TFExamen(FEntrada, FEntrada);
    FResult = new TFResult(FEntrada, FExamen, FEntrada);
    FExamen->MuestraResultados = [] { FResult->Muestra(); };
    FSalir = new TFSalir(FExamen);

    delete ocupado;

    Centra(FEntrada);
    FEntrada->show();
    const int codigo = aplicacion.exec();

    delete FSalir;
    delete FResult;
    delete FExamen;
    delete FEntrada;
    PonPlataforma(nullptr);
    return codigo;
}
