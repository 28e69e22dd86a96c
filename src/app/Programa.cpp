#include "app/Programa.h"

#include "app/PrimerPintado.h"

#include "controls/CargaJpeg.h"
#include "controls/Fuentes.h"
#include "controls/Pantalla.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "platform/PantallaX.h"
#include "platform/PlataformaQt.h"
#include "results/UResult.h"
#include "session/Sesion.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"
#include "store/ServicioAlmacen.h"

#include "AjustesCompilados.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The services before the application exists: the program's folder comes
// from the running file itself, as Qt finds it once there is an application.
class PlataformaPrevia : public PlataformaQt {
public:
    std::string CarpetaPrograma() const override
    {
        std::error_code ec;
        const std::filesystem::path programa = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : programa.parent_path().string();
    }
};

// Qt's scale factor must be set before the application exists. The
// primary screen is read from the X server directly; where only Qt can tell
// it (another platform, a desktop that gives Qt a ratio of its own) a first,
// bare application measures it in device pixels, and goes. The factor left
// in QT_SCALE_FACTOR (the one the desktop set is replaced) scales every
// window of the program as a whole: geometry, text at the scaled size,
// pictures; each window still centres itself.
void EligeEscala(int argc, char** argv)
{
    qunsetenv("QT_SCALE_FACTOR");
    PlataformaPrevia previa;
    PonPlataforma(&previa);
    const double pedido = TSesion::EscalaDeLaInstalacion();
    PonPlataforma(nullptr);
    double escala = 1.0;
    if (const std::optional<QSize> pixeles = PantallaPrincipalX(argc, argv)) {
        escala = EscalaQueCabe(*pixeles, DisenoMayor, pedido);
    } else {
        QGuiApplication sonda(argc, argv);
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
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::string errorDeCarga = sesion.Carga(quentil::compilado::LlaveConfiguracion);
        QApplication::restoreOverrideCursor();
        // Outlives the windows: it finishes a delivery under way last.
        TServicioAlmacen almacen;
        TFEntrada entrada(sesion, errorDeCarga);
        // Noting the installation beside its results folder waits on the
        // disk (the list is flushed), so it runs on a thread of its own; it
        // ends before the session it reads.
        std::jthread anotacion;
        // The session holds the folders and the settings. Only a
        // configuration the program accepts goes on: the store starts (what
        // an earlier run left waiting is sent, off this thread) and the
        // installation is noted, once the window is on the screen. A refused
        // one ends the program at the window's first activation.
        bool almacenConfigurado = false;
        const auto configuraAlmacen = [&] {
            if (almacenConfigurado)
                return;
            almacenConfigurado = true;
            almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
            almacen.Entrega();
        };
        if (entrada.ConfiguracionAceptada()) {
            new TrasPrimerPintado(entrada, [&] {
                configuraAlmacen();
                anotacion = std::jthread([&sesion] { sesion.AnotaInstalacion(); });
            });
        }
        std::unique_ptr<VentanasDelExamen> ventanas;
        QObject::connect(&entrada, &TFEntrada::ExamenListo, &entrada, [&](const TExamenListo& examen) {
            configuraAlmacen();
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
