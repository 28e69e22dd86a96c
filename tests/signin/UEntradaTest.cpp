// The sign-in window against installations made in a temporary folder: its
// layout; start-up (the configuration's captions, a configuration that ends
// the program, the first activation, the tutor text); and the screen driven
// by real keys and clicks: the number filter, searching, the applicant's
// data, registration, and the safe forms of the two edit fields.
#include "signin/UEntrada.h"

#include "datafiles/ArchivoCifrado.h"
#include "InstalacionPrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TCoolForm.h"
#include "controls/TEtiqueta.h"
#include "controls/ThtmlLite.h"
#include "platform/PlataformaQt.h"
#include "session/CarpetaResultados.h"
#include "support/ArbolAccesible.h"
#include "support/LlamadasConFallas.h"

#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// Each test owns one TFEntrada in f. The helpers below look its controls up by object name and
// drive them with QTest key and mouse events.
class Entrada : public InstalacionPrueba {
protected:
    // A configuration for the screen: four data items, the third links to
    // an exam through carreras.exf, the fourth is the school.
    void Instala(const std::vector<std::string>& control)
    {
        // The [CONTROL] header is the last line, so every line the caller passes is read inside
        // that section.
        std::vector<std::string> lineas = {"[PROTECCION]", "C_3=" + std::to_string(LlaveDatos),
                                           "[AUTENTIFICA]", SelloBueno, "[DATOS]", "VISIBLES=4",
                                           "POS_ENLACE=3", "DATO1=Ficha", "DATO2=Nombre",
                                           "DATO3=Carrera,carreras.exf", "DATO4=Escuela,escuelas.exf",
                                           "[INTERFACE]", "BOTON1=Continuar", "BOTON3=Salir", "[CONTROL]"};
        // No tutor unless the test asks for one.
        if (std::none_of(control.begin(), control.end(), [](const std::string& l) { return l.rfind("TUTOR=", 0) == 0; }))
            lineas.push_back("TUTOR=FALSE");
        // TUTOR=FALSE goes in only when the caller set no TUTOR line, so a caller's TUTOR=TRUE is
        // never contradicted.
        lineas.insert(lineas.end(), control.begin(), control.end());
        Configuracion(lineas);
        // Applicant 1001 has career 07 (ARQUITECTURA) and school A. Applicant 1002 has career 99,
        // which carreras.exf does not list.
        Fichas({"1001,ANA LÓPEZ,07,A,12/05/2004,0", "1002,LUIS,99,B,13/05/2004,0"});
        // The third value of each career line is its exam: choosing 07 later gives
        // sesion.NumExamen "1".
        Datos("carreras.exf", {"03,CIVIL,2", "07,ARQUITECTURA,1"});
        Datos("escuelas.exf", {"A,PREPA 1", "B,PREPA 2"});
    }

    // The window as start-up leaves it, before its first activation.
    TFEntrada& Crea()
    {
        // Reassigning f destroys any window an earlier Crea made. A loop that calls Crea twice
        // therefore tests only the latest window.
        f = std::make_unique<TFEntrada>(sesion, sesion.Carga(quentil::compilado::LlaveConfiguracion));
        return *f;
    }
    // The window shown, through its first activation.
    TFEntrada& Abre()
    {
        Crea().show();
        // Activada only turns true after the window is shown and activated. qWaitFor keeps the
        // event loop running until then or until its default timeout.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Activada(); }));
        return *f;
    }

    template <class T = QWidget>
    T& C(const char* nombre) const
    {
        return Hijo<T>(*f, nombre);
    }
    QLineEdit& Numero() const { return C<QLineEdit>("edtFicha"); }
    QLineEdit& Nombre() const { return C<QLineEdit>("edtNombre"); }
    ThtmlLite& Vista(const char* nombre) const { return C<ThtmlLite>(nombre); }
    std::string Texto(const char* etiqueta) const { return C<QLabel>(etiqueta).text().toStdString(); }
    // This uses isHidden rather than isVisible, so it reports the control's own state even before
    // the window is shown or while it is hidden.
    bool Visible(const char* nombre) const { return !C(nombre).isHidden(); }
    void Teclea(QWidget& w, const char* texto) { QTest::keyClicks(&w, QString::fromUtf8(texto)); }
    void Enter(QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }
    // Clicks 10 pixels in from the corner, which lies inside the 75×19 labels and the 42×42 round
    // buttons this is used on.
    void Suelta(const char* nombre) { QTest::mouseClick(&C(nombre), Qt::LeftButton, {}, QPoint(10, 10)); }
    // Types a number and searches with Enter.
    void Busca(const char* ficha)
    {
        // Clearing first stops an earlier number from prefixing the new one. Typing then goes
        // through the field's filter like a real user.
        Numero().clear();
        Teclea(Numero(), ficha);
        Enter(Numero());
    }

    std::unique_ptr<TFEntrada> f;
};

// The layout.

// One control of a layout. A width of 0 marks a label that takes the size of
// its caption: only its place is fixed. A font size of 0 means the window's
// font (MS Sans Serif, 11 pixels).
using Fila = FilaDiseno;

class DisenoEntrada : public Entrada, public ::testing::WithParamInterface<Fila> {};

// Each row gives name, position, size, visibility, font family, pixel size and bold. The hidden
// rows are the tutor view and the continue and tutor actions, which the screen reveals later.
const Fila ControlesEntrada[] = {
    {"image1", 0, 0, 637, 480, true},
    {"edtFicha", 24, 29, 73, 25, true, "Arial", 13},
    {"BtnBusca", 112, 24, 42, 42, true, "Arial", 16, true},
    {"Visor", 19, 72, 462, 113, true},
    {"lblNombre", 68, 80, 0, 0, true},
    {"edtNombre", 68, 100, 370, 21, true},
    {"lblCarrera", 68, 130, 0, 0, true},
    {"cbCarrera", 68, 150, 370, 22, true, "Arial", 11},
    {"VisorInst", 19, 184, 462, 169, true},
    {"Visor1", 19, 352, 462, 104, true},
    {"Visor2", 18, 17, 463, 441, false},
    {"lblContinuar", 503, 184, 75, 19, false, "Arial", 13, true},
    {"BtnInicia", 588, 171, 42, 42, false, "Wingdings", 16},
    {"LblTutor", 503, 224, 75, 19, false, "Arial", 13, true},
    {"BtnTutor", 587, 209, 42, 42, false, "Arial", 15, true},
    {"lblSalir", 503, 260, 75, 19, true, "Arial", 13, true},
    {"BtnSalir", 587, 252, 42, 42, true, "Wingdings", 16},
    {"Label1", 604, 388, 0, 0, true},
};

