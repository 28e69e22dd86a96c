// The road of one applicant through the real windows, created and wired as
// the program's entry does: sign in, continue, the first question; leaving
// and resuming the same sheet; the re-entry marker; a sheet never written;
// an unreadable sheet moved aside; a missing exam link or definition; the
// results at the end, until "Cerrar" ends the program; and every end of an
// exam kept in the installation's results store as one more attempt.
#include "InstalacionPrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "exam/GrabaThread.h"
#include "exam/Permuta.h"
#include "exam/UExamen.h"
#include "exam/USalir.h"
#include "results/UResult.h"
#include "signin/UEntrada.h"
#include "store/ServicioAlmacen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace {

TLineas Items(const std::string& seccion, int version, int cuantos)
{
    TLineas lineas;
    for (int i = 1; i <= cuantos; ++i) {
        lineas.push_back("h,h,h,h,");
        lineas.push_back(seccion + " v" + std::to_string(version) + " pregunta " + std::to_string(i));
        lineas.push_back("#####");
        for (int k = 1; k <= 5; ++k) {
            lineas.push_back(seccion + " v" + std::to_string(version) + " opcion " + std::to_string(i) + "." +
                             std::to_string(k));
            lineas.push_back("#####");
        }
    }
    return lineas;
}

// The four windows of a run, in their order, and the results store, wired
// as the program's entry wires them.
struct Programa {
    explicit Programa(TSesion& sesion)
        : entrada(sesion, sesion.Carga(quentil::compilado::LlaveConfiguracion)), examen(sesion), resultado(sesion), salir(examen)
    {
        // The program's end (QCoreApplication::exit) of an earlier run, with
        // no application loop running, leaves every later nested loop (the
        // exit dialog's, the results') ending at once; a run of the
        // application loop clears it, as the program's own start does.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        examen.PonDialogoSalida(salir);
        almacen.Configura(sesion.Ajustes, sesion.CarpetaResultados);
        resultado.PonAlmacen(almacen);
        almacen.Entrega();
        QObject::connect(&entrada, &TFEntrada::ExamenListo, &examen, &TFExamen::IniciaExamen);
        QObject::connect(&examen, &TFExamen::Iniciado, &entrada, &QWidget::hide);
        QObject::connect(&examen, &TFExamen::MuestraResultados, &resultado, &TFResult::Muestra);
        QObject::connect(&resultado, &TFResult::FinDelPrograma, &entrada, &QWidget::close);
    }
    TServicioAlmacen almacen;
    TFEntrada entrada;
    TFExamen examen;
    TFResult resultado;
    TFSalir salir;
};

// Runs `accion` once `ventana` is on the screen (a modal window runs its own
// loop meanwhile). A window that never shows fails the test, unless it is
// not `debeVerse`.
void CuandoSeVea(QWidget* ventana, std::function<void()> accion, bool debeVerse = true)
{
    QPointer<QWidget> v(ventana);
    auto intenta = std::make_shared<std::function<void()>>();
    auto intentos = std::make_shared<int>(0);
    *intenta = [v, accion, intenta, intentos, debeVerse] {
        if (!v)
            return;
        if (!v->isVisible()) {
            if (++*intentos < 1000) {
                QTimer::singleShot(0, *intenta);
                return;
            }
            if (debeVerse)
                ADD_FAILURE() << v->objectName().toStdString() << " never showed";
        } else {
            accion();
        }
        *intenta = nullptr;
    };
    QTimer::singleShot(0, *intenta);
}

class Recorrido : public InstalacionPrueba {
protected:
    void Instala(const std::vector<std::string>& control = {}, const std::string& dato3 = "Carrera,carreras.exf")
    {
        std::vector<std::string> lineas = {"[PROTECCION]", "C_3=" + std::to_string(LlaveDatos), "[AUTENTIFICA]",
                                           SelloBueno, "[DATOS]", "VISIBLES=3", "POS_ENLACE=3", "DATO3=" + dato3,
                                           "[PERMUTA]", "VERSIONES=1,2,3", "[CONTROL]", "TUTOR=FALSE"};
        lineas.insert(lineas.end(), control.begin(), control.end());
        Configuracion(lineas);
        Fichas({"1002,ANA,07", "1007,LUIS,07", "1009,SIN CARRERA,99"});
        Datos("carreras.exf", {"07,ARQUITECTURA,1"});
        Datos("veldrix5.exf", {"perm.exf,3,SEC?.exf,2,OTRA?.exf"});
        Datos("perm.exf", {"3", "2"});
        for (int v = 1; v <= 3; ++v) {
            Datos("SEC" + std::to_string(v) + ".exf", Items("SEC", v, 3));
            Datos("OTRA" + std::to_string(v) + ".exf", Items("OTRA", v, 2));
        }
    }

