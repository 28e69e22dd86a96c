// quentil-exf check on the demo sources broken one way at a time, on
// installations, and its output and exit status.
#include "ApoyoExf.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"

#include "AjustesCompilados.h"
#include "controls/CargaJpeg.h"
#include "session/CarpetaResultados.h"
#include "session/Sesion.h"
#include "support/PlataformaFalsa.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <functional>

namespace fs = std::filesystem;

namespace {

// The line (from 1) of `archivo` on which `marca` stands; 0 for no mark.
std::size_t LineaDe(const std::string& archivo, const std::string& marca)
{
    if (marca.empty())
        return 0;
    const std::string texto = LeeBytes(archivo);
    const auto p = texto.find(marca);
    if (p == std::string::npos)
        return static_cast<std::size_t>(-1);
    // Counts the newlines before the first byte of the mark and adds one. A mark on the third line
    // has two '\n' before it, so the result is 3.
    return 1 + static_cast<std::size_t>(std::count(texto.begin(), texto.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
}

// One mistake made in the demo sources and the line check must print for
// it: the file, the line holding `marca` after the change (none: line 0),
// error or warning, and a piece of the text.
struct Rotura {
    // Serves both as the printed parameter and as the suffix of the test name, so it may hold only
    // characters gtest accepts in a name.
    const char* nombre;
    // Receives the sources folder with its trailing slash, so it can append relative paths such as
    // "Datos/MATE1.exf" directly.
    std::function<void(const std::string& fuentes)> cambio;
    // Path relative to the sources folder of the file whose diagnostic is expected. This is not
    // always the file the change touched: BlocksDoNotAddUp edits perm.exf but expects the line in
    // veldrix5.exf.
    std::string archivo;
    // Searched in the file after the change. The first occurrence decides the line, so the mark
    // must be unique enough to land on the line meant.
    std::string marca;
    // True expects "error: " and exit status 1; false expects "warning: " and status 0. A warning
    // alone does not change the status.
    bool error;
    // Only needs to occur somewhere in the printed line after the prefix, so it can be a short
    // piece of the message.
    std::string texto;
};

// Without this overload gtest would print the raw bytes of the struct, std::function included.
// With it, a failure names the case.
void PrintTo(const Rotura& r, std::ostream* os) { *os << r.nombre; }

// The fixture adds nothing. Each case is fully described by its Rotura parameter.
class FuenteRota : public testing::TestWithParam<Rotura> {};

TEST_P(FuenteRota, CheckNamesTheFileAndTheLine)
{
    const Rotura& c = GetParam();
    // A fresh temporary folder per case keeps the changes of one case out of every other.
    CarpetaTemporal tmp;
    // The trailing slash matters, because every path below is built by plain string concatenation
    // such as d + c.archivo.
    const std::string d = tmp / "fuentes/";
    FuentesDeDemo(d);
    // The change runs after init and before the line is looked up, so LineaDe measures the file as
    // check sees it.
    c.cambio(d);

    const Resultado r = Ejecuta({"check", d});
    // For NotAWholeNumber this builds "<d>veldrix1.exf:<line of LIMITE=9O>: error: ". The full
    // path is part of the prefix because check prints paths as given on its command line.
    const std::string esperada = d + c.archivo + ":" + std::to_string(LineaDe(d + c.archivo, c.marca)) + ": " +
                                 (c.error ? "error: " : "warning: ");
    const auto lineas = Lineas(r.salida);
    EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(),
                            [&](const std::string& l) {
                                // rfind with position 0 tests for a prefix. The piece of text may
                                // appear anywhere after it, so message wording around it can
                                // change.
                                return l.rfind(esperada, 0) == 0 && l.find(c.texto) != std::string::npos;
                            }))
        << "expected " << esperada << "..." << c.texto << "\n" << r.salida;
    // Exit status 1 means at least one error was found; warnings alone leave it 0.
    EXPECT_EQ(r.estado, c.error ? 1 : 0) << r.salida;
    // A check that ran to the end writes nothing to the error stream. Problems found in the
    // sources go to standard output.
    EXPECT_EQ(r.errores, "");
}

// The lambda captures the three strings by value because it is stored in a Rotura and called long
// after this function returns.
auto Cambio(const std::string& archivo, const std::string& antes, const std::string& despues)
{
    return [=](const std::string& d) { Cambia(d + archivo, antes, despues); };
}

// An item of the demo shows Datos/mapa.jpg, a plain JPEG of that size.
auto ConImagen(QSize tamano)
{
    // The size is captured by value for the same reason: the lambda outlives the call that made
    // it.
    return [tamano](const std::string& d) {
        // Attaches mapa.jpg to the header of item M2 in MATE1.exf. The picture itself is written
        // next.
        Cambia(d + "Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,mapa.jpg");
        // A plain filled picture that does decode. The sizes chosen against the room of 314 x 503
        // leave 320 - 314 = 6 pixels cut at the right, or 510 - 503 = 7 at the bottom.
        QImage imagen(tamano, QImage::Format_RGB32);
        imagen.fill(Qt::darkCyan);
        ASSERT_TRUE(imagen.save(QString::fromStdString(d + "Datos/mapa.jpg"), "JPEG"));
    };
}

// Short names for the configuration and the applicant file at the top of the sources folder, used
// by many cases below.
const std::string C = "veldrix1.exf";
const std::string F = "veldrix2.exf";

// Each case's test name comes from its nombre field through the last lambda.
INSTANTIATE_TEST_SUITE_P(
    Demo, FuenteRota,
    testing::Values(
        // The configuration.
        Rotura{"UnknownEntry", Cambio(C, "LIMITE=90\n", "LIMITE=90\nLIMTE=60\n"), C, "LIMTE=60", false,
               "nearest known: LIMITE"},
        Rotura{"NotAWholeNumber", Cambio(C, "LIMITE=90", "LIMITE=9O"), C, "LIMITE=9O", true, "not a whole number"},
        Rotura{"TrailingSpace", Cambio(C, "GRABAR=2\n", "GRABAR=2 \n"), C, "GRABAR=2 ", true, "holds a space"},
        Rotura{"TrueInSmallLetters", Cambio(C, "TIENE_LIMITE=TRUE", "TIENE_LIMITE=true"), C, "TIENE_LIMITE=true",
               true, "reads as FALSE"},
        Rotura{"RealWithAComma", Cambio(C, "MED_PREPA=8.2", "MED_PREPA=8,2"), C, "MED_PREPA=8,2", true,
               "rejects the whole configuration"},
        Rotura{"EntryNameInSmallLetters", Cambio(C, "GRABAR=2", "grabar=2"), C, "grabar=2", true, "capitals"},
        Rotura{"SpacesAroundEquals", Cambio(C, "LIMITE=90", "LIMITE = 90"), C, "LIMITE = 90", true,
               "no spaces around"},
        Rotura{"ForeignSeal", Cambio(C, "SELLO=" + std::string(quentil::compilado::Sello), "SELLO=ABCD"), C,
               "SELLO=ABCD", true, "seal"},
        Rotura{"NoDataFileKey", Cambio(C, "C_3=27183\n", ""), C, "", true, "the data-file key, is missing"},
        Rotura{"ResultsFolderOutsideTheDataFolder", Cambio(C, "CARPETA_RESULTADOS=", "CARPETA_RESULTADOS=../"), C,
               "CARPETA_RESULTADOS=../", true, "is not a folder name"},
        Rotura{"MoreDataItemsThanSignInShows", Cambio(C, "VISIBLES=4", "VISIBLES=2147483647"), C,
               "VISIBLES=2147483647", false, "shows at most 100 data items"},
        Rotura{"CommentHoldingABracket", Cambio(C, "[CONTROL]\n", "[CONTROL]\n; see [notes]\n"), C, "; see [notes]",
               true, "ends [CONTROL] here"},
        Rotura{"StoreOfAnUnknownKind", Cambio(C, "TIPO=SQLITE", "TIPO=MYSQL"), C, "TIPO=MYSQL", true,
               "is not SQLITE, POSTGRESQL or NINGUNO"},
        Rotura{"PasswordInTheConnection", Cambio(C, "TIPO=SQLITE", "TIPO=POSTGRESQL\nCONEXION=host=db1 password=x"),
               C, "CONEXION=host=db1", true, "must not carry a password"},
        Rotura{"ConnectionWithoutAServer", Cambio(C, "TIPO=SQLITE\n", "TIPO=SQLITE\nCONEXION=host=db2\n"), C,
               "CONEXION=host=db2", false, "read only with TIPO=POSTGRESQL"},
        // The applicant file.
        Rotura{"FewerFieldsThanShown", Cambio(F, "1002,", "1005,ANA,07\n1002,"), F, "1005,ANA", false, "VISIBLES"},
        Rotura{"NumberTwice", Cambio(F, "1002,", "1001,OTRA,07,A,12/05/2004,0\n1002,"), F, "1001,OTRA", true,
               "first at line 1"},
        Rotura{"FieldBeginningWithHash", Cambio(F, "1002,", "1002,#"), F, "1002,#", true, "begins with \"#\""},
        Rotura{"CodeNotInItsList", Cambio(F, "ORTIZ,11", "ORTIZ,12"), F, "ORTIZ,12", true,
               "not a code of Datos/carreras.exf"},
        Rotura{"NameBeforeNumber", Cambio(F, "1004,LUIS ÁNGEL RAMÍREZ,", "LUIS ÁNGEL RAMÍREZ,1004,"), F, "LUIS",
               true, "can never be typed"},
        Rotura{"NumberWithATab", Cambio(F, "1002,", "10\t02,"), F, "10\t02", true, "control character (code 9)"},
        Rotura{"GradeNotANumber", Cambio(F, ",8.7", ",ocho"), F, ",ocho", true, "not a grade"},
        // Accommodation profiles.
        Rotura{"ProfileWithAnUnknownEntry",
               Cambio("Datos/adaptaciones.exf", "1004,TIEMPO=1.5", "1004,TIEMPO=1.5,LUPA=SI"),
               "Datos/adaptaciones.exf", "1004,TIEMPO", true, "unknown entry LUPA"},
        Rotura{"ProfileWithADecimalComma", Cambio("Datos/adaptaciones.exf", "TIEMPO=1.5", "TIEMPO=1,5"),
               "Datos/adaptaciones.exf", "1004,TIEMPO", true, "\"5\" is not ENTRY=value"},
        Rotura{"ProfileOfAnApplicantNotListed", Cambio("Datos/adaptaciones.exf", "1004,", "1099,"),
               "Datos/adaptaciones.exf", "1099,", false, "the profile applies once that number registers"},
        Rotura{"ProfileOfANumberNoOneCanType", Cambio("Datos/adaptaciones.exf", "1004,", "10-04,"),
               "Datos/adaptaciones.exf", "10-04,", true, "can never be typed"},
        Rotura{"ToolThatIsNoTool", Cambio(C, "HERRAMIENTAS=ELIMINADOR,LECTURA,PAUSAS", "HERRAMIENTAS=PAUSAS,LUPA"), C,
               "HERRAMIENTAS=", true, "\"LUPA\", which is no tool"},
        // Lookup lists.
        Rotura{"ExamWithoutADefinition", Cambio("Datos/carreras.exf", "MEDICINA,1", "MEDICINA,2"),
               "Datos/carreras.exf", "MEDICINA", true, "no line in Datos/veldrix5.exf"},
        // The exam definition and its permutation file.
        Rotura{"VersionWithoutItemFiles", Cambio(C, "VERSIONES=1,2", "VERSIONES=1,2,3"), "Datos/veldrix5.exf",
               "perm.exf", true, "Datos/LECT3.exf (version 3"},
        Rotura{"ItemFileNamedInOtherLetters",
               [](const std::string& d) { fs::rename(d + "Datos/MATE2.exf", d + "Datos/Mate2.exf"); },
               "Datos/veldrix5.exf", "perm.exf", true, "holds Mate2.exf"},
        Rotura{"CountAndFileSwapped", Cambio("Datos/veldrix5.exf", "perm.exf,6,LECT?.exf", "perm.exf,LECT?.exf,6"),
               "Datos/veldrix5.exf", "perm.exf", true, "is not an item count"},
        Rotura{"BlocksDoNotAddUp", Cambio("Datos/perm.exf", "1\n6\n", "1\n5\n"), "Datos/veldrix5.exf", "perm.exf",
               true, "add up to 11 positions"},
        Rotura{"BlockNotANumber", Cambio("Datos/perm.exf", "3\n", "tres\n"), "Datos/perm.exf", "tres", true,
               "not a block size"},
        // Item files.
        Rotura{"FourOptionBlocks", Cambio("Datos/MATE1.exf", "Con el botón <b>S</b>\n#####\n", ""),
               "Datos/MATE1.exf", "M2,MATE", true, "lacks an option block"},
        Rotura{"SixOptionBlocks", Cambio("Datos/MATE1.exf", "#####\nM2,", "#####\nOtra\n#####\nM2,"),
               "Datos/MATE1.exf", "M2,MATE", true, "an option block too many"},
        Rotura{"ItemFileCutShort", [](const std::string& d) { EscribeBytes(d + "Datos/MATE2.exf", "M1,MATE,1,0,\n"); },
               "Datos/MATE2.exf", "M1,MATE", true, "holds 0 items, but Datos/veldrix5.exf line 1 gives it 6"},
        Rotura{"ReadingTextMissing", Cambio("Datos/LECT1.exf", "L1,LECT,1,0,LECTURA1", "L1,LECT,1,0,LECTURA9"),
               "Datos/LECT1.exf", "L1,LECT", true, "LECTURA9.txx is missing"},
        Rotura{"PictureMissing", Cambio("Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,mapa.jpg"),
               "Datos/MATE1.exf", "M2,MATE", true, "picture Datos/mapa.jpg is missing"},
        Rotura{"PictureThatDoesNotDecode",
               [](const std::string& d) {
                   Cambia(d + "Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,mapa.jpg");
                   EscribeBytes(d + "Datos/mapa.jpg", "no soy una imagen");
               },
               "Datos/mapa.jpg", "", true, "does not decode as a JPEG picture"},
        Rotura{"PictureLargerThanTheProgramDecodes",
               [](const std::string& d) {
                   // Makes the picture file exist and start as a valid JPEG, so the only fault
                   // check can find is the size the header declares.
                   Cambia(d + "Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,mapa.jpg");
                   // A small picture whose header declares 8192 x 8192.
                   QImage pequena(8, 8, QImage::Format_RGB32);
                   pequena.fill(Qt::gray);
                   // The JPEG is encoded into memory first, so its bytes can be patched before
                   // they reach the file.
                   QByteArray datos;
                   QBuffer b(&datos);
                   b.open(QIODevice::WriteOnly);
                   QImageWriter(&b, "jpeg").write(pequena);
                   // FF C0 is the baseline start-of-frame marker. After it come a 2-byte length
                   // (offsets 2–3), the precision (4), then the height (5–6) and the width (7–8),
                   // each big-endian.
                   const int sof = datos.indexOf(QByteArray("\xFF\xC0", 2));
                   // Odd offsets get 0x20 and even ones 0x00. Height and width each become 0x2000
                   // = 8192, while the pixel data still describes 8 x 8.
                   for (int k = 5; k <= 8; ++k)
                       datos[sof + k] = char(k % 2 ? 0x20 : 0x00);
                   EscribeBytes(d + "Datos/mapa.jpg", datos.toStdString());
               },
               "Datos/mapa.jpg", "", true, "is 8192 x 8192 pixels, more than the 4096 x 4096"},
        Rotura{"PictureWiderThanTheExamHasRoomFor", ConImagen(QSize(320, 200)), "Datos/mapa.jpg", "", false,
               "is 320 x 200 pixels: the exam window has room for 314 x 503, so its right 6 pixels are cut off"},
        Rotura{"PictureTallerThanTheExamHasRoomFor", ConImagen(QSize(300, 510)), "Datos/mapa.jpg", "", false,
               "so its bottom 7 pixels are cut off"},
        Rotura{"PictureTheProgramDoesNotCarry", Cambio("Datos/MATE1.exf", "IM3_JPG", "IM99_JPG"), "Datos/MATE1.exf",
               "M1,MATE", true, "not a picture the program carries"},
        Rotura{"NameTheProgramCuts",
               Cambio("Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,una_imagen_de_nombre_largo.jpg"),
               "Datos/MATE1.exf", "M2,MATE", true, "cuts it to \"una_imagen_de_nombre_larg\""},
        Rotura{"ClipMissing", Cambio("Datos/LECT1.exf", "sonido1.wav", "sonido2.wav"), "Datos/LECT1.exf", "L6,LECT",
               true, "clip Datos/sonido2.wav is missing"},
        Rotura{"ExtensionTheProgramDoesNotShow", Cambio("Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,mapa.png"),
               "Datos/MATE1.exf", "M2,MATE", true, "shows nothing for a \".PNG\" file"},
        Rotura{"CharacterOutsideTheCodePage", Cambio("Datos/LECT1.exf", "nunca llega", "nunca 中 llega"),
               "Datos/LECT1.exf", "nunca 中", true, "U+4E2D"},
        // Norms and sections.
        Rotura{"SectionsDoNotCoverTheItems", Cambio("Datos/veldrix7.exf", "2,6,", "2,5,"), "Datos/veldrix3.exf",
               "1,6.5", true, "cover 11 items, but exam 1 has 12"},
        Rotura{"DeviationZero", Cambio("Datos/veldrix3.exf", "1,6.5,2.5,", "1,6.5,0,"), "Datos/veldrix3.exf", "1,6.5",
               true, "standard deviation (field 3) is 0"},
        Rotura{"CountsThatOverflowTheirSum", Cambio("Datos/veldrix7.exf", "2,6,", "2,2147483647,"),
               "Datos/veldrix3.exf", "1,6.5", true, "add up to more than 999 items at field 5"},
        Rotura{"NameWhereTheCountGoes", Cambio("Datos/veldrix7.exf", "3,6,Matem", "3,Matem"), "Datos/veldrix7.exf",
               "3,Matem", true, "is not an item count"},
        Rotura{"SectionNameWithAComma", Cambio("Datos/veldrix7.exf", "2,6,Comprensi", "2,6,Ciencias, Comprensi"),
               "Datos/veldrix7.exf", "2,6,Ciencias", false, "show only \"Ciencias\""},
        Rotura{"NoNormsForTheExam", [](const std::string& d) { EscribeBytes(d + "Datos/veldrix3.exf", ""); },
               "Datos/veldrix3.exf", "", true, "no line 1 for exam 1"},
        // Plain texts.
        Rotura{"TutorNotInUtf8", Cambio("Datos/tutor.txt", "<UL>", "<P>Gu\xED" "a</P>\n<UL>"), "Datos/tutor.txt",
               "<P>Gu", true, "byte ED is not valid UTF-8"},
        Rotura{"TutorMissing", [](const std::string& d) { fs::remove(d + "Datos/tutor.txt"); }, "Datos/tutor.txt", "",
               true, "TUTOR is TRUE"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The demo as init writes it must produce only the summary line, with zero counts in both places.
TEST(Comprueba, TheDemoSourcesCheckClean)
{
    CarpetaTemporal tmp;
    const std::string d = tmp / "fuentes/";
    FuentesDeDemo(d);
    const Resultado r = Ejecuta({"check", d});
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida, "quentil-exf check: " + d + ": 0 errors, 0 warnings\n");
}

// Four mistakes in three files check that output is sorted by file path, then line, and that the
// summary counts them.
TEST(Comprueba, LinesAreSortedByFileAndLineThenCounted)
{
    CarpetaTemporal tmp;
    const std::string d = tmp / "fuentes/";
    FuentesDeDemo(d);
    // TRUE in other letters is expected as an error; LIMTE, one line below, is expected only as a
    // warning.
    Cambia(d + C, "TIENE_LIMITE=TRUE", "TIENE_LIMITE=si");
    Cambia(d + C, "LIMITE=90\n", "LIMITE=90\nLIMTE=60\n");
    Cambia(d + "Datos/perm.exf", "3\n", "tres\n");
    Cambia(d + F, "1002,", "1001,OTRA,07,A,12/05/2004,0\n1002,");

    const Resultado r = Ejecuta({"check", d});
    EXPECT_EQ(r.estado, 1);
    const auto lineas = Lineas(r.salida);
    // Four diagnostics plus the summary line.
    ASSERT_EQ(lineas.size(), 5u) << r.salida;
    // Builds the expected "path:line: " prefix from the changed file, as the parameterized test
    // does.
    auto en = [&](const std::string& archivo, const std::string& marca) {
        return d + archivo + ":" + std::to_string(LineaDe(d + archivo, marca)) + ": ";
    };
    // The expected order puts Datos/perm.exf first, then the two lines of veldrix1.exf by line
    // number, LIMTE before TIENE_LIMITE, then veldrix2.exf.
    const std::vector<std::string> inicios{en("Datos/perm.exf", "tres") + "error: ", en(C, "LIMTE") + "warning: ",
                                           en(C, "TIENE_LIMITE") + "error: ", en(F, "1001,OTRA") + "error: "};
    for (std::size_t i = 0; i < inicios.size(); ++i)
        EXPECT_EQ(lineas[i].rfind(inicios[i], 0), 0u) << lineas[i];
    // The summary counts 3 errors and 1 warning, with "warning" in the singular for one.
    EXPECT_EQ(lineas[4], "quentil-exf check: " + d + ": 3 errors, 1 warning");
}

TEST(Comprueba, APictureNamedInOtherLettersIsFoundAsTheProgramFindsIt)
{
    CarpetaTemporal tmp;
    const std::string d = tmp / "fuentes/";
    FuentesDeDemo(d);
    // Loading the resource through CargaImagen first checks that it decodes the way the program
    // loads pictures. Its raw bytes are then copied as the sources' picture.
    QImage imagen;
    ASSERT_TRUE(CargaImagen(QStringLiteral("IM7_JPG"), imagen));
    QFile jpeg(QStringLiteral(":/JPEG/IM7_JPG"));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    EscribeBytes(d + "Datos/mapa.jpg", jpeg.readAll().toStdString());
    // The item names the file as Mapa.JPG while it is stored as mapa.jpg. Check must find it
    // despite the difference in letters.
    Cambia(d + "Datos/MATE1.exf", "M2,MATE,1,0,", "M2,MATE,1,0,Mapa.JPG");

    const Resultado r = Ejecuta({"check", d});
    EXPECT_EQ(r.estado, 0);
    // A single line is the summary alone: no warning about the letters and none about the size.
    EXPECT_EQ(Renglones(r.salida), 1u) << r.salida;
}

// Arguments check refuses before checking anything: no folder, two folders, a missing path and a
// plain file.
TEST(Comprueba, FoldersItCannotCheck)
{
    CarpetaTemporal tmp;
    EscribeBytes(tmp / "archivo", "x");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"check"}, {"check", tmp / "a", tmp / "b"}, {"check", tmp / "nada"}, {"check", tmp / "archivo"}}) {
        const Resultado r = Ejecuta(args);
        // Status 2 marks a refusal, apart from 1 for errors found in the sources, with nothing on
        // standard output.
        EXPECT_EQ(r.estado, 2) << r.errores;
        EXPECT_EQ(r.salida, "");
        EXPECT_EQ(r.errores.rfind("quentil-exf: ", 0), 0u) << r.errores;
    }

