/*
 * Checks that TLista reads an enciphered file of key,name lines, keeps each raw line, splits it
 * into a key and a name at the commas, and can be cut down to a single key. Every test writes the
 * file with EncryptToFile in a temporary folder and sets Llave before calling Lee, because Lee
 * deciphers the file with that key.
 */
#include "datafiles/Lista.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ListaTest : public testing::Test {
protected:
    // Writes lineas under key 4660 and reads them back with the same key; the key must be on the
    // list before Lee runs.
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

TEST_F(ListaTest, ClavesYNombres)
{
    TLista l = Lee({"07,PREPARATORIA 7,extra", "SIN COMA", ",SOLO NOMBRE", "08,"});
    EXPECT_EQ(l.Renglones(), (TLineas{"07,PREPARATORIA 7,extra", "SIN COMA", ",SOLO NOMBRE", "08,"}));
    // The key is the text before the first comma and the name is the next field, so "extra" is
    // dropped from the name but kept in Renglones. A line with no comma gives an empty key and is
    // all name, and "08," gives an empty name.
    EXPECT_EQ(l.Claves(), (TLineas{"07", "", "", "08"}));
    EXPECT_EQ(l.Nombres(), (TLineas{"PREPARATORIA 7", "SIN COMA", "SOLO NOMBRE", ""}));
    EXPECT_EQ(l.ClaveDe(0), "07");
    EXPECT_EQ(l.NombreDe(1), "SIN COMA");
    // Indexes count from zero over the four lines, so 4 and -1 both fall outside and throw.
    EXPECT_THROW(l.ClaveDe(4), std::out_of_range);
    EXPECT_THROW(l.NombreDe(-1), std::out_of_range);
}

TEST_F(ListaTest, UnaLlaveMayorQue65535UsaSus16BitsBajos)
{
    EncryptToFile(dir_ / "lista.exf", 4660, {"07,A"});
    TLista l;
    // 0x10000 + 4660 is 70196; only its low 16 bits, 4660, are used, so the file still deciphers.
    l.Llave = 0x10000 + 4660;
    l.Lee(dir_ / "lista.exf");
    EXPECT_EQ(l.Claves(), TLineas{"07"});
}

TEST_F(ListaTest, DejaSoloConservaLasMayusculasDelLlamador)
{
    TLista l = Lee({"ab1,UNO", "AB2,DOS", "ab2,DOS BIS"});
    // Keys match without regard to case, and the kept entry is the first match, AB2 with DOS
    // rather than DOS BIS. Its key, and the key inside its raw line, take the caller's spelling
    // aB2.
    EXPECT_TRUE(l.DejaSolo("aB2"));
    EXPECT_EQ(l.Claves(), TLineas{"aB2"});
    EXPECT_EQ(l.Nombres(), TLineas{"DOS"});
    EXPECT_EQ(l.Renglones(), TLineas{"aB2,DOS"});
}

TEST_F(ListaTest, DejaSoloConUnaClaveDesconocidaOVaciaNoCambiaNada)
{
    TLista l = Lee({"01,UNO", "02,DOS"});
    EXPECT_FALSE(l.DejaSolo("03"));
    EXPECT_FALSE(l.DejaSolo(""));
    EXPECT_EQ(l.Claves(), (TLineas{"01", "02"}));
    EXPECT_EQ(l.Renglones(), (TLineas{"01,UNO", "02,DOS"}));
}

TEST_F(ListaTest, UnArchivoQueFaltaLanzaYConservaLasListas)
{
    TLista l = Lee({"01,UNO"});
    // otra.exf was never written, so Lee throws EArchivo and all three lists keep what the earlier
    // read left.
    EXPECT_THROW(l.Lee(dir_ / "otra.exf"), EArchivo);
    EXPECT_EQ(l.Claves(), TLineas{"01"});
    EXPECT_EQ(l.Nombres(), TLineas{"UNO"});
    EXPECT_EQ(l.Renglones(), TLineas{"01,UNO"});
}

TEST_F(ListaTest, LeerDeNuevoReemplazaElContenido)
{
    TLista l = Lee({"01,UNO", "02,DOS"});
    EncryptToFile(dir_ / "lista.exf", 4660, {"09,NUEVE"});
    // A second read replaces the lists rather than adding to them.
    l.Lee(dir_ / "lista.exf");
    EXPECT_EQ(l.Claves(), TLineas{"09"});
}

}
