// Start-up against installations made in a temporary folder: folders,
// configuration settings, the configuration errors that end the program,
// the first activation and the tutor text.
#include "InstalacionPrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TEtiqueta.h"
#include "controls/ThtmlLite.h"
#include "exam/UExamen.h"
#include "signin/UEntrada.h"
#include "signin/UOcupado.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Each test writes the configuration it needs before Crea, because the window reads its settings
// and folders while it is being built. Every check made right after Crea relies on this.
class Arranque : public InstalacionPrueba {
protected:
    std::unique_ptr<TFEntrada> Crea() { return std::make_unique<TFEntrada>(); }
};

std::string Texto(QLabel* l) { return l->text().toStdString(); }

TEST_F(Arranque, ResuelveLasCuatroCarpetasYCreaLaDeResultados)
{
    // The platform reports the folder without a separator. The window must add one, so it equals
    // programa, which already ends in "/".
    plataforma.carpetaPrograma = tmp / "programa";  // without the trailing separator
    auto f = Crea();
    EXPECT_EQ(f->CarpetaPrograma, programa);
    EXPECT_EQ(f->CarpetaDatos, programa + "Datos/");
    EXPECT_EQ(f->CarpetaRespaldo, programa + "Resultados/");
    // Results go under the shared folder "comun" of the installation, not under the program
    // folder, and the folder is made when it is absent.
    EXPECT_EQ(f->CarpetaResultados, tmp / "comun/QUENTIL_DEMO/Resultados/");
    EXPECT_TRUE(std::filesystem::is_directory(f->CarpetaResultados));
    // Without backups the backup folder is not made.
    EXPECT_FALSE(Existe(f->CarpetaRespaldo));
}

TEST_F(Arranque, ConRespaldoSeCreaLaCarpetaDeRespaldo)
{
    // Setting RESPALDO=TRUE is what makes the backup folder appear. The previous test checks that
    // it is absent by default.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[TRAYECTORIAS]", "RESPALDO=TRUE"});
    auto f = Crea();
    ASSERT_EQ(f->MensajeError, "");
    EXPECT_TRUE(std::filesystem::is_directory(programa + "Resultados/"));
}

TEST_F(Arranque, UnaCarpetaDeResultadosExistenteSeDejaComoEsta)
{
    const std::string resultados = tmp / "comun/QUENTIL_DEMO/Resultados/";
    // An existing results folder holding a file must survive construction with the file's bytes
    // unchanged.
    std::filesystem::create_directories(resultados);
    EscribeBytes(resultados + "1234.dat", "hoja");
    plataforma.carpetaPrograma = programa;  // already ending with "/"
    auto f = Crea();
    EXPECT_EQ(f->CarpetaPrograma, programa);
    EXPECT_EQ(LeeBytes(resultados + "1234.dat"), "hoja");
}

