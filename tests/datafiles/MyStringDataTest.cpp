/*
 * Checks TMyStringData, which splits a text at a chosen delimiter into fields counted from 1 and
 * keeps the text it split. The shared CasosSepara rows run through the comma. Asking past the last
 * field gives an empty text, field 0 or below throws, and splitting an empty text returns false
 * and leaves the earlier split in place.
 */
#include "datafiles/MyStringData.h"

#include "CasosSepara.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Separa : public testing::TestWithParam<CasoSepara> {};

TEST_P(Separa, SeparaEnLaComa)
{
    const auto& c = GetParam();
    TMyStringData d;
    ASSERT_TRUE(d.Separa(c.texto, ','));
    EXPECT_EQ(d.Total(), static_cast<int>(c.campos.size()));
    EXPECT_EQ(d.Texto(), c.texto);
    for (std::size_t i = 0; i < c.campos.size(); ++i)
        EXPECT_EQ(d.Campo(static_cast<int>(i + 1)), c.campos[i]) << "field " << i + 1;
    // One past the last field is not an error; it gives an empty text.
    EXPECT_EQ(d.Campo(static_cast<int>(c.campos.size() + 1)), "");
}

INSTANTIATE_TEST_SUITE_P(Campos, Separa, testing::ValuesIn(CasosSepara),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(MyStringData, CamposDeUnRegistroDeAspirante)
{
    TMyStringData d;
    ASSERT_TRUE(d.Separa("1234,ANA,07,12/05/2004,0", ','));
    EXPECT_EQ(d.Total(), 5);
    EXPECT_EQ(d.Campo(3), "07");
    EXPECT_EQ(d.Campo(6), "");
}

TEST(MyStringData, OtroDelimitador)
{
    TMyStringData d;
    // With ; as the delimiter the comma is plain text, so a,b stays one field.
    ASSERT_TRUE(d.Separa("a,b;c", ';'));
    EXPECT_EQ(d.Total(), 2);
    EXPECT_EQ(d.Campo(1), "a,b");
}

TEST(MyStringData, UnTextoVacioConservaLosCamposAnteriores)
{
    TMyStringData d;
    EXPECT_EQ(d.Total(), 0);
    ASSERT_TRUE(d.Separa("x,y", ','));
    EXPECT_FALSE(d.Separa("", ','));
    EXPECT_EQ(d.Total(), 2);
    EXPECT_EQ(d.Texto(), "x,y");
    EXPECT_EQ(d.Campo(2), "y");
}

TEST(MyStringData, ElCampoCeroEsUnErrorDelLlamador)
{
    TMyStringData d;
    d.Separa("a", ',');
    EXPECT_THROW(d.Campo(0), std::out_of_range);
    EXPECT_THROW(d.Campo(-1), std::out_of_range);
}

}