    // A fresh run of the program: a new session, the four windows, the
    // sign-in window shown and through its first activation.
    void Arranca()
    {
        corrida.reset();
        // A run that ended the program left the application's loop (closing
        // the sign-in window exits it), and every modal loop after that
        // would return at once: the new run enters the loop as a started
        // program does.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        sesion = TSesion{};
        corrida = std::make_unique<Programa>(sesion);
        entrada().show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return entrada().Activada(); }));
    }
    void TearDown() override
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
        corrida.reset();
        InstalacionPrueba::TearDown();
    }

    TFEntrada& entrada() const { return corrida->entrada; }
    TFExamen& examen() const { return corrida->examen; }
    template <class T = QWidget>
    T& DelExamen(const char* nombre) const
    {
        return Hijo<T>(Hijo(examen(), "Panel1"), nombre);
    }

    // Types the number, searches and continues, as an applicant does.
    void Entra(const char* ficha)
    {
        auto& numero = Hijo<QLineEdit>(entrada(), "edtFicha");
        QTest::keyClicks(&numero, QString::fromLatin1(ficha));
        QTest::keyClick(&numero, Qt::Key_Return);
        QTest::keyClick(&numero, Qt::Key_Return);
    }
    // Leaves the exam through the exit confirmation, answering "Si".
    void Sale()
    {
        CuandoSeVea(&corrida->salir, [this] { QTest::keyClick(&corrida->salir, Qt::Key_S); });
        QTest::keyClick(&examen(), Qt::Key_Escape);
    }
    std::string Hoja(const char* ficha) { return tmp / ("comun/QUENTIL_DEMO/Resultados/" + std::string(ficha) + ".dat"); }
    bool EsperaArchivo(const std::string& ruta)
    {
        return QTest::qWaitFor([&] { return Existe(ruta); }, 5000);
    }

    std::unique_ptr<Programa> corrida;
};

TEST_F(Recorrido, ElAspiranteLlegaALaPrimeraPreguntaYAlVolverRetomaSuHoja)
{
    Instala({"UNA_FICHA=TRUE"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    EXPECT_TRUE(examen().isVisible());
    EXPECT_FALSE(entrada().isVisible());
    EXPECT_EQ(DelExamen<QLabel>("LFicha").text(), QStringLiteral("1002"));
    EXPECT_EQ(DelExamen<TNmalla>("Nmalla1").Habilitados(), 5);
    // The applicant number ends in 2: version 2 for the whole exam.
    EXPECT_FALSE(examen().Hoja()->PermutaVersiones());
    QTest::keyClick(&examen(), Qt::Key_Return);
    EXPECT_EQ(DelExamen<QLabel>("lblSel").text(), QStringLiteral("1"));
    EXPECT_NE(DelExamen<ThtmlLite>("Visor").Fuente().find(" v2 pregunta "), std::string::npos);
    ASSERT_TRUE(EsperaArchivo(Hoja("1002")));

    QTest::keyClick(&examen(), 'b');
    QTest::keyClick(&examen(), Qt::Key_Right);
    QTest::keyClick(&examen(), 'e');
    sesion.Minutos = 7;
    Sale();
    TPermuta enDisco;
    enDisco.SetLlave(LlaveDatos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return enDisco.LeeHoja(Hoja("1002")) && enDisco.Minutos() == "7"; }, 5000));
    const TLineas primera = examen().Hoja()->LineasHoja();

    Arranca();
    Entra("1002");
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_TRUE(examen().isVisible());
    EXPECT_EQ(examen().Hoja()->LineasHoja(), primera);
    EXPECT_EQ(examen().Hoja()->Respuesta(1), 2);
    EXPECT_EQ(examen().Hoja()->Respuesta(2), 5);
    EXPECT_EQ(DelExamen<TNmalla>("Nmalla1").Valor(1), 2);
    EXPECT_EQ(sesion.Minutos, 7);
    EXPECT_EQ(DelExamen<QLabel>("Lreloj").text(), QStringLiteral("00:07:00"));
}

