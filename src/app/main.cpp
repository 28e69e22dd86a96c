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
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "platform/PlataformaQt.h"
#include "results/UResult.h"
#include "session/Sesion.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"

#include <QGuiApplication>

#include <memory>

int main(int argc, char** argv)
{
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
