// quentil-exf importa: the items, sections, exam line, permutation file and
// pictures it writes into a source folder from each kind of bank; the
// questions it names instead of taking; a source folder left exactly as it
// was whenever the import does not go through.
#include "ApoyoImporta.h"
#include "datafiles/ArchivoCifrado.h"

#include "AjustesCompilados.h"
#include "controls/CargaJpeg.h"
#include "support/AplicacionQt.h"
#include "tools/ImportaTexto.h"
#include "tools/ImportaZip.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared here because the killed-import test passes the parent's whole environment, plus one
// variable, to posix_spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Fixture banks from the test data folder, used by the tests below: a Moodle XML export, a GIFT
// file, and the QTI item imported beside the package.
const std::string Moodle = DatosImporta + "moodle.xml";
const std::string Gift = DatosImporta + "preguntas.gift";
const std::string Capital = DatosImporta + "capital.xml";

// Shared tails of the skip reasons importa prints. CuatroDeCinco begins with the 9 characters
// "skipped: ". The GIFT tests cut them with substr(9), because their lines put the quoted question
// name between "skipped: " and the reason.
const std::string NoSoloUna = " question: only single-answer multiple-choice questions become items";
// The reason quotes the demo's own setting of five option places with a fixed last one;
// ChoicesMustFillTheOptionPlaces changes that setting.
const std::string CuatroDeCinco =
    "skipped: 3 choices, but this installation's items take 4 ([PERMUTA] CANT_OPCIONES=5, the last place being "
    "\"No lo sé.\")";

// A Moodle single-answer question, its right answer "a"; `texto` is its HTML.
std::string PreguntaMoodle(const std::string& nombre, const std::string& texto)
{
    // Builds a question with exactly four answers, the first at fraction 100. Four choices plus
    // "No lo sé." fill the demo's five places, so the question becomes an item unless its text
    // stops it.
    return "<question type=\"multichoice\"><name><text>" + nombre +
           "</text></name><questiontext format=\"html\"><text><![CDATA[" + texto +
           "]]></text></questiontext><single>true</single><answer fraction=\"100\"><text>a</text></answer>"
           "<answer fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text></answer>"
           "<answer fraction=\"0\"><text>d</text></answer></question>\n";
}

// Each test gets its own temporary base folder with a fresh copy of the demo sources in fuentes/.
// The new exam is therefore number 2 in every test that imports once.
class Importacion : public testing::Test {
protected:
    void SetUp() override { FuentesDeDemo(src_); }

    Resultado Importa(const std::vector<std::string>& archivos)
    {
        // Runs the tool with "importa", the source folder and then the given files, in that order,
        // and returns its exit status and both output streams.
        std::vector<std::string> args{"importa", src_};
        args.insert(args.end(), archivos.begin(), archivos.end());
        return Ejecuta(args);
    }
    // Datos reads a file of the sources' Datos folder as raw bytes; Items parses one as item
    // records.
    std::string Datos(const std::string& nombre) const { return LeeBytes(src_ + "Datos/" + nombre); }
    std::vector<ItemLeido> Items(const std::string& nombre) const { return ItemsDe(src_ + "Datos/" + nombre); }
    // Writes the package built by the free function ::Paquete, with cambios applied, to
    // geografia.zip in the base folder. importa names the package's section after that file name,
    // as "5,1,geografia" shows below.
    std::string Paquete(const EntradasZip& cambios = {})
    {
        const std::string zip = base_ / "geografia.zip";
        EscribeZip(zip, ::Paquete(cambios));
        return zip;
    }
    // What importa added to the demo sources: every new or changed file.
    std::map<std::string, std::string> Cambios(const std::map<std::string, std::string>& antes) const
    {
        // Contenido maps each relative path to its bytes. A path is reported when it is new or its
        // bytes differ; a file that disappeared is not reported.
        std::map<std::string, std::string> cambios;
        for (const auto& [rel, bytes] : Contenido(src_)) {
            auto it = antes.find(rel);
            if (it == antes.end() || it->second != bytes)
                cambios[rel] = bytes;
        }
        return cambios;
    }

    // Declared before src_ on purpose: members are initialised in declaration order, and src_ is
    // built from base_.
    CarpetaTemporal base_;
    std::string src_ = base_ / "fuentes/";
};