TEST_F(Recorrido, UnNumeroQueNoEstaEnLasVersionesSorteaUnaPorPregunta)
{
    Instala();
    Arranca();
    Entra("1007");
    ASSERT_TRUE(examen().isVisible());
    EXPECT_TRUE(examen().Hoja()->PermutaVersiones());
    EXPECT_EQ(examen().Hoja()->CantVersiones(), 3);
    // Every position shows the text of the version drawn for it.
    for (int p = 1; p <= 5; ++p) {
        QTest::keyClick(&examen(), p == 1 ? Qt::Key_Return : Qt::Key_Right);
        const std::string v = " v" + std::to_string(examen().Hoja()->VersionReactivo(p)) + " ";
        const std::string& texto = DelExamen<ThtmlLite>("Visor").Fuente();
        EXPECT_NE(texto.find(v), std::string::npos) << texto;
    }
}

TEST_F(Recorrido, LaMarcaDeReingresoRechazaUnaSegundaEntradaPeroNoLaPrimera)
{
    Instala();
    EscribeBytes(programa + "CONTROL.dat", "");
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    ASSERT_TRUE(EsperaArchivo(Hoja("1002")));

    Arranca();
    Entra("1002");
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se permite entrar de nuevo al examen !!"});
    EXPECT_FALSE(examen().isVisible());
    EXPECT_TRUE(entrada().isVisible());
}

// Two installations on one machine with the same applicant: the second one
// carries the re-entry marker, so it refuses the applicant exactly when it
// sees the first one's sheet.
struct CasoDosInstalaciones {
    const char* nombre;
    const char* carpetaA;
    const char* carpetaB;
    bool seVen;
};

class DosInstalaciones : public Recorrido, public ::testing::WithParamInterface<CasoDosInstalaciones> {};

TEST_P(DosInstalaciones, SoloLasQueCompartenCarpetaVenLaHojaDeLaOtra)
{
    const CasoDosInstalaciones& c = GetParam();
    auto control = [](const char* carpeta) {
        return *carpeta ? std::vector<std::string>{std::string("CARPETA_RESULTADOS=") + carpeta}
                        : std::vector<std::string>{};
    };
    Instala(control(c.carpetaA));
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    const std::string hojaA = sesion.CarpetaResultados + "1002.dat";
    ASSERT_TRUE(EsperaArchivo(hojaA));
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    const std::string bytesA = LeeBytes(hojaA);

    // The second installation: a copy of the first in a folder of its own.
    const std::string programaA = programa;
    programa = tmp / "otra/";
    std::filesystem::copy(programaA, programa, std::filesystem::copy_options::recursive);
    plataforma.carpetaPrograma = programa;
    Instala(control(c.carpetaB));
    EscribeBytes(programa + "CONTROL.dat", "");
    Arranca();
    Entra("1002");
    if (c.seVen) {
        EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se permite entrar de nuevo al examen !!"});
        EXPECT_FALSE(examen().isVisible());
        return;
    }
    EXPECT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    EXPECT_TRUE(examen().isVisible());
    EXPECT_NE(sesion.CarpetaResultados + "1002.dat", hojaA);
    EXPECT_TRUE(EsperaArchivo(sesion.CarpetaResultados + "1002.dat"));
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    EXPECT_EQ(LeeBytes(hojaA), bytesA);
    EXPECT_FALSE(Existe(hojaA + ".ilegible"));
}