TEST_F(Arranque, UnaConfiguracionConSoloElSelloDaTodosLosValoresPorDefecto)
{
    // With only the seal, every setting takes its default. The list pins those defaults: VISIBLES
    // 5 yields five "DATOS" titles and five "-" links, and no override cursor remains after a good
    // start.
    Configuracion({"[AUTENTIFICA]", SelloBueno});
    auto f = Crea();
    const TAjustes& a = f->Ajustes;
    EXPECT_EQ(f->MensajeError, "");
    EXPECT_EQ(a.C_3, 0);
    EXPECT_FALSE(a.RESPALDO);
    EXPECT_EQ(a.VISIBLES, 5);
    EXPECT_EQ(a.POS_ENLACE, 3);
    EXPECT_EQ(a.POSICION_CALIF, 0);
    EXPECT_EQ(a.LIMITE, 180);
    EXPECT_EQ(a.GRABAR, 5);
    EXPECT_EQ(a.MAX_VISITAS, 3);
    EXPECT_FALSE(a.TIENE_LIMITE);
    EXPECT_TRUE(a.UNA_FICHA);
    EXPECT_TRUE(a.PUEDE_CAPTURAR);
    EXPECT_FALSE(a.NOGRABANADA);
    EXPECT_TRUE(a.TUTOR);
    EXPECT_TRUE(a.SOLO_UNA_CARRERA);
    EXPECT_EQ(a.CARRERA_FIJA, "");
    EXPECT_TRUE(a.ENCRIPTA_FICHAS);
    EXPECT_EQ(a.LEYENDA, "EXAMEN DE INGLES");
    EXPECT_EQ(a.LETRERO1, "VELDRIX");
    EXPECT_EQ(a.LETRERO3, "VELDRIX");
    EXPECT_TRUE(a.PERM_REACTIVOS);
    EXPECT_TRUE(a.PERM_OPCIONES);
    EXPECT_FALSE(a.PERM_VERSIONES);
    EXPECT_EQ(a.VERSIONES, "1");
    EXPECT_EQ(a.CANT_OPCIONES, 5);
    EXPECT_EQ(a.OPCIONES_RIGIDAS, 1);
    EXPECT_FALSE(a.MUESTRA);
    EXPECT_FALSE(a.SECCIONES);
    EXPECT_FALSE(a.TOTAL);
    EXPECT_FALSE(a.PARCIAL);
    EXPECT_FALSE(a.NOMSECC);
    EXPECT_FALSE(a.IMPRIME);
    EXPECT_EQ(a.ARCH_IMP, "LPT1:");
    EXPECT_TRUE(a.IMP_DEFAULT);
    EXPECT_FALSE(a.GRABA_RESULT_RAPIDO);
    EXPECT_EQ(a.MED_PREPA, 0.0);
    EXPECT_EQ(a.DESV_PREPA, 1.0);
    EXPECT_EQ(a.COLS, 91);
    EXPECT_EQ(a.ROWS, 22);
    EXPECT_EQ(a.INCX, 53);
    EXPECT_EQ(a.INCY, 0);
    EXPECT_EQ(a.L[0], "");
    EXPECT_EQ(a.L[29], "");
    EXPECT_EQ(a.PESO_EXAMEN, 50);
    EXPECT_EQ(a.PESO_PROMEDIO, 50);
    EXPECT_EQ(f->mtitulos, TLineas(5, "DATOS"));
    EXPECT_EQ(a.Enlaces, TLineas(5, "-"));
    EXPECT_EQ(Texto(f->lblNombre), "NOMBRE :");
    EXPECT_EQ(Texto(f->lblCarrera), "EXAMEN PARA :");
    EXPECT_EQ(Texto(f->lblContinuar), "Continuar");
    EXPECT_EQ(Texto(f->LblTutor), "Tutor");
    EXPECT_EQ(Texto(f->lblSalir), "Salir");
    EXPECT_EQ(f->Visor1->Fuente(), "EXAMEN DE INGLES");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Arranque, LeeCadaAjusteEscrito)
{
    // Several entries test the reader's matching. "tiene_limite" in lower case is ignored, and
    // "true" is not the exact text TRUE. "MAX VISITAS" is written with a space, and PESO_PROMEDIO
    // carries a percent sign.
    Configuracion({"[PROTECCION]", "C_3=70000", "[AUTENTIFICA]", SelloBueno, "[CONTROL]", "LIMITE=90",
                   "tiene_limite=TRUE", "TIENE_LIMITE=true", "MAX VISITAS=4", "CARRERA_FIJA=07",
                   "[INTERFACE]", "LEYENDA1=Alumno :", "LEYENDA=<B>Título</B>", "[RESULTADOS]",
                   "MED_PREPA=8.25", "DESV_PREPA=-0.5", "L1=  X", "L30=fin", "PESO_EXAMEN=30.5", "PESO_PROMEDIO=60%", "[DATOS]",
                   "VISIBLES=2", "DATO1=Ficha", "DATO2=Carrera,carreras.exf"});
    auto f = Crea();
    const TAjustes& a = f->Ajustes;
    EXPECT_EQ(f->MensajeError, "");
    EXPECT_EQ(a.C_3, 70000);
    EXPECT_EQ(a.LIMITE, 90);
    // Only the exact text TRUE is true, and entry names are upper case.
    EXPECT_FALSE(a.TIENE_LIMITE);
    // The entry written as "MAX VISITAS", with a space, lands in MAX_VISITAS.
    EXPECT_EQ(a.MAX_VISITAS, 4);
    EXPECT_EQ(a.CARRERA_FIJA, "07");
    EXPECT_EQ(a.MED_PREPA, 8.25);
    EXPECT_EQ(a.DESV_PREPA, -0.5);
    // Entries L1 through L30 fill L[0] through L[29], and the values keep their leading spaces.
    EXPECT_EQ(a.L[0], "  X");
    EXPECT_EQ(a.L[29], "fin");
    // Weights are real numbers; one that is not a number keeps its default.
    EXPECT_EQ(a.PESO_EXAMEN, 30.5);
    EXPECT_EQ(a.PESO_PROMEDIO, 50);
    EXPECT_EQ(Texto(f->lblNombre), "Alumno :");
    EXPECT_EQ(f->Visor1->Fuente(), W("<B>Título</B>"));
    // VISIBLES=2 reads only DATO1 and DATO2. The text before a comma is the title and the text
    // after it is the list; an item without a list gets "-".
    EXPECT_EQ(f->mtitulos, (TLineas{"Ficha", "Carrera"}));
    EXPECT_EQ(a.Enlaces, (TLineas{"-", "carreras.exf"}));
}

