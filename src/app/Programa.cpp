#include "app/Programa.h"

#include "controls/CargaJpeg.h"
#include "controls/Fuentes.h"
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

void Centra(QWidget* w)
{
    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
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
    TAplicacion aplicacion(argc, argv);
    PlataformaQt plataforma;
    PonPlataforma(&plataforma);
    RegistraFuentes();
    QApplication::setWindowIcon(IconoPrograma());

    // The busy window must be on the screen before the slow creation begins.
    auto ocupado = std::make_unique<TFOcupado>();
    Centra(ocupado.get());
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

        Centra(&entrada);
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