TEST_F(Importacion, MoodleCategoriesBecomeSectionsOfANewExam)
{
    const auto antes = Contenido(src_);
    const Resultado r = Importa({Moodle});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;

    // The demo has exam 1; the import is exam 2, a section per category.
    EXPECT_EQ(Datos("veldrix5.exf"),
              "perm.exf,6,LECT?.exf,6,MATE?.exf\nE2PERM.exf,2,E2S1V?.exf,2,E2S2V?.exf\n");
    // The new sections are numbered 4 and 5, after the demo's sections 1 to 3. veldrix3 gains exam
    // 2's line: the mean 2 and standard deviation 1 named in the warning below, then its sections
    // 4 and 5.
    EXPECT_EQ(Datos("veldrix7.exf"), antes.at("Datos/veldrix7.exf") + "4,2,Álgebra\n5,2,Geometría\n");
    EXPECT_EQ(Datos("veldrix3.exf"), antes.at("Datos/veldrix3.exf") + "2,2,1,4,5\n");
    EXPECT_EQ(Datos("E2PERM.exf"), "2\n2\n");
    // Version 2 of the demo's VERSIONES=1,2 holds the same items.
    EXPECT_EQ(Datos("E2S1V2.exf"), Datos("E2S1V1.exf"));
    EXPECT_EQ(Datos("E2S2V2.exf"), Datos("E2S2V1.exf"));
    // Only these nine may change: the permutation file, two version files per section, Geometría's
    // one picture, and the three index files that got a line each. Any other file touched would
    // show up here.
    std::set<std::string> nuevos;
    for (const auto& [rel, bytes] : Cambios(antes))
        nuevos.insert(rel);
    EXPECT_EQ(nuevos, (std::set<std::string>{"Datos/E2PERM.exf", "Datos/E2S1V1.exf", "Datos/E2S1V2.exf",
                                             "Datos/E2S2R1.jpg", "Datos/E2S2V1.exf", "Datos/E2S2V2.exf",
                                             "Datos/veldrix3.exf", "Datos/veldrix5.exf", "Datos/veldrix7.exf"}));

    // The correct answer is option 1, the wrong ones follow in their order,
    // "No lo sé." is last; pi, which Windows-1252 lacks, is a reference.
    const auto algebra = Items("E2S1V1.exf");
    ASSERT_EQ(algebra.size(), 2u);
    // The header's last field names the item's picture or reading text and is empty here; compare
    // E2S2R1.jpg and E2S2T1.txx below.
    EXPECT_EQ(algebra[0].cabecera, "I1,E2S1,1,0,");
    EXPECT_EQ(algebra[0].pregunta, "<p>¿Cuál es el área de un círculo de radio <i>r</i>?</p>\n<p>Usa &#960;.</p>");
    EXPECT_EQ(algebra[0].opciones, (std::vector<std::string>{"&#960;<i>r</i><sup>2</sup>", "2&#960;r",
                                                             "<i>r</i><sup>2</sup>", "2r", "No lo sé."}));
    EXPECT_EQ(algebra[1].pregunta, "<p>¿Qué número es <b>primo</b>?</p>");
    EXPECT_EQ(algebra[1].opciones, (std::vector<std::string>{"7", "8", "9", "10", "No lo sé."}));

    const auto geometria = Items("E2S2V1.exf");
    ASSERT_EQ(geometria.size(), 2u);
    // The picture is named after its section with R and a number, and is the one new .jpg in the
    // set above.
    EXPECT_EQ(geometria[0].cabecera, "I1,E2S2,1,0,E2S2R1.jpg");
    EXPECT_EQ(geometria[0].pregunta, "<p>Observa la figura.</p>\n<p>¿Qué color ocupa la mitad derecha?</p>");
    EXPECT_EQ(geometria[1].cabecera, "I2,E2S2,1,0,");
    // Plain text stays text: "<" is not markup.
    EXPECT_EQ(geometria[1].pregunta, "<p>Si a &lt; b y b &lt; c, ¿qué se cumple?</p>");
    EXPECT_EQ(geometria[1].opciones[0], "a &lt; c");

    // The PNG is a JPEG the program's loader reads: its halves keep their
    // colours and its transparent band shows white.
    const std::string jpeg = Datos("E2S2R1.jpg");
    // Decoded with the program's own loader, not Qt's reader, so this shows what the exam window
    // will get.
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())), imagen));
    EXPECT_EQ(imagen.size(), QSize(48, 32));
    // JPEG compression shifts colours, so each channel may be off by under 40. A red pixel read
    // back as (220, 20, 15) still passes.
    auto cerca = [&](int x, int y, QColor esperado) {
        const QColor c = imagen.pixelColor(x, y);
        return std::abs(c.red() - esperado.red()) < 40 && std::abs(c.green() - esperado.green()) < 40 &&
               std::abs(c.blue() - esperado.blue()) < 40;
    };
    // Sample points of the 48 x 32 picture: (6,20) in the left half, (40,20) in the right half,
    // and (6,2) near the top, where the transparent band lies.
    EXPECT_TRUE(cerca(6, 20, Qt::red));
    EXPECT_TRUE(cerca(40, 20, Qt::blue));
    EXPECT_TRUE(cerca(6, 2, Qt::white));

    // Five skips, each named after the file's path and the question's Moodle name. The summary
    // below counts the same five as "5 questions skipped".
    EXPECT_EQ(LineasQueEmpiezan(r.salida, Moodle + ":"),
              (std::vector<std::string>{
                  "Respuesta múltiple: skipped: multiple-response" + NoSoloUna,
                  "Ensayo: skipped: essay" + NoSoloUna,
                  "Tres opciones: " + CuatroDeCinco,
                  "Falta la imagen: skipped: the picture \"cubo.png\" it shows is missing: no <file name=\"cubo.png\"> "
                  "carries it",
                  "Verdadero o falso: skipped: true/false" + NoSoloUna,
              }));
    EXPECT_NE(r.salida.find(src_ + "Datos/veldrix3.exf:2: warning: the mean 2 and standard deviation 1 of exam 2 are "
                                   "stated defaults"),
              std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find("exam 2: 4 items in 2 sections (Álgebra 2, Geometría 2), 1 picture; 5 questions skipped"),
              std::string::npos)
        << r.salida;
}

