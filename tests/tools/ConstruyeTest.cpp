// quentil-exf build: the installation it writes from the demo sources, its
// refusal of sources that check finds wrong, and the applicants a rebuild
// must never lose.
#include "ApoyoExf.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "signin/Fichas.h"

namespace fs = std::filesystem;

namespace {

// The data-file key of the demo sources. It is the C_3 value that their veldrix1.exf holds, and
// WholeInstallation reads it back from the built configuration.
constexpr unsigned LlaveDemo = 27183;

// Each test gets a fresh temporary base folder. Demo sources are written under fuentes/, and the
// installation is built into instalacion/quentil/. The trailing slashes matter because the tests
// join file names to src_ and dest_ by plain string concatenation.
class Construccion : public testing::Test {
protected:
    void SetUp() override { FuentesDeDemo(src_); }

    // Runs the tool's build command from src_ to dest_. With forzar the command gets --force,
    // which the tests use to build in spite of errors that check finds.
    Resultado Construye(bool forzar = false)
    {
        if (forzar)
            return Ejecuta({"build", "--force", src_, dest_});
        return Ejecuta({"build", src_, dest_});
    }
    // Reads a file of the installation, given relative to dest_, as enciphered lines under the
    // given key (the demo key unless told otherwise).
    TLineas Descifra(const std::string& rel, unsigned llave = LlaveDemo)
    {
        TLineas lineas;
        DecryptFromFile(dest_ + rel, llave, lineas);
        return lineas;
    }
    // Builds the expected applicant lines from the plain source veldrix2.exf. The file is split
    // into lines and each line goes through W, so the result can be compared directly with what
    // Descifra returns.
    TLineas FichasFuente()
    {
        TLineas lineas;
        SplitLines(LeeBytes(src_ + "veldrix2.exf"), lineas);
        for (auto& l : lineas)
            l = W(l);
        return lineas;
    }
    // base_ must stay declared before src_ and dest_: members are initialised in declaration
    // order, and both paths are built from it.
    CarpetaTemporal base_;
    std::string src_ = base_ / "fuentes/";
    std::string dest_ = base_ / "instalacion/quentil/";
};

TEST_F(Construccion, WholeInstallation)
{
    // The .git folder, CMakeLists.txt and the editor swap file are written only so that the final
    // listing can show none of them reaches the installation.
    fs::create_directories(src_ + "Datos/Textos");
    fs::create_directories(src_ + ".git");
    // An upper-case .TXX name in a subfolder is expected to come out enciphered, the same as a
    // .txx.
    EscribeBytes(src_ + "Datos/Textos/Lectura9.TXX", "<p>¿Qué leyó?</p>\n");
    EscribeBytes(src_ + "Datos/tutor.txt", "<P>Guía del tutor</P>\n<P>Segunda</P>\n");
    std::string binario;
    // The bytes run from 255 down to 0, so every byte value appears once; the later comparison
    // proves the picture is copied without any text conversion.
    for (int i = 0; i < 256; ++i)
        binario.push_back(static_cast<char>(255 - i));
    EscribeBytes(src_ + "Datos/foto1.jpg", binario);
    EscribeBytes(src_ + "CMakeLists.txt", "add_custom_target(x)\n");
    EscribeBytes(src_ + ".git/config", "[core]\n");
    EscribeBytes(src_ + "Datos/.tutor.txt.swp", "x");
    // The destination already holds a sheet (1234.dat) that the sources lack, which must survive,
    // and a stale veldrix5.exf, which must be replaced.
    fs::create_directories(dest_ + "Datos");
    EscribeBytes(dest_ + "1234.dat", "hoja de examen");
    EscribeBytes(dest_ + "Datos/veldrix5.exf", "viejo");

    const Resultado r = Construye();
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores, "");

