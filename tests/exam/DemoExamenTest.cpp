// The demo installation's exam content, loaded the way the exam start loads
// it: the definition line, a drawn sheet, and every section in every
// version the sheet uses.
#include "exam/Permuta.h"
#include "exam/Reactivo.h"

#include "ArchivosExamen.h"
#include "datafiles/StringData.h"
#include "datafiles/Texto1252.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The demo installation's sources, found relative to the test data folder.
const std::string Demo = std::string(QUENTIL_TEST_DATA) + "/../../demo/Datos/";

class DemoExamenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sources are plain UTF-8; the installation holds them
        // enciphered in Windows-1252.
        for (const char* nombre : {"veldrix5.exf", "perm.exf", "LECT1.exf", "LECT2.exf", "MATE1.exf", "MATE2.exf",
                                   "LECTURA1.txx", "LECTURA2.txx"}) {
            std::string texto;
            ASSERT_TRUE(Utf8ACp1252(LeeBytes(Demo + nombre), texto)) << nombre;
            TLineas lineas;
            SplitLines(texto, lineas);
            // Each file is written enciphered into the temporary folder under its own name, where
            // Inicia and the tests read it back.
            EscribeCifrado(carpeta / nombre, lineas);
        }
    }

    // What the exam start does for a new sheet of an applicant.
    void Inicia(const std::string& ficha)
    {
        TLineas definicion = LeeCifrado(carpeta / "veldrix5.exf");
        ASSERT_FALSE(definicion.empty());
        // Field 1 of the definition's first line is the permutation file; fields 2, 4, ... are
        // item counts, each followed by its file pattern.
        campos.Separa(definicion[0]);
        hoja.SetLlave(LlavePrueba);
        int total = 0;
        // The sheet's item total is the sum of the even fields, e.g. counts 6 and 6 give 12.
        for (int f = 2; f <= campos.Count(); f += 2)
            total += std::stoi(campos.Campo(f));
        hoja.SetReactivos(total);
        hoja.SetPermutaReactivos(true);
        hoja.SetPermutaOpciones(true);
        hoja.SetVersiones("1,2");
        hoja.SetArchPerm(carpeta / campos.Campo(1));
        // The applicant number's last digit is offered as the version; when SeleccionaVersion
        // rejects it, versions are drawn item by item instead.
        hoja.SetPermutaVersiones(!hoja.SeleccionaVersion(ficha.substr(ficha.size() - 1)));
        ASSERT_TRUE(hoja.GeneraPermuta());
        ASSERT_EQ(hoja.Total_Reactivos(), total);

        // Indexed by item number less one: each entry takes the version of the item shown at
        // position p, with "1" for any item no position reaches.
        versiones.assign(static_cast<std::size_t>(total), "1");
        for (int p = 1; p <= total; ++p)
            versiones[static_cast<std::size_t>(hoja.NumReactivo(p) - 1)] = std::to_string(hoja.VersionReactivo(p));

        banco.SetCantOpciones(5);
        banco.SetLlave(LlavePrueba);
        banco.SetDelimitador("#####");
        banco.SetPathDeDatos(carpeta.Ruta());
        banco.Prepara(total);
        // primero is the first item number of the current group; it advances by each group's count
        // so the groups number their items consecutively.
        int primero = 1;
        for (int f = 2; f <= campos.Count(); f += 2) {
            const int cuantos = std::stoi(campos.Campo(f));
            const std::string patron = campos.Campo(f + 1);
            const auto q = patron.find('?');
            for (int i = 1; i <= hoja.CantVersiones(); ++i) {
                const std::string v = std::to_string(hoja.NumVersion(i));
                // The version replaces the pattern's '?', so LECT?.exf with version 2 loads
                // LECT2.exf, once for each version the sheet uses.
                banco.Carga(patron.substr(0, q) + v + patron.substr(q + 1), versiones, v, primero, 1, cuantos);
            }
            primero += cuantos;
        }
    }

    // Joins the question's lines and turns them from Windows-1252 back into UTF-8 for comparison.
    std::string Pregunta(int n) const
    {
        TLineas l;
        banco.Pregunta(n, l);
        std::string t;
        for (const auto& x : l)
            t += x;
        return Cp1252AUtf8(t);
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TStringData campos;
    TPermuta hoja;
    TReactivo banco;
    TLineas versiones;
};

TEST_F(DemoExamenTest, EveryItemOfEveryVersionLoads)
{
    for (const char* ficha : {"1001", "1002", "1007"}) {
        SCOPED_TRACE(ficha);
        Inicia(ficha);
        // 12 is the demo's item total, as summed from its definition.
        ASSERT_EQ(banco.Contador(), 12);
        for (int n = 1; n <= 12; ++n) {
            EXPECT_NE(Pregunta(n), "nada") << n;
            for (int k = 1; k <= 5; ++k) {
                TLineas l;
                banco.Opcion(n, k, l);
                ASSERT_FALSE(l.empty());
                EXPECT_NE(l[0], "nada") << n << "," << k;
                // Option 5 of every item is the same fixed answer.
                if (k == 5) {
                    EXPECT_EQ(Cp1252AUtf8(l[0]), "No lo sé.");
                }
            }
            const std::string version = versiones[static_cast<std::size_t>(n - 1)];
            // Item 8 tells its version apart by its fractions.
            if (n == 8) {
                EXPECT_NE(Pregunta(8).find(version == "1" ? "3/4" : "2/3"), std::string::npos);
            }
        }
        // Frees the loaded bank before the next applicant's Inicia prepares it again.
        banco.Libera();
    }
    // No applicant's load may raise a message on the platform.
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST_F(DemoExamenTest, ReadingTextsPictureAndClipAreNamedAndPresent)
{
    Inicia("1001");
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(banco.ArchivoTexto(n), "LECTURA1.txx");
    for (int n = 4; n <= 5; ++n)
        EXPECT_EQ(banco.ArchivoTexto(n), "LECTURA2.txx");
    EXPECT_EQ(banco.ArchivoMedio(6), "sonido1.wav");
    EXPECT_EQ(banco.ArchivoMedio(7), "IM3_JPG");
    EXPECT_TRUE(Existe(Demo + "sonido1.wav"));
    EXPECT_EQ(LeeCifrado(carpeta / "LECTURA1.txx").size(), 4u);
    // The reading items of one text stay together: the blocks follow them.
    EXPECT_EQ(hoja.Bloques(), (std::vector<int>{3, 2, 1, 6}));
}

TEST_F(DemoExamenTest, ApplicantNumberChoosesOneVersionOrDrawsEach)
{
    Inicia("1002");
    // Last digit 2 is among the versions "1,2", so one version is used and every item gets it.
    EXPECT_EQ(hoja.CantVersiones(), 1);
    EXPECT_TRUE(std::all_of(versiones.begin(), versiones.end(), [](const std::string& v) { return v == "2"; }));
}

}