// GIFT skips are located by the line of the bank where the question starts, with its title quoted
// after it.
TEST_F(Importacion, GiftNamesEveryQuestionItSkipsByItsLine)
{
    const Resultado r = Importa({Gift});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    EXPECT_EQ(LineasQueEmpiezan(r.salida, Gift + ":"),
              (std::vector<std::string>{
                  "23: skipped: \"Verdadero\": true/false" + NoSoloUna,
                  "25: skipped: \"Ensayo\": essay" + NoSoloUna,
                  "27: skipped: \"Numérica\": numerical" + NoSoloUna,
                  "29: skipped: \"Respuesta corta\": short answer" + NoSoloUna,
                  "31: skipped: \"Emparejar\": matching" + NoSoloUna,
                  "33: skipped: \"Respuesta múltiple\": multiple-response" + NoSoloUna,
                  "37: skipped: \"Tres opciones\": " + CuatroDeCinco.substr(9),
                  "39: skipped: \"Dos bloques\": cloze" + NoSoloUna + " (it has more than one answer block)",
              }));
    // The GIFT category gives the last section line its name, Ciencias, numbered 5.
    EXPECT_EQ(LineasDe(Datos("veldrix7.exf")).back(), "5,2,Ciencias");

    const auto historia = Items("E2S1V1.exf");
    ASSERT_EQ(historia.size(), 3u);
    EXPECT_EQ(historia[0].opciones, (std::vector<std::string>{"1810", "1821", "1910", "1492", "No lo sé."}));
    // Escaped characters are themselves; the feedback after "#" is gone.
    EXPECT_EQ(historia[1].pregunta, "<p>¿Qué signos se escriben así: { } ~ = #?</p>");
    EXPECT_EQ(historia[1].opciones, (std::vector<std::string>{"Con una barra inversa \\ delante", "Entre comillas",
                                                              "Con dos puntos:", "Con # al final", "No lo sé."}));
    // A question over several lines, its answer block too.
    EXPECT_EQ(historia[2].pregunta, "<p>Lee con atención.</p>\n<p>¿Cuál es la capital de <b>Francia</b>?</p>");
    EXPECT_EQ(historia[2].opciones[0], "París");

    const auto ciencias = Items("E2S2V1.exf");
    ASSERT_EQ(ciencias.size(), 2u);
    EXPECT_EQ(ciencias[0].pregunta, "<p>El Sol es una _____ de tamaño medio.</p>");
    EXPECT_EQ(ciencias[1].pregunta, "<p>¿Cuál es <b>la fórmula</b> del agua?</p>");
    // The description before it is its reading text.
    EXPECT_EQ(ciencias[1].cabecera, "I2,E2S2,1,0,E2S2T1.txx");
    // A reading text gets its section's name with T and a number and the extension .txx. It is
    // stored one paragraph per line, with a trailing newline.
    EXPECT_EQ(Datos("E2S2T1.txx"), "<p>Las preguntas siguientes tratan de química.</p>\n");
    // The subscript two, which the exam's encoding lacks, is written as a numeric character
    // reference, like pi above.
    EXPECT_EQ(ciencias[1].opciones[0], "H&#8322;O");
}

TEST_F(Importacion, QtiItemAndPackageWithItsPicture)
{
    const std::string paquete = Paquete();
    const Resultado r = Importa({Capital, paquete});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // Without categories each file is a section named after it.
    const TLineas filas = LineasDe(Datos("veldrix7.exf"));
    // Each section is named after its file without the extension: capital.xml and geografia.zip.
    EXPECT_EQ(std::vector<std::string>(filas.end() - 2, filas.end()),
              (std::vector<std::string>{"4,1,capital", "5,1,geografia"}));
    const auto capital = Items("E2S1V1.exf");
    ASSERT_EQ(capital.size(), 1u);
    // The body around the interaction, then its prompt; feedback never shows.
    EXPECT_EQ(capital[0].pregunta,
              "<p>Los países de Sudamérica tienen sus capitales en ciudades muy distintas.</p>\n"
              "<p>¿Cuál es la capital del <b>Perú</b>?</p>");
    EXPECT_EQ(capital[0].opciones, (std::vector<std::string>{"Lima", "Quito", "Bogotá", "La Paz", "No lo sé."}));

    const auto mapa = Items("E2S2V1.exf");
    ASSERT_EQ(mapa.size(), 1u);
    // The package's picture went through the same conversion as the Moodle PNG and lands as the
    // section's R1 JPEG.
    EXPECT_EQ(mapa[0].cabecera, "I1,E2S2,1,0,E2S2R1.jpg");
    EXPECT_EQ(mapa[0].opciones[0], "Amarilla");
    const std::string jpeg = Datos("E2S2R1.jpg");
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())), imagen));
    EXPECT_EQ(imagen.size(), QSize(64, 48));
    EXPECT_GT(imagen.pixelColor(50, 20).red(), 200);  // the yellow east
    EXPECT_LT(imagen.pixelColor(10, 20).red(), 60);   // the green west

    // Items of the package are named by their identifiers after the package's path, not by a line.
    EXPECT_EQ(LineasQueEmpiezan(r.salida, paquete + ":"),
              (std::vector<std::string>{"ensayo-rios: skipped: essay" + NoSoloUna,
                                        "paises-andinos: skipped: multiple-response" + NoSoloUna}));
}

TEST_F(Importacion, OneSectionNamedOnTheCommandLineTakesWhatHasNoCategory)
{
    // The options stand after the files, and they set both the exam number and one section for
    // everything without a category.
    const Resultado r = Ejecuta({"importa", src_, Capital, Paquete(), "--seccion", "Geografía, 2026", "--examen", "3"});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // Exam 3, after an empty line 2; the section name holds no field separator.
    EXPECT_EQ(LineasDe(Datos("veldrix5.exf")),
              (TLineas{"perm.exf,6,LECT?.exf,6,MATE?.exf", "", "E3PERM.exf,2,E3S1V?.exf"}));
    EXPECT_EQ(LineasDe(Datos("veldrix3.exf")), (TLineas{"1,6.5,2.5,1,2,3", "", "3,1,0.5,4"}));
    // The comma inside the name became a semicolon, because veldrix7 separates its fields with
    // commas.
    EXPECT_EQ(LineasDe(Datos("veldrix7.exf")).back(), "4,2,Geografía; 2026");
    ASSERT_EQ(Items("E3S1V1.exf").size(), 2u);
    // The second item's picture is named R2, after item I2, though it is the section's only
    // picture.
    EXPECT_EQ(Items("E3S1V1.exf")[1].cabecera, "I2,E3S1,1,0,E3S1R2.jpg");

    // The next import takes the free line 2.
    const Resultado otra = Importa({Moodle});
    ASSERT_EQ(otra.estado, 0) << otra.salida << otra.errores;
    EXPECT_EQ(LineasDe(Datos("veldrix5.exf"))[1], "E2PERM.exf,2,E2S1V?.exf,2,E2S2V?.exf");
    // Exam 2 fills the free line, and its sections are 5 and 6 because exam 3 already took section
    // 4.
    EXPECT_EQ(LineasDe(Datos("veldrix3.exf"))[1], "2,2,1,5,6");
}