// The window of a fresh installation (no configuration yet), as it is between
// its creation and its first activation.
TEST_P(DisenoEntrada, ElControlEstaDondeLoPoneElDiseno)
{
    const Fila& c = GetParam();
    Crea();
    QWidget& w = C(c.nombre);
    // Every control is a direct child of the window, so pos() is in window coordinates and
    // comparable with the design.
    EXPECT_EQ(w.parentWidget(), f.get());
    EXPECT_EQ(w.pos(), QPoint(c.x, c.y));
    if (c.w > 0) {
        EXPECT_EQ(w.size(), QSize(c.w, c.h));
    } else if (auto* l = qobject_cast<QLabel*>(&w)) {
        // A label sized to its caption never cuts it.
        EXPECT_GE(l->width(), l->sizeHint().width());
        EXPECT_GE(l->height(), l->sizeHint().height());
    }
    // Checked before the first activation, so this is the state the design leaves, not what
    // activation changes.
    EXPECT_EQ(!w.isHidden(), c.visible);
    const QFont fuente = w.font();
    if (c.pixeles > 0) {
        EXPECT_EQ(fuente.family(), QString::fromLatin1(c.fuente));
        EXPECT_EQ(fuente.pixelSize(), c.pixeles);
        EXPECT_EQ(fuente.bold(), c.negrita);
    } else {
        EXPECT_EQ(fuente.family(), QStringLiteral("MS Sans Serif"));
        EXPECT_EQ(fuente.pixelSize(), 11);
    }
}

// Each instance is named after its control, so a failure names the control that moved.
INSTANTIATE_TEST_SUITE_P(Entrada, DisenoEntrada, ::testing::ValuesIn(ControlesEntrada),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Entrada, EsUnaVentanaFijaSinBordeDe637Por490EnColorPizarra)
{
    TFEntrada& v = Crea();
    EXPECT_EQ(v.size(), QSize(637, 490));
    EXPECT_EQ(v.minimumSize(), QSize(637, 490));
    EXPECT_EQ(v.maximumSize(), QSize(637, 490));
    EXPECT_TRUE(v.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(v.palette().color(QPalette::Window), QColor(0x51, 0x60, 0x73));
    v.show();
    // Showing the window must not resize it.
    EXPECT_EQ(v.size(), QSize(637, 490));
}

TEST_F(Entrada, AlMostrarseQuedaCentradaAlPixelYUnArrastreNoSeDeshace)
{
    TFEntrada& v = Abre();
    const QRect area = v.screen()->availableGeometry();
    // Centring divides with integers. For example, an area 1920 wide puts the left edge at (1920 −
    // 637) / 2 = 641 pixels in, the half pixel dropped.
    EXPECT_EQ(v.pos(), area.topLeft() + QPoint((area.width() - 637) / 2, (area.height() - 490) / 2));
    // Moved by its skin and shown again, it stays where it was put.
    v.move(v.pos() + QPoint(7, 5));
    const QPoint movida = v.pos();
    v.hide();
    v.show();
    // Hiding and showing again must not re-centre a window the user dragged.
    EXPECT_EQ(v.pos(), movida);
}

TEST_F(Entrada, SuContornoSonLasCuarentaYCuatroBandasDeLaPiel)
{
    const QRegion contorno = Crea().mask();
    EXPECT_EQ(contorno.rectCount(), 44);
    EXPECT_EQ(contorno.boundingRect(), QRect(QPoint(7, 5), QPoint(633, 472)));
    // The outline is the skin's own: the window takes what image1 carries.
    EXPECT_EQ(contorno, C<TCoolForm>("image1").Region());
    // Corners of the window are cut away, the middle of the panel is not.
    EXPECT_FALSE(contorno.contains(QPoint(0, 0)));
    // The bottom-right corner lies outside because the region ends at (633, 472).
    EXPECT_FALSE(contorno.contains(QPoint(636, 489)));
    EXPECT_TRUE(contorno.contains(QPoint(250, 240)));
}

TEST_F(Entrada, LosCaptionsDeLosBotonesRedondosSonLosDelDiseno)
{
    Crea();
    EXPECT_EQ(C<TBtnCool>("BtnBusca").Caption(), "...");
    EXPECT_EQ(C<TBtnCool>("BtnInicia").Caption(), "J");
    EXPECT_EQ(C<TBtnCool>("BtnTutor").Caption(), "?");
    EXPECT_EQ(C<TBtnCool>("BtnSalir").Caption(), "L");
    EXPECT_EQ(Texto("lblSalir"), "Salir");
    EXPECT_EQ(Numero().toolTip(), QStringLiteral("No. Ficha"));
    // The three buttons of the right wing share one strip.
    const QImage tira = C<TBtnCool>("BtnInicia").Botones();
    EXPECT_FALSE(tira.isNull());
    EXPECT_EQ(C<TBtnCool>("BtnTutor").Botones(), tira);
    EXPECT_EQ(C<TBtnCool>("BtnSalir").Botones(), tira);
}

TEST_F(Entrada, MuestraLaVersionDelProyecto)
{
    Crea();
    EXPECT_EQ(Texto("Label1"), QUENTIL_VERSION);
}

// Start-up.

TEST_F(Entrada, CreadaResuelveLasCarpetasDeLaSesionYLeeSuConfiguracion)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[CONTROL]", "LIMITE=90"});
    Crea();
    EXPECT_EQ(sesion.CarpetaPrograma, programa);
    // The results folder lands under the temporary installation's comun/QUENTIL_DEMO folder.
    EXPECT_EQ(sesion.CarpetaResultados, tmp / "comun/QUENTIL_DEMO/Resultados/");
    EXPECT_EQ(sesion.Ajustes.LIMITE, 90);
}

// The window is made and activated on the user-interface thread, which must
// not wait on the disk: it flushes nothing. Noting the installation beside
// its results folder (a flushed append) is the program's, on a thread of its
// own, once the configuration is accepted.
TEST_F(Entrada, CreadaYActivadaNoEsperaAlDiscoNiAnotaLaInstalacion)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[CONTROL]", "TUTOR=FALSE"});
    // Created before Abre, so its counts cover both the creation and the first activation.
    LlamadasConFallas disco;
    Abre();
    EXPECT_EQ(disco.Veces(LlamadasConFallas::Llamada::SincronizaArchivo), 0);
    EXPECT_EQ(disco.Veces(LlamadasConFallas::Llamada::SincronizaCarpeta), 0);
    // No installations file appears beside the results folder, even though the configuration was
    // accepted.
    EXPECT_FALSE(std::filesystem::exists(tmp / (std::string("comun/QUENTIL_DEMO/") + ArchivoInstalaciones)));
}

