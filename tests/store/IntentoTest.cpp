// The attempt's own helpers: its Id, its times, and the JSON form of the
// copy that waits on a workstation.
#include "store/Intento.h"

#include "IntentosDePrueba.h"

#include "store/EAlmacen.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

TEST(Intento, CadaIdEsUnUuidNuevo)
{
    std::set<std::string> ids;
    for (int k = 0; k < 100; ++k) {
        const std::string id = NuevoIdIntento();
        EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 100u);
}

TEST(Intento, LasFechasVanEnUtcIso8601AlSegundo)
{
    using namespace std::chrono;
    EXPECT_EQ(FechaIso(system_clock::time_point{}), "1970-01-01T00:00:00Z");
    // 2026-12-15 09:30:00 UTC, and a fraction that is dropped.
    EXPECT_EQ(FechaIso(system_clock::time_point{seconds{1797327000}} + milliseconds{999}), "2026-12-15T09:30:00Z");
}

TEST(Intento, LaCopiaPendienteVuelveIgual)
{
    TIntento i = IntentoDePrueba("9f3c");
    i.Puntaje = -1.25;
    i.Promedio = 8.333333333333334;
    EXPECT_EQ(IntentoDeJson(IntentoAJson(i)), i);
}

TEST(Intento, LasRespuestasVanConLaCopiaYUnaCopiaSinEllasSigueValiendo)
{
    TIntento i = IntentoDePrueba("9f3d");
    i.Respuestas = {{1, "Matem\xC3\xA1ticas", 2, 7, "Matem\xC3\xA1ticas/7", "3", true, 41},
                    {2, "Lectura", 1, 1, "Lectura/1", "N", false, -1},
                    {3, "Lectura", 1, 4, "Lectura/4", "", false, 0}};
    EXPECT_EQ(IntentoDeJson(IntentoAJson(i)), i);

    TIntento sin = IntentoDePrueba("9f3e");
    const std::string json = IntentoAJson(sin);
    EXPECT_EQ(json.find("respuestas"), std::string::npos);
    EXPECT_TRUE(IntentoDeJson(json).Respuestas.empty());
}

// A copy the previous program left waiting has neither the accommodations
// nor the breaks: it reads as none applied.
TEST(Intento, UnaCopiaSinAdaptacionesNiPausasSigueValiendo)
{
    const TIntento i = IntentoDeJson(
        R"({"id":"v","instalacion":"QUENTIL_DEMO","ficha":"1","nombre":"","examen":1,"inicio":"2026-01-05T09:00:00Z",)"
        R"("fin":"2026-01-05T10:00:00Z","minutos":60,"puesto":"p","puntuacion_examen":500,"promedio":8,)"
        R"("puntuacion_promedio":520,"puntuacion_final":510,"puntaje":12,"aciertos":14,"errores":10,"nose":3,)"
        R"("omitidas":3,"secciones":[]})");
    EXPECT_EQ(i.Id, "v");
    EXPECT_EQ(i.Adaptaciones, "");
    EXPECT_EQ(i.MinutosDePausa, 0);
}

struct Ilegible {
    const char* nombre;
    const char* json;
};

class CopiaIlegible : public ::testing::TestWithParam<Ilegible> {};

TEST_P(CopiaIlegible, SeRechaza) { EXPECT_THROW(IntentoDeJson(GetParam().json), EAlmacen); }

INSTANTIATE_TEST_SUITE_P(
    Intento, CopiaIlegible,
    ::testing::Values(Ilegible{"NoEsJson", "{"}, Ilegible{"NoEsObjeto", "[1]"},
                      Ilegible{"SinFicha", R"({"id":"a","instalacion":"X"})"},
                      Ilegible{"ExamenNoEntero",
                               R"({"id":"a","instalacion":"X","ficha":"1","nombre":"","examen":1.5})"},
                      // Past an int's range: refused before it is turned into one.
                      Ilegible{"ExamenEnorme",
                               R"({"id":"a","instalacion":"X","ficha":"1","nombre":"","examen":6.7e104})"},
                      Ilegible{"ExamenJustoFueraDelRango",
                               R"({"id":"a","instalacion":"X","ficha":"1","nombre":"","examen":2147483648})"},
                      Ilegible{"AdaptacionesQueNoSonTexto", R"({"id":"a","instalacion":"X","ficha":"1","nombre":"",)"
                                                            R"("examen":1,"inicio":"","fin":"","minutos":1,)"
                                                            R"("puesto":"","puntuacion_examen":1,"promedio":1,)"
                                                            R"("puntuacion_promedio":1,"puntuacion_final":1,)"
                                                            R"("puntaje":1,"aciertos":1,"errores":1,"nose":1,)"
                                                            R"("omitidas":1,"adaptaciones":7,"secciones":[]})"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
