/*
 * Tests TMarcas, the marked positions of a sheet kept in their own encrypted file beside it. The
 * tests cover the file's name, toggling marks and struck options, saving with the sheet's key and
 * size, and reading the file back. A save runs in the background: Graba returns something the test
 * waits on before it reads the file. Version 1.0 holds only marked positions. Version 1.1 adds an
 * "Eliminadas" line followed by position,place pairs. A file that breaks the layout is moved aside
 * to a free ".ilegible" name and leaves no marks.
 */
#include "exam/Marcas.h"

#include "datafiles/ArchivoCifrado.h"
#include "support/AplicacionQt.h"
#include "support/HojasPrueba.h"
#include "support/Temporal.h"

#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Marcas, ElArchivoVaJuntoALaHojaConOtraExtension)
{
    // The extension is replaced when there is one and added when there is none; the dot in a
    // folder name does not count as an extension.
    EXPECT_EQ(TMarcas::ArchivoDe("/var/lib/Q/Resultados/1234.dat"), "/var/lib/Q/Resultados/1234.mrc");
    EXPECT_EQ(TMarcas::ArchivoDe("/una.carpeta/1234"), "/una.carpeta/1234.mrc");
}

TEST(Marcas, AlternarMarcaYDesmarca)
{
    TMarcas m;
    // Alterna answers whether the position is marked after the toggle: 3 on, 1 on, then 3 off
    // again.
    EXPECT_TRUE(m.Alterna(3));
    EXPECT_TRUE(m.Alterna(1));
    EXPECT_FALSE(m.Alterna(3));
    EXPECT_TRUE(m.Marcada(1));
    EXPECT_FALSE(m.Marcada(3));
    EXPECT_EQ(m.Cuantas(), 1);
}

TEST(Marcas, SeGrabaCifradaConLaLlaveDeLaHojaYSeLeeIgual)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "1234.mrc";
    TMarcas m;
    m.Alterna(7);
    m.Alterna(2);
    QObject receptor;
    bool fallo = false;
    // The callback would record a failed save; wait() blocks until the background write is done,
    // so the file can be read right after.
    m.Graba(archivo, LlavePrueba, 9, &receptor, [&](const std::string&, const std::string&) { fallo = true; }).wait();
    EXPECT_FALSE(fallo);
    // The lines are the header, the sheet size given to Graba, then the marked positions in
    // ascending order: 7 and 2 are written as 2, 7.
    EXPECT_EQ(LeeCifrado(archivo), (TLineas{"Ver 1.0 Marcas", "9", "2", "7"}));
    TMarcas leidas;
    EXPECT_EQ(leidas.Lee(archivo, LlavePrueba, 9), TMarcas::Lectura::Leida);
    EXPECT_EQ(leidas.Posiciones(), m.Posiciones());
    // A missing file is not an error: it answers NoHay and leaves the set empty.
    EXPECT_EQ(leidas.Lee(tmp / "otra.mrc", LlavePrueba, 9), TMarcas::Lectura::NoHay);
    EXPECT_EQ(leidas.Cuantas(), 0);
}

struct Ilegible {
    const char* nombre;
    TLineas lineas;
};

// Each row breaks one rule against a sheet of size 9: the exact header, the size line, positions 1
// to 9, numeric lines, struck pairs only in 1.1, and each pair a position with a place from 1 to
// 5.
const Ilegible ilegibles[] = {
    {"Vacio", {}},
    {"OtraCabecera", {"Ver 1.0 Permutaciones", "9", "1"}},
    {"DeUnaHojaDeOtroTamano", {"Ver 1.0 Marcas", "10", "1"}},
    {"PosicionFueraDeLaHoja", {"Ver 1.0 Marcas", "9", "10"}},
    {"PosicionCero", {"Ver 1.0 Marcas", "9", "0"}},
    {"RenglonQueNoEsNumero", {"Ver 1.0 Marcas", "9", "x"}},
    // Struck options belong to the second version only.
    {"EliminadasEnLaVersion10", {"Ver 1.0 Marcas", "9", "1", "Eliminadas", "1,2"}},
    {"EliminadaSinLugar", {"Ver 1.1 Marcas", "9", "Eliminadas", "3"}},
    {"EliminadaEnLugar6", {"Ver 1.1 Marcas", "9", "Eliminadas", "3,6"}},
    {"EliminadaFueraDeLaHoja", {"Ver 1.1 Marcas", "9", "Eliminadas", "10,1"}},
};

