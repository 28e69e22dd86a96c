// The sign-in screen driven by real keys and clicks: the number filter,
// searching, the applicant's data, registration, the tutor text and the
// safe forms of the two edit fields.
#include "InstalacionPrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TEtiqueta.h"
#include "controls/ThtmlLite.h"
#include "signin/UEntrada.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

class Entrada : public InstalacionPrueba {
protected:
    // A configuration for the screen: four data items, the third links to
    // an exam through carreras.exf, the fourth is the school.
    void Instala(const std::vector<std::string>& control)
    {
        // C_3 carries LlaveDatos, the key the applicant file is read back with after a
        // registration. [CONTROL] comes last, so the entries each test adds land in that section.
        // TUTOR=FALSE means no tutor.txt is needed.
        std::vector<std::string> lineas = {"[PROTECCION]", "C_3=" + std::to_string(LlaveDatos),
                                           "[AUTENTIFICA]", SelloBueno, "[DATOS]", "VISIBLES=4",
                                           "POS_ENLACE=3", "DATO1=Ficha", "DATO2=Nombre",
                                           "DATO3=Carrera,carreras.exf", "DATO4=Escuela,escuelas.exf",
                                           "[INTERFACE]", "BOTON1=Continuar", "BOTON3=Salir", "[CONTROL]",
                                           "TUTOR=FALSE"};
        lineas.insert(lineas.end(), control.begin(), control.end());
        Configuracion(lineas);
        // 1001 links career 07 and school A. 1002 has career 99, which carreras.exf does not list.
        Fichas({"1001,ANA LÓPEZ,07,A,12/05/2004,0", "1002,LUIS,99,B,13/05/2004,0"});
        Datos("carreras.exf", {"03,CIVIL,2", "07,ARQUITECTURA,1"});
        Datos("escuelas.exf", {"A,PREPA 1", "B,PREPA 2"});
    }
    // Activation runs after show, as the program does. The fixture owns the window, so the
    // returned reference stays valid for the whole test.
    TFEntrada& Abre()
    {
        f = std::make_unique<TFEntrada>();
        f->show();
        f->FormActivate();
        return *f;
    }
    void Teclea(QWidget* w, const char* texto) { QTest::keyClicks(w, QString::fromUtf8(texto)); }
    void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    std::string Texto(QLabel* l) { return l->text().toStdString(); }
    bool Visible(QWidget* w) { return !w->isHidden(); }

    std::unique_ptr<TFEntrada> f;
};

TEST_F(Entrada, ElFiltroTragaLosCaracteresVedadosYDejaPasarLetrasYDigitos)
{
    Instala({});
    TFEntrada& e = Abre();
    // The filter drops forbidden characters as they are typed, so "12-34" becomes "1234".
    Teclea(e.edtFicha, "12-34");
    EXPECT_EQ(e.edtFicha->text(), QStringLiteral("1234"));
    e.edtFicha->clear();
    // Every punctuation mark and the space are dropped, while letters (Ñ included) and digits
    // pass, which leaves "ab9Ñ".
    Teclea(e.edtFicha, ".,!@#$%^&*()\" ?><:;~`/\\[]+=-_ab9Ñ");
    EXPECT_EQ(e.edtFicha->text(), QString::fromUtf8("ab9Ñ"));
}

TEST_F(Entrada, EnterSinNumeroPideTeclearlo)
{
    Instala({});
    TFEntrada& e = Abre();
    // Pressing Enter on an empty number only prompts for it, as information, and runs no search.
    Enter(e.edtFicha);
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"Teclea el número de ficha "});
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Informacion);
}