INSTANTIATE_TEST_SUITE_P(
    Carpetas, DosInstalaciones,
    ::testing::Values(CasoDosInstalaciones{"AmbasConLaCarpetaDeSiempre", "", "", true},
                      CasoDosInstalaciones{"LaMismaCarpetaNombrada", "LAB_A", "LAB_A", true},
                      CasoDosInstalaciones{"CadaUnaLaSuya", "LAB_A", "LAB_B", false},
                      CasoDosInstalaciones{"UnaConLaDeSiempreYOtraConLaSuya", "", "LAB_B", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Recorrido, SinGrabarNadaNoSeEscribeNingunaHojaYSeSorteaOtraVez)
{
    Instala({"NOGRABANADA=TRUE", "RESPALDO=TRUE"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    // No save is under way, so nothing is yet to reach the disk.
    ASSERT_EQ(TGrabaThread::Vivos(), 0);
    EXPECT_FALSE(Existe(Hoja("1002")));
    EXPECT_FALSE(Existe(programa + "Resultados/1002.dat"));
    EXPECT_EQ(examen().Hoja()->Ficha(), "1002");
    Arranca();
    Entra("1002");
    EXPECT_TRUE(examen().isVisible());
    EXPECT_TRUE(plataforma.mensajes.empty());
}

// A new sheet whose save fails once written: the sign-in window, which
// started the exam, shows it while it still has the sheet's saves; once the
// exam window has taken them over, that window shows it. Either way once,
// as an error box with the results folder's message.
class HojaSinEscribir : public Recorrido, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Recorrido, HojaSinEscribir, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LaMuestraElExamen" : "LaMuestraLaEntrada"; });

TEST_P(HojaSinEscribir, SuFalloSeMuestraUnaSolaVez)
{
    const bool alExamen = GetParam();
    Instala();
    Arranca();
    std::vector<TExamenListo> retenidos;
    if (!alExamen) {
        // The exam goes nowhere yet: its saves stay with the start.
        QObject::disconnect(&entrada(), &TFEntrada::ExamenListo, &examen(), &TFExamen::IniciaExamen);
        QObject::connect(&entrada(), &TFEntrada::ExamenListo, &entrada(),
                         [&](const TExamenListo& e) { retenidos.push_back(e); });
    }
    sesion.CarpetaResultados = tmp / "NoHay/";
    Entra("1002");
    EXPECT_EQ(examen().isVisible(), alExamen);
    EXPECT_EQ(retenidos.size(), alExamen ? 0u : 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plataforma.mensajes.empty(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(plataforma.mensajes.size(), 1u) << plataforma.mensajes[1].Utf8();
    EXPECT_EQ(plataforma.mensajes[0].texto,
              "No se pueden grabar los resultados en : " + sesion.CarpetaResultados + "1002.dat");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
}

TEST_F(Recorrido, UnaHojaIlegibleSeApartaYSeReemplaza)
{
    Instala();
    std::filesystem::create_directories(tmp / "comun/QUENTIL_DEMO/Resultados");
    EscribeBytes(Hoja("1002"), "no es una hoja");
    EscribeBytes(Hoja("1002") + ".ilegible", "una anterior");
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    EXPECT_EQ(LeeBytes(Hoja("1002") + ".ilegible"), "una anterior");
    EXPECT_EQ(LeeBytes(Hoja("1002") + ".ilegible.2"), "no es una hoja");
    TPermuta nueva;
    nueva.SetLlave(LlaveDatos);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nueva.LeeHoja(Hoja("1002")); }, 5000));
    EXPECT_EQ(nueva.Ficha(), "1002");
}

TEST_F(Recorrido, SinNumeroDeExamenNoSeComienza)
{
    Instala({}, "Carrera");
    Arranca();
    Entra("1002");
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"Error al tratar de leer un archivo. (5)"});
    EXPECT_FALSE(examen().isVisible());
    EXPECT_TRUE(entrada().isVisible());
}

TEST_F(Recorrido, SinDefinicionDeExamenLoDice)
{
    Instala();
    std::filesystem::remove(programa + "Datos/veldrix5.exf");
    Arranca();
    Entra("1002");
    EXPECT_EQ(plataforma.Textos(),
              std::vector<std::string>{"No se encuentra el archivo :" + programa + "Datos/(5)"});
}

TEST_F(Recorrido, AlSalirLosResultadosSeMuestranHastaCerrarYElProgramaTermina)
{
    Instala({"UNA_FICHA=TRUE", "[RESULTADOS]", "MUESTRA=TRUE", "TOTAL=TRUE", "GRABA_RESULT_RAPIDO=TRUE"});
    Datos("veldrix3.exf", {"1,3,1,1,2"});
    Datos("veldrix7.exf", {"1,0,PARTE UNO", "2,5,Todas"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    QTest::keyClick(&examen(), Qt::Key_Return);
    TFResult& resultados = corrida->resultado;
    bool mostrados = false;
    CuandoSeVea(&resultados, [&] {
        mostrados = Hijo<ThtmlLite>(resultados, "VisorResult").Fuente() != "";
        QTest::mouseClick(&Hijo<TLMDSpeedButton>(resultados, "SalirExamenBtn"), Qt::LeftButton);
    });
    Sale();
    EXPECT_TRUE(mostrados);
    EXPECT_FALSE(resultados.isVisible());
    EXPECT_FALSE(entrada().isVisible());
    EXPECT_TRUE(Existe(tmp / "comun/QUENTIL_DEMO/Resultados/1002.rra"));
}

TEST_F(Recorrido, CadaFinDeExamenEsUnIntentoMasEnElAlmacen)
{
    Instala({"UNA_FICHA=TRUE", "[RESULTADOS]", "MUESTRA=TRUE", "TOTAL=TRUE", "[ALMACEN]", "TIPO=SQLITE"});
    Datos("veldrix3.exf", {"1,3,1,1,2"});
    Datos("veldrix7.exf", {"1,0,PARTE UNO", "2,5,Todas"});
    // Applicant 1002 twice (the second run takes the sheet up again), 1007 once.
    for (const char* ficha : {"1002", "1002", "1007"}) {
        Arranca();
        Entra(ficha);
        ASSERT_TRUE(examen().isVisible()) << ficha;
        QTest::keyClick(&examen(), Qt::Key_Return);
        QTest::keyClick(&examen(), 'a');
        TFResult& resultados = corrida->resultado;
        CuandoSeVea(&resultados,
                    [&] { QTest::mouseClick(&Hijo<TLMDSpeedButton>(resultados, "SalirExamenBtn"), Qt::LeftButton); });
        Sale();
        ASSERT_FALSE(resultados.isVisible());
    }
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();

    const TAlmacen& almacen = *corrida->almacen.Almacen();
    const auto de1002 = almacen.Historial("1002", 1);
    ASSERT_EQ(de1002.size(), 2u);
    const auto de1007 = almacen.Historial("1007", 1);
    ASSERT_EQ(de1007.size(), 1u);
    EXPECT_EQ(de1002[0].Numero, 1);
    EXPECT_EQ(de1002[1].Numero, 2);
    EXPECT_EQ(de1007[0].Numero, 1);
    for (const TIntento& i : {de1002[0], de1002[1], de1007[0]}) {
        EXPECT_EQ(i.Instalacion, "QUENTIL_DEMO");
        EXPECT_LE(i.Inicio, i.Fin);
        EXPECT_EQ(i.Aciertos + i.Errores + i.NoSe + i.Omitidas, 5);
        ASSERT_EQ(i.Secciones.size(), 2u);
        EXPECT_EQ(i.Secciones[1].Nombre, "Todas");
    }
    EXPECT_EQ(de1002[0].Nombre, "ANA");
    EXPECT_EQ(de1007[0].Nombre, "LUIS");
    EXPECT_NE(de1002[0].Id, de1002[1].Id);

    // Every position reaches the store as the item analysis reads it: the
    // item, its section and the bank option chosen ("1" the right one),
    // the unanswered ones empty; what was scored right is what reads "1".
    const std::vector<TIntento> conRespuestas = almacen.IntentosConRespuestas(1);
    ASSERT_EQ(conRespuestas.size(), 3u);
    for (const TIntento& i : conRespuestas) {
        ASSERT_EQ(i.Respuestas.size(), 5u) << i.Ficha;
        int contestadas = 0, correctas = 0;
        for (std::size_t k = 0; k < i.Respuestas.size(); ++k) {
            const TRespuestaIntento& r = i.Respuestas[k];
            EXPECT_EQ(r.Posicion, static_cast<int>(k) + 1);
            EXPECT_EQ(r.Seccion, "Todas");
            EXPECT_EQ(r.Elemento, "Todas/" + std::to_string(r.Reactivo));
            EXPECT_GE(r.Version, 1);
            contestadas += !r.Eleccion.empty();
            correctas += r.Eleccion == "1";
            if (!r.Eleccion.empty()) {
                EXPECT_NE(std::string("12345N").find(r.Eleccion), std::string::npos) << r.Eleccion;
            }
        }
        EXPECT_EQ(contestadas, 5 - i.Omitidas) << i.Ficha;
        EXPECT_EQ(correctas, i.Aciertos) << i.Ficha;
    }
}

// The results closed by the window system (Alt+F4) end the program as
// "Cerrar" does: the ended exam never takes Escape and S again to score and
// keep the same sitting twice.
TEST_F(Recorrido, CerrarLosResultadosDesdeElSistemaDeVentanasTerminaYNoCalificaDosVeces)
{
    Instala({"UNA_FICHA=TRUE", "[RESULTADOS]", "MUESTRA=TRUE", "TOTAL=TRUE", "[ALMACEN]", "TIPO=SQLITE"});
    Datos("veldrix3.exf", {"1,3,1,1,2"});
    Datos("veldrix7.exf", {"1,0,PARTE UNO", "2,5,Todas"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen().isVisible());
    QTest::keyClick(&examen(), Qt::Key_Return);
    QTest::keyClick(&examen(), 'a');
    TFResult& resultados = corrida->resultado;
    QSignalSpy fin(&resultados, &TFResult::FinDelPrograma);
    bool cerrados = false;
    CuandoSeVea(&resultados, [&] {
        resultados.windowHandle()->close();
        cerrados = !resultados.isVisible();
    });
    Sale();
    ASSERT_TRUE(cerrados);
    EXPECT_EQ(fin.count(), 1);

    // What an applicant left on the exam window would do next.
    // Neither window is to show; were they to, they are answered, so that
    // the test goes on to count the attempts.
    CuandoSeVea(&corrida->salir, [this] { QTest::keyClick(&corrida->salir, Qt::Key_S); }, false);
    CuandoSeVea(
        &resultados,
        [&] { QTest::mouseClick(&Hijo<TLMDSpeedButton>(resultados, "SalirExamenBtn"), Qt::LeftButton); }, false);
    QTest::keyClick(&examen(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
    EXPECT_EQ(corrida->almacen.Almacen()->Historial("1002", 1).size(), 1u);
    EXPECT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
}

// Every key goes to whatever has the focus, as it does for an applicant
// without a mouse: registering, continuing, answering, leaving and closing
// the results.
TEST_F(Recorrido, SoloConElTecladoSeRegistraHaceElExamenYCierraLosResultados)
{
    Instala({"UNA_FICHA=TRUE", "SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07", "[RESULTADOS]", "MUESTRA=TRUE", "TOTAL=TRUE"});
    Datos("veldrix3.exf", {"1,3,1,1,2"});
    Datos("veldrix7.exf", {"1,0,PARTE UNO", "2,5,Todas"});
    Arranca();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&entrada()));
    // The widget with the focus in the active window, once there is one.
    auto foco = [] {
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
        return QApplication::focusWidget();
    };
    auto activa = [](QWidget* ventana) {
        EXPECT_TRUE(QTest::qWaitFor([ventana] { return QApplication::activeWindow() == ventana; }));
    };
    auto tecla = [&](Qt::Key k) { QTest::keyClick(foco(), k); };

    QTest::keyClicks(foco(), QStringLiteral("5555"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco()->objectName(), QStringLiteral("edtNombre"));
    QTest::keyClicks(foco(), QStringLiteral("PEDRO"));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco()->objectName(), QStringLiteral("BtnInicia"));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_EQ(foco()->objectName(), QStringLiteral("edtFicha"));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(foco()->objectName(), QStringLiteral("BtnInicia"));
    tecla(Qt::Key_Space);
    ASSERT_TRUE(examen().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&examen()));

    tecla(Qt::Key_Return);
    QTest::keyClick(foco(), 'b');
    tecla(Qt::Key_Right);
    QTest::keyClick(foco(), 'c');
    EXPECT_EQ(examen().Hoja()->Respuesta(1), 2);
    EXPECT_EQ(examen().Hoja()->Respuesta(2), 3);

    std::vector<std::string> recorrido;
    TFResult& resultados = corrida->resultado;
    CuandoSeVea(&corrida->salir, [&] {
        activa(&corrida->salir);
        recorrido.push_back(foco()->objectName().toStdString());
        tecla(Qt::Key_Tab);
        recorrido.push_back(foco()->objectName().toStdString());
        tecla(Qt::Key_Tab);
        // The results show once the dialog has its answer.
        CuandoSeVea(&resultados, [&] {
            activa(&resultados);
            recorrido.push_back(foco()->objectName().toStdString());
            tecla(Qt::Key_Tab);
            recorrido.push_back(foco()->objectName().toStdString());
            tecla(Qt::Key_Space);
        });
        tecla(Qt::Key_Return);
    });
    tecla(Qt::Key_Escape);
    // The dialog and the results each run their own loop; the walk through
    // them may finish inside the Escape's handling or after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorrido.size() == 4 && !resultados.isVisible(); }, 5000));
    EXPECT_EQ(recorrido, (std::vector<std::string>{"BtnTexto", "BtnImg", "VisorResult", "SalirExamenBtn"}));
    EXPECT_FALSE(resultados.isVisible());
    EXPECT_FALSE(entrada().isVisible());
    TPermuta enDisco;
    enDisco.SetLlave(LlaveDatos);
    // The saving thread writes the last sheet after the exam's first one.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return enDisco.LeeHoja(Hoja("5555")) && enDisco.Respuesta(1) == 2 && enDisco.Respuesta(2) == 3; },
        5000));
}

}