TEST_F(Arranque, SinDatosVisiblesNoSeLeeNingunDato)
{
    // With VISIBLES=0 no DATO entry is read, even when one is written.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[DATOS]", "VISIBLES=0", "DATO1=Ficha"});
    auto f = Crea();
    EXPECT_TRUE(f->mtitulos.empty());
    EXPECT_TRUE(f->Ajustes.Enlaces.empty());
}

TEST_F(Arranque, SinConfiguracionTodoQuedaEnCeroYSinError)
{
    // Unlike the seal-only case, no configuration file leaves even the defaults unset (LIMITE 0
    // rather than 180), and it raises no error.
    auto f = Crea();
    const TAjustes& a = f->Ajustes;
    EXPECT_EQ(f->MensajeError, "");
    EXPECT_EQ(a.C_3, 0);
    EXPECT_EQ(a.LIMITE, 0);
    EXPECT_EQ(a.VISIBLES, 0);
    EXPECT_FALSE(a.UNA_FICHA);
    EXPECT_FALSE(a.TUTOR);
    EXPECT_EQ(a.LEYENDA, "");
    EXPECT_EQ(a.DESV_PREPA, 0.0);
    EXPECT_TRUE(f->mtitulos.empty());
    // The labels keep the captions of the layout.
    EXPECT_EQ(Texto(f->lblNombre), "Nombre :");
    EXPECT_EQ(Texto(f->lblCarrera), "Escuela :");
    EXPECT_EQ(Texto(f->lblSalir), "Salir");
}

struct CasoRechazo {
    const char* nombre;
    std::vector<std::string> lineas;
    unsigned llave;
    const char* mensaje;
};

// Ajeno covers a missing or foreign seal and a wrong key. Ilegible covers a real number that does
// not parse, and its trailing space is part of the expected text.
const std::string Ajeno = "El archivo de configuración no pertenece a esta versión.";
const std::string Ilegible = "No se reconoce el archivo de configuración. ";

class Rechazo : public Arranque, public ::testing::WithParamInterface<CasoRechazo> {};

// Construction only records the error and keeps the cursor. The message is shown at activation,
// after which the window is hidden.
TEST_P(Rechazo, MuestraElErrorUnaVezAlActivarseYTerminaElPrograma)
{
    const CasoRechazo& c = GetParam();
    Configuracion(c.lineas, c.llave);
    auto f = Crea();
    EXPECT_EQ(Cp1252AUtf8(f->MensajeError), c.mensaje);
    // The hourglass stays until the program ends.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    f->show();
    // The second activation checks that the message is shown once, not once per activation.
    f->FormActivate();
    f->FormActivate();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].Utf8(), c.mensaje);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_FALSE(f->isVisible());
    // Nothing of the first activation happened.
    EXPECT_EQ(f->Tag, 0);
}