    // A configuration neither plain nor enciphered with this build's key.
    EncryptToFile(tmp / "veldrix1.exf", quentil::compilado::LlaveConfiguracion + 1, {"[CONTROL]", "LIMITE=90"});
    // The folder holds only this configuration, enciphered with a key other than this build's.
    const Resultado r = Ejecuta({"check", tmp.Ruta()});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Lineas(r.salida).front(),
              tmp / "veldrix1.exf:0: error: is neither a plain-text configuration nor one enciphered with this "
                    "build's configuration key");
}

// An installation built from the demo, checked as the program reads it.
class Instalacion : public testing::Test {
protected:
    // Each test gets a fresh demo installation: init writes the sources, then build writes the
    // installation that check reads.
    void SetUp() override
    {
        FuentesDeDemo(fuentes);
        const Resultado r = Ejecuta({"build", fuentes, destino});
        ASSERT_EQ(r.estado, 0) << r.errores;
    }
    // Checks the built installation, not the sources.
    Resultado Comprueba() { return Ejecuta({"check", destino}); }
    // True when a line starts with the installation path plus `inicio` and holds `texto` anywhere
    // after it.
    bool Dice(const Resultado& r, const std::string& inicio, const std::string& texto)
    {
        const auto lineas = Lineas(r.salida);
        return std::any_of(lineas.begin(), lineas.end(), [&](const std::string& l) {
            return l.rfind(destino + inicio, 0) == 0 && l.find(texto) != std::string::npos;
        });
    }