    // The configuration is enciphered under the compiled configuration key, not under the data
    // key.
    TMyIniFile ini(dest_ + "veldrix1.exf", quentil::compilado::LlaveConfiguracion);
    EXPECT_EQ(ini.ReadString("AUTENTIFICA", "SELLO", "A"), quentil::compilado::Sello);
    EXPECT_EQ(ini.ReadInteger("PROTECCION", "C_3", 0), static_cast<int>(LlaveDemo));
    EXPECT_EQ(Descifra("Datos/veldrix5.exf"), TLineas{"perm.exf,6,LECT?.exf,6,MATE?.exf"});
    EXPECT_EQ(Descifra("Datos/Textos/Lectura9.TXX"), TLineas{"<p>\xBFQu\xE9 ley\xF3?</p>"});
    EXPECT_EQ(Descifra("veldrix2.exf"), FichasFuente());
    EXPECT_EQ(Descifra("Datos/adaptaciones.exf").back(), "1004,TIEMPO=1.5,LECTURA=SI,CONTRASTE=AMARILLO_AZUL");
    // Plain HTML texts arrive in Windows-1252, as the program reads them.
    EXPECT_EQ(LeeBytes(dest_ + "Datos/tutor.txt"), "<P>Gu\xED" "a del tutor</P>\r\n<P>Segunda</P>\r\n");
    EXPECT_EQ(LeeBytes(dest_ + "Datos/foto1.jpg"), binario);
    // sonido1.wav comes from the demo sources and must be copied byte for byte.
    EXPECT_EQ(LeeBytes(dest_ + "Datos/sonido1.wav"), LeeBytes(src_ + "Datos/sonido1.wav"));
    EXPECT_EQ(LeeBytes(dest_ + "1234.dat"), "hoja de examen");
    // The demo keeps backups: their folder is made.
    EXPECT_TRUE(fs::is_directory(dest_ + "Resultados"));

    // The expected list is in byte order, capitals before small letters, and it includes folders.
    // Contenido must therefore yield relative paths in that order.
    std::vector<std::string> nombres;
    for (const auto& [rel, bytes] : Contenido(dest_))
        nombres.push_back(rel);
    EXPECT_EQ(nombres, (std::vector<std::string>{
                           "1234.dat", "Datos", "Datos/LECT1.exf", "Datos/LECT2.exf", "Datos/LECTURA1.txx",
                           "Datos/LECTURA2.txx", "Datos/MATE1.exf", "Datos/MATE2.exf", "Datos/Textos",
                           "Datos/Textos/Lectura9.TXX", "Datos/adaptaciones.exf", "Datos/carreras.exf", "Datos/escuelas.exf", "Datos/foto1.jpg",
                           "Datos/perm.exf", "Datos/sonido1.wav", "Datos/tutor.txt", "Datos/veldrix3.exf",
                           "Datos/veldrix5.exf", "Datos/veldrix7.exf", "Resultados", "veldrix1.exf", "veldrix2.exf"}));
}

// Each case gives its test name, the line that replaces the demo's ENCRIPTA_FICHAS=TRUE line (an
// empty line removes the setting), how veldrix2.exf must come out, and whether a warning is
// expected.
struct CasoFichas {
    const char* nombre;
    const char* linea;
    enum { Plano, Cifrado, Rechazado } resultado;
    bool aviso;
};

// Lets googletest print a case as its name alone.
void PrintTo(const CasoFichas& c, std::ostream* os) { *os << c.nombre; }

class ArchivoDeFichas : public Construccion, public testing::WithParamInterface<CasoFichas> {};

// The program takes the applicant file as enciphered exactly when the setting
// reads as true, so the tool decides the same way; what check finds wrong
// with the setting stops the build.
TEST_P(ArchivoDeFichas, PlainOnlyWhenTheProgramReadsItPlain)
{
    const CasoFichas& c = GetParam();
    Cambia(src_ + "veldrix1.exf", "ENCRIPTA_FICHAS=TRUE\n", c.linea);
    const Resultado r = Construye();
    if (c.resultado == CasoFichas::Rechazado) {
        EXPECT_EQ(r.estado, 1);
        // A refused build must not even create the destination folder.
        EXPECT_FALSE(fs::exists(dest_));
        return;
    }
    ASSERT_EQ(r.estado, 0) << r.errores;
    // Checks that a warning appears exactly when the case expects one.
    EXPECT_EQ(r.errores.find("warning") != std::string::npos, c.aviso) << r.errores;
    if (c.resultado == CasoFichas::Cifrado) {
        EXPECT_EQ(Descifra("veldrix2.exf"), FichasFuente());
    } else {
        std::string plano;
        // A plain applicant file is expected with each line ending in CRLF, including the last.
        for (const auto& l : FichasFuente())
            plano += l + "\r\n";
        EXPECT_EQ(LeeBytes(dest_ + "veldrix2.exf"), plano);
    }
}

