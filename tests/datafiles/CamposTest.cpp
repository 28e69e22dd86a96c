/*
 * Checks how TMyStringData and TStringData split a text into fields, numbered from 1: both classes
 * give the same fields from the same table. Further tests cover how each class handles empty text,
 * invalid indexes and field removal. It also checks TLista, which reads an enciphered list file
 * into codes and names; ListaTest writes that file with EncryptToFile and sets Llave before each
 * Lee.
 */
#include "datafiles/Lista.h"
#include "datafiles/MyStringData.h"
#include "datafiles/StringData.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct CasoSepara {
    const char* nombre;
    const char* texto;
    std::vector<std::string> campos;
};

void PrintTo(const CasoSepara& c, std::ostream* os) { *os << c.nombre; }

class Separa : public testing::TestWithParam<CasoSepara> {};

// Split rules the table fixes: a field starting with '#' is dropped, and a trailing comma adds no
// field. Yet "," gives one empty field and ",," gives two.
TEST_P(Separa, SplitsAtTheComma)
{
    const auto& c = GetParam();
    TMyStringData mio;
    ASSERT_TRUE(mio.Separa(c.texto, ','));
    EXPECT_EQ(mio.Total(), static_cast<int>(c.campos.size()));
    // Texto keeps the whole text as given, including dropped '#' fields and a trailing comma.
    EXPECT_EQ(mio.Texto(), c.texto);
    TStringData otro;
    otro.Separa(c.texto);
    ASSERT_EQ(otro.Count(), static_cast<int>(c.campos.size()));
    for (std::size_t i = 0; i < c.campos.size(); ++i) {
        EXPECT_EQ(mio.Campo(static_cast<int>(i + 1)), c.campos[i]) << "field " << i + 1;
        EXPECT_EQ(otro.Campo(static_cast<int>(i + 1)), c.campos[i]) << "field " << i + 1;
    }
    // One past the last field reads as an empty string rather than throwing.
    EXPECT_EQ(mio.Campo(static_cast<int>(c.campos.size() + 1)), "");
}