// Whatever goes wrong, the source folder keeps every byte.
TEST_F(Importacion, AnyFailureLeavesTheSourceFolderAsItWas)
{
    // Each case's bad file is written into base_, outside the sources. When conMoodle is set, the
    // good Moodle bank is imported alongside it.
    struct Caso {
        const char* nombre;
        std::string archivo;
        std::string contenido;  // empty: a zip of `zip`
        EntradasZip zip;
        int estado;
        std::string dice;
        bool conMoodle = true;
    };
    // Every case but the last exits 1. The last is not taken for a bank at all and exits 2, like
    // the refusals in the next test. Package errors are located at 0 or at the entry that refers
    // to the file. The bomb case uses 40 << 20 = 41943040 bytes of zeros, over the 33554432 limit.
    const std::vector<Caso> casos = {
        {"moodle-roto", "roto.xml",
         "<?xml version=\"1.0\"?>\n<quiz>\n  <question type=\"multichoice\">\n    <name><text>x</name>\n</quiz>\n", {}, 1,
         "roto.xml:4: error: not well-formed XML at column"},
        {"gift-abierto", "roto.gift", "::a::¿Uno?{=1 ~2 ~3 ~4}\n\n::b::¿Dos? {=2 ~3\n~4 ~5\n\n::c::¿Tres?{=3 ~1 ~2 ~4}\n",
         {}, 1, "roto.gift:3: error: the answer block opened with \"{\" on this line is never closed"},
        {"gift-llave-suelta", "suelta.gift", "¿Uno} dos?{=1 ~2 ~3 ~4}\n", {}, 1,
         "suelta.gift:1: error: a \"}\" closes no answer block"},
        {"qti-roto", "item.xml", "<assessmentItem identifier=\"x\"><itemBody><p>a</itemBody></assessmentItem>", {}, 1,
         "item.xml:1: error: not well-formed XML"},
        {"paquete-que-escapa", "escapa.zip", "", ::Paquete({{"../fuera.gif", "GIF89a"}}), 1,
         "escapa.zip:0: error: the entry \"../fuera.gif\" has a path that leaves the package"},
        {"paquete-absoluto", "absoluto.zip", "", ::Paquete({{"/etc/cron.d/x", "x"}}), 1,
         "absoluto.zip:0: error: the entry \"/etc/cron.d/x\" has a path that leaves the package"},
        {"paquete-bomba", "bomba.zip", "", ::Paquete({{"imagenes/mapa.gif", std::string(40 << 20, '\0')}}), 1,
         "bomba.zip:items/mapa.xml: error: \"imagenes/mapa.gif\" unpacks to 41943040 bytes, more than the 33554432"},
        {"sin-manifiesto", "vacio.zip", "", {{"items/a.xml", "<x/>"}}, 1,
         "vacio.zip:0: error: holds no imsmanifest.xml at its top"},
        {"nada-cabe", "ensayo.gift", "::e::Explica.{}\n", {}, 1, "nothing imported: no question became an item", false},
        {"otro-xml", "pagina.xml", "<html><body>x</body></html>", {}, 2, "is XML whose root element is <html>"},
    };
    // One snapshot serves every case, because each failing import must leave the sources exactly
    // as they were.
    const auto antes = Contenido(src_);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = base_ / c.archivo;
        if (c.contenido.empty())
            EscribeZip(ruta, c.zip);
        else
            EscribeBytes(ruta, c.contenido);
        // A good file beside the bad one is not imported either.
        const Resultado r = c.conMoodle ? Importa({Moodle, ruta}) : Importa({ruta});
        EXPECT_EQ(r.estado, c.estado) << r.salida << r.errores;
        // The message may come on either stream, so both are searched.
        EXPECT_NE((r.salida + r.errores).find(c.dice), std::string::npos) << r.salida << r.errores;
        EXPECT_EQ(Contenido(src_), antes);
    }
}

TEST_F(Importacion, WhatCannotRunSaysWhyAndExitsTwo)
{
    // A folder whose veldrix1.exf is enciphered with the compiled configuration key stands for an
    // installation; importa must refuse it as a source.
    fs::create_directories(base_ / "instalacion");
    EscribeBytes(base_ / "instalacion/veldrix1.exf", EncryptLines(quentil::compilado::LlaveConfiguracion, {"[PROTECCION]", "C_3=1"}));
    fs::create_directories(base_ / "instalacion/Datos");
    // A leftover e2perm.EXF still blocks the last case, which is reported as Datos/E2PERM.exf, so
    // the check for existing files ignores letter case.
    EscribeBytes(src_ + "Datos/e2perm.EXF", "7\n");
    // Kept to show, after all refusals, that no exam line was appended.
    const std::string antes = LeeBytes(src_ + "Datos/veldrix5.exf");
    struct Caso {
        std::vector<std::string> args;
        std::string dice;
    };
    // Refusals are read from stderr, and each must exit 2. The empty source folder shows in its
    // message as an empty name between two spaces.
    const std::vector<Caso> casos = {
        {{"importa", src_}, "importa takes a source folder and at least one file"},
        {{"importa", base_ / "nada", Moodle}, "does not exist"},
        {{"importa", "", Moodle}, "the source folder  does not exist"},
        {{"importa", src_, base_ / "falta.xml"}, "falta.xml is not a file that can be read"},
        {{"importa", base_ / "instalacion", Moodle}, "is not a plain-text configuration (an installation's is enciphered)"},
        {{"importa", src_, Moodle, "--examen", "1"}, "exam 1 already exists"},
        {{"importa", src_, Moodle, "--examen", "dos"}, "is not an exam number"},
        {{"importa", src_, Moodle, "--seccion"}, "--seccion needs a value"},
        {{"importa", src_, Moodle, "--orden"}, "unknown option --orden"},
        // A file left from another exam 2 is never replaced.
        {{"importa", src_, Moodle}, "already holds Datos/E2PERM.exf, which exam 2 would write"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dice);
        const Resultado r = Ejecuta(c.args);
        EXPECT_EQ(r.estado, 2) << r.salida << r.errores;
        EXPECT_NE(r.errores.find(c.dice), std::string::npos) << r.errores;
    }
    EXPECT_EQ(LeeBytes(src_ + "Datos/veldrix5.exf"), antes);
}