// Worked cases: an absent setting gives enciphered output with no warning. An empty value gives
// enciphered output with a warning. A lower-case false gives plain output with a warning. A
// lower-case setting name stops the build.
INSTANTIATE_TEST_SUITE_P(
    Fichas, ArchivoDeFichas,
    testing::Values(CasoFichas{"False", "ENCRIPTA_FICHAS=FALSE\n", CasoFichas::Plano, false},
                    CasoFichas{"Absent", "", CasoFichas::Cifrado, false},
                    CasoFichas{"Empty", "ENCRIPTA_FICHAS=\n", CasoFichas::Cifrado, true},
                    CasoFichas{"True", "ENCRIPTA_FICHAS=TRUE\n", CasoFichas::Cifrado, false},
                    CasoFichas{"SmallLettersFalse", "ENCRIPTA_FICHAS=false\n", CasoFichas::Plano, true},
                    CasoFichas{"SmallLettersName", "encripta_fichas=FALSE\n", CasoFichas::Rechazado, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Construccion, DataKeyIsTheLow16BitsOfC3)
{
    // 70000 does not fit in 16 bits.
    Cambia(src_ + "veldrix1.exf", "C_3=27183", "C_3=70000");
    const Resultado r = Construye();
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.errores.find("only its low 16 bits count"), std::string::npos) << r.errores;
    // 70000 - 65536 = 4464 is the low 16 bits of C_3, so that is the key veldrix5.exf must open
    // with.
    EXPECT_EQ(Descifra("Datos/veldrix5.exf", 70000 - 65536), TLineas{"perm.exf,6,LECT?.exf,6,MATE?.exf"});
}

TEST_F(Construccion, ABrokenSourceFolderLeavesTheDestinationAsItWas)
{
    ASSERT_EQ(Construye().estado, 0);
    // This sheet is written after the first build, so it is part of the snapshot that the refused
    // build must leave alone.
    EscribeBytes(dest_ + "1001.dat", "hoja");
    const auto antes = Contenido(dest_);
    Cambia(src_ + "Datos/MATE1.exf", "Con el botón <b>S</b>\n#####\n", "");
    Cambia(src_ + "veldrix1.exf", "LEYENDA1=Nombre :", "LEYENDA1=Alumno :");

    Resultado r = Construye();
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(r.salida, "");
    // Standard error must hold exactly three lines: the diagnostic itself, the check summary and
    // the build's refusal.
    const auto lineas = Lineas(r.errores);
    ASSERT_EQ(lineas.size(), 3u) << r.errores;
    EXPECT_EQ(lineas[0].rfind(src_ + "Datos/MATE1.exf:13: error: ", 0), 0u) << lineas[0];
    EXPECT_EQ(lineas[1], "quentil-exf check: " + src_ + ": 1 error, 0 warnings");
    EXPECT_EQ(lineas[2], "quentil-exf: build: 1 error, 0 warnings in " + src_ + ": " + dest_ +
                             " left untouched (fix them, or build anyway with --force)");
    EXPECT_EQ(Contenido(dest_), antes);

    r = Construye(true);
    ASSERT_EQ(r.estado, 0) << r.errores;
    TMyIniFile ini(dest_ + "veldrix1.exf", quentil::compilado::LlaveConfiguracion);
    EXPECT_EQ(ini.ReadString("INTERFACE", "LEYENDA1", ""), "Alumno :");
}

TEST_F(Construccion, ACharacterWithoutWindows1252FormWritesNothingEvenWhenForced)
{
    ASSERT_EQ(Construye().estado, 0);
    const auto antes = Contenido(dest_);
    Cambia(src_ + "Datos/LECT1.exf", "nunca llega", "nunca \xE2\x82\xAD llega");
    const Resultado r = Construye(true);
    EXPECT_EQ(r.estado, 1);
    const auto lineas = Lineas(r.errores);
    ASSERT_FALSE(lineas.empty());
    // The error is the last line of standard error, and --force does not turn it into a write.
    EXPECT_NE(lineas.back().find("LECT1.exf: line 6, column 27: character U+20AD"), std::string::npos)
        << r.errores;
    EXPECT_EQ(Contenido(dest_), antes);
}

TEST_F(Construccion, ARebuildKeepsEveryApplicantOfTheDestination)
{
    ASSERT_EQ(Construye().estado, 0);
    // An applicant registers through the program, and a listed one is
    // changed in the installation.
    TFichas fichas;
    fichas.Llave = LlaveDemo;
    // Agrega appends a new applicant to the installed file under the demo key.
    ASSERT_TRUE(fichas.Agrega("2025,NUEVA ASPIRANTE,07,A,01/02/2025,0", dest_ + "veldrix2.exf"));
    TLineas instaladas = Descifra("veldrix2.exf");
    // Index 1 holds applicant 1002, the same position as in FichasFuente, so the installed version
    // of a listed applicant differs from its source line.
    instaladas[1] = "1002,JOSE PEREZ NUNEZ,03,B,13/05/2004,0,8.1";
    EncryptToFile(dest_ + "veldrix2.exf", LlaveDemo, instaladas);

    const Resultado r = Construye();
    ASSERT_EQ(r.estado, 0) << r.errores;
    // Expected result: the order of the sources, with the destination's version of 1002, and the
    // destination-only 2025 appended at the end.
    TLineas esperadas = FichasFuente();
    esperadas[1] = "1002,JOSE PEREZ NUNEZ,03,B,13/05/2004,0,8.1";
    esperadas.push_back("2025,NUEVA ASPIRANTE,07,A,01/02/2025,0");
    EXPECT_EQ(Descifra("veldrix2.exf"), esperadas);
    EXPECT_NE(r.salida.find("kept 1 applicant found only in the destination: 2025"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("1 applicant of the sources taken as the destination holds them: 1002"),
              std::string::npos)
        << r.salida;

    // A rebuild under a new data-file key reads them with the old one.
    Cambia(src_ + "veldrix1.exf", "C_3=27183", "C_3=31415");
    ASSERT_EQ(Construye().estado, 0);
    // The installed applicants were enciphered under 27183. The rebuild must have read them with
    // that key and rewritten them all under 31415.
    EXPECT_EQ(Descifra("veldrix2.exf", 31415), esperadas);
}

TEST_F(Construccion, ApplicantsThatCannotBeReadStopTheBuild)
{
    fs::create_directories(dest_);
    std::string ruido;
    // The 200 bytes of this pattern are written as veldrix2.exf, and the build is expected to
    // refuse them even with --force.
    for (int i = 0; i < 200; ++i)
        ruido.push_back(static_cast<char>((i * 37) % 256));
    EscribeBytes(dest_ + "veldrix2.exf", ruido);
    const auto antes = Contenido(dest_);

    const Resultado r = Construye(true);
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.errores.find("cannot read the applicants already in"), std::string::npos) << r.errores;
    EXPECT_EQ(Contenido(dest_), antes);
}

TEST_F(Construccion, DestinationInsideTheSourcesIsNotReadAgain)
{
    // The destination is a folder inside the sources.
    const std::string dentro = src_ + "salida";
    ASSERT_EQ(Ejecuta({"build", src_, dentro}).estado, 0);
    // A second build sees salida among the sources; it must neither copy it into itself nor warn
    // about it.
    const Resultado r = Ejecuta({"build", src_, dentro});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.errores, "");
    EXPECT_FALSE(Existe(dentro + "/salida"));
}

TEST_F(Construccion, DestinationThatIsAFileIsAnError)
{
    // A plain file sits where the destination folder should be; it must stay unchanged and cause a
    // single error line.
    const std::string archivo = base_ / "ocupado";
    EscribeBytes(archivo, "no soy carpeta");
    const Resultado r = Ejecuta({"build", src_, archivo});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_NE(r.errores.find("cannot create the folder"), std::string::npos) << r.errores;
    EXPECT_EQ(LeeBytes(archivo), "no soy carpeta");
}

}