    // Declared before the two paths because members initialize in declaration order, and both
    // paths are built from tmp.
    CarpetaTemporal tmp;
    std::string fuentes = tmp / "fuentes/";
    std::string destino = tmp / "instalacion/";
};

TEST_F(Instalacion, TheDemoInstallationChecksClean)
{
    const Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida, "quentil-exf check: " + destino + ": 0 errors, 0 warnings\n");
}

TEST_F(Instalacion, AWrongDataFileKeyIsNamed)
{
    // The installed configuration is enciphered, so it is deciphered, edited and enciphered again
    // with the same configuration key.
    TLineas config;
    DecryptFromFile(destino + C, quentil::compilado::LlaveConfiguracion, config);
    // std::replace swaps only whole lines equal to the old key entry. The data-file key becomes
    // 27184 while the data files stay enciphered with 27183.
    std::replace(config.begin(), config.end(), std::string("C_3=27183"), std::string("C_3=27184"));
    EncryptToFile(destino + C, quentil::compilado::LlaveConfiguracion, config);

    const Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 1);
    for (const char* archivo : {"veldrix2.exf", "Datos/veldrix5.exf", "Datos/carreras.exf"})
        EXPECT_TRUE(Dice(r, std::string(archivo) + ":0: error: ",
                         "does not decipher to text with the data-file key 27184 ([PROTECCION] C_3)"))
            << archivo << "\n" << r.salida;
}

