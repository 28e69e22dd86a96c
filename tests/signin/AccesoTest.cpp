// The sign-in's rules without a window: the applicant-number rule, the data
// shown for an applicant found, and a registration from its lists to the
// record appended.
#include "signin/Acceso.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/Texto1252.h"
#include "session/Sesion.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every file of the installation is encrypted with this key, and PonLlave hands the same key to
// the readers, so searches and lookups can decrypt what the fixture wrote.
constexpr std::uint16_t Llave = 321;

// An installation of an applicant file and two lookup lists: data item k
// shows field k; item 3 (the school) links to an exam through escuelas.exf,
// item 4 names the shift through turnos.exf.
struct Instalacion {
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TSesion sesion;
    TAcceso acceso{sesion};

    Instalacion()
    {
        // Joining an empty name makes the temporary folder itself the program folder; the lines
        // below append file names to it by plain string concatenation.
        sesion.CarpetaPrograma = tmp / "";
        sesion.CarpetaDatos = tmp / "Datos/";
        std::filesystem::create_directories(sesion.CarpetaDatos);
        // Each applicant line holds its fields in item order: number, name, school code, shift
        // code, then two more fields. 1002 carries school code 99, which escuelas.exf does not
        // list.
        EncryptToFile(sesion.CarpetaPrograma + "veldrix2.exf", Llave,
                      {"1001,ANA ROJO,07,M,01/02/2026,0", "1002,LUIS PAZ,99,V,01/02/2026,0"});
        EncryptToFile(sesion.CarpetaDatos + "escuelas.exf", Llave, {"07,Medicina,3", "08,Derecho,4"});
        EncryptToFile(sesion.CarpetaDatos + "turnos.exf", Llave, {"M,Matutino", "V,Vespertino"});
        TAjustes& a = sesion.Ajustes;
        // VISIBLES matches the four titles and four links. POS_ENLACE counts from 1, so item 3
        // (Enlaces[2], escuelas.exf) is the one whose third column gives the exam number. A "-"
        // link shows the field as it is stored.
        a.VISIBLES = 4;
        a.POS_ENLACE = 3;
        a.Titulos = {"Ficha:", "Nombre:", "Escuela:", "Turno:"};
        a.Enlaces = {"-", "-", "escuelas.exf", "turnos.exf"};
        // PonLlave comes last, after the files and settings it depends on are in place.
        acceso.PonLlave(Llave, true);
    }
};

// The rejected characters are those that could turn a number into a path or split a
// comma-separated record. Accented and Ñ letters stay allowed.
TEST(Acceso, LaFichaRehusaLosCaracteresQueFormarianUnaRutaOUnCampo)
{
    for (char32_t c : {U'.', U',', U'/', U'\\', U' ', U'-', U'_', U'#', U'"'})
        EXPECT_TRUE(CaracterVedadoEnFicha(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'0', U'9', U'A', U'z', U'\u00D1', U'\u00E9'})
        EXPECT_FALSE(CaracterVedadoEnFicha(c)) << static_cast<unsigned>(c);
}

TEST(Acceso, UnAspiranteEncontradoMuestraSusDatosConLosNombresDeSusListas)
{
    Instalacion i;
    // Fields 1 and 2 are shown as stored. Fields 3 and 4 are replaced by the names their lists
    // give for codes 07 and M. Each line is built from the item's title.
    ASSERT_TRUE(i.acceso.Busca("1001"));
    EXPECT_EQ(i.acceso.DatosDelAspirante(),
              (TLineas{"<B><FONT COLOR=\"00FF01\">Ficha: </B></FONT>1001<BR></FONT>",
                       "<B><FONT COLOR=\"00FF01\">Nombre: </B></FONT>ANA ROJO<BR></FONT>",
                       "<B><FONT COLOR=\"00FF01\">Escuela: </B></FONT>Medicina<BR>",
                       "<B><FONT COLOR=\"00FF01\">Turno: </B></FONT>Matutino<BR>"}));
    // 07 maps to the line "07,Medicina,3", so the exam number comes from that line's third column
    // and the link name from its second.
    EXPECT_EQ(i.sesion.NumExamen, "3");
    EXPECT_EQ(i.sesion.NombreEnlace, "Medicina");
}