// "8,2" fails because a comma is not read as a decimal point. When a foreign seal and a bad number
// come together, the unreadable-file message wins.
INSTANTIATE_TEST_SUITE_P(
    Configuraciones, Rechazo,
    ::testing::Values(
        CasoRechazo{"SelloAjeno", {"[AUTENTIFICA]", "SELLO=ZZZZ"}, quentil::compilado::LlaveConfiguracion,
                    Ajeno.c_str()},
        CasoRechazo{"SinSello", {"[CONTROL]", "LIMITE=90"}, quentil::compilado::LlaveConfiguracion, Ajeno.c_str()},
        CasoRechazo{"LlaveEquivocada",
                    {"[AUTENTIFICA]", SelloBueno},
                    static_cast<unsigned>(quentil::compilado::LlaveConfiguracion + 1),
                    Ajeno.c_str()},
        CasoRechazo{"MedPrepaNoNumerico",
                    {"[AUTENTIFICA]", SelloBueno, "[RESULTADOS]", "MED_PREPA=8,2"},
                    quentil::compilado::LlaveConfiguracion, Ilegible.c_str()},
        CasoRechazo{"SelloAjenoYDesvNoNumerica",
                    {"[AUTENTIFICA]", "SELLO=ZZZZ", "[RESULTADOS]", "DESV_PREPA=uno"},
                    quentil::compilado::LlaveConfiguracion, Ilegible.c_str()}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Arranque, UnaConfiguracionIlegibleConservaLoLeidoAntesDelFallo)
{
    // Reading stops at MED_PREPA=x. LIMITE and BOTON3, written earlier, are kept. COLS, written
    // later, stays 0 rather than its default 91, so neither later entries nor defaults are
    // applied.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[CONTROL]", "LIMITE=90", "[INTERFACE]", "BOTON3=Fuera",
                   "[RESULTADOS]", "MED_PREPA=x", "COLS=40"});
    auto f = Crea();
    EXPECT_EQ(Cp1252AUtf8(f->MensajeError), Ilegible);
    EXPECT_EQ(f->Ajustes.LIMITE, 90);
    EXPECT_EQ(Texto(f->lblSalir), "Fuera");
    EXPECT_EQ(f->Ajustes.COLS, 0);
    EXPECT_TRUE(f->mtitulos.empty());
}