TEST_F(Entrada, UnaFichaEncontradaMuestraSusDatosYEnlazaElExamen)
{
    Instala({"UNA_FICHA=TRUE"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "1001");
    // The click lands at the centre of the 42 × 42 button.
    QTest::mouseClick(e.BtnBusca, Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_TRUE(plataforma.mensajes.empty());
    // The Visor shows the applicant's data lines joined with CRLF. These titles come from
    // DATO1..DATO4 and have no colon. Career 07 resolves to ARQUITECTURA, exam 1.
    EXPECT_EQ(e.Visor->Fuente(),
              W("<B><FONT COLOR=\"00FF01\">Ficha </B></FONT>1001<BR></FONT>\r\n"
                "<B><FONT COLOR=\"00FF01\">Nombre </B></FONT>ANA LÓPEZ<BR></FONT>\r\n"
                "<B><FONT COLOR=\"00FF01\">Carrera </B></FONT>ARQUITECTURA<BR>\r\n"
                "<B><FONT COLOR=\"00FF01\">Escuela </B></FONT>PREPA 1<BR>"));
    EXPECT_EQ(e.NumExamen, "1");
    EXPECT_EQ(e.NombreEnlace, "ARQUITECTURA");
    EXPECT_TRUE(Visible(e.BtnInicia));
    EXPECT_TRUE(Visible(e.lblContinuar));
    EXPECT_EQ(Texto(e.lblContinuar), "Continuar");
    // The number is locked: typing changes nothing and the search is gone.
    EXPECT_TRUE(e.edtFicha->isReadOnly());
    EXPECT_FALSE(Visible(e.BtnBusca));
    Teclea(e.edtFicha, "9");
    EXPECT_EQ(e.edtFicha->text(), QStringLiteral("1001"));
}

TEST_F(Entrada, UnCodigoQueNoEstaEnSuListaMuestraElNombreDeLaUltimaBusquedaExitosa)
{
    Instala({"UNA_FICHA=FALSE"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "1002");
    Enter(e.edtFicha);
    // Code 99 is not among the careers and nothing was found before: empty.
    EXPECT_NE(e.Visor->Fuente().find("Carrera </B></FONT><BR>"), std::string::npos);
    // Searching again, after ANA's record, keeps ANA's school for LUIS's career.
    e.edtFicha->setText(QStringLiteral("1001"));
    Enter(e.edtFicha);
    e.edtFicha->setText(QStringLiteral("1002"));
    Enter(e.edtFicha);
    EXPECT_NE(e.Visor->Fuente().find("Carrera </B></FONT>PREPA 1<BR>"), std::string::npos);
    // With UNA_FICHA=FALSE a found applicant does not lock the number, and searching stays
    // available.
    EXPECT_FALSE(e.edtFicha->isReadOnly());
    EXPECT_TRUE(Visible(e.BtnBusca));
    // Typing after a search hides the continue action until the next one.
    Teclea(e.edtFicha, "3");
    EXPECT_FALSE(Visible(e.BtnInicia));
    EXPECT_FALSE(Visible(e.lblContinuar));
}

TEST_F(Entrada, SinPoderCapturarUnaFichaDesconocidaSoloLoDice)
{
    // An unknown number with capture forbidden gives only a message. The screen stays in search
    // mode.
    Instala({"PUEDE_CAPTURAR=FALSE"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se encuentra la ficha. "});
    EXPECT_TRUE(Visible(e.Visor));
    EXPECT_TRUE(e.edtFicha->isEnabled());
}

TEST_F(Entrada, ConUnaSolaCarreraLaListaNoSeVeYBastaElNombre)
{
    // With capture allowed by default, an unknown number opens a registration: the data view is
    // hidden, the number is disabled and exit becomes Cancelar. A single career hides the list and
    // leaves only the fixed key, so typing a name is enough to offer Registrar.
    Instala({"SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    EXPECT_FALSE(Visible(e.Visor));
    EXPECT_FALSE(e.edtFicha->isEnabled());
    EXPECT_FALSE(Visible(e.cbCarrera));
    EXPECT_FALSE(Visible(e.lblCarrera));
    EXPECT_EQ(e.Lista1.Claves(), TLineas{"07"});
    EXPECT_EQ(Texto(e.lblSalir), "Cancelar");
    EXPECT_FALSE(Visible(e.lblContinuar));
    Teclea(e.edtNombre, "PEDRO");
    EXPECT_TRUE(Visible(e.lblContinuar));
    EXPECT_EQ(Texto(e.lblContinuar), "Registrar");
}

TEST_F(Entrada, ConLaPrimeraListaVaciaNuncaSeOfreceRegistrar)
{
    Instala({"SOLO_UNA_CARRERA=FALSE"});
    // An empty career list leaves nothing to choose, so the continue action never appears, not
    // even after a name is typed.
    Datos("carreras.exf", {});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    EXPECT_FALSE(Visible(e.cbCarrera));
    Teclea(e.edtNombre, "PEDRO");
    EXPECT_FALSE(Visible(e.lblContinuar));
    // Only the cancel action leads out.
    QTest::mouseClick(e.lblSalir, Qt::LeftButton);
    EXPECT_TRUE(Visible(e.Visor));
    EXPECT_TRUE(e.edtFicha->isEnabled());
    EXPECT_EQ(Texto(e.lblSalir), "Salir");
}

TEST_F(Entrada, ElTutorDuranteUnRegistroDejaCancelarYCancelarDevuelveElTextoConfigurado)
{
    Instala({"TUTOR=TRUE"});
    EscribeBytes(programa + "Datos/tutor.txt", "<P>Ayuda</P>");
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    ASSERT_EQ(Texto(e.lblSalir), "Cancelar");
    // Closing the tutor during a registration restores Cancelar, not the configured Salir. Only
    // the next click ends the registration, and the window stays open.
    QTest::mouseClick(e.LblTutor, Qt::LeftButton);
    EXPECT_TRUE(e.TutorVisible());
    EXPECT_EQ(Texto(e.lblSalir), "Cerrar");
    QTest::mouseClick(e.lblSalir, Qt::LeftButton);
    EXPECT_FALSE(e.TutorVisible());
    EXPECT_EQ(Texto(e.lblSalir), "Cancelar");
    QTest::mouseClick(e.lblSalir, Qt::LeftButton);
    EXPECT_EQ(Texto(e.lblSalir), "Salir");
    EXPECT_TRUE(e.isVisible());
}

TEST_F(Entrada, UnRegistroEscribeSuLineaConLaFechaYMuestraAlAspirante)
{
    Instala({"SOLO_UNA_CARRERA=FALSE", "UNA_FICHA=FALSE"});
    // Day and month are zero-padded to two digits in the record's date field.
    plataforma.hoy = {3, 7, 2026};
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    ASSERT_TRUE(Visible(e.cbCarrera));
    // Two careers and no initial choice keep continue hidden until both a name and a career are
    // set.
    EXPECT_EQ(e.cbCarrera->count(), 2);
    EXPECT_EQ(e.cbCarrera->currentIndex(), -1);
    Teclea(e.edtNombre, "PEDRO PÁRAMO");
    EXPECT_FALSE(Visible(e.lblContinuar));
    // Index 1 picks 07, ARQUITECTURA. The record's fourth field holds B, the second key of
    // escuelas.exf.
    e.cbCarrera->setCurrentIndex(1);
    ASSERT_TRUE(Visible(e.lblContinuar));
    QTest::mouseClick(e.lblContinuar, Qt::LeftButton);
    EXPECT_TRUE(plataforma.mensajes.empty());
    TLineas lineas;
    DecryptFromFile(programa + "veldrix2.exf", LlaveDatos, lineas);
    // The file held two applicants, so the registration appends a third line.
    ASSERT_EQ(lineas.size(), 3u);
    EXPECT_EQ(lineas[2], W("5555,PEDRO PÁRAMO,07,B,03/07/2026,0"));
    EXPECT_TRUE(Visible(e.Visor));
    EXPECT_NE(e.Visor->Fuente().find(W("PEDRO PÁRAMO")), std::string::npos);
    EXPECT_EQ(e.NombreEnlace, "ARQUITECTURA");
    // After registering, the screen switches to the applicant view: the chosen key becomes the
    // fixed career, the action reads Continuar and the name is locked.
    EXPECT_EQ(e.Ajustes.CARRERA_FIJA, "07");
    EXPECT_EQ(Texto(e.lblContinuar), "Continuar");
    EXPECT_TRUE(Visible(e.lblContinuar));
    EXPECT_FALSE(e.edtNombre->isEnabled());
}

TEST_F(Entrada, UnRegistroQueNoSePuedeEscribirLoDiceYSigueRegistrando)
{
    Instala({"SOLO_UNA_CARRERA=TRUE"});
    // With the applicant file removed, registering fails with a message naming the file, then a
    // generic error. The screen stays in registration with Registrar still offered.
    std::filesystem::remove(programa + "veldrix2.exf");
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    Teclea(e.edtNombre, "PEDRO");
    Enter(e.edtFicha);  // disabled: nothing
    QTest::mouseClick(e.BtnInicia, Qt::LeftButton, {}, QPoint(21, 21));
    ASSERT_EQ(plataforma.mensajes.size(), 2u);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("veldrix2.exf"), std::string::npos);
    EXPECT_EQ(plataforma.mensajes[1].Utf8(), "No se puede registrar los datos. ");
    EXPECT_EQ(plataforma.mensajes[1].tipo, TipoMensaje::Error);
    EXPECT_FALSE(Visible(e.Visor));
    EXPECT_EQ(Texto(e.lblContinuar), "Registrar");
}

TEST_F(Entrada, UnEnlaceFueraDeLosDatosVisiblesNoDejaRegistrarYLoExplica)
{
    Instala({});
    // This configuration replaces Instala's: two visible items with POS_ENLACE 3 past them, so
    // registration is refused with a message naming POS_ENLACE.
    Configuracion({"[PROTECCION]", "C_3=4242", "[AUTENTIFICA]", SelloBueno, "[DATOS]", "VISIBLES=2",
                   "POS_ENLACE=3", "[CONTROL]", "TUTOR=FALSE"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("POS_ENLACE"), std::string::npos);
    EXPECT_TRUE(Visible(e.Visor));
    EXPECT_TRUE(e.edtFicha->isEnabled());
}

TEST_F(Entrada, UnaListaIlegibleNoDejaRegistrarYLoExplica)
{
    Instala({});
    // A list that cannot be read blocks registration with a message naming it, and the search view
    // stays.
    std::filesystem::remove(programa + "Datos/carreras.exf");
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("carreras.exf"), std::string::npos);
    EXPECT_TRUE(Visible(e.Visor));
}

TEST_F(Entrada, PegarEnElNumeroPasaPorElMismoFiltro)
{
    Instala({});
    TFEntrada& e = Abre();
    // Pasting and setText pass through the same filter: "../x,1" becomes "x1" and "a/b\c.d"
    // becomes "abcd".
    QGuiApplication::clipboard()->setText(QStringLiteral("../x,1"));
    e.edtFicha->paste();
    EXPECT_EQ(e.edtFicha->text(), QStringLiteral("x1"));
    e.edtFicha->setText(QStringLiteral("a/b\\c.d"));
    EXPECT_EQ(e.edtFicha->text(), QStringLiteral("abcd"));
}

TEST_F(Entrada, ElNombreNuncaLlevaComas)
{
    Instala({"SOLO_UNA_CARRERA=TRUE", "CARRERA_FIJA=07"});
    TFEntrada& e = Abre();
    Teclea(e.edtFicha, "5555");
    Enter(e.edtFicha);
    // Commas are dropped from the name whether pasted or typed, since a comma would split the
    // record line's fields.
    QGuiApplication::clipboard()->setText(QStringLiteral("A,B"));
    e.edtNombre->paste();
    EXPECT_EQ(e.edtNombre->text(), QStringLiteral("AB"));
    Teclea(e.edtNombre, ",C");
    EXPECT_EQ(e.edtNombre->text(), QStringLiteral("ABC"));
}

}