TEST(Acceso, UnCodigoQueSuListaNoTieneMuestraElUltimoNombreHallado)
{
    Instalacion i;
    ASSERT_TRUE(i.acceso.Busca("1001"));
    i.acceso.DatosDelAspirante();
    ASSERT_TRUE(i.acceso.Busca("1002"));
    const TLineas lineas = i.acceso.DatosDelAspirante();
    // One lookup reader serves every item: the last name it found was the
    // previous applicant's shift.
    EXPECT_EQ(lineas[2], "<B><FONT COLOR=\"00FF01\">Escuela: </B></FONT>Matutino<BR>");
    // The shift code V is in turnos.exf, so that item resolves normally.
    EXPECT_EQ(lineas[3], "<B><FONT COLOR=\"00FF01\">Turno: </B></FONT>Vespertino<BR>");
}

TEST(Acceso, UnaFichaQueNoEstaNoSeEncuentraYElAspiranteAnteriorQueda)
{
    Instalacion i;
    ASSERT_TRUE(i.acceso.Busca("1001"));
    // "100" is a prefix of 1001, yet it is not found, so the match is on the whole number. Campo
    // counts fields from 1, and the failed search leaves 1001 loaded.
    EXPECT_FALSE(i.acceso.Busca("100"));
    EXPECT_EQ(i.acceso.Campo(1), "1001");
}

TEST(Acceso, UnRegistroAgregaLaFichaConLasClavesElegidasYLaFechaDeHoy)
{
    Instalacion i;
    // With the single-school rule off, Opciones lists every name of the linked list in file order.
    i.sesion.Ajustes.SOLO_UNA_CARRERA = false;
    ASSERT_EQ(i.acceso.PreparaRegistro(), "");
    EXPECT_EQ(i.acceso.Opciones(), (TLineas{"Medicina", "Derecho"}));
    // Index 1 picks the second option, Derecho, whose key 08 goes into the record. The shift field
    // holds V, also the second key of its list, and the date comes from the test platform.
    ASSERT_TRUE(i.acceso.Registra("2001", "EVA RUIZ", 1));
    EXPECT_EQ(i.acceso.Registro(), "2001,EVA RUIZ,08,V,15/12/2026,0");
    // A registration stores the chosen key as the fixed school.
    EXPECT_EQ(i.sesion.Ajustes.CARRERA_FIJA, "08");
    TLineas archivo;
    DecryptFromFile(i.sesion.CarpetaPrograma + "veldrix2.exf", Llave, archivo);
    EXPECT_EQ(archivo.back(), "2001,EVA RUIZ,08,V,15/12/2026,0");
}

TEST(Acceso, ConUnaSolaEscuelaElRegistroOfreceSoloLaFija)
{
    Instalacion i;
    // With the rule on, only the entry whose key equals CARRERA_FIJA is offered.
    i.sesion.Ajustes.SOLO_UNA_CARRERA = true;
    i.sesion.Ajustes.CARRERA_FIJA = "08";
    ASSERT_EQ(i.acceso.PreparaRegistro(), "");
    EXPECT_EQ(i.acceso.Opciones(), TLineas{"Derecho"});
}