TEST_F(Entrada, ConRespaldosLaCarpetaDeRespaldoSeCreaAlArrancarYSinEllosNo)
{
    // Both passes run in one fixture. The folder is removed before each one, so the check sees
    // only what that start-up created.
    for (const bool respaldo : {false, true}) {
        SCOPED_TRACE(respaldo ? "backups on" : "backups off");
        std::filesystem::remove_all(programa + "Resultados/");
        Configuracion({"[AUTENTIFICA]", SelloBueno, "[TRAYECTORIAS]", respaldo ? "RESPALDO=TRUE" : "RESPALDO=FALSE"});
        Crea();
        // The backup path is set either way; only the folder's existence depends on RESPALDO.
        EXPECT_EQ(sesion.CarpetaRespaldo, programa + "Resultados/");
        EXPECT_EQ(std::filesystem::is_directory(sesion.CarpetaRespaldo), respaldo);
    }
}

TEST_F(Entrada, UnaConfiguracionConSoloElSelloDaLosTextosPorDefecto)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno});
    Crea();
    EXPECT_EQ(Texto("lblNombre"), "NOMBRE :");
    EXPECT_EQ(Texto("lblCarrera"), "EXAMEN PARA :");
    EXPECT_EQ(Texto("lblContinuar"), "Continuar");
    EXPECT_EQ(Texto("LblTutor"), "Tutor");
    EXPECT_EQ(Texto("lblSalir"), "Salir");
    EXPECT_EQ(Vista("Visor1").Fuente(), "EXAMEN DE INGLES");
    // A good start-up leaves no override cursor behind. Compare the foreign configuration below,
    // which keeps the hourglass.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Entrada, LosTextosEscritosLleganALasEtiquetasYAlTitulo)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "LEYENDA1=Alumno :", "LEYENDA=<B>Título</B>"});
    Crea();
    EXPECT_EQ(Texto("lblNombre"), "Alumno :");
    EXPECT_EQ(Vista("Visor1").Fuente(), W("<B>Título</B>"));
}

TEST_F(Entrada, SinConfiguracionLasEtiquetasConservanLosTextosDelDiseno)
{
    // With no configuration at all, the design captions stay, such as "Nombre :". A configuration
    // holding only the seal gives "NOMBRE :" instead.
    Crea();
    EXPECT_EQ(Texto("lblNombre"), "Nombre :");
    EXPECT_EQ(Texto("lblCarrera"), "Escuela :");
    EXPECT_EQ(Texto("lblSalir"), "Salir");
    EXPECT_EQ(Vista("Visor1").Fuente(), "");
}

TEST_F(Entrada, UnaConfiguracionAjenaSeMuestraUnaVezAlActivarseYTerminaElPrograma)
{
    Configuracion({"[AUTENTIFICA]", "SELLO=ZZZZ"});
    TFEntrada& v = Crea();
    // The hourglass stays until the program ends.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    v.show();
    // The window hides itself on activation; the wait lets that activation run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }));
    // Shown again, it says nothing more: the activation that showing it
    // schedules is a queued call, delivered here.
    v.show();
    // Delivering the posted events here runs the queued activation now. The message count can then
    // show that no second message was added.
    QCoreApplication::sendPostedEvents(&v);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].Utf8(), "El archivo de configuración no pertenece a esta versión.");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    // Nothing of the first activation happened.
    EXPECT_FALSE(v.Activada());
}

TEST_F(Entrada, UnaConfiguracionIlegibleConservaLosTextosLeidosAntesDelFallo)
{
    // The [RESULTADOS] value cannot be read. BOTON3 comes before it and reaches lblSalir, but
    // LEYENDA, though also earlier, never reaches Visor1.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "BOTON3=Fuera", "LEYENDA=Titulo", "[RESULTADOS]",
                   "MED_PREPA=x"});
    TFEntrada& v = Crea();
    EXPECT_EQ(Texto("lblSalir"), "Fuera");
    EXPECT_EQ(Vista("Visor1").Fuente(), "");
    v.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v.isVisible(); }));
    // The message text ends with a space, and the comparison includes it.
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se reconoce el archivo de configuración. "});
}

TEST_F(Entrada, LaPrimeraActivacionRepartaLaLlaveYLlenaInstruccionesYTutor)
{
    Configuracion({"[PROTECCION]", "C_3=70000", "[AUTENTIFICA]", SelloBueno, "[CONTROL]", "ENCRIPTA_FICHAS=FALSE",
                   "UNA_FICHA=FALSE", "[DATOS]", "VISIBLES=2", "DATO2=Carrera,carreras.exf", "[INTERFACE]",
                   "LETRERO1=<B>Instrucciones</B>"});
    // The file ends in a bare LF. The view gets the text without that final line break, while the
    // inner CR LF stays.
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Uno</P>\r\n<P>Dos</P>\n");
    // The applicant file is plain, the lookup list enciphered with the low
    // 16 bits of C_3.
    EscribeBytes(programa + "veldrix2.exf", "1001,07\r\n");
    // C_3 is 70000, so the cipher key is 70000 & 0xFFFF = 70000 − 65536 = 4464.
    EncryptToFile(programa + "Datos/carreras.exf", 70000 & 0xFFFF, En1252({"07,ARQUITECTURA,1"}));
    Abre();
    EXPECT_EQ(Vista("VisorInst").Fuente(), "<B>Instrucciones</B>");
    EXPECT_EQ(Vista("Visor2").Fuente(), "<P>Uno</P>\r\n<P>Dos</P>");
    EXPECT_TRUE(Visible("LblTutor"));
    EXPECT_TRUE(Visible("BtnTutor"));
    EXPECT_TRUE(plataforma.mensajes.empty());
    Busca("1001");
    // Finding ARQUITECTURA proves the lookup list was deciphered with that key at the first
    // activation.
    EXPECT_NE(Vista("Visor").Fuente().find("ARQUITECTURA"), std::string::npos) << Vista("Visor").Fuente();

    // Later activations change nothing.
    sesion.Ajustes.C_3 = 1;
    // Clearing and restoring the active window produces a fresh activation of the same window.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(f->isActiveWindow());
    Busca("1001");
    EXPECT_NE(Vista("Visor").Fuente().find("ARQUITECTURA"), std::string::npos);
}

TEST_F(Entrada, SinTutorElErrorSeMuestraYNoSeLlenanLasInstrucciones)
{
    // Configuracion is called directly, so no TUTOR=FALSE is added and the tutor is on with no
    // tutor.txt written.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "LETRERO1=Instrucciones"});
    Abre();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("tutor.txt"), std::string::npos);
    EXPECT_EQ(Vista("VisorInst").Fuente(), "");
}

TEST_F(Entrada, ConTutorApagadoSeOcultanSuBotonYSuEtiqueta)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[CONTROL]", "TUTOR=FALSE"});
    Abre();
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(Visible("LblTutor"));
    EXPECT_FALSE(Visible("BtnTutor"));
}

