// The road of one applicant through the real windows: sign in, continue,
// the first question; resuming the same sheet; the re-entry marker; a sheet
// never written; an unreadable sheet moved aside; a missing exam link.
#include "InstalacionPrueba.h"

#include "controls/TBtnCool.h"
#include "controls/TNmalla.h"
#include "controls/ThtmlLite.h"
#include "exam/Permuta.h"
#include "exam/UExamen.h"
#include "signin/UEntrada.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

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

    // A fresh run of the program: the sign-in window, then the exam window.
    void Arranca()
    {
        examen.reset();
        entrada.reset();
        entrada = std::make_unique<TFEntrada>();
        FEntrada = entrada.get();
        examen = std::make_unique<TFExamen>(entrada.get(), entrada.get());
        FExamen = examen.get();
        entrada->show();
        entrada->FormActivate();
    }
    void TearDown() override
    {
        examen.reset();
        entrada.reset();
        FExamen = nullptr;
        FEntrada = nullptr;
        InstalacionPrueba::TearDown();
    }
    // Types the number, searches and continues, as an applicant does.
    void Entra(const char* ficha)
    {
        QTest::keyClicks(entrada->edtFicha, QString::fromLatin1(ficha));
        QTest::keyClick(entrada->edtFicha, Qt::Key_Return);
        QTest::keyClick(entrada->edtFicha, Qt::Key_Return);
    }
    std::string Hoja(const char* ficha) { return tmp / ("comun/QUENTIL_DEMO/Resultados/" + std::string(ficha) + ".dat"); }
    bool EsperaArchivo(const std::string& ruta)
    {
        return QTest::qWaitFor([&] { return Existe(ruta); }, 5000);
    }

    std::unique_ptr<TFEntrada> entrada;
    std::unique_ptr<TFExamen> examen;
};

TEST_F(Recorrido, ElAspiranteLlegaALaPrimeraPreguntaYAlVolverRetomaSuHoja)
{
    Instala({"UNA_FICHA=TRUE"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    EXPECT_TRUE(examen->isVisible());
    EXPECT_FALSE(entrada->isVisible());
    EXPECT_EQ(examen->LFicha->text(), QStringLiteral("1002"));
    EXPECT_EQ(examen->Nmalla1->Habilitados(), 5);
    // The applicant number ends in 2: version 2 for the whole exam.
    EXPECT_FALSE(examen->Permuta1.PermutaVersiones());
    QTest::keyClick(examen.get(), Qt::Key_Return);
    EXPECT_EQ(examen->lblSel->text(), QStringLiteral("1"));
    EXPECT_NE(examen->Visor->Fuente().find(" v2 pregunta "), std::string::npos);
    ASSERT_TRUE(EsperaArchivo(Hoja("1002")));

    QTest::keyClick(examen.get(), 'b');
    QTest::keyClick(examen.get(), Qt::Key_Right);
    QTest::keyClick(examen.get(), 'e');
    entrada->Minutos = 7;
    examen->GrabaResultados();
    TPermuta enDisco;
    enDisco.SetLlave(LlaveDatos);
    ASSERT_TRUE(QTest::qWaitFor([&] { return enDisco.LeeHoja(Hoja("1002")) && enDisco.Minutos() == "7"; }, 5000));
    const TLineas primera = examen->Permuta1.LineasHoja();

    Arranca();
    Entra("1002");
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_TRUE(examen->isVisible());
    EXPECT_EQ(examen->Permuta1.LineasHoja(), primera);
    EXPECT_EQ(examen->Permuta1.Respuesta(1), 2);
    EXPECT_EQ(examen->Permuta1.Respuesta(2), 5);
    EXPECT_EQ(examen->Nmalla1->Valor(1), 2);
    EXPECT_EQ(entrada->Minutos, 7);
    EXPECT_EQ(examen->RelojHoras, 0);
    EXPECT_EQ(examen->RelojMinutos, 7);
    EXPECT_EQ(examen->Lreloj->text(), QStringLiteral("00:07:00"));
}

TEST_F(Recorrido, UnNumeroQueNoEstaEnLasVersionesSorteaUnaPorPregunta)
{
    Instala();
    Arranca();
    Entra("1007");
    ASSERT_TRUE(examen->isVisible());
    EXPECT_TRUE(examen->Permuta1.PermutaVersiones());
    EXPECT_EQ(examen->Permuta1.CantVersiones(), 3);
    // Every position shows the text of the version drawn for it.
    for (int p = 1; p <= 5; ++p) {
        QTest::keyClick(examen.get(), p == 1 ? Qt::Key_Return : Qt::Key_Right);
        const std::string v = " v" + std::to_string(examen->Permuta1.VersionReactivo(p)) + " ";
        EXPECT_NE(examen->Visor->Fuente().find(v), std::string::npos) << examen->Visor->Fuente();
    }
}

TEST_F(Recorrido, LaMarcaDeReingresoRechazaUnaSegundaEntradaPeroNoLaPrimera)
{
    Instala();
    EscribeBytes(programa + "CONTROL.dat", "");
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen->isVisible());
    ASSERT_TRUE(EsperaArchivo(Hoja("1002")));

    Arranca();
    Entra("1002");
    EXPECT_EQ(plataforma.Textos(), std::vector<std::string>{"No se permite entrar de nuevo al examen !!"});
    EXPECT_FALSE(examen->isVisible());
    EXPECT_TRUE(entrada->isVisible());
}

TEST_F(Recorrido, SinGrabarNadaNoSeEscribeNingunaHojaYSeSorteaOtraVez)
{
    Instala({"NOGRABANADA=TRUE", "RESPALDO=TRUE"});
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen->isVisible());
    QTest::qWait(0);
    EXPECT_FALSE(Existe(Hoja("1002")));
    EXPECT_FALSE(Existe(programa + "Resultados/1002.dat"));
    EXPECT_EQ(examen->Permuta1.Ficha(), "1002");
    Arranca();
    Entra("1002");
    EXPECT_TRUE(examen->isVisible());
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(Recorrido, UnaHojaIlegibleSeApartaYSeReemplaza)
{
    Instala();
    std::filesystem::create_directories(tmp / "comun/QUENTIL_DEMO/Resultados");
    EscribeBytes(Hoja("1002"), "no es una hoja");
    EscribeBytes(Hoja("1002") + ".ilegible", "una anterior");
    Arranca();
    Entra("1002");
    ASSERT_TRUE(examen->isVisible());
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
    EXPECT_FALSE(examen->isVisible());
    EXPECT_TRUE(entrada->isVisible());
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

struct CasoMalla {
    int reactivos, celdas;
};

class Malla : public Recorrido, public ::testing::WithParamInterface<CasoMalla> {};

TEST_P(Malla, LaMallaTieneFilasCompletasYSoloLasPreguntasHabilitadas)
{
    Arranca();
    examen->AjustaMalla(GetParam().reactivos);
    EXPECT_EQ(examen->Nmalla1->NoBotones(), GetParam().celdas);
    EXPECT_EQ(examen->Nmalla1->Habilitados(), GetParam().reactivos);
}

INSTANTIATE_TEST_SUITE_P(Reactivos, Malla, ::testing::Values(CasoMalla{23, 30}, CasoMalla{20, 20}, CasoMalla{1, 10}));

}