// The installation's option places decide which questions fit.
TEST_F(Importacion, ChoicesMustFillTheOptionPlaces)
{
    struct Caso {
        int cantidad;
        int rigidas;
        int items;  // of the Moodle fixture's five single-answer questions that carry their pictures
        std::vector<std::string> opciones;  // of the 3-choice question, when it is the one that fits
    };
    // With 5 places and 1 fixed, four answers plus "No lo sé." fit, so 4 items, and the 3-choice
    // question is skipped. With 4 places and 1 fixed, only the 3-choice question fits. With 3
    // places and none fixed, its three choices fill every place. With 4 and none fixed, the
    // four-answer questions fit again.
    const std::vector<Caso> casos = {
        {5, 1, 4, {}},
        {4, 1, 1, {"4", "3", "5", "No lo sé."}},
        {3, 0, 1, {"4", "3", "5"}},
        {4, 0, 4, {}},
    };
    for (const Caso& c : casos) {
        const std::string ajustes =
            "CANT_OPCIONES=" + std::to_string(c.cantidad) + "\nOPCIONES_RIGIDAS=" + std::to_string(c.rigidas);
        SCOPED_TRACE(ajustes);
        // A fresh folder per case, since every case writes exam 2 and a second import would find
        // the first one's files.
        CarpetaTemporal otra;
        const std::string src = otra / "f/";
        FuentesDeDemo(src);
        // Cambia swaps the demo's own two settings in veldrix1.exf for this case's values.
        Cambia(src + "veldrix1.exf", "CANT_OPCIONES=5\nOPCIONES_RIGIDAS=1", ajustes);
        const Resultado r = Ejecuta({"importa", src, Moodle});
        ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
        int total = 0;
        for (const char* f : {"E2S1V1.exf", "E2S2V1.exf"}) {
            // A section's file may be missing when none of its questions fit, as in the cases that
            // keep a single item.
            if (!Existe(src + "Datos/" + f))
                continue;
            // ItemsDe is given the place count, so each item is read with that many options.
            for (const ItemLeido& it : ItemsDe(src + "Datos/" + f, c.cantidad)) {
                ++total;
                ASSERT_EQ(it.opciones.size(), static_cast<std::size_t>(c.cantidad));
                // "No lo sé." stands last exactly when a fixed place is set.
                EXPECT_EQ(it.opciones.back() == "No lo sé.", c.rigidas > 0);
                if (!c.opciones.empty()) {
                    EXPECT_EQ(it.opciones, c.opciones);
                }
            }
        }
        EXPECT_EQ(total, c.items);
    }
}

// check is the program's reading of the files: what importa wrote passes
// it, and build makes the installation.
TEST_F(Importacion, CheckPassesAndBuildMakesTheInstallation)
{
    // All four kinds of bank go into one exam. Then check reads the sources, build makes an
    // installation, and check reads the installation.
    const Resultado r = Importa({Moodle, Gift, Capital, Paquete()});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    const Resultado c = Ejecuta({"check", src_});
    EXPECT_EQ(c.estado, 0) << c.salida;
    EXPECT_NE(c.salida.find(": 0 errors,"), std::string::npos) << c.salida;
    const Resultado b = Ejecuta({"build", src_, base_ / "instalacion"});
    EXPECT_EQ(b.estado, 0) << b.errores;
    const Resultado ci = Ejecuta({"check", base_ / "instalacion"});
    EXPECT_EQ(ci.estado, 0) << ci.salida;
}