TEST_F(Entrada, ElTutorSeAbreYSeCierraDevolviendoLoQueHabia)
{
    // A configured exit caption, so the test can tell it apart from "Cerrar" once the tutor
    // closes.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "BOTON3=Salir ya"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    TFEntrada& v = Abre();
    // (21, 21) is the middle of a 42×42 round button.
    QTest::mouseClick(&C<TBtnCool>("BtnTutor"), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_TRUE(Visible("Visor2"));
    EXPECT_FALSE(Visible("BtnTutor"));
    EXPECT_FALSE(Visible("LblTutor"));
    EXPECT_EQ(Texto("lblSalir"), "Cerrar");
    // With the tutor open, the exit button closes only the tutor and restores the configured
    // caption.
    QTest::mouseClick(&C<TBtnCool>("BtnSalir"), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_FALSE(Visible("Visor2"));
    EXPECT_TRUE(Visible("BtnTutor"));
    EXPECT_TRUE(Visible("LblTutor"));
    EXPECT_EQ(Texto("lblSalir"), "Salir ya");
    EXPECT_TRUE(v.isVisible());
    // With nothing over the window the exit action ends the program.
    QTest::mouseClick(&C<TBtnCool>("BtnSalir"), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_FALSE(v.isVisible());
}

// The screen.

TEST_F(Entrada, ElFiltroTragaLosCaracteresVedadosYDejaPasarLetrasYDigitos)
{
    Instala({});
    Abre();
    Teclea(Numero(), "12-34");
    // Only the dash is dropped; the digits keep their order.
    EXPECT_EQ(Numero().text(), QStringLiteral("1234"));
    Numero().clear();
    Teclea(Numero(), ".,!@#$%^&*()\" ?><:;~`/\\[]+=-_ab9Ñ");
    // Every punctuation mark and symbol in the string is dropped, while letters (Ñ included) and
    // digits pass.
    EXPECT_EQ(Numero().text(), QString::fromUtf8("ab9Ñ"));
}

TEST_F(Entrada, EnterSinNumeroPideTeclearlo)
{
    Instala({});
    Abre();
    Enter(Numero());
    // Pressing Enter in an empty field gives an information message, not an error; the text's
    // trailing space is compared too.
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"Teclea el número de ficha "});
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Informacion);
}

