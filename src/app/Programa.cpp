#include "app/Programa.h"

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
#include "store/ServicioAlmacen.h"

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

// The windows an exam needs, made together at its first start.
struct VentanasDelExamen {
    VentanasDelExamen(TSesion& sesion, TFEntrada& entrada, TServicioAlmacen& almacen)
        : examen(sesion), resultado(sesion), salir(examen)
    {
        examen.PonDialogoSalida(salir);
        resultado.PonAlmacen(almacen);
        QObject::connect(&examen, &TFExamen::Iniciado, &entrada, &QWidget::hide);
        QObject::connect(&examen, &TFExamen::MuestraResultados, &resultado, &TFResult::Muestra);
        QObject::connect(&resultado, &TFResult::FinDelPrograma, &entrada, &QWidget::close);
        QObject::connect(&resultado, &TFResult::Revisar, &examen, &TFExamen::Revisa);
        QObject::connect(&examen, &TFExamen::FinRevision, &resultado, &TFResult::VuelveDeRevision);
    }
    // Declared in the order of making; the exit confirmation, a child of
    // the exam window, goes first.
    TFExamen examen;
    TFResult resultado;
    TFSalir salir;
};

}

int CorrePrograma(int argc, char** argv, const std::function<void(QWidget& entrada)>& alMostrarEntrada)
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
        // Outlives the windows: it finishes a delivery under way last.
        TServicioAlmacen almacen;
        TFEntrada entrada(sesion);
        // The sign-in window has read the folders and the settings; what an
        // earlier run left waiting is sent at once.
        almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
        almacen.Entrega();
        std::unique_ptr<VentanasDelExamen> ventanas;
        QObject::connect(&entrada, &TFEntrada::ExamenListo, &entrada, [&](const TExamenListo& examen) {
            if (!ventanas)
                ventanas = std::make_unique<VentanasDelExamen>(sesion, entrada, almacen);
            ventanas->examen.IniciaExamen(examen);
        });

        ocupado.reset();

        if (alMostrarEntrada)
            alMostrarEntrada(entrada);
        entrada.show();
        codigo = aplicacion.exec();
        // The exam's windows go before the sign-in window they were wired to.
        ventanas.reset();
    }
    PonPlataforma(nullptr);
    return codigo;
}