TEST_F(Instalacion, TheBackupFolderMustBeThereWhenBackupsAreOn)
{
    fs::remove(destino + "Resultados");
    const Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 1);
    EXPECT_TRUE(Dice(r, "Resultados/:0: error: ", "RESPALDO is TRUE")) << r.salida;
}

TEST_F(Instalacion, ATutorCopiedAsUtf8IsNamed)
{
    // Written as UTF-8 with a CRLF ending.
    EscribeBytes(destino + "Datos/tutor.txt", "<P>Tutor de la Guía</P>\r\n");
    const Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 1);
    // The expected message shows how the UTF-8 bytes of "í" appear once read as single-byte
    // characters, as two characters.
    EXPECT_TRUE(Dice(r, "Datos/tutor.txt:1: error: ", "\"Guía\" shows as \"GuÃ­a\"")) << r.salida;
}

// Installations of one machine that keep their sheets in one results
// folder. Each start of the program notes its installation beside the
// folder; check reads that list.
class Compartida : public Instalacion {
public:
    using Instalacion::destino;
    using Instalacion::fuentes;
    using Instalacion::tmp;

    // The program started once from the installation in `carpeta`.
    void Arranca(const std::string& carpeta)
    {
        // Each start uses this fake platform's program folder. The results folder it resolves lies
        // under the fake common data folder set in SetUp.
        plataforma.carpetaPrograma = carpeta;
        TSesion sesion;
        sesion.ResuelveCarpetas();
        // Records this installation beside the results folder; check reads that record to find
        // other installations sharing it.
        sesion.AnotaInstalacion();
    }
    void Construye(const std::string& desde, const std::string& hacia)
    {
        // Build must succeed before any start or check of the new installation.
        const Resultado r = Ejecuta({"build", desde, hacia});
        ASSERT_EQ(r.estado, 0) << r.errores;
    }
    // The warning line of the folder checked, about the installation `otra`,
    // on the line of the results folder's entry.
    std::string Aviso(const std::string& carpeta, const std::string& otra)
    {
        // The line is taken from the plain source configuration, since the installed copy is
        // enciphered; the expected line numbers match. The shared folder is derived from destino,
        // since installations of the same sources expect the same folder.
        return carpeta + "veldrix1.exf:" + std::to_string(LineaDe(fuentes + C, "CARPETA_RESULTADOS=")) +
               ": warning: the results folder " + tmp / "comun/" + NombreResultadosDe(destino) +
               "/Resultados/ is also that of the installation in " + otra + ":";
    }