TEST_F(Arranque, LaPrimeraActivacionRepartaLaLlaveYLlenaInstruccionesYTutor)
{
    Configuracion({"[PROTECCION]", "C_3=70000", "[AUTENTIFICA]", SelloBueno, "[CONTROL]",
                   "ENCRIPTA_FICHAS=FALSE", "[INTERFACE]", "LETRERO1=<B>Instrucciones</B>"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Uno</P>\r\n<P>Dos</P>\n");
    TFExamen examen;
    // Activation hands the key to the exam window's components through the global FExamen. It is
    // cleared before examen goes out of scope so the global never dangles.
    FExamen = &examen;
    auto f = Crea();
    f->FormActivate();
    FExamen = nullptr;
    // Readers take the low 16 bits of C_3: 70000 & 0xFFFF = 70000 − 65536 = 4464.
    const unsigned llave = 70000 & 0xFFFF;
    EXPECT_EQ(f->Tag, 1);
    EXPECT_EQ(f->Fichas1.Llave, llave);
    EXPECT_EQ(f->Contenedor.Llave, llave);
    EXPECT_EQ(f->Contenedor1.Llave, llave);
    EXPECT_EQ(f->Lista1.Llave, llave);
    EXPECT_EQ(f->Lista2.Llave, llave);
    EXPECT_EQ(examen.Permuta1.Llave(), llave);
    EXPECT_EQ(examen.Reactivo1.Llave(), llave);
    // ENCRIPTA_FICHAS=FALSE leaves the applicant reader unencrypted, while its key is still set.
    EXPECT_FALSE(f->Fichas1.Encriptado);
    EXPECT_EQ(f->VisorInst->Fuente(), "<B>Instrucciones</B>");
    // tutor.txt is split on both CRLF and LF into Memo1. Visor2 gets the lines rejoined with CRLF
    // and no final line break.
    EXPECT_EQ(f->Memo1, (TLineas{"<P>Uno</P>", "<P>Dos</P>"}));
    EXPECT_EQ(f->Visor2->Fuente(), "<P>Uno</P>\r\n<P>Dos</P>");
    EXPECT_TRUE(f->LblTutor->isVisibleTo(f.get()));
    EXPECT_TRUE(f->BtnTutor->isVisibleTo(f.get()));
    EXPECT_TRUE(plataforma.mensajes.empty());

    // Later activations change nothing.
    f->Ajustes.C_3 = 1;
    // Changing C_3 and activating again checks that Tag guards the one-time work.
    f->FormActivate();
    EXPECT_EQ(f->Fichas1.Llave, llave);
}

TEST_F(Arranque, SinTutorElErrorSeMuestraYNoSeLlenanLasInstrucciones)
{
    // TUTOR defaults to true, so a missing tutor.txt produces an error naming the file. Activation
    // still counts: Tag becomes 1, but the instructions are left empty.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "LETRERO1=Instrucciones"});
    auto f = Crea();
    f->FormActivate();
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("tutor.txt"), std::string::npos);
    EXPECT_EQ(f->VisorInst->Fuente(), "");
    EXPECT_EQ(f->Tag, 1);
}

TEST_F(Arranque, ConTutorApagadoSeOcultanSuBotonYSuEtiqueta)
{
    // With the tutor off the file is never read, so its absence raises no message.
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[CONTROL]", "TUTOR=FALSE"});
    auto f = Crea();
    f->FormActivate();
    EXPECT_TRUE(plataforma.mensajes.empty());
    EXPECT_FALSE(f->LblTutor->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnTutor->isVisibleTo(f.get()));
}

TEST_F(Arranque, ElTutorSeAbreYSeCierraDevolviendoLoQueHabia)
{
    Configuracion({"[AUTENTIFICA]", SelloBueno, "[INTERFACE]", "BOTON3=Salir ya"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    auto f = Crea();
    f->show();
    f->FormActivate();
    // Opening the tutor hides its own button and label and relabels the exit action "Cerrar". The
    // exit action then closes the tutor and restores the configured caption.
    f->BtnTutorMouseUp();
    EXPECT_TRUE(f->TutorVisible());
    EXPECT_FALSE(f->BtnTutor->isVisible());
    EXPECT_FALSE(f->LblTutor->isVisible());
    EXPECT_EQ(Texto(f->lblSalir), "Cerrar");
    f->BtnSalirMouseUp();
    EXPECT_FALSE(f->TutorVisible());
    EXPECT_TRUE(f->BtnTutor->isVisible());
    EXPECT_TRUE(f->LblTutor->isVisible());
    EXPECT_EQ(Texto(f->lblSalir), "Salir ya");
    EXPECT_TRUE(f->isVisible());
    // With nothing over the window the exit action ends the program.
    f->BtnSalirMouseUp();
    EXPECT_FALSE(f->isVisible());
}

TEST(Ocupado, MuestraSuLeyendaYUnaAnimacionEnMarcha)
{
    AplicacionDePrueba();
    TFOcupado ocupado;
    // The busy window is fixed at 159 × 64 with a caption of three spaces, and its animation must
    // be running right after construction.
    EXPECT_EQ(ocupado.size(), QSize(159, 64));
    EXPECT_EQ(ocupado.windowTitle(), QStringLiteral("   "));
    EXPECT_EQ(ocupado.Label1->text(), QStringLiteral("Espera un momento por favor ..."));
    EXPECT_EQ(ocupado.Animate1->geometry(), QRect(40, 24, 80, 50));
    EXPECT_TRUE(ocupado.Animate1->Activa());
    // The animation loops: frames advance and wrap after the last one.
    const int inicio = ocupado.Animate1->Cuadro();
    // qWaitFor polls for up to 5000 ms until the frame differs from the first one read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ocupado.Animate1->Cuadro() != inicio; }, 5000));
}

}