TEST_F(Entrada, UnaFichaEncontradaMuestraSusDatosYEnlazaElExamen)
{
    // UNA_FICHA=TRUE locks the number once a record is found.
    Instala({"UNA_FICHA=TRUE"});
    Abre();
    Teclea(Numero(), "1001");
    QTest::mouseClick(&C<TBtnCool>("BtnBusca"), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The two items without a lookup list end with <BR></FONT>, and the two looked-up items with
    // <BR> alone. The comparison pins that exact text.
    EXPECT_EQ(Vista("Visor").Fuente(),
              W("<B><FONT COLOR=\"00FF01\">Ficha </B></FONT>1001<BR></FONT>\r\n"
                "<B><FONT COLOR=\"00FF01\">Nombre </B></FONT>ANA LÓPEZ<BR></FONT>\r\n"
                "<B><FONT COLOR=\"00FF01\">Carrera </B></FONT>ARQUITECTURA<BR>\r\n"
                "<B><FONT COLOR=\"00FF01\">Escuela </B></FONT>PREPA 1<BR>"));
    EXPECT_EQ(sesion.NumExamen, "1");
    // The linked name comes from POS_ENLACE=3, the career item.
    EXPECT_EQ(sesion.NombreEnlace, "ARQUITECTURA");
    EXPECT_TRUE(Visible("BtnInicia"));
    EXPECT_TRUE(Visible("lblContinuar"));
    EXPECT_EQ(Texto("lblContinuar"), "Continuar");
    // The number is locked: typing changes nothing and the search is gone.
    EXPECT_TRUE(Numero().isReadOnly());
    EXPECT_FALSE(Visible("BtnBusca"));
    Teclea(Numero(), "9");
    EXPECT_EQ(Numero().text(), QStringLiteral("1001"));
}

TEST_F(Entrada, UnCodigoQueNoEstaEnSuListaMuestraElNombreDeLaUltimaBusquedaExitosa)
{
    Instala({"UNA_FICHA=FALSE"});
    Abre();
    // Record 1002 carries career 99, which has no entry in carreras.exf.
    Busca("1002");
    // Code 99 is not among the careers and nothing was found before: empty.
    EXPECT_NE(Vista("Visor").Fuente().find("Carrera </B></FONT><BR>"), std::string::npos);
    // Searching again, after ANA's record, keeps ANA's school for LUIS's career.
    Numero().setText(QStringLiteral("1001"));
    Enter(Numero());
    Numero().setText(QStringLiteral("1002"));
    Enter(Numero());
    // Record 1002 is searched after 1001 this time. LUIS's career shows PREPA 1, the name ANA's
    // search last looked up (her school A), not an empty value.
    EXPECT_NE(Vista("Visor").Fuente().find("Carrera </B></FONT>PREPA 1<BR>"), std::string::npos);
    // With UNA_FICHA=FALSE the number stays editable and the search button stays.
    EXPECT_FALSE(Numero().isReadOnly());
    EXPECT_TRUE(Visible("BtnBusca"));
    // Typing after a search hides the continue action until the next one.
    Teclea(Numero(), "3");
    EXPECT_FALSE(Visible("BtnInicia"));
    EXPECT_FALSE(Visible("lblContinuar"));
}

TEST_F(Entrada, SinPoderCapturarUnaFichaDesconocidaSoloLoDice)
{
    Instala({"PUEDE_CAPTURAR=FALSE"});
    Abre();
    Busca("5555");
    // An unknown number with capture off only gives the message. The screen stays on the search,
    // with the record view shown and the number editable.
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se encuentra la ficha. "});
    EXPECT_TRUE(Visible("Visor"));
    EXPECT_TRUE(Numero().isEnabled());
}

TEST_F(Entrada, ConUnaSolaCarreraLaListaNoSeVeYBastaElNombre)
{
    Instala({"SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07"});
    Abre();
    Busca("5555");
    // An unknown number opens registration: the record view is hidden and the number disabled.
    EXPECT_FALSE(Visible("Visor"));
    EXPECT_FALSE(Numero().isEnabled());
    EXPECT_FALSE(Visible("cbCarrera"));
    EXPECT_FALSE(Visible("lblCarrera"));
    // The list holds only the fixed career, chosen.
    auto& carreras = C<QComboBox>("cbCarrera");
    ASSERT_EQ(carreras.count(), 1);
    EXPECT_EQ(carreras.itemText(0), QStringLiteral("ARQUITECTURA"));
    EXPECT_EQ(carreras.currentIndex(), 0);
    // During registration the exit action becomes Cancelar.
    EXPECT_EQ(Texto("lblSalir"), "Cancelar");
    EXPECT_FALSE(Visible("lblContinuar"));
    // The register action appears only once a name is typed, with a single career already chosen.
    Teclea(Nombre(), "PEDRO");
    EXPECT_TRUE(Visible("lblContinuar"));
    EXPECT_EQ(Texto("lblContinuar"), "Registrar");
}

TEST_F(Entrada, ConLaPrimeraListaVaciaNuncaSeOfreceRegistrar)
{
    Instala({"SOLO_UNA_CARRERA=FALSE"});
    // An empty career list leaves nothing to choose, so registration cannot be completed.
    Datos("carreras.exf", {});
    Abre();
    Busca("5555");
    EXPECT_FALSE(Visible("cbCarrera"));
    Teclea(Nombre(), "PEDRO");
    EXPECT_FALSE(Visible("lblContinuar"));
    // Only the cancel action leads out.
    Suelta("lblSalir");
    EXPECT_TRUE(Visible("Visor"));
    EXPECT_TRUE(Numero().isEnabled());
    EXPECT_EQ(Texto("lblSalir"), "Salir");
}

TEST_F(Entrada, ElTutorDuranteUnRegistroDejaCancelarYCancelarDevuelveElTextoConfigurado)
{
    Instala({"TUTOR=TRUE"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    TFEntrada& v = Abre();
    Busca("5555");
    // The caption layers go Cancelar while registering, then Cerrar with the tutor open, then back
    // to Cancelar when it closes. Cancelling then gives Salir.
    ASSERT_EQ(Texto("lblSalir"), "Cancelar");
    Suelta("LblTutor");
    EXPECT_TRUE(Visible("Visor2"));
    EXPECT_EQ(Texto("lblSalir"), "Cerrar");
    Suelta("lblSalir");
    EXPECT_FALSE(Visible("Visor2"));
    EXPECT_EQ(Texto("lblSalir"), "Cancelar");
    Suelta("lblSalir");
    EXPECT_EQ(Texto("lblSalir"), "Salir");
    // Neither close nor cancel ends the program.
    EXPECT_TRUE(v.isVisible());
}

// A screen reader finds every control named: the fields and the list by
// their captions, the round buttons by the labels beside them, and the
// schools by their names.
TEST_F(Entrada, UnLectorDePantallaEncuentraCadaControlPorSuNombre)
{
    Instala({"SOLO_UNA_CARRERA=FALSE", "UNA_FICHA=FALSE"});
    Abre();
    Busca("5555");
    ASSERT_TRUE(Visible("cbCarrera"));
    auto& carreras = C<QComboBox>("cbCarrera");
    Teclea(Nombre(), "PEDRO");
    carreras.setCurrentIndex(1);
    ASSERT_TRUE(Visible("BtnInicia"));
    const std::vector<NodoAccesible> arbol = ArbolAccesible(f.get());
    struct Esperado {
        const char* objeto;
        QAccessible::Role rol;
        QString nombre;
    };
    const Esperado esperados[] = {
        {"edtFicha", QAccessible::EditableText, QString::fromUtf8("Número de ficha")},
        {"edtNombre", QAccessible::EditableText, QString::fromStdString(Texto("lblNombre"))},
        {"BtnInicia", QAccessible::Button, QStringLiteral("Registrar")},
        {"BtnSalir", QAccessible::Button, QStringLiteral("Cancelar")},
    };
    for (const Esperado& e : esperados) {
        const NodoAccesible* nodo = NodoDe(arbol, QString::fromLatin1(e.objeto));
        ASSERT_NE(nodo, nullptr) << e.objeto;
        EXPECT_EQ(NombreRol(nodo->rol), NombreRol(e.rol)) << e.objeto;
        EXPECT_EQ(nodo->nombre, e.nombre) << e.objeto;
    }
    // The list offers the schools' names, never their codes.
    QStringList nombres;
    for (int i = 0; i < carreras.count(); ++i)
        nombres << carreras.itemText(i);
    for (const QString& n : nombres)
        EXPECT_FALSE(n.toInt()) << n.toStdString();
    QAccessibleInterface* lista = QAccessible::queryAccessibleInterface(&carreras);
    EXPECT_EQ(lista->role(), QAccessible::ComboBox);
    // The list's accessible value is its current choice, the second name chosen above.
    EXPECT_EQ(lista->text(QAccessible::Value), nombres[1]);
    // A drop-down list is read by its choice; its caption labels it.
    const auto etiquetas = lista->relations(QAccessible::Label);
    ASSERT_EQ(etiquetas.size(), 1);
    EXPECT_EQ(etiquetas[0].first->object(), &C("lblCarrera"));
}

TEST_F(Entrada, UnRegistroEscribeSuLineaConLaFechaYMuestraAlAspirante)
{
    Instala({"SOLO_UNA_CARRERA=FALSE", "UNA_FICHA=FALSE"});
    // Today becomes day 3, month 7, 2026, written later as 03/07/2026.
    plataforma.hoy = {3, 7, 2026};
    Abre();
    Busca("5555");
    auto& carreras = C<QComboBox>("cbCarrera");
    ASSERT_TRUE(Visible("cbCarrera"));
    EXPECT_EQ(carreras.count(), 2);
    // No career is preselected, so registering stays hidden until one is chosen.
    EXPECT_EQ(carreras.currentIndex(), -1);
    Teclea(Nombre(), "PEDRO PÁRAMO");
    EXPECT_FALSE(Visible("lblContinuar"));
    carreras.setCurrentIndex(1);
    ASSERT_TRUE(Visible("lblContinuar"));
    Suelta("lblContinuar");
    EXPECT_TRUE(plataforma.mensajes.empty());
    TLineas lineas;
    // The applicant file is enciphered here with LlaveDatos, since ENCRIPTA_FICHAS is not turned
    // off. It holds the two installed records plus the new one.
    DecryptFromFile(programa + "veldrix2.exf", LlaveDatos, lineas);
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[2], W("5555,PEDRO PÁRAMO,07,B,03/07/2026,0"));
    EXPECT_TRUE(Visible("Visor"));
    EXPECT_NE(Vista("Visor").Fuente().find(W("PEDRO PÁRAMO")), std::string::npos);
    EXPECT_EQ(sesion.NombreEnlace, "ARQUITECTURA");
    // The chosen career's code becomes the fixed career.
    EXPECT_EQ(sesion.Ajustes.CARRERA_FIJA, "07");
    EXPECT_EQ(Texto("lblContinuar"), "Continuar");
    EXPECT_TRUE(Visible("lblContinuar"));
    // After registering, the name field is disabled and the action reverts to Continuar.
    EXPECT_FALSE(Nombre().isEnabled());
}

TEST_F(Entrada, UnRegistroQueNoSePuedeEscribirLoDiceYSigueRegistrando)
{
    Instala({"SOLO_UNA_CARRERA=TRUE"});
    // Without the applicant file the registration cannot be written.
    std::filesystem::remove(programa + "veldrix2.exf");
    Abre();
    Busca("5555");
    Teclea(Nombre(), "PEDRO");
    // The number field is disabled during registration, so Enter there does nothing and adds no
    // message.
    Enter(Numero());  // disabled: nothing
    QTest::mouseClick(&C<TBtnCool>("BtnInicia"), Qt::LeftButton, {}, QPoint(21, 21));
    // The first message names the file, the second is the general error. The screen stays in
    // registration with Registrar still offered.
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("veldrix2.exf"), std::string::npos);
    EXPECT_EQ(plataforma.mensajes[1].Utf8(), "No se puede registrar los datos. ");
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::Error);
    EXPECT_FALSE(Visible("Visor"));
    EXPECT_EQ(Texto("lblContinuar"), "Registrar");
}