    // Must be set up before Instalacion::SetUp runs, which is why SetUp fills it first.
    PlataformaFalsa plataforma;
    // A second installation folder, built only by the tests that need one.
    std::string otra = tmp / "otra/";

protected:
    void SetUp() override
    {
        // Set before the base SetUp builds, so the build and every later start see the same common
        // folder.
        plataforma.carpetaDatosComunes = tmp / "comun";
        Instalacion::SetUp();
    }
};

// Both installations are built from one source folder and both have started once, so each check
// should find the other in the record.
TEST_F(Compartida, TwoInstallationsOfOneSourceWarnOfEachOther)
{
    Construye(fuentes, otra);
    Arranca(destino);
    Arranca(otra);
    for (const auto& [esta, aquella] : {std::pair{destino, otra}, std::pair{otra, destino}}) {
        const Resultado r = Ejecuta({"check", esta});
        // The shared folder is only a warning, so status stays 0.
        EXPECT_EQ(r.estado, 0) << r.salida;
        const auto lineas = Lineas(r.salida);
        // Exactly the warning line and the summary.
        ASSERT_EQ(lineas.size(), 2u) << r.salida;
        EXPECT_EQ(lineas[0].rfind(Aviso(esta, aquella), 0), 0u) << lineas[0];
        EXPECT_EQ(lineas[1], "quentil-exf check: " + esta + ": 0 errors, 1 warning");
    }
}

