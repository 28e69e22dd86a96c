// The results folder of an installation: which names are folder names, the
// name an installation's configuration gives, and the list of installations
// kept beside the folder.
#include "session/CarpetaResultados.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "support/Temporal.h"

#include "AjustesCompilados.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The seal entry built from the compiled seal, so configurations written here pass the seal check;
// the "SelloAjeno" case swaps it for a foreign seal and expects the configured folder name to be
// ignored.
const std::string Sello = std::string("SELLO=") + quentil::compilado::Sello;

// One candidate folder name and whether NombreDeResultadosValido must accept it; nombre only
// labels the generated test.
struct CasoNombre {
    const char* nombre;
    std::string texto;
    bool valido;
};

class Nombre : public ::testing::TestWithParam<CasoNombre> {};

TEST_P(Nombre, SoloUnNombreDeCarpetaSimpleSeToma)
{
    EXPECT_EQ(NombreDeResultadosValido(GetParam().texto), GetParam().valido);
}

// The cases bracket the rule: 64 characters pass and 65 fail, and so do an empty name, dot names,
// a leading dot, separators, absolute paths, spaces, a non-ASCII byte, a newline and an embedded
// NUL. The NUL case passes an explicit length of 3 because a plain literal would end the string at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Nombres, Nombre,
    ::testing::Values(CasoNombre{"ElDeSiempre", "QUENTIL_DEMO", true},
                      CasoNombre{"ConPuntoYGuion", "lab-2.turno_b", true},
                      CasoNombre{"DeSesentaYCuatro", std::string(64, 'A'), true},
                      CasoNombre{"DeSesentaYCinco", std::string(65, 'A'), false},
                      CasoNombre{"Vacio", "", false},
                      CasoNombre{"Punto", ".", false},
                      CasoNombre{"DosPuntos", "..", false},
                      CasoNombre{"Oculto", ".quentil", false},
                      CasoNombre{"SubeUnaCarpeta", "../etc", false},
                      CasoNombre{"ConDiagonal", "a/b", false},
                      CasoNombre{"Absoluto", "/var/tmp", false},
                      CasoNombre{"ConEspacio", "mi examen", false},
                      CasoNombre{"ConAcento", "ex\xE1men", false},
                      CasoNombre{"ConSaltoDeLinea", "a\nb", false},
                      CasoNombre{"ConNulo", std::string("a\0b", 3), false}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoConfiguracion {
    const char* nombre;
    std::vector<std::string> lineas;  // none: no configuration file
    // Added to the compiled configuration key before encrypting, so 1 writes a file the reader's
    // key cannot open.
    int desvioDeLlave;
    const char* esperado;
};

class NombreDeLaInstalacion : public ::testing::TestWithParam<CasoConfiguracion> {};

TEST_P(NombreDeLaInstalacion, EsElDeSuConfiguracionOElDeSiempre)
{
    const CasoConfiguracion& c = GetParam();
    CarpetaTemporal tmp;
    // An empty line list writes no file at all, which is what the "SinConfiguracion" case checks.
    if (!c.lineas.empty())
        EncryptToFile(tmp / "veldrix1.exf",
                      static_cast<std::uint16_t>(quentil::compilado::LlaveConfiguracion + c.desvioDeLlave),
                      TLineas(c.lineas.begin(), c.lineas.end()));
    // Only the "Nombrada" case yields its own name. A missing file, a missing or empty entry, a
    // name that leaves the folder, a foreign seal or a wrong key all fall back to QUENTIL_DEMO.
    EXPECT_EQ(NombreResultadosDe(tmp.Ruta()), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Configuraciones, NombreDeLaInstalacion,
    ::testing::Values(
        CasoConfiguracion{"SinConfiguracion", {}, 0, "QUENTIL_DEMO"},
        CasoConfiguracion{"SinLaEntrada", {"[AUTENTIFICA]", Sello}, 0, "QUENTIL_DEMO"},
        CasoConfiguracion{"Vacia", {"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS="}, 0, "QUENTIL_DEMO"},
        CasoConfiguracion{"Nombrada", {"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS=LAB_B"}, 0, "LAB_B"},
        CasoConfiguracion{"NombreQueSale", {"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS=../x"}, 0,
                          "QUENTIL_DEMO"},
        CasoConfiguracion{"SelloAjeno", {"[AUTENTIFICA]", "SELLO=ZZZZ", "[CONTROL]", "CARPETA_RESULTADOS=LAB_B"}, 0,
                          "QUENTIL_DEMO"},
        CasoConfiguracion{"OtraLlave", {"[AUTENTIFICA]", Sello, "[CONTROL]", "CARPETA_RESULTADOS=LAB_B"}, 1,
                          "QUENTIL_DEMO"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CarpetaResultados, LaCarpetaDelNombreCuelgaDeLaComun)
{
    // The name is joined under the common folder with a separator and a trailing slash: "/var/lib"
    // and "LAB_B" give "/var/lib/LAB_B/".
    EXPECT_EQ(CarpetaDelNombre("/var/lib", "LAB_B"), "/var/lib/LAB_B/");
}

TEST(CarpetaResultados, CadaInstalacionSeAnotaUnaSolaVezEnSuOrden)
{
    CarpetaTemporal tmp;
    // A folder with no list yet reads as an empty list rather than as an error.
    EXPECT_TRUE(InstalacionesAnotadas(tmp.Ruta()).empty());
    EXPECT_TRUE(AnotaInstalacion(tmp.Ruta(), "/srv/quentil/"));
    EXPECT_TRUE(AnotaInstalacion(tmp.Ruta(), "/home/ana/.local/share/quentil/demo/"));
    // Noting an already listed folder still returns true but adds nothing, so the list keeps the
    // order of first notes.
    EXPECT_TRUE(AnotaInstalacion(tmp.Ruta(), "/srv/quentil/"));
    EXPECT_EQ(InstalacionesAnotadas(tmp.Ruta()),
              (std::vector<std::string>{"/srv/quentil/", "/home/ana/.local/share/quentil/demo/"}));
    // The list file holds one folder per line, each ending in a newline.
    EXPECT_EQ(LeeBytes(tmp / ArchivoInstalaciones), "/srv/quentil/\n/home/ana/.local/share/quentil/demo/\n");
}

TEST(CarpetaResultados, UnaListaSinSaltoFinalSigueEntera)
{
    CarpetaTemporal tmp;
    // The list is written without a final newline, so appending must first add one to keep
    // "/srv/a/" and "/srv/b/" as two entries.
    EscribeBytes(tmp / ArchivoInstalaciones, "/srv/a/");
    EXPECT_TRUE(AnotaInstalacion(tmp.Ruta(), "/srv/b/"));
    EXPECT_EQ(InstalacionesAnotadas(tmp.Ruta()), (std::vector<std::string>{"/srv/a/", "/srv/b/"}));
}

TEST(CarpetaResultados, UnaCarpetaConSaltoDeLineaNoSeAnota)
{
    CarpetaTemporal tmp;
    // A folder holding a newline would read back as two entries, so it is refused before the list
    // file is even created.
    EXPECT_FALSE(AnotaInstalacion(tmp.Ruta(), "/srv/a\n/srv/b/"));
    EXPECT_FALSE(Existe(tmp / ArchivoInstalaciones));
}

TEST(CarpetaResultados, SinPoderEscribirNoSeAnotaYNoFalla)
{
    CarpetaTemporal tmp;
    // An unwritable place makes AnotaInstalacion return false rather than throw or abort.
    EXPECT_FALSE(AnotaInstalacion(tmp / "no-existe/", "/srv/a/"));
}

// Programs of one installation started at the same moment on several
// workstations list it once.
TEST(CarpetaResultados, VariosProcesosALaVezLaAnotanUnaVez)
{
    CarpetaTemporal tmp;
    std::vector<pid_t> hijos;
    // Eight forked children race to note the same folder. Each must report success and the file
    // must end with the folder once, so the check and the append cannot interleave across
    // processes.
    for (int p = 0; p < 8; ++p) {
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0)
            ::_exit(AnotaInstalacion(tmp.Ruta(), "/srv/quentil/") ? 0 : 1);
        hijos.push_back(hijo);
    }
    for (pid_t h : hijos) {
        int estado = 0;
        // Each child is reaped; exit status 0 means its AnotaInstalacion returned true.
        ASSERT_EQ(::waitpid(h, &estado, 0), h);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    EXPECT_EQ(LeeBytes(tmp / ArchivoInstalaciones), "/srv/quentil/\n");
}

}
