#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Cifra.h"
#include "datafiles/EArchivo.h"
#include "datafiles/Lineas.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sys/stat.h>

namespace {

std::string Bytes(std::initializer_list<unsigned> valores)
{
    std::string s;
    for (unsigned v : valores)
        s.push_back(static_cast<char>(v));
    return s;
}

TLineas Relee(const std::string& archivo, unsigned llave)
{
    // Stale lines, more of them than any file here holds: the reader reuses
    // the list's strings and must still leave exactly the file's lines.
    TLineas lineas(9, std::string(80, 'z'));
    DecryptFromFile(archivo, llave, lineas);
    return lineas;
}

struct CasoIdaVuelta {
    const char* nombre;
    unsigned llave;
    TLineas escritas;
    TLineas leidas;
    std::size_t bytes;
};

void PrintTo(const CasoIdaVuelta& c, std::ostream* os) { *os << c.nombre; }

class IdaVuelta : public testing::TestWithParam<CasoIdaVuelta> {};

TEST_P(IdaVuelta, SeEscribeYSeLeeIgual)
{
    const auto& c = GetParam();
    CarpetaTemporal dir;
    const std::string archivo = dir / "f.exf";
    EncryptToFile(archivo, c.llave, c.escritas);
    EXPECT_EQ(LeeBytes(archivo).size(), c.bytes);
    EXPECT_EQ(Relee(archivo, c.llave), c.leidas);
}

INSTANTIATE_TEST_SUITE_P(
    Lineas, IdaVuelta,
    testing::Values(CasoIdaVuelta{"ListaVaciaSonCeroBytes", 4660, {}, {}, 0},
                    CasoIdaVuelta{"UnRenglonVacioSonCeroBytes", 4660, {""}, {}, 0},
                    CasoIdaVuelta{"UnRenglonVacioEnMedioSobrevive", 4660, {"a", "", "b"}, {"a", "", "b"}, 6},
                    CasoIdaVuelta{"UnUltimoRenglonVacioSePierde", 4660, {"a", ""}, {"a"}, 3},
                    CasoIdaVuelta{"LlaveCero", 0, {"1234,ANA", "x"}, {"1234,ANA", "x"}, 11},
                    CasoIdaVuelta{"Llave65535", 65535, {"1234,ANA", "x"}, {"1234,ANA", "x"}, 11},
                    CasoIdaVuelta{"BytesAltosDeLaPaginaDeCodigos", 7, {"\xE1\xF1\x80\xBF", "\xFF"}, {"\xE1\xF1\x80\xBF", "\xFF"}, 7}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The plain stream is handed over as one "line" so that it can hold CR and LF
// anywhere; the reader must apply its own rules to them.
struct CasoFlujo {
    const char* nombre;
    std::string plano;
    TLineas leidas;
};

void PrintTo(const CasoFlujo& c, std::ostream* os) { *os << c.nombre; }

class FlujoPlano : public testing::TestWithParam<CasoFlujo> {};

TEST_P(FlujoPlano, LeeRenglonesSegunSusReglas)
{
    const auto& c = GetParam();
    CarpetaTemporal dir;
    EscribeBytes(dir / "f.exf", EncryptLines(999, {c.plano}));
    EXPECT_EQ(Relee(dir / "f.exf", 999), c.leidas);

    TLineas plano;
    SplitLines(c.plano, plano);
    EXPECT_EQ(plano, c.leidas) << "SplitLines must follow the same rules";
}

INSTANTIATE_TEST_SUITE_P(
    Saltos, FlujoPlano,
    testing::Values(CasoFlujo{"CrSinLfUneLosLados", "a\rb", {"ab"}},
                    CasoFlujo{"LfSoloTerminaUnRenglon", "a\nb", {"a", "b"}},
                    CasoFlujo{"CrLfTerminaUnRenglon", "a\r\nb", {"a", "b"}},
                    CasoFlujo{"LfTrasElUltimoRenglonNoAgregaNada", "a\n", {"a"}},
                    CasoFlujo{"LfSoloEsUnRenglonVacio", "\n", {""}},
                    CasoFlujo{"RenglonesVaciosEntreMedias", "a\r\n\r\n\nb", {"a", "", "", "b"}},
                    CasoFlujo{"SoloCrNoEsNada", "\r\r", {}},
                    CasoFlujo{"CrAntesDelFinal", "a\r", {"a"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Worked by hand from the byte step, independently of the code under test:
// state 0x1234, C1 = 'A' 0x41 ^ 0x12 = 0x53;
// state = (0x1234 + 0x53) * 52845 + 22719 = 250666554 = 0x0EF0DE3A -> 0xDE3A;
// C2 = 'B' 0x42 ^ 0xDE = 0x9C.
TEST(Cifra, PrimerosBytesCalculadosAMano)
{
    EXPECT_EQ(EncryptLines(0x1234, {"AB"}), Bytes({0x53, 0x9C}));
}

// The CR LF between lines goes through the byte step like any other byte.
TEST(Cifra, ElSaltoDeRenglonSeCifra)
{
    EXPECT_EQ(EncryptLines(0x1234, {"A", "B"}), Bytes({0x53, 0xD3, 0xCD, 0x2D}));
}

TEST(Cifra, UnaLlaveMayorQue65535UsaSus16BitsBajos)
{
    const TLineas lineas{"abc", "", "def"};
    EXPECT_EQ(EncryptLines(0x5ABCD, lineas), EncryptLines(0xABCD, lineas));
    CarpetaTemporal dir;
    EncryptToFile(dir / "f.exf", 0xABCD, lineas);
    EXPECT_EQ(Relee(dir / "f.exf", 0x1ABCD), lineas);
}

TEST(Cifra, UnaLlaveEquivocadaDaBasuraSinError)
{
    const TLineas lineas{"[CONTROL]", "LIMITE=90", "GRABAR=5", "TUTOR=TRUE"};
    CarpetaTemporal dir;
    EncryptToFile(dir / "f.exf", 4660, lineas);
    TLineas leidas;
    EXPECT_NO_THROW(DecryptFromFile(dir / "f.exf", 4661, leidas));
    EXPECT_NE(leidas, lineas);
    for (const auto& l : lineas)
        EXPECT_EQ(std::find(leidas.begin(), leidas.end(), l), leidas.end()) << l;
}

TEST(Cifra, LosMismosRenglonesDosVecesDanArchivosIdenticos)
{
    const TLineas lineas{"1234,ANA,07", "", "5678,LUIS,03"};
    CarpetaTemporal dir;
    EncryptToFile(dir / "a.exf", 321, lineas);
    EncryptToFile(dir / "b.exf", 321, lineas);
    EXPECT_EQ(LeeBytes(dir / "a.exf"), LeeBytes(dir / "b.exf"));
    EXPECT_FALSE(LeeBytes(dir / "a.exf").empty());
}

TEST(Cifra, UnArchivoDeCeroBytesSeLeeComoListaVacia)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "f.exf", "");
    EXPECT_EQ(Relee(dir / "f.exf", 1), TLineas{});
}

struct Conocido {
    const char* nombre;
    unsigned llave;
};

void PrintTo(const Conocido& c, std::ostream* os) { *os << c.nombre; }

class ArchivoConocido : public testing::TestWithParam<Conocido> {
protected:
    std::string Ruta(const char* ext) const
    {
        return std::string(QUENTIL_TEST_DATA) + "/cipher/" + GetParam().nombre + ext;
    }
};

TEST_P(ArchivoConocido, SeDescifraEnElTextoPlano)
{
    const std::string plano = LeeBytes(Ruta(".txt"));
    ASSERT_FALSE(plano.empty());
    TLineas esperadas;
    SplitLines(plano, esperadas);
    EXPECT_EQ(Relee(Ruta(".exf"), GetParam().llave), esperadas);
}

TEST_P(ArchivoConocido, SeCifraEnLosMismosBytes)
{
    TLineas lineas;
    SplitLines(LeeBytes(Ruta(".txt")), lineas);
    CarpetaTemporal dir;
    EncryptToFile(dir / "f.exf", GetParam().llave, lineas);
    const std::string conocido = LeeBytes(Ruta(".exf"));
    ASSERT_FALSE(conocido.empty());
    EXPECT_EQ(LeeBytes(dir / "f.exf"), conocido);
}

INSTANTIATE_TEST_SUITE_P(Datos, ArchivoConocido,
                         testing::Values(Conocido{"known1", 4660}, Conocido{"known2", 40713},
                                         Conocido{"known3", 65535}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Cifra, UnArchivoQueFaltaLanzaYDejaLaListaVacia)
{
    CarpetaTemporal dir;
    TLineas lineas{"old"};
    EXPECT_THROW(DecryptFromFile(dir / "missing.exf", 1, lineas), EArchivo);
    EXPECT_TRUE(lineas.empty());
}

TEST(Cifra, UnaCarpetaNoEsUnArchivo)
{
    CarpetaTemporal dir;
    TLineas lineas;
    EXPECT_THROW(DecryptFromFile(dir.Ruta(), 1, lineas), EArchivo);
}

TEST(Cifra, EscribirEnUnaCarpetaQueFaltaLanza)
{
    CarpetaTemporal dir;
    try {
        EncryptToFile(dir / "no/f.exf", 1, {"a"});
        FAIL() << "no error";
    } catch (const EArchivo& e) {
        EXPECT_EQ(e.Archivo(), dir / "no/f.exf");
    }
    EXPECT_FALSE(Existe(dir / "no"));
}

TEST(Cifra, UnContenidoMasCortoReemplazaTodoElArchivo)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "f.exf", 5, {std::string(500, 'x'), "y"});
    EncryptToFile(dir / "f.exf", 5, {"z"});
    EXPECT_EQ(LeeBytes(dir / "f.exf"), EncryptLines(5, {"z"}));
}

// Exam sheets are rewritten through a temporary file; the rewrite must not
// change who may read them.
TEST(Cifra, UnArchivoReemplazadoConservaSusPermisos)
{
    CarpetaTemporal dir;
    const std::string archivo = dir / "f.exf";
    EncryptToFile(archivo, 5, {"a"});
    ASSERT_EQ(::chmod(archivo.c_str(), 0640), 0);
    EncryptToFile(archivo, 5, {"b"});
    struct stat st {};
    ASSERT_EQ(::stat(archivo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A new file is as open as an ordinary create, but never more than its
// folder lets anyone reach it: a private folder holds private files, a
// shared group folder keeps its group's access.
struct ModoNuevo {
    const char* nombre;
    mode_t carpeta;
    mode_t mascara;
    mode_t archivo;
};

class ArchivoNuevo : public ::testing::TestWithParam<ModoNuevo> {};

TEST_P(ArchivoNuevo, TomaLosPermisosQueSuCarpetaDeja)
{
    const ModoNuevo& m = GetParam();
    CarpetaTemporal dir;
    ASSERT_EQ(::chmod(dir.Ruta().c_str(), m.carpeta), 0);
    const mode_t anterior = ::umask(m.mascara);
    EncryptToFile(dir / "f.exf", 5, {"a"});
    ::umask(anterior);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "f.exf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, m.archivo);
}

INSTANTIATE_TEST_SUITE_P(Cifra, ArchivoNuevo,
                         ::testing::Values(ModoNuevo{"CarpetaAbierta", 0755, 027, 0640},
                                           ModoNuevo{"CarpetaAbiertaMascaraComun", 0755, 022, 0644},
                                           ModoNuevo{"CarpetaPrivada", 0700, 022, 0600},
                                           ModoNuevo{"CarpetaDeGrupo", 02775, 002, 0664},
                                           ModoNuevo{"CarpetaDeGrupoSinOtros", 02770, 022, 0640}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Deciphering takes the bytes two at a time; every length, odd or even, and
// every place of a line break must come out as the one-byte step gives it.
TEST(Cifra, CadaLargoSeDescifraComoElPasoPorByte)
{
    const std::string plano = "ab\r\ncd\n\nefg\rh\r\n\r\nijklmnop\nq\r\nrstu\nvwxyz";
    for (std::size_t n = 0; n <= plano.size(); ++n) {
        const std::string trozo = plano.substr(0, n);
        TLineas esperadas, leidas;
        SplitLines(trozo, esperadas);
        DecryptBytes(EncryptLines(0xBEEF, {trozo}), 0xBEEF, leidas);
        EXPECT_EQ(leidas, esperadas) << "length " << n;
    }
}

}

namespace {

// The reading rules written out byte by byte, apart from the code under test.
TLineas LineasReferencia(const std::string& plano)
{
    TLineas lineas;
    std::string actual;
    for (char c : plano) {
        if (c == '\n') {
            lineas.push_back(actual);
            actual.clear();
        } else if (c != '\r') {
            actual.push_back(c);
        }
    }
    if (!actual.empty())
        lineas.push_back(actual);
    return lineas;
}

// Files larger than the pieces they are read in, with lines that straddle
// the pieces, CRs on their own and long lines: every way of deciphering reads
// them by the rules.
TEST(Cifra, LargeFilesReadByTheRulesWithEveryWayOfDeciphering)
{
    std::mt19937 azar(31337);
    std::string plano;
    while (plano.size() < 700000) {
        const unsigned forma = azar() % 20;
        const std::size_t largo = forma == 0 ? 5000 + azar() % 200000 : azar() % 90;
        for (std::size_t i = 0; i < largo; ++i)
            plano.push_back(static_cast<char>(' ' + azar() % 200));
        plano += forma == 1 ? "\r" : forma == 2 ? "\n" : forma == 3 ? "\r\r\n" : "\r\n";
    }
    const TLineas esperadas = LineasReferencia(plano);
    CarpetaTemporal dir;
    EscribeBytes(dir / "grande.exf", EncryptLines(0x2B2B, {plano}));
    const ViaCifra antes = ViaCifraActual();
    for (ViaCifra via : ViasCifra()) {
        ASSERT_TRUE(UsaViaCifra(via));
        EXPECT_EQ(Relee(dir / "grande.exf", 0x2B2B), esperadas) << NombreVia(via);
        TLineas enMemoria{"stale"};
        DecryptBytes(LeeBytes(dir / "grande.exf"), 0x2B2B, enMemoria);
        EXPECT_EQ(enMemoria, esperadas) << NombreVia(via);
    }
    UsaViaCifra(antes);
    TLineas partidas;
    SplitLines(plano, partidas);
    EXPECT_EQ(partidas, esperadas);
}

}

namespace {

// One line of a file, numbered as DecryptFromFile numbers the list.
TEST(Cifra, OneLineOfAFileIsTheLineOfTheList)
{
    std::string plano;
    for (int i = 0; i < 6000; ++i)
        plano += "linea " + std::to_string(i) + (i % 5 == 0 ? "\r\r\n" : i % 7 == 0 ? "\n" : "\r\n");
    plano += "\r\nultima";
    CarpetaTemporal dir;
    EscribeBytes(dir / "f.exf", EncryptLines(9, {plano}));
    const TLineas todas = Relee(dir / "f.exf", 9);
    ASSERT_GT(todas.size(), 6000u);
    std::string linea;
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{3000}, std::size_t{4507}, todas.size() - 1,
                          todas.size()}) {
        ASSERT_TRUE(DecryptLineFromFile(dir / "f.exf", 9, n, linea)) << n;
        EXPECT_EQ(linea, todas[n - 1]) << n;
    }
    EXPECT_FALSE(DecryptLineFromFile(dir / "f.exf", 9, todas.size() + 1, linea));
    EXPECT_FALSE(DecryptLineFromFile(dir / "f.exf", 9, 0, linea));
    EscribeBytes(dir / "g.exf", EncryptLines(9, {"a\r\n\r\n"}));
    EXPECT_TRUE(DecryptLineFromFile(dir / "g.exf", 9, 2, linea));
    EXPECT_EQ(linea, "");
    EXPECT_FALSE(DecryptLineFromFile(dir / "g.exf", 9, 3, linea));
    EXPECT_THROW(DecryptLineFromFile(dir / "no.exf", 9, 1, linea), EArchivo);
}

}