// The results folder holds names and scores: one every user of the
// machine can read is named; the folder the program makes is not.
TEST_F(Compartida, AResultsFolderEveryoneCanReadIsWarnedOf)
{
    Arranca(destino);
    // This folder exists once the start has run, so its permissions can be changed here.
    const std::string resultados = tmp / "comun/" + NombreResultadosDe(destino) + "/Resultados/";
    // Adds read and search rights for group and others. Read for others is what the expected
    // warning speaks of.
    fs::permissions(resultados, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 0);
    EXPECT_TRUE(Dice(r, "veldrix1.exf:", "warning: the results folder " + resultados +
                                             " can be read by every user of this machine"))
        << r.salida;
    // Owner-only rights, as on the folder the program makes; the check then comes back clean.
    fs::permissions(resultados, fs::perms::owner_all);
    r = Comprueba();
    EXPECT_EQ(r.salida, "quentil-exf check: " + destino + ": 0 errors, 0 warnings\n");
}

struct CasoSinCompartir {
    // Receives the fixture after its SetUp, so destino is already built when it runs.
    const char* nombre;
    std::function<void(Compartida&)> prepara;
};

// Prints the case name in place of the struct bytes.
void PrintTo(const CasoSinCompartir& c, std::ostream* os) { *os << c.nombre; }