TEST_F(Entrada, UnEnlaceFueraDeLosDatosVisiblesNoDejaRegistrarYLoExplica)
{
    Instala({});
    // This overwrites the configuration Instala wrote: only two items are visible, yet the link
    // points to the third.
    Configuracion({"[PROTECCION]", "C_3=4242", "[AUTENTIFICA]", SelloBueno, "[DATOS]", "VISIBLES=2",
                   "POS_ENLACE=3", "[CONTROL]", "TUTOR=FALSE"});
    Abre();
    Busca("5555");
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("POS_ENLACE"), std::string::npos);
    EXPECT_TRUE(Visible("Visor"));
    // The search screen stays usable, with the record view shown and the number editable.
    EXPECT_TRUE(Numero().isEnabled());
}

TEST_F(Entrada, UnaListaIlegibleNoDejaRegistrarYLoExplica)
{
    Instala({});
    std::filesystem::remove(programa + "Datos/carreras.exf");
    Abre();
    Busca("5555");
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    // The missing list is named in the message, and registration is not entered.
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("carreras.exf"), std::string::npos);
    EXPECT_TRUE(Visible("Visor"));
}

TEST_F(Entrada, PegarEnElNumeroPasaPorElMismoFiltro)
{
    Instala({});
    Abre();
    QGuiApplication::clipboard()->setText(QStringLiteral("../x,1"));
    Numero().paste();
    // Pasting goes through the filter: "../x,1" loses the dots, slash and comma.
    EXPECT_EQ(Numero().text(), QStringLiteral("x1"));
    Numero().setText(QStringLiteral("a/b\\c.d"));
    // Setting the text directly is filtered too.
    EXPECT_EQ(Numero().text(), QStringLiteral("abcd"));
}

TEST_F(Entrada, ElNombreNuncaLlevaComas)
{
    Instala({"SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07"});
    Abre();
    Busca("5555");
    QGuiApplication::clipboard()->setText(QStringLiteral("A,B"));
    Nombre().paste();
    EXPECT_EQ(Nombre().text(), QStringLiteral("AB"));
    Teclea(Nombre(), ",C");
    // Commas are dropped from pasted and typed text alike, so a name can never split a record's
    // fields.
    EXPECT_EQ(Nombre().text(), QStringLiteral("ABC"));
}

// Hostile input through the real window: each row puts its text into one
// field the way an applicant could (typed keys, the clipboard and Ctrl+V, a
// drop, or set), then checks what the field shows and the exact bytes the
// registration that follows appends to the (plain) applicant file. What a
// field shows is what is written, and nothing typed, pasted or dropped can
// put a second line, a control character, a dropped field or a path there.
enum class Via { Teclas, Pega, Suelta, Pone };

// One hostile case: the field it attacks, how the text arrives, what the field must show and what
// line must be appended. An empty agregado means no record is written.
struct Hostil {
    const char* nombre;
    const char* campo;    // "edtFicha" or "edtNombre"
    Via via;
    std::string entrada;  // UTF-8
    std::string muestra;  // UTF-8: what the field shows afterwards
    std::string agregado;  // UTF-8: the line appended, without its CR LF; "" for none
};

// Makes gtest print the row's name instead of the struct's raw bytes.
void PrintTo(const Hostil& h, std::ostream* os) { *os << h.nombre; }

class EntradaHostil : public Entrada, public ::testing::WithParamInterface<Hostil> {
protected:
    // Delivers texto into campo by one of four routes. Each route reaches the field directly,
    // whatever has the focus.
    void Pon(QLineEdit& campo, Via via, const QString& texto)
    {
        switch (via) {
        case Via::Teclas:
            // One key per character, carrying the character as its text, as
            // a keyboard or an input method sends it; CR, LF and TAB come as
            // the keys that make them.
            for (const char32_t punto : texto.toUcs4()) {
                // Characters other than CR, LF and TAB go as Key_unknown carrying their text, the
                // way an input method delivers them.
                const Qt::Key tecla = punto == '\r' || punto == '\n' ? Qt::Key_Return
                                      : punto == '\t'                 ? Qt::Key_Tab
                                                                      : Qt::Key_unknown;
                // Click sends a press and a release straight to the field.
                QTest::sendKeyEvent(QTest::Click, &campo, tecla, QString::fromUcs4(&punto, 1), Qt::NoModifier);
            }
            break;
        case Via::Pega:
            QGuiApplication::clipboard()->setText(texto);
            // Ctrl+V uses the field's own paste shortcut, not a call to paste().
            QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
            break;
        case Via::Suelta: {
            QMimeData datos;
            datos.setText(texto);
            // Two pixels in from the right edge, halfway down, is inside the field whatever its
            // size.
            const QPointF donde(campo.width() - 2, campo.height() / 2);
            QDragEnterEvent entra(donde.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&campo, &entra);
            // A failed fatal assertion here returns only from Pon. The test goes on and fails on
            // the field's contents.
            ASSERT_TRUE(entra.isAccepted());
            QDropEvent suelta(donde, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&campo, &suelta);
            break;
        }
        case Via::Pone:
            campo.setText(texto);
            break;
        }
    }
};