class MarcasIlegibles : public ::testing::TestWithParam<Ilegible> {};

TEST_P(MarcasIlegibles, SeApartanSinPerderseYNoDejanMarcas)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "1234.mrc";
    // With ".ilegible" taken, the bad file has to go to ".ilegible.2".
    EscribeBytes(archivo + ".ilegible", "anterior");
    EscribeCifrado(archivo, GetParam().lineas);
    const std::string bytes = LeeBytes(archivo);
    TMarcas m;
    // A mark set before the read is dropped, so a failed read never mixes old and new marks.
    m.Alterna(4);
    EXPECT_EQ(m.Lee(archivo, LlavePrueba, 9), TMarcas::Lectura::Ilegible);
    EXPECT_EQ(m.Cuantas(), 0);
    EXPECT_FALSE(Existe(archivo));
    // An earlier one set aside stays as it was.
    EXPECT_EQ(LeeBytes(archivo + ".ilegible"), "anterior");
    EXPECT_EQ(LeeBytes(archivo + ".ilegible.2"), bytes);
}

INSTANTIATE_TEST_SUITE_P(Marcas, MarcasIlegibles, ::testing::ValuesIn(ilegibles),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Marcas, LasOpcionesEliminadasVanTrasLasMarcasEnLaVersion11YSeLeenDeNuevo)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "1234.mrc";
    TMarcas m;
    m.Alterna(2);
    // AlternaEliminada takes a position and a place and answers whether that option is struck
    // afterwards; the second toggle of 1,1 clears it again.
    EXPECT_TRUE(m.AlternaEliminada(5, 3));
    EXPECT_TRUE(m.AlternaEliminada(1, 4));
    EXPECT_TRUE(m.AlternaEliminada(1, 1));
    EXPECT_FALSE(m.AlternaEliminada(1, 1));
    QObject receptor;
    m.Graba(archivo, LlavePrueba, 9, &receptor, [](const std::string&, const std::string&) {}).wait();
    // Pairs are written sorted by position, and 1,1 is gone after its second toggle.
    EXPECT_EQ(LeeCifrado(archivo), (TLineas{"Ver 1.1 Marcas", "9", "2", "Eliminadas", "1,4", "5,3"}));
    TMarcas leidas;
    EXPECT_EQ(leidas.Lee(archivo, LlavePrueba, 9), TMarcas::Lectura::Leida);
    EXPECT_EQ(leidas.Posiciones(), m.Posiciones());
    EXPECT_EQ(leidas.Eliminadas(), m.Eliminadas());

    // A file of the first version still reads, with nothing struck; and
    // without struck options the first version is what is written.
    EscribeCifrado(archivo, {"Ver 1.0 Marcas", "9", "3"});
    EXPECT_EQ(leidas.Lee(archivo, LlavePrueba, 9), TMarcas::Lectura::Leida);
    EXPECT_TRUE(leidas.Marcada(3));
    EXPECT_TRUE(leidas.Eliminadas().empty());
    // With nothing struck, Lineas writes the 1.0 layout.
    EXPECT_EQ(leidas.Lineas(9), (TLineas{"Ver 1.0 Marcas", "9", "3"}));
}

TEST(Marcas, UnArchivoConOtraLlaveEsIlegible)
{
    CarpetaTemporal tmp;
    const std::string archivo = tmp / "1234.mrc";
    // Encrypting with a different key makes the file unreadable to LlavePrueba, and it is moved
    // aside like any other bad file.
    EncryptToFile(archivo, LlavePrueba + 1, {"Ver 1.0 Marcas", "9", "1"});
    TMarcas m;
    EXPECT_EQ(m.Lee(archivo, LlavePrueba, 9), TMarcas::Lectura::Ilegible);
    EXPECT_TRUE(Existe(archivo + ".ilegible"));
}

}  // namespace
