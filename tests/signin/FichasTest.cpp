// Applicant records: exact-key search, the record kept after a failed
// search, and appending to enciphered and plain applicant files.
#include "datafiles/EncryptIt.h"
#include "datafiles/Texto1252.h"
#include "signin/Fichas.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <gtest/gtest.h>

namespace {

const TLineas Archivo = {"0123,CERO", "123,PRIMERO,07", "123,SEGUNDO", "sin coma", "456", ",vacia",
                         "789,#oculto,07,A"};

struct CasoBusca {
    const char* nombre;
    const char* ficha;
    bool encontrada;
    const char* campo2;
};

class Busca : public ::testing::TestWithParam<CasoBusca> {};

TEST_P(Busca, ComparaLaClaveExactamente)
{
    const CasoBusca& c = GetParam();
    CarpetaTemporal tmp;
    for (bool cifrado : {true, false}) {
        TFichas f;
        f.Llave = 777;
        f.Encriptado = cifrado;
        const std::string archivo = tmp / (cifrado ? "cifrado.exf" : "plano.exf");
        if (cifrado) {
            EncryptToFile(archivo, 777, Archivo);
        } else {
            std::string texto;
            for (const auto& l : Archivo)
                texto += l + "\r\n";
            EscribeBytes(archivo, texto);
        }
        EXPECT_EQ(f.Busca(c.ficha, archivo), c.encontrada) << (cifrado ? "enciphered" : "plain");
        EXPECT_EQ(f.Campo(2), c.campo2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Claves, Busca,
    ::testing::Values(CasoBusca{"ConCeroALaIzquierdaNoCoincide", "0123", true, "CERO"},
                      CasoBusca{"LaPrimeraDeDosLineasGana", "123", true, "PRIMERO"},
                      CasoBusca{"UnPrefijoNoBasta", "12", false, ""},
                      CasoBusca{"UnaLineaSinComaNoCoincide", "sin coma", false, ""},
                      CasoBusca{"NiSiendoElNumeroEntero", "456", false, ""},
                      CasoBusca{"UnCampoConAlmohadillaSeDescarta", "789", true, "07"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Fichas, UnaBusquedaFallidaConservaElRegistroAnterior)
{
    CarpetaTemporal tmp;
    EncryptToFile(tmp / "f.exf", 5, Archivo);
    TFichas f;
    f.Llave = 5;
    ASSERT_TRUE(f.Busca("123", tmp / "f.exf"));
    EXPECT_FALSE(f.Busca("999", tmp / "f.exf"));
    EXPECT_FALSE(f.Busca("123", tmp / "no-existe.exf"));
    EXPECT_EQ(f.Campo(2), "PRIMERO");
    EXPECT_EQ(f.Registro(), "123,PRIMERO,07");
    EXPECT_EQ(f.Campo(9), "");
}

TEST(Fichas, RegistrarEnUnArchivoPlanoQueNoExisteLoCreaConCrLf)
{
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TFichas f;
    f.Encriptado = false;
    ASSERT_TRUE(f.Agrega("1234,ANA,07,12/05/2004,0", tmp / "veldrix2.exf"));
    EXPECT_EQ(LeeBytes(tmp / "veldrix2.exf"), "1234,ANA,07,12/05/2004,0\r\n");
    ASSERT_TRUE(f.Agrega("5,LUIS", tmp / "veldrix2.exf"));
    EXPECT_EQ(LeeBytes(tmp / "veldrix2.exf"), "1234,ANA,07,12/05/2004,0\r\n5,LUIS\r\n");
    EXPECT_EQ(f.Registro(), "5,LUIS");
    EXPECT_TRUE(plataforma.mensajes.empty());
}

TEST(Fichas, RegistrarEnUnArchivoCifradoLoAgregaAlFinal)
{
    CarpetaTemporal tmp;
    EncryptToFile(tmp / "f.exf", 99, {"1,A"});
    TFichas f;
    f.Llave = 99;
    ASSERT_TRUE(f.Agrega(W("2,JOSÉ"), tmp / "f.exf"));
    TLineas lineas;
    DecryptFromFile(tmp / "f.exf", 99, lineas);
    EXPECT_EQ(lineas, (TLineas{"1,A", W("2,JOSÉ")}));
    EXPECT_TRUE(f.Busca("2", tmp / "f.exf"));
}

TEST(Fichas, RegistrarEnUnArchivoCifradoQueNoExisteFallaConSuMensaje)
{
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TFichas f;
    EXPECT_FALSE(f.Agrega("1,A", tmp / "veldrix2.exf"));
    EXPECT_FALSE(Existe(tmp / "veldrix2.exf"));
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("veldrix2.exf"), std::string::npos);
    // The record was already replaced by the new line.
    EXPECT_EQ(f.Registro(), "1,A");
}

TEST(Fichas, UnaLineaVaciaNoSeEscribe)
{
    CarpetaTemporal tmp;
    TFichas f;
    f.Encriptado = false;
    EXPECT_FALSE(f.Agrega("", tmp / "f.txt"));
    EXPECT_FALSE(Existe(tmp / "f.txt"));
}

}

namespace {

// Lines a hostile registration could hand over, whatever the window let
// through: none reaches the file, and the record found before stays.
struct CasoRehusado {
    const char* nombre;
    std::string linea;
    const char* motivo;
};

void PrintTo(const CasoRehusado& c, std::ostream* os) { *os << c.nombre; }

class Rehusa : public ::testing::TestWithParam<CasoRehusado> {};

TEST_P(Rehusa, UnaLineaQueFalsificariaAlgoNoSeEscribe)
{
    const CasoRehusado& c = GetParam();
    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    const std::string archivo = tmp / "veldrix2.exf";
    EscribeBytes(archivo, "8450,ANA,07,A,12/05/2004,0\r\n");
    TFichas f;
    f.Encriptado = false;
    ASSERT_TRUE(f.Busca("8450", archivo));
    EXPECT_FALSE(f.Agrega(c.linea, archivo));
    EXPECT_EQ(LeeBytes(archivo), "8450,ANA,07,A,12/05/2004,0\r\n");
    EXPECT_EQ(f.Registro(), "8450,ANA,07,A,12/05/2004,0");
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find("veldrix2.exf: "), std::string::npos);
    EXPECT_NE(plataforma.mensajes[0].Utf8().find(c.motivo), std::string::npos) << plataforma.mensajes[0].Utf8();
}

INSTANTIATE_TEST_SUITE_P(
    Lineas, Rehusa,
    ::testing::Values(CasoRehusado{"UnNombreConCrLfYOtroAspirante", "8451,Z\r\n8452,05,B,12/05/2004,0", "control"},
                      CasoRehusado{"UnNumeroConSohYTab", "8\x01\t40,ANA,07,12/05/2004,0", "control"},
                      CasoRehusado{"UnNombreQueEmpiezaConAlmohadilla", "8453,#ANA,07,12/05/2004,0", "campo 2"},
                      CasoRehusado{"UnNumeroQueSubeDeCarpeta", "../../x,ANA,07,12/05/2004,0", "separador"},
                      CasoRehusado{"UnNumeroConPuntoPunto", "..,ANA,07,12/05/2004,0", "\"..\""},
                      CasoRehusado{"UnNumeroVacio", ",ANA,07,12/05/2004,0", "ficha"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
