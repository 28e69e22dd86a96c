// The session: its four folders, the configuration it reads and the
// configurations it refuses, the applicant's record and the screen test.
#include "session/Sesion.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/Texto1252.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include "AjustesCompilados.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Sello = std::string("SELLO=") + quentil::compilado::Sello;

class Sesion : public ::testing::Test {
protected:
    void SetUp() override
    {
        programa = tmp / "programa/";
        std::filesystem::create_directories(programa);
        plataforma.carpetaPrograma = programa;
        plataforma.carpetaDatosComunes = tmp / "comun";
        sesion.ResuelveCarpetas();
    }

    void Configuracion(const std::vector<std::string>& utf8,
                       std::uint16_t llave = quentil::compilado::LlaveConfiguracion)
    {
        TLineas lineas;
        for (const std::string& l : utf8)
            lineas.push_back(W(l));
        EncryptToFile(programa + "veldrix1.exf", llave, lineas);
    }

    std::string Lee() { return Cp1252AUtf8(sesion.LeeConfiguracion(quentil::compilado::LlaveConfiguracion)); }

    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    std::string programa;
    TSesion sesion;
};

TEST_F(Sesion, ResuelveLasCuatroCarpetasYCreaLaDeResultados)
{
    plataforma.carpetaPrograma = tmp / "programa";  // without the trailing separator
    TSesion s;
    s.ResuelveCarpetas();
    EXPECT_EQ(s.CarpetaPrograma, programa);
    EXPECT_EQ(s.CarpetaDatos, programa + "Datos/");
    EXPECT_EQ(s.CarpetaRespaldo, programa + "Resultados/");
    EXPECT_EQ(s.CarpetaResultados, tmp / "comun/QUENTIL_DEMO/Resultados/");
    EXPECT_TRUE(std::filesystem::is_directory(s.CarpetaResultados));
    // Resolving the folders leaves the backup folder alone; the start makes
    // it when backups are on.
    EXPECT_FALSE(Existe(s.CarpetaRespaldo));
}

// The configuration names the installation's own results folder; the
// folder of every other installation is neither used nor made. Resolving
// the folders notes nothing: the installation is noted beside its folder
// when asked (the program asks once it accepted the configuration), once.
TEST_F(Sesion, LaConfiguracionNombraLaCarpetaDeResultadosPropia)
{
    Configuracion({"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS=LAB_NORTE"});
    std::filesystem::remove_all(tmp / "comun");
    TSesion s;
    s.ResuelveCarpetas();
    EXPECT_EQ(s.CarpetaResultados, tmp / "comun/LAB_NORTE/Resultados/");
    EXPECT_TRUE(std::filesystem::is_directory(s.CarpetaResultados));
    EXPECT_FALSE(Existe(tmp / "comun/QUENTIL_DEMO"));
    EXPECT_FALSE(Existe(tmp / "comun/LAB_NORTE/instalaciones.txt"));
    s.AnotaInstalacion();
    EXPECT_EQ(LeeBytes(tmp / "comun/LAB_NORTE/instalaciones.txt"), programa + "\n");
    s.ResuelveCarpetas();
    s.AnotaInstalacion();
    EXPECT_EQ(LeeBytes(tmp / "comun/LAB_NORTE/instalaciones.txt"), programa + "\n");
    EXPECT_EQ(Lee(), "");
    EXPECT_EQ(sesion.Ajustes.CARPETA_RESULTADOS, "LAB_NORTE");
}

// A name that would leave the common data folder is never used: the folder
// of the installations that name none is resolved, and the configuration
// is then refused, so the program ends before any sheet is written.
TEST_F(Sesion, UnNombreQueSaleDeLaCarpetaComunNoSeUsa)
{
    Configuracion({"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS=../../fuera"});
    TSesion s;
    s.ResuelveCarpetas();
    EXPECT_EQ(s.CarpetaResultados, tmp / "comun/QUENTIL_DEMO/Resultados/");
    EXPECT_FALSE(Existe(tmp / "fuera"));
    EXPECT_EQ(Lee(), "El nombre de la carpeta de resultados no es válido: ../../fuera");
}