INSTANTIATE_TEST_SUITE_P(
    Campos, Separa,
    testing::Values(CasoSepara{"EmptyFieldInTheMiddle", "a,,b", {"a", "", "b"}},
                    CasoSepara{"EmptyFirstField", ",a", {"", "a"}},
                    CasoSepara{"TrailingCommaAddsNoField", "a,b,", {"a", "b"}},
                    CasoSepara{"HashFieldIsDropped", "a,#x,b", {"a", "b"}},
                    CasoSepara{"OnlyHashGivesNoField", "#", {}},
                    CasoSepara{"HashOnlyAtTheStartCounts", "a,x#,b", {"a", "x#", "b"}},
                    CasoSepara{"OnlyComma", ",", {""}},
                    CasoSepara{"TwoCommas", ",,", {"", ""}},
                    CasoSepara{"NoComma", "abc", {"abc"}},
                    CasoSepara{"ApplicantRecord", "1234,ANA,07,12/05/2004,0", {"1234", "ANA", "07", "12/05/2004", "0"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MyStringData, ApplicantRecordFields)
{
    TMyStringData d;
    ASSERT_TRUE(d.Separa("1234,ANA,07,12/05/2004,0", ','));
    EXPECT_EQ(d.Total(), 5);
    EXPECT_EQ(d.Campo(3), "07");
    EXPECT_EQ(d.Campo(6), "");
}

TEST(MyStringData, OtherDelimiter)
{
    TMyStringData d;
    // With ';' as the delimiter, the comma is ordinary text, so "a,b;c" gives two fields.
    ASSERT_TRUE(d.Separa("a,b;c", ';'));
    EXPECT_EQ(d.Total(), 2);
    EXPECT_EQ(d.Campo(1), "a,b");
}

// Separa on empty text returns false and leaves the earlier fields and Texto in place, in both
// classes.
TEST(MyStringData, EmptyTextKeepsTheOldFields)
{
    TMyStringData d;
    EXPECT_EQ(d.Total(), 0);
    ASSERT_TRUE(d.Separa("x,y", ','));
    EXPECT_FALSE(d.Separa("", ','));
    EXPECT_EQ(d.Total(), 2);
    EXPECT_EQ(d.Texto(), "x,y");
    EXPECT_EQ(d.Campo(2), "y");

    TStringData s;
    s.Separa("x,y");
    s.Separa("");
    EXPECT_EQ(s.Count(), 2);
    EXPECT_EQ(s.Campo(1), "x");
}

// Field 0 and negative numbers throw std::out_of_range, while past-the-end numbers give "".
TEST(MyStringData, FieldZeroIsACallerError)
{
    TMyStringData d;
    d.Separa("a", ',');
    EXPECT_THROW(d.Campo(0), std::out_of_range);
    EXPECT_THROW(d.Campo(-1), std::out_of_range);
    TStringData s;
    s.Separa("a");
    EXPECT_THROW(s.Campo(0), std::out_of_range);
}

// Borra(1) on a,b,c leaves b,c, and again leaves c. Borra(2) with one field left changes nothing.
TEST(StringData, BorraMovesLaterFieldsUp)
{
    TStringData s;
    s.Separa("a,b,c");
    s.Borra(1);
    s.Borra(1);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.Campo(1), "c");
    s.Borra(2);
    EXPECT_EQ(s.Count(), 1);
}

class ListaTest : public testing::Test {
protected:
    // Writes the lines enciphered with key 4660 into this fixture's temporary folder, then reads
    // them back with the same key.
    TLista Lee(const TLineas& lineas)
    {
        EncryptToFile(dir_ / "lista.exf", 4660, lineas);
        TLista l;
        l.Llave = 4660;
        l.Lee(dir_ / "lista.exf");
        return l;
    }

    CarpetaTemporal dir_;
};

// The code is the text before the first comma and the name the second field; later fields are
// ignored. A line without a comma has no code and is all name. ClaveDe and NombreDe count from 0
// and throw past either end.
TEST_F(ListaTest, CodesAndNames)
{
    TLista l = Lee({"07,PREPARATORIA 7,extra", "SIN COMA", ",SOLO NOMBRE", "08,"});
    EXPECT_EQ(l.Renglones(), (TLineas{"07,PREPARATORIA 7,extra", "SIN COMA", ",SOLO NOMBRE", "08,"}));
    EXPECT_EQ(l.Claves(), (TLineas{"07", "", "", "08"}));
    EXPECT_EQ(l.Nombres(), (TLineas{"PREPARATORIA 7", "SIN COMA", "SOLO NOMBRE", ""}));
    EXPECT_EQ(l.ClaveDe(0), "07");
    EXPECT_EQ(l.NombreDe(1), "SIN COMA");
    EXPECT_THROW(l.ClaveDe(4), std::out_of_range);
    EXPECT_THROW(l.NombreDe(-1), std::out_of_range);
}

// 0x10000 + 4660 reads the file written with 4660, since only the low 16 bits of Llave are used.
TEST_F(ListaTest, KeyAbove65535UsesItsLow16Bits)
{
    EncryptToFile(dir_ / "lista.exf", 4660, {"07,A"});
    TLista l;
    l.Llave = 0x10000 + 4660;
    l.Lee(dir_ / "lista.exf");
    EXPECT_EQ(l.Claves(), TLineas{"07"});
}

// The code match ignores case and the first matching line wins, so "ab2,DOS BIS" is dropped. The
// kept code is rewritten in the caller's spelling, also in Renglones.
TEST_F(ListaTest, DejaSoloKeepsTheCallersLetterCase)
{
    TLista l = Lee({"ab1,UNO", "AB2,DOS", "ab2,DOS BIS"});
    EXPECT_TRUE(l.DejaSolo("aB2"));
    EXPECT_EQ(l.Claves(), TLineas{"aB2"});
    EXPECT_EQ(l.Nombres(), TLineas{"DOS"});
    EXPECT_EQ(l.Renglones(), TLineas{"aB2,DOS"});
}

TEST_F(ListaTest, DejaSoloOfUnknownOrEmptyCodeChangesNothing)
{
    TLista l = Lee({"01,UNO", "02,DOS"});
    EXPECT_FALSE(l.DejaSolo("03"));
    EXPECT_FALSE(l.DejaSolo(""));
    EXPECT_EQ(l.Claves(), (TLineas{"01", "02"}));
    EXPECT_EQ(l.Renglones(), (TLineas{"01,UNO", "02,DOS"}));
}

// A failed read throws EArchivo and leaves the lists of the earlier read untouched.
TEST_F(ListaTest, MissingFileRaisesAndKeepsTheLists)
{
    TLista l = Lee({"01,UNO"});
    EXPECT_THROW(l.Lee(dir_ / "otra.exf"), EArchivo);
    EXPECT_EQ(l.Claves(), TLineas{"01"});
    EXPECT_EQ(l.Nombres(), TLineas{"UNO"});
    EXPECT_EQ(l.Renglones(), TLineas{"01,UNO"});
}

// A second Lee replaces the lists instead of appending to them.
TEST_F(ListaTest, ReadingAgainReplacesTheContent)
{
    TLista l = Lee({"01,UNO", "02,DOS"});
    EncryptToFile(dir_ / "lista.exf", 4660, {"09,NUEVE"});
    l.Lee(dir_ / "lista.exf");
    EXPECT_EQ(l.Claves(), TLineas{"09"});
}

}