TEST_P(EntradaHostil, LoQueMuestraElCampoEsLoQueSeEscribe)
{
    const Hostil& h = GetParam();
    // The applicant file is plain here, so its bytes can be compared exactly. The fixed career 07
    // lets a name alone register.
    Instala({"SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07", "ENCRIPTA_FICHAS=FALSE", "UNA_FICHA=FALSE"});
    // The one record already in the file; the expected bytes are this plus the appended line.
    const std::string antes = "1001,ANA,07,A,12/05/2004,0\r\n";
    EscribeBytes(programa + "veldrix2.exf", antes);
    plataforma.hoy = {3, 7, 2026};
    Abre();
    // Number rows type into the search field. Name rows first search the unknown 5555 to reach
    // registration.
    const bool numero = std::string(h.campo) == "edtFicha";
    if (!numero)
        Busca("5555");
    QLineEdit& campo = C<QLineEdit>(h.campo);
    ASSERT_TRUE(campo.isEnabled());
    Pon(campo, h.via, QString::fromStdString(h.entrada));
    EXPECT_EQ(campo.text().toStdString(), h.muestra);
    if (numero) {
        // The number is unknown, so Enter opens registration, and ANA is typed as the name. That
        // is why number rows expect Registro(number, "ANA").
        Enter(Numero());
        Teclea(Nombre(), "ANA");
    }
    // Register only when offered. A name left empty, as in the "##" row, offers nothing and
    // appends nothing.
    if (Visible("lblContinuar"))
        Suelta("lblContinuar");
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{});
    // The expected line goes through W, as every text compared with file bytes does here, and gets
    // CR LF.
    const std::string agregado = h.agregado.empty() ? std::string() : W(h.agregado) + "\r\n";
    EXPECT_EQ(LeeBytes(programa + "veldrix2.exf"), antes + agregado);
    // Whatever was written is one record, found again by the number shown.
    if (!h.agregado.empty()) {
        EXPECT_TRUE(Visible("Visor"));
        TFichas leido;
        leido.Encriptado = false;
        // Searching by the number the field shows must find the appended record.
        ASSERT_TRUE(leido.Busca(DeQString(Numero().text()), programa + "veldrix2.exf"));
        EXPECT_EQ(leido.Registro(), W(h.agregado));
        // Fields are counted from 1: number, name, career, school, date, so field 5 is the date.
        EXPECT_EQ(leido.Campo(5), "03/07/2026");
    }
}

// The expected record with career 07, school A and the fixed date.
const std::string Registro(const std::string& ficha, const std::string& nombre)
{
    return ficha + "," + nombre + ",07,A,03/07/2026,0";
}

INSTANTIATE_TEST_SUITE_P(
    Entradas, EntradaHostil,
    ::testing::Values(
        Hostil{"NombreConCrLfYUnAspiranteFalsoPegado", "edtNombre", Via::Pega, "Z\r\n8451,05,B,03/07/2026,0",
               "Z845105B03/07/20260", Registro("5555", "Z845105B03/07/20260")},
        Hostil{"NombreConCrLfTecleado", "edtNombre", Via::Teclas, "Z\r\n8451", "Z8451", Registro("5555", "Z8451")},
        Hostil{"NombreConTabSoltado", "edtNombre", Via::Suelta, "A\tB,C", "ABC", Registro("5555", "ABC")},
        Hostil{"NombreConControlesPuesto", "edtNombre", Via::Pone, "A\x01\x1b\x7f\u0085B", "AB", Registro("5555", "AB")},
        Hostil{"NombreQueEmpiezaConAlmohadillaTecleado", "edtNombre", Via::Teclas, "#ANA", "ANA",
               Registro("5555", "ANA")},
        Hostil{"NombreDeSoloAlmohadillasPegado", "edtNombre", Via::Pega, "##", "", ""},
        Hostil{"AlmohadillaDentroDelNombre", "edtNombre", Via::Teclas, "ANA #2", "ANA #2", Registro("5555", "ANA #2")},
        Hostil{"NombrePolacoPegado", "edtNombre", Via::Pega, "Łukasz", "ukasz", Registro("5555", "ukasz")},
        Hostil{"NombrePolacoTecleado", "edtNombre", Via::Teclas, "Łukasz", "ukasz", Registro("5555", "ukasz")},
        Hostil{"OmegaIdeogramaYEmoji", "edtNombre", Via::Pega, "AΩ日😀B", "AB", Registro("5555", "AB")},
        Hostil{"LetrasQueWindows1252Guarda", "edtNombre", Via::Pega, "PÁRAMO ÑÜ€ Œ", "PÁRAMO ÑÜ€ Œ",
               Registro("5555", "PÁRAMO ÑÜ€ Œ")},
        Hostil{"AcentoPegadoAparteSeCompone", "edtNombre", Via::Pega, "Jose\u0301", "José", Registro("5555", "José")},
        Hostil{"GuionInvisible", "edtNombre", Via::Pega, "ANA\u00ADMARIA", "ANAMARIA", Registro("5555", "ANAMARIA")},
        Hostil{"DiezMilCaracteresEnElNombre", "edtNombre", Via::Pega, std::string(10000, 'A'), std::string(30, 'A'),
               Registro("5555", std::string(30, 'A'))},
        Hostil{"NumeroConSohYTabPegado", "edtFicha", Via::Pega, "84\x01\t40", "8440", Registro("8440", "ANA")},
        Hostil{"NumeroConSohYTabTecleado", "edtFicha", Via::Teclas, "84\x01\t40", "8440", Registro("8440", "ANA")},
        Hostil{"NumeroConTabSoltado", "edtFicha", Via::Suelta, "84\t4/0", "8440", Registro("8440", "ANA")},
        Hostil{"NumeroConSaltoPuesto", "edtFicha", Via::Pone, "84\r\n40", "8440", Registro("8440", "ANA")},
        Hostil{"NumeroConOmegaTecleado", "edtFicha", Via::Teclas, "84Ω", "84", Registro("84", "ANA")},
        Hostil{"DiezMilCaracteresEnElNumero", "edtFicha", Via::Pega, std::string(10000, '7'), std::string(10, '7'),
               Registro(std::string(10, '7'), "ANA")}),
    [](const auto& info) { return std::string(info.param.nombre); });
// The keyboard: the order Tab follows in each state of the screen, and the
// round buttons answering Space and Enter.

enum class EstadoPantalla { Esperando, Aspirante, Registro, Tutor };

// One Tab case: extra control lines, whether the tutor is on, the state to reach, and the controls
// in Tab order.
struct OrdenTab {
    const char* nombre;
    std::vector<std::string> control;
    bool tutor;
    EstadoPantalla estado;
    std::vector<const char*> orden;  // from the first, Tab after Tab, back to it
};

std::ostream& operator<<(std::ostream& os, const OrdenTab& o) { return os << o.nombre; }

// The states change the order. A found record adds BtnInicia, but UNA_FICHA=TRUE also drops
// BtnBusca. The tutor adds BtnTutor. Registration starts at the name, and the open tutor leaves
// only its text and the exit button.
const OrdenTab ordenes[] = {
    {"EsperandoElNumero", {}, false, EstadoPantalla::Esperando, {"edtFicha", "BtnBusca", "BtnSalir"}},
    {"ConTutor", {}, true, EstadoPantalla::Esperando, {"edtFicha", "BtnBusca", "BtnTutor", "BtnSalir"}},
    {"AspiranteMostrado", {"UNA_FICHA=FALSE"}, true, EstadoPantalla::Aspirante,
     {"edtFicha", "BtnBusca", "BtnInicia", "BtnTutor", "BtnSalir"}},
    {"AspiranteConUnaSolaFicha", {"UNA_FICHA=TRUE"}, false, EstadoPantalla::Aspirante,
     {"edtFicha", "BtnInicia", "BtnSalir"}},
    {"Registro", {"SOLO_UNA_CARRERA=FALSE"}, false, EstadoPantalla::Registro,
     {"edtNombre", "cbCarrera", "BtnInicia", "BtnSalir"}},
    {"TutorAbierto", {"UNA_FICHA=FALSE"}, true, EstadoPantalla::Tutor, {"Visor2", "BtnSalir"}},
};