// A GIFT file as teachers write it: "~=" for the right answer, blank lines
// of spaces and tabs, CR LF, comments, categories, a question run on after
// another without an empty line, and a reading passage with its questions.
TEST_F(Importacion, ATeachersGiftFileWithItsReadingPassage)
{
    const std::string gift = base_ / "parcial.gift";
    EscribeBytes(gift, "// Banco del tercer parcial\r\n"                                              // 1
                       "// Revisar antes del examen\r\n"                                               // 2
                       "$CATEGORY: $course$/top/Comprensión lectora\r\n"                               // 3
                       "   \r\n"                                                                       // 4
                       "::Lectura 1::[html]<p><b>El colibrí</b></p>\r\n"                              // 5
                       "<p>El colibrí es el ave más pequeña. Puede volar hacia atrás.</p>\r\n"        // 6
                       "\t\r\n"                                                                        // 7
                       "::P1:: ¿De qué trata el texto? {\r\n"                                          // 8
                       "\t~De los volcanes\r\n"                                                        // 9
                       "\t~=Del colibrí\r\n"                                                           // 10
                       "\t~De las abejas\r\n"                                                          // 11
                       "\t~De los ríos\r\n"                                                            // 12
                       "}\r\n"                                                                         // 13
                       "::P2:: Según el texto, el colibrí puede volar {~=hacia atrás~de noche ~sin alas ~bajo el agua}\r\n"  // 14
                       "\r\n"                                                                          // 15
                       "\r\n"                                                                          // 16
                       "// Esta tiene sólo tres opciones\r\n"                                          // 17
                       "::P3:: ¿Cuál es el ave más pequeña? {~=El colibrí ~El pingüino ~El avestruz}\r\n"  // 18
                       "\r\n"                                                                          // 19
                       "$CATEGORY: $course$/top/Matemáticas\r\n"                                       // 20
                       "¿Cuánto es 2 + 2? {~3 ~=4 ~5 ~6 ~}\r\n"                                        // 21
                       " \r\n"                                                                         // 22
                       "¿Cuánto es 10 / 2? {~2 ~=5 ~8}\r\n"                                            // 23
                       "\r\n"                                                                          // 24
                       "::Nota:: Las siguientes no cuentan.\r\n");                                     // 25
    const Resultado r = Importa({gift});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    EXPECT_EQ(LineasQueEmpiezan(r.salida, gift + ":"),
              (std::vector<std::string>{
                  "18: skipped: \"P3\": " + CuatroDeCinco.substr(9),
                  "23: skipped: \"¿Cuánto es 10 / 2?\": " + CuatroDeCinco.substr(9),
                  "25: skipped: a description that no question follows in its category: it would be the reading "
                  "text of the questions after it",
              }));
    // The three items are P1 and P2 under Comprensión lectora, and "2 + 2" under Matemáticas; "0
    // pictures" is still printed.
    EXPECT_NE(r.salida.find("exam 2: 3 items in 2 sections (Comprensión lectora 2, Matemáticas 1), 0 pictures, "
                            "1 reading text; 3 questions skipped"),
              std::string::npos)
        << r.salida;

    // The passage is a reading text its questions name.
    EXPECT_EQ(Datos("E2S1T1.txx"),
              "<p><b>El colibrí</b></p>\n<p>El colibrí es el ave más pequeña. Puede volar hacia atrás.</p>\n");
    const auto lectura = Items("E2S1V1.exf");
    ASSERT_EQ(lectura.size(), 2u);
    // Both reading questions' headers name the same passage file.
    EXPECT_EQ(lectura[0].cabecera, "I1,E2S1,1,0,E2S1T1.txx");
    EXPECT_EQ(lectura[0].pregunta, "<p>¿De qué trata el texto?</p>");
    EXPECT_EQ(lectura[0].opciones, (std::vector<std::string>{"Del colibrí", "De los volcanes", "De las abejas",
                                                             "De los ríos", "No lo sé."}));
    EXPECT_EQ(lectura[1].cabecera, "I2,E2S1,1,0,E2S1T1.txx");
    EXPECT_EQ(lectura[1].pregunta, "<p>Según el texto, el colibrí puede volar</p>");
    EXPECT_EQ(lectura[1].opciones, (std::vector<std::string>{"hacia atrás", "de noche", "sin alas", "bajo el agua",
                                                             "No lo sé."}));
    const auto mate = Items("E2S2V1.exf");
    ASSERT_EQ(mate.size(), 1u);
    EXPECT_EQ(mate[0].cabecera, "I1,E2S2,1,0,");
    // The "~=" answer moves to first place; the other choices keep their order.
    EXPECT_EQ(mate[0].opciones, (std::vector<std::string>{"4", "3", "5", "6", "No lo sé."}));

    // The program's own reading of the sources finds the reading text.
    const Resultado c = Ejecuta({"check", src_});
    EXPECT_EQ(c.estado, 0) << c.salida;
    const Resultado b = Ejecuta({"build", src_, base_ / "instalacion"});
    EXPECT_EQ(b.estado, 0) << b.errores;
    // build copies the reading text into the installation's Datos.
    EXPECT_TRUE(Existe(base_ / "instalacion/Datos/E2S1T1.txx"));
}

TEST_F(Importacion, AMoodleDescriptionIsTheReadingTextOfTheQuestionsAfterIt)
{
    // A Moodle description question; importa makes it the reading text of the questions after it
    // in the same category.
    auto descripcion = [](const std::string& nombre, const std::string& texto) {
        return "<question type=\"description\"><name><text>" + nombre +
               "</text></name><questiontext format=\"html\"><text><![CDATA[" + texto +
               "]]></text></questiontext></question>\n";
    };
    const std::string moodle = base_ / "lectura.xml";
    // Category Lectura holds passage A with A1 and A2, then passage B with B1 and B2, where B2's
    // picture has no file. Category Otra then holds one question.
    EscribeBytes(moodle, "<?xml version=\"1.0\"?>\n<quiz>\n"
                         "<question type=\"category\"><category><text>$course$/top/Lectura</text></category></question>\n" +
                             descripcion("Texto A", "<p>El mar es <i>salado</i>.</p><p>Cubre el planeta.</p>") +
                             PreguntaMoodle("A1", "<p>¿Cómo es el mar?</p>") + PreguntaMoodle("A2", "<p>¿Qué cubre?</p>") +
                             descripcion("Texto B", "<p>La luna gira.</p><img src=\"@@PLUGINFILE@@/luna.png\">") +
                             PreguntaMoodle("B1", "<p>¿Qué gira?</p>") +
                             PreguntaMoodle("B2", "<p>Mira.</p><img src=\"@@PLUGINFILE@@/x.png\">") +
                             "<question type=\"category\"><category><text>$course$/top/Otra</text></category></question>\n" +
                             PreguntaMoodle("Suelta", "<p>¿Sin texto?</p>") + "</quiz>\n");
    const Resultado r = Importa({moodle});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // The description's picture is only warned about and dropped, while B2 is skipped, so passage
    // B keeps only B1.
    EXPECT_EQ(LineasQueEmpiezan(r.salida, moodle + ":"),
              (std::vector<std::string>{
                  "Texto B: warning: the picture \"@@PLUGINFILE@@/luna.png\" of the description is left out: a "
                  "reading text shows no pictures",
                  "B2: skipped: the picture \"x.png\" it shows is missing: no <file name=\"x.png\"> carries it",
              }));
    EXPECT_EQ(Datos("E2S1T1.txx"), "<p>El mar es <i>salado</i>.</p>\n<p>Cubre el planeta.</p>\n");
    // The img element is left out of the second reading text.
    EXPECT_EQ(Datos("E2S1T2.txx"), "<p>La luna gira.</p>\n");
    const auto lectura = Items("E2S1V1.exf");
    ASSERT_EQ(lectura.size(), 3u);
    EXPECT_EQ(lectura[0].cabecera, "I1,E2S1,1,0,E2S1T1.txx");
    EXPECT_EQ(lectura[1].cabecera, "I2,E2S1,1,0,E2S1T1.txx");
    EXPECT_EQ(lectura[2].cabecera, "I3,E2S1,1,0,E2S1T2.txx");
    EXPECT_EQ(lectura[2].pregunta, "<p>¿Qué gira?</p>");
    // A new category ends the passage.
    const auto otra = Items("E2S2V1.exf");
    ASSERT_EQ(otra.size(), 1u);
    EXPECT_EQ(otra[0].cabecera, "I1,E2S2,1,0,");
}

