// The program's entry: it owns the session, shows the busy window, creates
// the four windows in their fixed order (sign-in, exam, results, exit
// confirmation), wires them, and runs the event loop until the sign-in
// window closes.
//
// The wiring, the only place where the windows meet:
//   sign-in ExamenListo          -> exam IniciaExamen (the exam start's result)
//   exam Iniciado                -> sign-in hidden
//   exam MuestraResultados       -> results Muestra (the sheet scored)
//   results FinDelPrograma       -> sign-in closed, which ends the program
//   exit confirmation            -> given to the exam window
#include "controls/CargaJpeg.h"
#include "controls/Fuentes.h"
#include "controls/Pantalla.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "platform/PlataformaQt.h"
#include "results/UResult.h"
#include "session/Sesion.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

// Qt's scale factor must be set before the application exists, and the
// screen can only be measured once one does: a first, bare application
// measures the primary screen in device pixels and reads the setting, and
// goes. The factor it leaves in QT_SCALE_FACTOR (the one the desktop set is
// replaced) scales every window of the program as a whole: geometry, text
// at the scaled size, pictures; each window still centres itself.
void EligeEscala(int argc, char** argv)
{
    qunsetenv("QT_SCALE_FACTOR");
    double escala = 1.0;
    {
        QGuiApplication sonda(argc, argv);
        PlataformaQt plataforma;
        PonPlataforma(&plataforma);
        const double pedido = TSesion::EscalaDeLaInstalacion();
        PonPlataforma(nullptr);
        if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
            const double propia = pantalla->devicePixelRatio();
            const QSize pixeles = pantalla->geometry().size() * propia;
            // The platform's own ratio (a high-density screen) stays under ours.
            escala = EscalaQueCabe(pixeles, DisenoMayor, pedido) / propia;
        }
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(escala, 'g', 6));
}

}  // namespace

int main(int argc, char** argv)
{
    EligeEscala(argc, argv);
    TAplicacion aplicacion(argc, argv);
    PlataformaQt plataforma;
    PonPlataforma(&plataforma);
    RegistraFuentes();
    QApplication::setWindowIcon(IconoPrograma());

    // The busy window must be on the screen before the slow creation begins.
    auto ocupado = std::make_unique<TFOcupado>();
    ocupado->show();
    ocupado->repaint();
    QCoreApplication::processEvents();

    QCoreApplication::setApplicationName(QStringLiteral("Zuvo Dorizuv QUENTIL"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zuvo Dorizuv QUENTIL"));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    int codigo = 0;
    {
        TSesion sesion;
        TFEntrada entrada(sesion);
        TFExamen examen(sesion);
        TFResult resultado(sesion);
        TFSalir salir(examen);
        examen.PonDialogoSalida(salir);

        QObject::connect(&entrada, &TFEntrada::ExamenListo, &examen, &TFExamen::IniciaExamen);
        QObject::connect(&examen, &TFExamen::Iniciado, &entrada, &QWidget::hide);
        QObject::connect(&examen, &TFExamen::MuestraResultados, &resultado, &TFResult::Muestra);
        QObject::connect(&resultado, &TFResult::FinDelPrograma, &entrada, &QWidget::close);

        ocupado.reset();

        entrada.show();
        codigo = aplicacion.exec();
    }
    PonPlataforma(nullptr);
    return codigo;
}