class OrdenEntrada : public Entrada, public ::testing::WithParamInterface<OrdenTab> {
protected:
    std::string EnFoco() const
    {
        QWidget* w = QApplication::focusWidget();
        // With nothing focused this gives "(nada)", so the comparison fails with a readable entry.
        return w ? w->objectName().toStdString() : "(nada)";
    }
    void Tab(bool atras = false)
    {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        // Shift+Tab is sent as Backtab with Shift held, as a keyboard sends it.
        QTest::keyClick(w, atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
    }
};

TEST_P(OrdenEntrada, TabRecorreLosControlesEnElOrdenDeLectura)
{
    const OrdenTab& o = GetParam();
    std::vector<std::string> control = o.control;
    if (o.tutor)
        control.push_back("TUTOR=TRUE");
    Instala(control);
    // Written for every row, so rows with the tutor on activate without a tutor.txt error.
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    TFEntrada& v = Abre();
    // The window must be active for focus and Tab to reach its controls.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    switch (o.estado) {
    case EstadoPantalla::Esperando:
        break;
    case EstadoPantalla::Aspirante:
        Busca("1001");
        break;
    case EstadoPantalla::Registro:
        Busca("5555");
        Teclea(Nombre(), "PEDRO");
        C<QComboBox>("cbCarrera").setCurrentIndex(0);
        break;
    case EstadoPantalla::Tutor:
        Busca("1001");
        C(o.orden.back()).setFocus();
        // keyClick sends Space straight to BtnTutor, whatever holds the focus.
        QTest::keyClick(&C("BtnTutor"), Qt::Key_Space);
        break;
    }
    C(o.orden.front()).setFocus();
    std::vector<std::string> visto{EnFoco()};
    // Tabbing once per listed control walks the whole cycle back to the first. Three controls give
    // four entries, ending where they began.
    for (std::size_t i = 0; i < o.orden.size(); ++i) {
        Tab();
        visto.push_back(EnFoco());
    }
    std::vector<std::string> esperado(o.orden.begin(), o.orden.end());
    esperado.push_back(o.orden.front());
    EXPECT_EQ(visto, esperado);
    // Shift+Tab goes the same way back.
    std::vector<std::string> atras{EnFoco()};
    for (std::size_t i = 0; i < o.orden.size(); ++i) {
        Tab(true);
        atras.push_back(EnFoco());
    }
    // Reversing the expected list gives the Shift+Tab walk from the first control backward, ending
    // on it again.
    std::reverse(esperado.begin(), esperado.end());
    EXPECT_EQ(atras, esperado);
}

INSTANTIATE_TEST_SUITE_P(Entrada, OrdenEntrada, ::testing::ValuesIn(ordenes),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Entrada, LosBotonesRedondosActuanConEspacioYEnterComoConElRaton)
{
    Instala({"UNA_FICHA=FALSE", "TUTOR=TRUE"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    TFEntrada& v = Abre();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Teclea(Numero(), "1001");
    // Space on the search button searches as a click does.
    QTest::keyClick(&C("BtnBusca"), Qt::Key_Space);
    EXPECT_NE(Vista("Visor").Fuente().find("ARQUITECTURA"), std::string::npos);

    // The tutor opens with the focus on its text and gives it back on closing.
    C("BtnTutor").setFocus();
    QTest::keyClick(&C("BtnTutor"), Qt::Key_Return);
    ASSERT_TRUE(Visible("Visor2"));
    // The tutor takes the focus on opening and hands it back to BtnTutor on closing.
    EXPECT_TRUE(C("Visor2").hasFocus());
    QTest::keyClick(&C("BtnSalir"), Qt::Key_Return);
    EXPECT_FALSE(Visible("Visor2"));
    EXPECT_TRUE(C("BtnTutor").hasFocus());

    // With the tutor closed and nothing over the window, Space on the exit button ends the
    // program.
    QTest::keyClick(&C("BtnSalir"), Qt::Key_Space);
    EXPECT_FALSE(v.isVisible());
}

TEST_F(Entrada, SoloConElTecladoUnAspiranteSeRegistra)
{
    Instala({"SOLO_UNA_CARRERA=FALSE", "UNA_FICHA=FALSE"});
    TFEntrada& v = Abre();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    Numero().setFocus();
    // Each key goes to whatever has focus, so each step first checks that the focus moved where a
    // user would expect.
    auto teclea = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5555"));
    // Return on an unknown number opens registration with the focus on the name.
    teclea(Qt::Key_Return);
    ASSERT_TRUE(Nombre().hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PEDRO"));
    teclea(Qt::Key_Tab);
    ASSERT_TRUE(C("cbCarrera").hasFocus());
    // From no choice, Down picks the first career, CIVIL (code 03).
    teclea(Qt::Key_Down);
    EXPECT_EQ(C<QComboBox>("cbCarrera").currentText(), QStringLiteral("CIVIL"));
    teclea(Qt::Key_Tab);
    ASSERT_TRUE(C("BtnInicia").hasFocus());
    EXPECT_EQ(Texto("lblContinuar"), "Registrar");
    teclea(Qt::Key_Return);
    EXPECT_TRUE(plataforma.mensajes.empty());
    TLineas lineas;
    DecryptFromFile(programa + "veldrix2.exf", LlaveDatos, lineas);
    ASSERT_EQ(lineas.size(), 3u);
    // Only the first 16 characters are compared; the date is left out because no day is set on the
    // platform.
    EXPECT_EQ(lineas[2].substr(0, 16), "5555,PEDRO,03,A,");
    // After registering, the focus returns to the number.
    EXPECT_TRUE(Numero().hasFocus());
    EXPECT_EQ(Texto("lblContinuar"), "Continuar");
}

TEST_F(Entrada, LaListaDeRegistroSoloMuestraNombres)
{
    Instala({"SOLO_UNA_CARRERA=FALSE"});
    Abre();
    // The career list stays empty until registration fills it, in the order the file lists them.
    EXPECT_EQ(C<QComboBox>("cbCarrera").count(), 0);
    Busca("5555");
    auto& carreras = C<QComboBox>("cbCarrera");
    ASSERT_EQ(carreras.count(), 2);
    EXPECT_EQ(carreras.itemText(0), QStringLiteral("CIVIL"));
    EXPECT_EQ(carreras.itemText(1), QStringLiteral("ARQUITECTURA"));
}

}