// A question with its own picture cannot also carry the passage before it.
TEST_F(Importacion, APictureAndAReadingTextDoNotFitOneItem)
{
    const std::string moodle = base_ / "ambos.xml";
    // The fixture picture's bytes are embedded as the base64 file m.gif, so the picture is present
    // and the only conflict left is picture plus passage.
    const std::string png = LeeBytes(DatosImporta + "paquete/imagenes/mapa.gif");
    EscribeBytes(moodle, "<quiz><question type=\"description\"><name><text>Texto</text></name><questiontext "
                         "format=\"html\"><text>Un texto.</text></questiontext></question>"
                         "<question type=\"multichoice\"><name><text>Con imagen</text></name><questiontext "
                         "format=\"html\"><text><![CDATA[<p>Mira.</p><img src=\"@@PLUGINFILE@@/m.gif\">]]></text>"
                         "<file name=\"m.gif\" encoding=\"base64\">" +
                             QByteArray::fromStdString(png).toBase64().toStdString() +
                             "</file></questiontext><answer fraction=\"100\"><text>a</text></answer>"
                             "<answer fraction=\"0\"><text>b</text></answer><answer fraction=\"0\"><text>c</text>"
                             "</answer><answer fraction=\"0\"><text>d</text></answer></question></quiz>");
    const Resultado r = Importa({moodle});
    // Its only question is skipped, so nothing is imported, and importa exits 1 as in the
    // "nada-cabe" case above.
    EXPECT_EQ(r.estado, 1) << r.salida << r.errores;
    EXPECT_EQ(LineasQueEmpiezan(r.salida, moodle + ":"),
              (std::vector<std::string>{"Con imagen: skipped: it shows the picture \"m.gif\" and follows the "
                                        "description Texto: an item carries a reading text or a picture, not both"}));
}

