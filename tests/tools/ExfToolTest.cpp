// The tool library exports no include folder; reach its header from here.
#include "tools/ExfTool.h"

#include "AjustesCompilados.h"
#include "datafiles/EncryptIt.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"

#include "support/Temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Resultado {
    int estado;
    std::string salida;
    std::string errores;
};

Resultado Ejecuta(const std::vector<std::string>& args, const std::string& entrada = "")
{
    std::istringstream in(entrada);
    std::ostringstream out, err;
    int estado = EjecutaExf(args, in, out, err);
    return {estado, out.str(), err.str()};
}

// Every file under a folder with its bytes, to show that nothing was written.
std::map<std::string, std::string> Contenido(const std::string& carpeta)
{
    std::map<std::string, std::string> m;
    if (!fs::exists(carpeta))
        return m;
    for (const auto& e : fs::recursive_directory_iterator(carpeta)) {
        const std::string rel = fs::relative(e.path(), carpeta).string();
        m[rel] = e.is_regular_file() ? LeeBytes(e.path().string()) : std::string("<folder>");
    }
    return m;
}

std::size_t Renglones(const std::string& texto) { return std::count(texto.begin(), texto.end(), '\n'); }

const std::string Acentos = "á é í ó ú ñ ¿ ¡ €\nSegunda línea, Ñandú\n\núltima\n";
const TLineas Acentos1252{"\xE1 \xE9 \xED \xF3 \xFA \xF1 \xBF \xA1 \x80", "Segunda l\xEDnea, \xD1" "and\xFA", "",
                          "\xFAltima"};

TEST(ExfCifra, ElTextoConAcentosSobreviveEnAmbosSentidos)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", Acentos);
    Resultado r = Ejecuta({"encrypt", "--key", "4660", dir / "in.txt", dir / "out.exf"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores, "");

    TLineas lineas;
    DecryptFromFile(dir / "out.exf", 4660, lineas);
    EXPECT_EQ(lineas, Acentos1252);

    r = Ejecuta({"decrypt", "--key", "4660", dir / "out.exf", dir / "back.txt"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(LeeBytes(dir / "back.txt"), Acentos);
}

TEST(ExfCifra, CrLfYMarcaDeOrdenDeBytesSoloSonSaltos)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "\xEF\xBB\xBF" "uno\r\ndos\r\n");
    ASSERT_EQ(Ejecuta({"encrypt", "--key", "7", dir / "in.txt", dir / "out.exf"}).estado, 0);
    EXPECT_EQ(LeeBytes(dir / "out.exf"), EncryptLines(7, {"uno", "dos"}));
}

TEST(ExfCifra, ConfigUsaLaLlaveDeConfiguracionCompilada)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "[CONTROL]\nLIMITE=90\n");
    Resultado r = Ejecuta({"encrypt", "--config", dir / "in.txt", dir / "out.exf"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    TMyIniFile ini(dir / "out.exf", quentil::compilado::LlaveConfiguracion);
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 0), 90);

    r = Ejecuta({"decrypt", "--config", dir / "out.exf", "-"});
    EXPECT_EQ(r.salida, "[CONTROL]\nLIMITE=90\n");
}

TEST(ExfCifra, EntradaYSalidaEstandar)
{
    Resultado cifrado = Ejecuta({"encrypt", "--key=300", "-", "-"}, Acentos);
    ASSERT_EQ(cifrado.estado, 0) << cifrado.errores;
    EXPECT_EQ(cifrado.salida, EncryptLines(300, Acentos1252));
    Resultado claro = Ejecuta({"decrypt", "--key", "300", "-", "-"}, cifrado.salida);
    ASSERT_EQ(claro.estado, 0) << claro.errores;
    EXPECT_EQ(claro.salida, Acentos);
}

