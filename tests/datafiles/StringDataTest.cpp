/*
 * Checks TStringData, which splits only at the comma, against the same CasosSepara rows, and its
 * Borra, which removes a field and moves the later fields up.
 */
#include "datafiles/StringData.h"

#include "CasosSepara.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class SeparaConBorrado : public testing::TestWithParam<CasoSepara> {};

TEST_P(SeparaConBorrado, SeparaEnLaComa)
{
    const auto& c = GetParam();
    TStringData s;
    s.Separa(c.texto);
    ASSERT_EQ(s.Count(), static_cast<int>(c.campos.size()));
    for (std::size_t i = 0; i < c.campos.size(); ++i)
        EXPECT_EQ(s.Campo(static_cast<int>(i + 1)), c.campos[i]) << "field " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Campos, SeparaConBorrado, testing::ValuesIn(CasosSepara),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(StringData, BorraSubeLosCamposPosteriores)
{
    TStringData s;
    s.Separa("a,b,c");
    // a,b,c loses field 1 twice, which leaves c as field 1; Borra(2) then names no field and
    // changes nothing.
    s.Borra(1);
    s.Borra(1);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Campo(1), "c");
    s.Borra(2);
    EXPECT_EQ(s.Count(), 1);
}

TEST(StringData, UnTextoVacioConservaLosCamposAnteriores)
{
    TStringData s;
    s.Separa("x,y");
    // An empty text leaves x and y in place.
    s.Separa("");
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Campo(1), "x");
}

TEST(StringData, ElCampoCeroEsUnErrorDelLlamador)
{
    TStringData s;
    s.Separa("a");
    EXPECT_THROW(s.Campo(0), std::out_of_range);
}

}