// Texts nested too deep or too long skip their question before Qt's HTML
// reader sees them; a file too large is refused before it is read.
TEST_F(Importacion, TextsAndFilesPastTheLimits)
{
    // anidado(n) wraps "x" in n levels of <b>. Each level adds 7 characters, so 200000 levels make
    // 1400001 characters, the length that case expects. 140000 levels make 980001 characters and
    // are reported for their depth instead.
    auto anidado = [](int n) {
        std::string t;
        for (int i = 0; i < n; ++i)
            t += "<b>";
        t += "x";
        for (int i = 0; i < n; ++i)
            t += "</b>";
        return t;
    };
    const std::string profundo = "the text nests HTML elements more than " + std::to_string(ProfundidadHtmlMaxima) +
                                 " deep, the most a text may have here";
    // The gift case below counts its question from its title onwards: the (LargoTextoMaximo - 5)
    // letters, plus "::Q::" (5), plus the 13-character block, give LargoTextoMaximo + 13.
    const std::string largo = "the text is " + std::to_string(LargoTextoMaximo + 1) +
                              " characters long, more than the " + std::to_string(LargoTextoMaximo) +
                              " a text may have here";
    auto moodle = [](const std::string& texto) { return "<quiz>" + PreguntaMoodle("Q", texto) + "</quiz>"; };
    struct Caso {
        const char* nombre;
        std::string archivo;
        std::string contenido;
        // tamano gives a file that large without writing its bytes, through resize_file.
        std::uintmax_t tamano;  // a file of this size instead, made sparse
        int estado;
        std::string dice;  // empty: one item, nothing skipped
    };
    const std::string nadaCabe = "nothing imported: no question became an item";
    // A file of exactly TZip::MaxEntrada zero bytes passes the size check but yields no item. One
    // byte more, 33554433, and a package of MaxTotal + 1 = 268435457 bytes are refused before
    // reading.
    const std::vector<Caso> casos = {
        {"profundidad-justa-gift", "a.gift", "::Q::[html]" + anidado(ProfundidadHtmlMaxima) + "{=a ~b ~c ~d}\n", 0, 0,
         ""},
        {"un-nivel-de-mas-gift", "a.gift", "::Q::[html]" + anidado(ProfundidadHtmlMaxima + 1) + "{=a ~b ~c ~d}\n", 0,
         1, "a.gift:1: skipped: \"Q\": " + profundo},
        {"ciento-cuarenta-mil-niveles-moodle", "a.xml", moodle(anidado(140000)), 0, 1, "a.xml:Q: skipped: " + profundo},
        {"doscientos-mil-niveles-moodle", "a.xml", moodle(anidado(200000)), 0, 1,
         "a.xml:Q: skipped: the text is 1400001 characters long"},
        {"opcion-profunda-gift", "a.gift", "::Q::¿a?{=" + anidado(ProfundidadHtmlMaxima + 1) + " ~b ~c ~d}\n", 0, 1,
         "a.gift:1: skipped: \"Q\": a choice: " + profundo},
        {"largo-justo-moodle", "a.xml", moodle(std::string(static_cast<std::size_t>(LargoTextoMaximo), 'a')), 0, 0,
         ""},
        {"un-caracter-de-mas-moodle", "a.xml",
         moodle(std::string(static_cast<std::size_t>(LargoTextoMaximo) + 1, 'a')), 0, 1, "a.xml:Q: skipped: " + largo},
        {"un-caracter-de-mas-gift", "a.gift",
         "::Q::" + std::string(static_cast<std::size_t>(LargoTextoMaximo) - 5, 'a') + "{=a ~b ~c ~d}\n", 0, 1,
         "a.gift:1: skipped: the question is " + std::to_string(LargoTextoMaximo + 13) +
             " characters long, more than the " +
             std::to_string(LargoTextoMaximo) + " a text may have here"},
        {"archivo-justo", "justo.gift", "", static_cast<std::uintmax_t>(TZip::MaxEntrada), 1, nadaCabe},
        {"archivo-de-mas", "grande.gift", "", static_cast<std::uintmax_t>(TZip::MaxEntrada) + 1, 1,
         "grande.gift:0: error: is 33554433 bytes, more than the 33554432 a bank file may have here"},
        {"paquete-de-mas", "grande.zip", "PK\x03\x04", static_cast<std::uintmax_t>(TZip::MaxTotal) + 1, 1,
         "grande.zip:0: error: is 268435457 bytes, more than the 268435456 a QTI package may have here"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string ruta = base_ / c.archivo;
        EscribeBytes(ruta, c.contenido);
        if (c.tamano > 0)
            fs::resize_file(ruta, c.tamano);
        // Taken per case, because the cases that succeed change the sources and then rebuild them.
        const auto antes = Contenido(src_);
        const Resultado r = Importa({ruta});
        EXPECT_EQ(r.estado, c.estado) << r.salida << r.errores;
        if (c.dice.empty()) {
            EXPECT_NE(r.salida.find("exam 2: 1 item in 1 section"), std::string::npos) << r.salida;
            EXPECT_NE(r.salida.find("0 questions skipped"), std::string::npos) << r.salida;
            // Each case starts from the same sources.
            fs::remove_all(src_);
            FuentesDeDemo(src_);
        } else {
            EXPECT_NE(r.salida.find(c.dice), std::string::npos) << r.salida;
            EXPECT_EQ(Contenido(src_), antes);
        }
        // Each case's bank is removed, so the large sparse files never pile up in the base folder.
        fs::remove(ruta);
    }
}

// An import killed while it writes leaves its hidden files in Datos/: check
// names them, and the next import removes them and goes through.
TEST_F(Importacion, AKilledImportLeavesNothingBehindTheNextOne)
{
    AplicacionDePrueba();
    // The built tool runs as a child process so it can be killed with SIGKILL without taking the
    // test down.
    const std::string exf = std::string(QUENTIL_BUILD_DIR) + "/quentil-exf";
    ASSERT_TRUE(Existe(exf)) << exf << " is built with the tests (make test builds it)";
    const std::string marca = base_ / "detenido";
    // QUENTIL_IMPORTA_DETENTE names a marker file. The test waits for it to appear, then kills the
    // child, which the message below ties to the import's write phase.
    std::vector<std::string> entorno{"QUENTIL_IMPORTA_DETENTE=" + marca};
    // The parent's environment follows the added variable.
    for (char** e = environ; *e; ++e)
        entorno.emplace_back(*e);
    // Pointers into entorno's strings, ended by a null as posix_spawn requires. entorno and
    // argumentos must outlive the call.
    std::vector<char*> env;
    for (std::string& e : entorno)
        env.push_back(e.data());
    env.push_back(nullptr);
    std::vector<std::string> argumentos{exf, "importa", src_, Moodle};
    std::vector<char*> argv;
    for (std::string& a : argumentos)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The child's stdout goes to /dev/null; its stderr is inherited.
    posix_spawn_file_actions_addopen(&acciones, 1, "/dev/null", O_WRONLY, 0);
    pid_t hijo = 0;
    const int lanzado = ::posix_spawn(&hijo, exf.c_str(), &acciones, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&acciones);
    ASSERT_EQ(lanzado, 0) << std::strerror(lanzado);
    // Waits up to 60 seconds for the marker to appear.
    const bool detenido = QTest::qWaitFor([&] { return Existe(marca); }, 60000);
    ::kill(hijo, SIGKILL);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    ASSERT_TRUE(detenido) << "the import never reached its write phase";
    ASSERT_TRUE(WIFSIGNALED(estado));

    // Hidden files are those whose name starts with ".".
    std::vector<std::string> ocultos;
    for (const auto& d : fs::directory_iterator(src_ + "Datos"))
        if (d.path().filename().string().front() == '.')
            ocultos.push_back(d.path().filename().string());
    std::sort(ocultos.begin(), ocultos.end());
    const std::string pid = std::to_string(hijo);
    // Every new file staged, and a link to the old content of each changed one.
    EXPECT_EQ(ocultos.size(), 12u);
    EXPECT_NE(std::find(ocultos.begin(), ocultos.end(), ".E2S1V1.exf.nuevo-" + pid + "-1"), ocultos.end());
    EXPECT_NE(std::find(ocultos.begin(), ocultos.end(), ".veldrix7.exf.anterior-" + pid + "-7"), ocultos.end());
    // Nothing of the exam is in place yet.
    EXPECT_FALSE(Existe(src_ + "Datos/E2S1V1.exf"));

    // check warns about each leftover at location 0. It explains an "anterior" file as the old
    // content of its file, naming the pid that is no longer running.
    const Resultado c = Ejecuta({"check", src_});
    for (const std::string& n : ocultos)
        EXPECT_NE(c.salida.find(src_ + "Datos/" + n + ":0: warning: "), std::string::npos) << n << "\n" << c.salida;
    EXPECT_NE(c.salida.find("Datos/.veldrix7.exf.anterior-" + pid + "-7:0: warning: the content Datos/veldrix7.exf "
                            "had before an import that was interrupted (process " + pid + ", no longer running)"),
              std::string::npos)
        << c.salida;

    // The next import removes all twelve, lists them starting with the E2PERM staging file, and
    // then writes exam 2.
    const Resultado r = Importa({Moodle});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    EXPECT_NE(r.salida.find("Datos/: removed 12 hidden files an interrupted import left: .E2PERM.exf.nuevo-" + pid),
              std::string::npos)
        << r.salida;
    for (const auto& d : fs::directory_iterator(src_ + "Datos"))
        EXPECT_NE(d.path().filename().string().front(), '.') << d.path();
    EXPECT_EQ(Items("E2S1V1.exf").size(), 2u);
    // After the cleanup, check reports nothing about an interrupted import.
    const Resultado otra = Ejecuta({"check", src_});
    EXPECT_EQ(otra.salida.find("interrupted"), std::string::npos) << otra.salida;
}

}