// Temporary copies that saves killed before their rename left behind are
// removed at the start, from every folder sheets are written to (the
// results folder and the backup folder); one that a live writer holds
// stays.
class CopiasTemporales : public Sesion, public ::testing::WithParamInterface<const char*> {};

TEST_P(CopiasTemporales, AlResolverLasCarpetasSeQuitanLasQueNadieEscribe)
{
    const std::string resultados = tmp / GetParam();
    std::filesystem::create_directories(resultados);
    EscribeBytes(resultados + "1234.dat", "hoja");
    EscribeBytes(resultados + "1234.dat.tmp-Ab12Cd", "a medias");
    EscribeBytes(resultados + "1234.rra.tmp-000000", "a medias");
    EscribeBytes(resultados + "5678.dat.tmp-zZ9yY8", "escribiendose");
    const int fd = ::open((resultados + "5678.dat.tmp-zZ9yY8").c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    TSesion s;
    s.ResuelveCarpetas();
    ::close(fd);
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(resultados))
        nombres.push_back(e.path().filename().string());
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{"1234.dat", "5678.dat.tmp-zZ9yY8"}));
}

INSTANTIATE_TEST_SUITE_P(Sesion, CopiasTemporales,
                         ::testing::Values("comun/QUENTIL_DEMO/Resultados/", "programa/Resultados/"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Resultados" : "Respaldo"); });

// The results folder holds applicants' sheets and scores: the program makes
// it, and the folder it lies in, for the user alone, so every file written
// there is the user's alone too.
TEST_F(Sesion, LaCarpetaDeResultadosSeHaceSoloParaSuDueno)
{
    std::filesystem::remove_all(tmp / "comun");
    const mode_t anterior = ::umask(022);
    TSesion s;
    s.ResuelveCarpetas();
    EncryptToFile(s.CarpetaResultados + "1234.dat", 5, {"hoja"});
    ::umask(anterior);
    for (const std::string& ruta : {tmp / "comun", tmp / "comun/QUENTIL_DEMO", s.CarpetaResultados}) {
        struct stat st {};
        ASSERT_EQ(::stat(ruta.c_str(), &st), 0) << ruta;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << ruta;
    }
    struct stat st {};
    ASSERT_EQ(::stat((s.CarpetaResultados + "1234.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Sesion, UnaCarpetaDelProgramaConVariasDiagonalesQuedaConUna)
{
    plataforma.carpetaPrograma = tmp / "programa//";
    TSesion s;
    s.ResuelveCarpetas();
    EXPECT_EQ(s.CarpetaPrograma, programa);
}

TEST_F(Sesion, UnaCarpetaDeResultadosExistenteSeDejaComoEsta)
{
    const std::string resultados = tmp / "comun/QUENTIL_DEMO/Resultados/";
    EscribeBytes(resultados + "1234.dat", "hoja");
    TSesion s;
    s.ResuelveCarpetas();
    EXPECT_EQ(s.CarpetaResultados, resultados);
    EXPECT_EQ(LeeBytes(resultados + "1234.dat"), "hoja");
}

TEST_F(Sesion, SinConfiguracionTodoQuedaEnCeroYSinError)
{
    EXPECT_EQ(Lee(), "");
    const TAjustes& a = sesion.Ajustes;
    EXPECT_FALSE(a.LeyendasLeidas);
    EXPECT_EQ(a.C_3, 0);
    EXPECT_EQ(a.LIMITE, 0);
    EXPECT_EQ(a.VISIBLES, 0);
    EXPECT_FALSE(a.UNA_FICHA);
    EXPECT_FALSE(a.TUTOR);
    EXPECT_EQ(a.LEYENDA, "");
    EXPECT_EQ(a.DESV_PREPA, 0.0);
    EXPECT_TRUE(a.Titulos.empty());
}

TEST_F(Sesion, LeeLaConfiguracionDeLaCarpetaDelPrograma)
{
    Configuracion({"[AUTENTIFICA]", Sello, "[CONTROL]", "LIMITE=90", "[INTERFACE]", "LEYENDA=<B>Título</B>"});
    EXPECT_EQ(Lee(), "");
    EXPECT_TRUE(sesion.Ajustes.LeyendasLeidas);
    EXPECT_EQ(sesion.Ajustes.LIMITE, 90);
    EXPECT_EQ(sesion.Ajustes.LEYENDA, W("<B>Título</B>"));
}

const std::string Ajeno = "El archivo de configuración no pertenece a esta versión.";
const std::string Ilegible = "No se reconoce el archivo de configuración. ";

struct CasoRechazo {
    const char* nombre;
    std::vector<std::string> lineas;
    int desvioDeLlave;
    const std::string& mensaje;
};

class Rechazo : public Sesion, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, DaElMensajeDeLaConfiguracionRechazada)
{
    const CasoRechazo& c = GetParam();
    Configuracion(c.lineas, static_cast<std::uint16_t>(quentil::compilado::LlaveConfiguracion + c.desvioDeLlave));
    EXPECT_EQ(Lee(), c.mensaje);
}

INSTANTIATE_TEST_SUITE_P(
    Configuraciones, Rechazo,
    ::testing::Values(CasoRechazo{"SelloAjeno", {"[AUTENTIFICA]", "SELLO=ZZZZ"}, 0, Ajeno},
                      CasoRechazo{"SinSello", {"[CONTROL]", "LIMITE=90"}, 0, Ajeno},
                      CasoRechazo{"LlaveEquivocada", {"[AUTENTIFICA]", Sello}, 1, Ajeno},
                      CasoRechazo{"MedPrepaNoNumerico", {"[AUTENTIFICA]", Sello, "[RESULTADOS]", "MED_PREPA=8,2"}, 0,
                                  Ilegible},
                      CasoRechazo{"SelloAjenoYDesvNoNumerica",
                                  {"[AUTENTIFICA]", "SELLO=ZZZZ", "[RESULTADOS]", "DESV_PREPA=uno"}, 0, Ilegible}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Sesion, UnaConfiguracionIlegibleConservaLoLeidoAntesDelFallo)
{
    Configuracion({"[AUTENTIFICA]", Sello, "[CONTROL]", "LIMITE=90", "[INTERFACE]", "BOTON3=Fuera", "[RESULTADOS]",
                   "MED_PREPA=x", "COLS=40"});
    EXPECT_EQ(Lee(), Ilegible);
    EXPECT_EQ(sesion.Ajustes.LIMITE, 90);
    EXPECT_EQ(sesion.Ajustes.BOTON3, "Fuera");
    EXPECT_EQ(sesion.Ajustes.COLS, 0);
    EXPECT_TRUE(sesion.Ajustes.Titulos.empty());
}

TEST_F(Sesion, PonerElRegistroDelAspiranteReemplazaElAnterior)
{
    sesion.PonAspirante("1002,ANA,07,,,,,1");
    EXPECT_EQ(sesion.Aspirante.Campo(1), "1002");
    EXPECT_EQ(sesion.Aspirante.Campo(8), "1");
    EXPECT_EQ(sesion.Aspirante.Texto(), "1002,ANA,07,,,,,1");
    sesion.PonAspirante("1007,LUIS");
    EXPECT_EQ(sesion.Aspirante.Campo(1), "1007");
    EXPECT_EQ(sesion.Aspirante.Campo(8), "");
    sesion.PonAspirante("");
    EXPECT_EQ(sesion.Aspirante.Total(), 0);
    EXPECT_EQ(sesion.Aspirante.Campo(1), "");
}

struct CasoPantalla {
    int puntos;
    bool grandes;
};

class Pantalla : public Sesion, public ::testing::WithParamInterface<CasoPantalla> {};

TEST_P(Pantalla, LasFuentesSonGrandesPorEncimaDe96PuntosPorPulgada)
{
    plataforma.puntosPorPulgada = GetParam().puntos;
    EXPECT_EQ(sesion.FuentesGrandes(), GetParam().grandes);
}

INSTANTIATE_TEST_SUITE_P(Puntos, Pantalla,
                         ::testing::Values(CasoPantalla{72, false}, CasoPantalla{96, false}, CasoPantalla{97, true},
                                           CasoPantalla{120, true}),
                         [](const auto& info) { return std::to_string(info.param.puntos); });

}