TEST(ExfCifra, DecryptSigueLasReglasDeRenglonDelLector)
{
    CarpetaTemporal dir;
    EncryptToFile(dir / "f.exf", 9, {"a", "", "b", ""});
    Resultado r = Ejecuta({"decrypt", "--key", "9", dir / "f.exf", "-"});
    ASSERT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida, "a\n\nb\n");
}

TEST(ExfCifra, UnCaracterFueraDeLaPaginaDeCodigosSeRechazaConSuRenglon)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "uno\ndos\ntres \xE4\xB8\xAD\n");
    EscribeBytes(dir / "out.exf", "old");
    Resultado r = Ejecuta({"encrypt", "--key", "5", dir / "in.txt", dir / "out.exf"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_NE(r.errores.find(dir / "in.txt"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("line 3"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("U+4E2D"), std::string::npos) << r.errores;
    EXPECT_EQ(LeeBytes(dir / "out.exf"), "old");

    r = Ejecuta({"encrypt", "--key", "5", dir / "in.txt", dir / "new.exf"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(Existe(dir / "new.exf"));
}

TEST(ExfCifra, Utf8InvalidoSeRechazaConSuRenglon)
{
    Resultado r = Ejecuta({"encrypt", "--key", "5", "-", "-"}, "ok\nse\xF1or\n");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "");
    EXPECT_NE(r.errores.find("line 2, column 3"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("not valid UTF-8"), std::string::npos) << r.errores;
}

TEST(ExfCifra, LaAyudaVaALaSalidaEstandar)
{
    Resultado r = Ejecuta({"--help"});
    EXPECT_EQ(r.estado, 0);
    EXPECT_NE(r.salida.find("usage: quentil-exf"), std::string::npos);
    EXPECT_NE(r.salida.find(".txx"), std::string::npos) << "the build rule is documented";
}

// Each row runs in a folder holding in.txt (plain), in.exf (enciphered with
// key 5) and out.exf (an existing output); IN, EXF, OUT and DIR in the
// arguments stand for their paths.
struct CasoMalo {
    const char* nombre;
    std::vector<std::string> args;
    int estado;
    const char* mensaje;
    bool conUso;
};

void PrintTo(const CasoMalo& c, std::ostream* os) { *os << c.nombre; }

class EntradaMala : public testing::TestWithParam<CasoMalo> {};

TEST_P(EntradaMala, UnRenglonYNadaEscrito)
{
    const auto& c = GetParam();
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "texto\n");
    EncryptToFile(dir / "in.exf", 5, {"texto"});
    EscribeBytes(dir / "out.exf", "contenido anterior");
    fs::create_directory(dir / "carpeta");
    const auto antes = Contenido(dir.Ruta());

    std::vector<std::string> args;
    for (std::string a : c.args) {
        for (auto [marca, ruta] : {std::pair{"IN", dir / "in.txt"}, std::pair{"EXF", dir / "in.exf"},
                                   std::pair{"OUT", dir / "out.exf"}, std::pair{"DIR", dir.Ruta()}}) {
            if (a.rfind(marca, 0) == 0)
                a = ruta + a.substr(std::string(marca).size());
        }
        args.push_back(a);
    }
    Resultado r = Ejecuta(args);

    EXPECT_EQ(r.estado, c.estado);
    EXPECT_EQ(r.salida, "");
    const std::string primera = r.errores.substr(0, r.errores.find('\n'));
    EXPECT_EQ(primera.rfind("quentil-exf: ", 0), 0u) << r.errores;
    EXPECT_NE(primera.find(c.mensaje), std::string::npos) << r.errores;
    if (c.conUso)
        EXPECT_NE(r.errores.find("usage: quentil-exf"), std::string::npos) << r.errores;
    else
        EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_EQ(Contenido(dir.Ruta()), antes);
}

INSTANTIATE_TEST_SUITE_P(
    Errores, EntradaMala,
    testing::Values(
        CasoMalo{"LlaveMayorQue65535", {"encrypt", "--key", "65536", "IN", "OUT"}, 2, "0 to 65535", false},
        CasoMalo{"LlaveNegativa", {"encrypt", "--key", "-1", "IN", "OUT"}, 2, "0 to 65535", false},
        CasoMalo{"LlaveQueNoEsNumero", {"decrypt", "--key", "12a", "EXF", "OUT"}, 2, "0 to 65535", false},
        CasoMalo{"LlaveEnorme", {"decrypt", "--key", "99999999999999999999", "EXF", "OUT"}, 2, "0 to 65535", false},
        CasoMalo{"LlaveSinValor", {"encrypt", "IN", "OUT", "--key"}, 2, "--key needs a number", true},
        CasoMalo{"SinLlave", {"encrypt", "IN", "OUT"}, 2, "a key is needed", true},
        CasoMalo{"LlaveDosVeces", {"encrypt", "--key", "5", "--config", "IN", "OUT"}, 2, "give the key once", true},
        CasoMalo{"OpcionDesconocida", {"encrypt", "--kye", "5", "IN", "OUT"}, 2, "unknown option --kye", true},
        CasoMalo{"EntradaQueFalta", {"encrypt", "--key", "5", "DIRnada.txt", "OUT"}, 1, "cannot read", false},
        CasoMalo{"EntradaEsUnaCarpeta", {"decrypt", "--key", "5", "DIRcarpeta", "OUT"}, 1, "cannot read", false},
        CasoMalo{"SalidaEnCarpetaQueFalta", {"encrypt", "--key", "5", "IN", "DIRnada/out.exf"}, 1, "cannot write", false},
        CasoMalo{"SalidaEsUnaCarpeta", {"decrypt", "--key", "5", "EXF", "DIRcarpeta"}, 1, "cannot write", false},
        CasoMalo{"OrdenDesconocida", {"cipher", "--key", "5", "IN", "OUT"}, 2, "unknown command cipher", true},
        CasoMalo{"SinOrden", {}, 2, "a command is needed", true},
        CasoMalo{"MuyPocosArgumentos", {"encrypt", "--key", "5", "IN"}, 2, "takes an input and an output", true},
        CasoMalo{"DemasiadosArgumentos", {"decrypt", "--key", "5", "EXF", "OUT", "OUT"}, 2, "takes an input", true},
        CasoMalo{"BuildConUnaCarpeta", {"build", "DIR"}, 2, "build takes", true},
        CasoMalo{"BuildDesdeCarpetaQueFalta", {"build", "DIRnada", "DIRdest"}, 1, "does not exist", false},
        CasoMalo{"BuildSinConfiguracion", {"build", "DIRcarpeta", "DIRdest"}, 1, "veldrix1.exf is missing", false},
        CasoMalo{"BuildEnSiMisma", {"build", "DIRcarpeta", "DIRcarpeta/"}, 1, "must not be the source", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

class Construccion : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(src_ / "Datos/Textos");
        fs::create_directories(src_ / ".git");
        Config("ENCRIPTA_FICHAS=FALSE");
        EscribeBytes(src_ / "veldrix2.exf", "1234,JOSÉ PEÑA,07\n5678,ANA,03\n");
        EscribeBytes(src_ / "Datos/veldrix5.exf", "1,perm1.exf,R1\n");
        EscribeBytes(src_ / "Datos/Textos/Lectura1.TXX", "<p>¿Qué leyó?</p>\n");
        // Copied as it is, even where it is not UTF-8.
        EscribeBytes(src_ / "Datos/tutor.txt", "<p>Tutor \xE1</p>\r\n");
        std::string binario;
        for (int i = 0; i < 256; ++i)
            binario.push_back(static_cast<char>(255 - i));
        EscribeBytes(src_ / "Datos/foto1.jpg", binario);
        EscribeBytes(src_ / "CMakeLists.txt", "add_custom_target(x)\n");
        EscribeBytes(src_ / ".keep", "");
        EscribeBytes(src_ / ".git/config", "[core]\n");
        EscribeBytes(src_ / "Datos/.tutor.txt.swp", "x");
    }

    void Config(const std::string& encripta, const std::string& c3 = "C_3=4660")
    {
        EscribeBytes(src_ / "veldrix1.exf", "[PROTECCION]\n" + c3 + "\n[AUTENTIFICA]\nSELLO=" +
                                                std::string(quentil::compilado::Sello) +
                                                "\n[INTERFACE]\nLEYENDA=Examen de admisión\n[CONTROL]\n" +
                                                encripta + "\n");
    }

    Resultado Construye() { return Ejecuta({"build", src_.Ruta(), dest_}); }

    TLineas Descifra(const std::string& rel, unsigned llave)
    {
        TLineas lineas;
        DecryptFromFile(dest_ + rel, llave, lineas);
        return lineas;
    }

    CarpetaTemporal src_;
    CarpetaTemporal base_;
    std::string dest_ = base_ / "instalacion/quentil/";
};

TEST_F(Construccion, UnaInstalacionCompleta)
{
    fs::create_directories(dest_ + "Datos");
    EscribeBytes(dest_ + "1234.dat", "hoja de examen");
    EscribeBytes(dest_ + "Datos/veldrix5.exf", "viejo");

    Resultado r = Construye();
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores, "");

    TMyIniFile ini(dest_ + "veldrix1.exf", quentil::compilado::LlaveConfiguracion);
    EXPECT_EQ(ini.ReadString("AUTENTIFICA", "SELLO", "A"), quentil::compilado::Sello);
    EXPECT_EQ(ini.ReadString("INTERFACE", "LEYENDA", ""), "Examen de admisi\xF3n");
    EXPECT_EQ(Descifra("Datos/veldrix5.exf", 4660), TLineas{"1,perm1.exf,R1"});
    EXPECT_EQ(Descifra("Datos/Textos/Lectura1.TXX", 4660), TLineas{"<p>\xBFQu\xE9 ley\xF3?</p>"});
    EXPECT_EQ(LeeBytes(dest_ + "Datos/tutor.txt"), LeeBytes(src_ / "Datos/tutor.txt"));
    EXPECT_EQ(LeeBytes(dest_ + "Datos/foto1.jpg"), LeeBytes(src_ / "Datos/foto1.jpg"));
    EXPECT_EQ(LeeBytes(dest_ + "veldrix2.exf"), "1234,JOS\xC9 PE\xD1" "A,07\r\n5678,ANA,03\r\n");
    EXPECT_EQ(LeeBytes(dest_ + "1234.dat"), "hoja de examen");

    std::vector<std::string> nombres;
    for (const auto& [rel, bytes] : Contenido(dest_))
        nombres.push_back(rel);
    EXPECT_EQ(nombres, (std::vector<std::string>{"1234.dat", "Datos", "Datos/Textos", "Datos/Textos/Lectura1.TXX",
                                                 "Datos/foto1.jpg", "Datos/tutor.txt", "Datos/veldrix5.exf",
                                                 "veldrix1.exf", "veldrix2.exf"}));
}

struct CasoFichas {
    const char* nombre;
    const char* linea;
    bool cifradas;
    bool aviso;
};

void PrintTo(const CasoFichas& c, std::ostream* os) { *os << c.nombre; }

class ArchivoDeFichas : public Construccion, public testing::WithParamInterface<CasoFichas> {};

// The program takes the applicant file as enciphered exactly when the setting
// reads as true, so the tool decides the same way.
TEST_P(ArchivoDeFichas, PlanoSoloCuandoElProgramaLoLeePlano)
{
    Config(GetParam().linea);
    Resultado r = Construye();
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores.find("warning") != std::string::npos, GetParam().aviso) << r.errores;
    const std::string plano = "1234,JOS\xC9 PE\xD1" "A,07\r\n5678,ANA,03\r\n";
    if (GetParam().cifradas)
        EXPECT_EQ(Descifra("veldrix2.exf", 4660), (TLineas{"1234,JOS\xC9 PE\xD1" "A,07", "5678,ANA,03"}));
    else
        EXPECT_EQ(LeeBytes(dest_ + "veldrix2.exf"), plano);
}

INSTANTIATE_TEST_SUITE_P(
    Fichas, ArchivoDeFichas,
    testing::Values(CasoFichas{"Falso", "ENCRIPTA_FICHAS=FALSE", false, false},
                    CasoFichas{"Ausente", "LIMITE=90", true, false},
                    CasoFichas{"Vacio", "ENCRIPTA_FICHAS=", true, false},
                    CasoFichas{"Verdadero", "ENCRIPTA_FICHAS=TRUE", true, false},
                    CasoFichas{"FalseEnMinusculas", "ENCRIPTA_FICHAS=false", false, true},
                    CasoFichas{"NombreEnMinusculas", "encripta_fichas=FALSE", true, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Construccion, LaLlaveDeDatosSonLos16BitsBajosDeC3)
{
    Config("ENCRIPTA_FICHAS=TRUE", "C_3=70000");
    ASSERT_EQ(Construye().estado, 0);
    EXPECT_EQ(Descifra("Datos/veldrix5.exf", 70000 - 65536), TLineas{"1,perm1.exf,R1"});
}

TEST_F(Construccion, SinC3LaLlaveEsCero)
{
    Config("ENCRIPTA_FICHAS=TRUE", "OTRA=1");
    ASSERT_EQ(Construye().estado, 0);
    EXPECT_EQ(Descifra("Datos/veldrix5.exf", 0), TLineas{"1,perm1.exf,R1"});
}

TEST_F(Construccion, UnSelloAjenoSeAdvierte)
{
    EscribeBytes(src_ / "veldrix1.exf", "[AUTENTIFICA]\nSELLO=ZZZZ\n");
    Resultado r = Construye();
    EXPECT_EQ(r.estado, 0);
    EXPECT_NE(r.errores.find("SELLO"), std::string::npos) << r.errores;
}

TEST_F(Construccion, UnCaracterMaloNoEscribeNada)
{
    EscribeBytes(src_ / "Datos/Textos/Lectura2.txx", "bien\nmal \xE2\x82\xAD\n");
    fs::create_directories(dest_);
    EscribeBytes(dest_ + "veldrix1.exf", "anterior");

    Resultado r = Construye();
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_NE(r.errores.find("Lectura2.txx: line 2"), std::string::npos) << r.errores;
    EXPECT_EQ(Contenido(dest_), (std::map<std::string, std::string>{{"veldrix1.exf", "anterior"}}));
}

TEST_F(Construccion, UnDestinoDentroDeLasFuentesNoSeVuelveALeer)
{
    const std::string dentro = src_ / "salida";
    ASSERT_EQ(Ejecuta({"build", src_.Ruta(), dentro}).estado, 0);
    Resultado r = Ejecuta({"build", src_.Ruta(), dentro});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_FALSE(Existe(dentro + "/salida"));
    TLineas lineas;
    DecryptFromFile(dentro + "/Datos/veldrix5.exf", 4660, lineas);
    EXPECT_EQ(lineas, TLineas{"1,perm1.exf,R1"});
}


TEST_F(Construccion, UnDestinoQueEsArchivoEsUnError)
{
    const std::string archivo = base_ / "ocupado";
    EscribeBytes(archivo, "no soy carpeta");
    Resultado r = Ejecuta({"build", src_.Ruta(), archivo});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_NE(r.errores.find("cannot create the folder"), std::string::npos) << r.errores;
    EXPECT_EQ(LeeBytes(archivo), "no soy carpeta");
}

}