// Reuses Compartida's fake platform and built installation, adding only the parameter.
class SinCompartir : public Compartida, public testing::WithParamInterface<CasoSinCompartir> {};

TEST_P(SinCompartir, TheInstallationChecksClean)
{
    // Each case prepares the shared-folder record its own way before the check.
    GetParam().prepara(*this);
    const Resultado r = Comprueba();
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida, "quentil-exf check: " + destino + ": 0 errors, 0 warnings\n");
}

INSTANTIATE_TEST_SUITE_P(
    Instalaciones, SinCompartir,
    testing::Values(CasoSinCompartir{"OnlyItselfListed", [](Compartida& c) { c.Arranca(c.destino); }},
                    CasoSinCompartir{"TheOtherRemovedSince",
                                     [](Compartida& c) {
                                         // After both starts the record names otra, but the folder
                                         // is deleted afterwards. The check must not warn of an
                                         // installation that no longer exists.
                                         c.Construye(c.fuentes, c.otra);
                                         c.Arranca(c.destino);
                                         c.Arranca(c.otra);
                                         fs::remove_all(c.otra);
                                     }},
                    CasoSinCompartir{"TheOtherRenamedItsFolderSince",
                                     [](Compartida& c) {
                                         // The other installation is rebuilt over otra from a copy
                                         // whose results folder name carries a prefix. The record
                                         // still names otra, but the two folders now differ.
                                         c.Construye(c.fuentes, c.otra);
                                         c.Arranca(c.destino);
                                         c.Arranca(c.otra);
                                         const std::string otras = c.tmp / "otras-fuentes/";
                                         fs::copy(c.fuentes, otras, fs::copy_options::recursive);
                                         Cambia(otras + C, "CARPETA_RESULTADOS=", "CARPETA_RESULTADOS=OTRA_");
                                         c.Construye(otras, c.otra);
                                     }},
                    CasoSinCompartir{"EachFromItsOwnInit",
                                     [](Compartida& c) {
                                         // A second init writes its own sources; installations
                                         // built from the two inits are expected not to share a
                                         // results folder.
                                         const std::string otras = c.tmp / "otras-fuentes/";
                                         FuentesDeDemo(otras);
                                         c.Construye(otras, c.otra);
                                         c.Arranca(c.destino);
                                         c.Arranca(c.otra);
                                     }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A build checks its sources as the installation it writes: a second
// installation of the same sources is named before it is made, a rebuild
// of the same one is not.
TEST_F(Compartida, BuildWarnsBeforeASecondInstallationSharesTheFolder)
{
    // Only destino has started, so its record is there when the second build runs.
    Arranca(destino);
    // Build writes the warning to its error stream, not standard output, yet still succeeds and
    // writes the installation.
    Resultado r = Ejecuta({"build", fuentes, otra});
    EXPECT_EQ(r.estado, 0) << r.errores;
    // The warning names the sources path, since build checks the sources as the installation they
    // will become.
    EXPECT_EQ(r.errores.rfind(Aviso(fuentes, destino), 0), 0u) << r.errores;
    EXPECT_TRUE(Existe(otra + C));

    // Rebuilding the installation already in the record is not a second installation, so nothing
    // is written to the error stream.
    r = Ejecuta({"build", fuentes, destino});
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.errores, "");
}

}