TEST(Acceso, ElPerfilYLasHerramientasDeTodosSeMuestranYAlarganElTiempo)
{
    Instalacion i;
    // Only the 1001 line names an applicant. HERRAMIENTAS applies to every applicant on top of the
    // per-applicant profile.
    EncryptToFile(i.sesion.CarpetaDatos + "adaptaciones.exf", Llave,
                  {"; extra time granted 2026-11-02", "1001,TIEMPO=1.5,CONTRASTE=AMARILLO_AZUL"});
    i.sesion.Ajustes.HERRAMIENTAS = "PAUSAS";
    i.sesion.Ajustes.LIMITE = 90;
    i.sesion.Ajustes.TIENE_LIMITE = true;
    // The fixture's own PonLlave call ran before this file and these settings existed, so it is
    // called again.
    i.acceso.PonLlave(Llave, true);

    ASSERT_TRUE(i.acceso.Busca("1001"));
    // The adaptations come as one line after the four data lines, joining time, colours and the
    // shared tool.
    EXPECT_EQ(i.acceso.DatosDelAspirante().back(),
              "<B><FONT COLOR=\"00FF01\">Adaptaciones : </B></FONT>tiempo x1.5, colores amarillo sobre azul, "
              "pausas (P)<BR>");
    i.acceso.AplicaTiempo();
    // A factor of 1.5 on the configured 90 gives 90 × 1.5 = 135.
    EXPECT_EQ(i.sesion.Ajustes.LIMITE, 135);
    // Another applicant searched before the exam starts takes the
    // configured limit again, not the extended one.
    ASSERT_TRUE(i.acceso.Busca("1002"));
    // 1002 has no profile, so only the tool shared by everyone remains.
    EXPECT_EQ(TextoDeAdaptaciones(i.sesion.Adaptaciones), "PAUSAS=SI");
    i.acceso.AplicaTiempo();
    EXPECT_EQ(i.sesion.Ajustes.LIMITE, 90);
    EXPECT_TRUE(i.sesion.Ajustes.TIENE_LIMITE);
}

TEST(Acceso, SinLimiteDeTiempoElExamenNoTerminaSolo)
{
    Instalacion i;
    // An unlimited time turns the limit off altogether instead of scaling it.
    EncryptToFile(i.sesion.CarpetaDatos + "adaptaciones.exf", Llave, {"1001,TIEMPO=SIN_LIMITE"});
    i.sesion.Ajustes.TIENE_LIMITE = true;
    i.acceso.PonLlave(Llave, true);
    ASSERT_TRUE(i.acceso.Busca("1001"));
    i.acceso.AplicaTiempo();
    EXPECT_FALSE(i.sesion.Ajustes.TIENE_LIMITE);
}

TEST(Acceso, SinArchivoDePerfilesNiHerramientasNadaCambia)
{
    Instalacion i;
    ASSERT_TRUE(i.acceso.Busca("1001"));
    // With no adaptations file and no shared tool, the applicant has none, and no adaptations line
    // is added.
    EXPECT_FALSE(i.sesion.Adaptaciones.Alguna());
    EXPECT_EQ(i.acceso.DatosDelAspirante().size(), 4u);
}

// nombre names the generated test, posEnlace replaces POS_ENLACE, and lista replaces the list of
// item 3; mensaje is the expected text in UTF-8.
struct CasoSinRegistro {
    const char* nombre;
    int posEnlace;
    const char* lista;
    const char* mensaje;
};

class SinRegistro : public ::testing::TestWithParam<CasoSinRegistro> {};

TEST_P(SinRegistro, LaConfiguracionOLasListasLoImpidenYSeDiceQue)
{
    const CasoSinRegistro& c = GetParam();
    Instalacion i;
    i.sesion.Ajustes.POS_ENLACE = c.posEnlace;
    // Enlaces[2] is item 3, the linking item at POS_ENLACE 3.
    i.sesion.Ajustes.Enlaces[2] = c.lista;
    // The message is converted to UTF-8 before comparing, because the expected texts carry
    // accented letters.
    EXPECT_EQ(Cp1252AUtf8(i.acceso.PreparaRegistro()), c.mensaje);
}

// POS_ENLACE is refused both at 0 and past VISIBLES (5 > 4). A list that cannot be read is named
// in the message.
INSTANTIATE_TEST_SUITE_P(
    Acceso, SinRegistro,
    ::testing::Values(
        CasoSinRegistro{"EnlaceCero", 0, "escuelas.exf",
                        "No es posible registrar: la configuración no indica cuál de los datos enlaza al aspirante "
                        "con su examen (DATOS/POS_ENLACE)."},
        CasoSinRegistro{"EnlaceMasAllaDeLosVisibles", 5, "escuelas.exf",
                        "No es posible registrar: la configuración no indica cuál de los datos enlaza al aspirante "
                        "con su examen (DATOS/POS_ENLACE)."},
        CasoSinRegistro{"ListaQueNoEsta", 3, "no-esta.exf",
                        "No es posible registrar: no se puede leer la lista no-esta.exf."}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
