// Accommodation profiles: each entry and value a profile line may hold, the
// errors a line can carry (the rest of the line still applies), the time
// limit each kind of extra time gives, and the texts the store and the
// sign-in window get.
#include "session/Adaptaciones.h"

#include "datafiles/Texto1252.h"

#include <gtest/gtest.h>

namespace {

using Tipo = TTiempoAdaptado::Tipo;

// Reads accommodation profile lines with LeePerfil and checks two things for each line: the
// canonical text (TextoDeAdaptaciones) of what applies and the first error reported. The remaining
// tests check four more behaviours. Limite turns a base time into the limit for each kind of extra
// time. PerfilDe picks one applicant's line from a list. AgregaHerramientas merges the tools
// everyone gets into a profile. DescripcionDeAdaptaciones gives the applicant-facing wording.
struct CasoPerfil {
    const char* nombre;
    const char* linea;
    const char* texto;  // TextoDeAdaptaciones of what applies
    const char* error;  // the first error, "" for none
};

class Perfil : public ::testing::TestWithParam<CasoPerfil> {};

TEST_P(Perfil, CadaEntradaSeLeeOSeDiceQueNo)
{
    const CasoPerfil& c = GetParam();
    // Input entries are separated by "," but the expected text joins them with ";". Only the front
    // of Errores is compared, so later errors on the same line go unchecked.
    const TPerfil p = LeePerfil(c.linea);
    EXPECT_EQ(TextoDeAdaptaciones(p.Adaptaciones), c.texto);
    EXPECT_EQ(p.Errores.empty() ? std::string() : p.Errores.front(), c.error);
}

// In FactorConComa the comma in "1,5" ends the entry, so "5" stands alone and is the reported
// error. FactorDeMas shows that a bad entry is dropped while LECTURA=SI still applies.
INSTANTIATE_TEST_SUITE_P(
    Adaptaciones, Perfil,
    ::testing::Values(
        CasoPerfil{"Factor", "1001,TIEMPO=1.5", "TIEMPO=1.5", ""},
        CasoPerfil{"MinutosExtra", "1001,TIEMPO=+30", "TIEMPO=+30", ""},
        CasoPerfil{"SinLimite", "1001,TIEMPO=SIN_LIMITE", "TIEMPO=SIN_LIMITE", ""},
        CasoPerfil{"TodoJunto", "1001, TIEMPO=2 ,LECTURA=AUTO,CONTRASTE=AMARILLO_AZUL,AUMENTO=150,ELIMINADOR=SI,PAUSAS=SI",
                   "TIEMPO=2;LECTURA=AUTO;CONTRASTE=AMARILLO_AZUL;AUMENTO=150;ELIMINADOR=SI;PAUSAS=SI", ""},
        CasoPerfil{"CadaColor", "1,CONTRASTE=NEGRO_ROSA", "CONTRASTE=NEGRO_ROSA", ""},
        CasoPerfil{"SoloLaFicha", "1001", "", ""},
        CasoPerfil{"FactorConComa", "1001,TIEMPO=1,5",
                   "", "\"5\" is not ENTRY=value"},
        CasoPerfil{"FactorDeMas", "1001,TIEMPO=5,LECTURA=SI", "LECTURA=SI",
                   "TIEMPO=5: TIEMPO is a factor from 1 to 4 written with \".\" (1.5), extra minutes (+30) or SIN_LIMITE"},
        CasoPerfil{"MinutosNoNumero", "1001,TIEMPO=+media", "", "TIEMPO=+media: extra minutes are written +1 to +600"},
        CasoPerfil{"LecturaAjena", "1001,LECTURA=si", "", "LECTURA=si: LECTURA is SI, AUTO or NO"},
        CasoPerfil{"ColorAjeno", "1001,CONTRASTE=AZUL", "",
                   "CONTRASTE=AZUL: CONTRASTE is AMARILLO_AZUL, NEGRO_ROSA, GRIS, INVERSO or NO"},
        CasoPerfil{"AumentoFueraDeRango", "1001,AUMENTO=450", "", "AUMENTO=450: AUMENTO is a whole percent from 100 to 400"},
        CasoPerfil{"EntradaAjena", "1001,TIEMPOS=2", "",
                   "unknown entry TIEMPOS (TIEMPO, LECTURA, CONTRASTE, AUMENTO, ELIMINADOR or PAUSAS)"},
        CasoPerfil{"Repetida", "1001,TIEMPO=2,TIEMPO=3", "TIEMPO=2", "TIEMPO again: the first one applies"},
        CasoPerfil{"SinFicha", ",PAUSAS=SI", "PAUSAS=SI", "no applicant number before the first \",\""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// 90 × 1.5 = 135. 25 × 1.25 = 31.25, which becomes 31. Minutos adds its 30 to 90 for 120.
// SinLimite is checked through SinLimite() rather than through a number from Limite.
TEST(Adaptaciones, ElLimiteCreceConElFactorOLosMinutosYSinLimiteSeDice)
{
    TAdaptaciones a;
    EXPECT_EQ(a.Limite(90), 90);
    a.Tiempo = {Tipo::Factor, 1.5, 0};
    EXPECT_EQ(a.Limite(90), 135);
    a.Tiempo = {Tipo::Factor, 1.25, 0};
    EXPECT_EQ(a.Limite(25), 31) << "rounded to the nearest minute";
    a.Tiempo = {Tipo::Minutos, 1, 30};
    EXPECT_EQ(a.Limite(90), 120);
    a.Tiempo = {Tipo::SinLimite};
    EXPECT_TRUE(a.SinLimite());
}

TEST(Adaptaciones, ElPerfilEsLaPrimeraLineaDeLaFichaYLosComentariosNoCuentan)
{
    const TLineas lineas{"; perfiles del grupo A", "", "10011,TIEMPO=2", "1001,TIEMPO=1.5", "1001,TIEMPO=3"};
    // "10011" must not match "1001", so the applicant number is compared whole. The comment line
    // and the blank line are skipped, and of the two 1001 lines the first (1.5, not 3) wins.
    EXPECT_EQ(PerfilDe(lineas, "1001").Tiempo, (TTiempoAdaptado{Tipo::Factor, 1.5, 0}));
    // "100" matches no line, so the profile has no accommodation at all.
    EXPECT_FALSE(PerfilDe(lineas, "100").Alguna());
}

TEST(Adaptaciones, LasHerramientasDeTodosSeSumanAlPerfil)
{
    TAdaptaciones a;
    a.Lectura = TLectura::Auto;
    // The return value lists the names that were not recognised. Spaces after a comma are
    // accepted.
    EXPECT_EQ(AgregaHerramientas("ELIMINADOR, LECTURA,PAUSAS", a), std::vector<std::string>{});
    EXPECT_TRUE(a.Eliminador);
    EXPECT_TRUE(a.Pausas);
    EXPECT_EQ(a.Lectura, TLectura::Auto) << "a profile's automatic reading stays";
    TAdaptaciones b;
    // LUPA is returned as unknown, and the known PAUSAS is still applied.
    EXPECT_EQ(AgregaHerramientas("LUPA,PAUSAS", b), std::vector<std::string>{"LUPA"});
    EXPECT_EQ(AgregaHerramientas("", b), std::vector<std::string>{});
}

TEST(Adaptaciones, LaDescripcionLaLeeElAspirante)
{
    TAdaptaciones a = LeePerfil("1,TIEMPO=+30,LECTURA=SI,CONTRASTE=INVERSO,PAUSAS=SI").Adaptaciones;
    // The description is produced in Windows-1252 and converted to UTF-8 so it can be compared
    // with a literal containing "á".
    EXPECT_EQ(Cp1252AUtf8(DescripcionDeAdaptaciones(a)),
              "30 minutos más, lectura en voz alta (F9), colores blanco sobre negro, pausas (P)");
}

}
