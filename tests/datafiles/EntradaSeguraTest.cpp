/*
 * Checks the three tests a text must pass before it is written: as a record split at a delimiter,
 * as a file name, and as a single line. Each answers "" when the text may be written, or a reason
 * in code page 1252. The reason is turned into UTF-8 before the expected fragment is looked for.
 */
#include "datafiles/EntradaSegura.h"

#include "datafiles/Texto1252.h"

#include <gtest/gtest.h>

namespace {

// One text and what each check answers for it: "" when it may be written,
// otherwise a part of the reason.
struct Caso {
    const char* nombre;
    std::string texto;
    // FalloDeLinea rejects only line breaks. FalloDeRegistro also rejects a field starting with
    // '#', an empty first field, path separators, "..", a lone ".", and control bytes.
    const char* comoRegistro;
    const char* comoNombreDeArchivo;
    const char* comoLinea;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class Escritura : public testing::TestWithParam<Caso> {};

// An empty expectation demands an empty answer; otherwise the fragment must appear, and the full
// reason is printed on failure.
void Espera(const std::string& fallo, const char* esperado)
{
    if (*esperado == '\0')
        EXPECT_EQ(Cp1252AUtf8(fallo), "");
    else
        EXPECT_NE(Cp1252AUtf8(fallo).find(esperado), std::string::npos) << Cp1252AUtf8(fallo);
}

TEST_P(Escritura, CadaComprobacionDiceSiSePuedeEscribirYPorQueNo)
{
    const Caso& c = GetParam();
    Espera(FalloDeRegistro(c.texto, ','), c.comoRegistro);
    Espera(FalloDeNombreDeArchivo(c.texto), c.comoNombreDeArchivo);
    Espera(FalloDeLinea(c.texto), c.comoLinea);
}

// The rows that found the faults come first: a name pasted with CR LF and a
// forged record after it, a number with SOH and TAB, a name with "#".
INSTANTIATE_TEST_SUITE_P(
    Casos, Escritura,
    testing::Values(
        Caso{"NombreConCrLfYUnRegistroFalso", "8450,Z\r\n8451,05,B,03/07/2026,0", "control (código 13)",
             "control (código 13)", "salto de línea"},
        Caso{"NumeroConSohYTab", "8\x01\t40,ANA,07", "control (código 1)", "control (código 1)", ""},
        Caso{"NombreQueEmpiezaConAlmohadilla", "8450,#ANA,07,A,0", "el campo 2", "", ""},
        Caso{"ClaveQueEmpiezaConAlmohadilla", "#8450,ANA", "el campo 1", "", ""},
        Caso{"AlmohadillaDentroDeUnCampo", "8450,ANA #2,07", "", "", ""},
        Caso{"RegistroBueno", W("8450,PEDRO PÁRAMO,07,B,0"), "", "", ""},
        Caso{"CampoVacioAlFinal", "8450,ANA,", "", "", ""},
        Caso{"Vacio", "", "vacío", "vacío", ""},
        Caso{"ClaveVacia", ",ANA", "ficha está vacío", "", ""},
        Caso{"ClaveConBarra", "../x,ANA", "separador", "separador", ""},
        Caso{"ClaveConBarraInvertida", "a\\b,ANA", "separador", "separador", ""},
        Caso{"ClaveConPuntoPunto", "a..b,ANA", "\"..\"", "\"..\"", ""},
        Caso{"UnPuntoDentroEsUnNombre", "a.b", "", "", ""},
        Caso{"SoloUnPunto", ".", "es \".\"", "es \".\"", ""},
        Caso{"Suprimir", "84\x7F", "código 127", "código 127", ""},
        Caso{"ByteQue1252NoDefine", "84\x81,ANA", "código 129", "código 129", ""},
        Caso{"ByteNulo", std::string("84\0,ANA", 7), "código 0", "código 0", ""},
        Caso{"SoloRetornoDeCarro", "ANA\r", "código 13", "código 13", "salto de línea"},
        Caso{"TabulacionEnElNombre", "8450,ANA\tLOPEZ", "código 9", "código 9", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Exactly the bytes below 0x20, 0x7F and the five that code page 1252 leaves undefined count as
// control. The other bytes from 0x80 to 0x9F are printable.
TEST(EsControl1252, SoloLosBytesQueNoSonCaracteresImprimibles)
{
    std::string controles;
    for (int b = 0; b < 256; ++b) {
        if (EsControl1252(static_cast<unsigned char>(b)))
            controles.push_back(static_cast<char>(b));
    }
    std::string esperados;
    for (int b = 0; b < 0x20; ++b)
        esperados.push_back(static_cast<char>(b));
    esperados += "\x7F\x81\x8D\x8F\x90\x9D";
    EXPECT_EQ(controles, esperados);
}

}
