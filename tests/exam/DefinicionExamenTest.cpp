/*
 * Checks that LeeDefinicion splits a definition line into a permutation file and count/pattern
 * groups whose counts add up to Reactivos(), and that ArchivoDeVersion writes the version number
 * into a file pattern.
 */
#include "exam/DefinicionExamen.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinicionExamen, PermutationFileThenCountAndPatternPairs)
{
    TDefinicionExamen d;
    ASSERT_TRUE(LeeDefinicion("perm.exf,40,LECT?.exf,60,GRAM?.exf", d));
    EXPECT_EQ(d.ArchivoPermutacion, "perm.exf");
    ASSERT_EQ(d.Grupos.size(), 2u);
    EXPECT_EQ(d.Grupos[1].Cantidad, 60);
    EXPECT_EQ(d.Grupos[1].Patron, "GRAM?.exf");
    EXPECT_EQ(d.Reactivos(), 100);

    // A count with nothing after it is still counted, with no pattern.
    ASSERT_TRUE(LeeDefinicion("perm.exf,6,LECT?.exf,6", d));
    EXPECT_EQ(d.Reactivos(), 12);
    EXPECT_EQ(d.Grupos[1].Patron, "");

    int campo = 0;
    // Field 4 holds a pattern where a count is due (perm.exf is field 1), so parsing fails and
    // campo reports the 1-based index 4.
    EXPECT_FALSE(LeeDefinicion("perm.exf,6,LECT?.exf,MATE?.exf,6", d, &campo));
    EXPECT_EQ(campo, 4);
}

TEST(DefinicionExamen, TheVersionGoesWhereTheQuestionMarkIs)
{
    EXPECT_EQ(ArchivoDeVersion("LECT?.exf", 2), "LECT2.exf");
    EXPECT_EQ(ArchivoDeVersion("items.exf", 3), "3items.exf");
    EXPECT_EQ(ArchivoDeVersion("A?B?.exf", 1), "A1B?.exf");
}

}
