// quentil-exf importa: the items, sections, exam line, permutation file and
// pictures it writes into a source folder from each kind of bank; the
// questions it names instead of taking; a source folder left exactly as it
// was whenever the import does not go through.
#include "ApoyoImporta.h"

#include "AjustesCompilados.h"
#include "controls/CargaJpeg.h"

#include <QColor>
#include <QImage>

namespace fs = std::filesystem;

namespace {

const std::string Moodle = DatosImporta + "moodle.xml";
const std::string Gift = DatosImporta + "preguntas.gift";
const std::string Capital = DatosImporta + "capital.xml";

const std::string NoSoloUna = " question: only single-answer multiple-choice questions become items";
const std::string CuatroDeCinco =
    "skipped: 3 choices, but this installation's items take 4 ([PERMUTA] CANT_OPCIONES=5, the last place being "
    "\"No lo sé.\")";

class Importacion : public testing::Test {
protected:
    void SetUp() override { FuentesDeDemo(src_); }

    Resultado Importa(const std::vector<std::string>& archivos)
    {
        std::vector<std::string> args{"importa", src_};
        args.insert(args.end(), archivos.begin(), archivos.end());
        return Ejecuta(args);
    }
    std::string Datos(const std::string& nombre) const { return LeeBytes(src_ + "Datos/" + nombre); }
    std::vector<ItemLeido> Items(const std::string& nombre) const { return ItemsDe(src_ + "Datos/" + nombre); }
    std::string Paquete(const EntradasZip& cambios = {})
    {
        const std::string zip = base_ / "geografia.zip";
        EscribeZip(zip, ::Paquete(cambios));
        return zip;
    }
    // What importa added to the demo sources: every new or changed file.
    std::map<std::string, std::string> Cambios(const std::map<std::string, std::string>& antes) const
    {
        std::map<std::string, std::string> cambios;
        for (const auto& [rel, bytes] : Contenido(src_)) {
            auto it = antes.find(rel);
            if (it == antes.end() || it->second != bytes)
                cambios[rel] = bytes;
        }
        return cambios;
    }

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
    EXPECT_EQ(Datos("veldrix7.exf"), antes.at("Datos/veldrix7.exf") + "4,2,Álgebra\n5,2,Geometría\n");
    EXPECT_EQ(Datos("veldrix3.exf"), antes.at("Datos/veldrix3.exf") + "2,2,1,4,5\n");
    EXPECT_EQ(Datos("E2PERM.exf"), "2\n2\n");
    // Version 2 of the demo's VERSIONES=1,2 holds the same items.
    EXPECT_EQ(Datos("E2S1V2.exf"), Datos("E2S1V1.exf"));
    EXPECT_EQ(Datos("E2S2V2.exf"), Datos("E2S2V1.exf"));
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
    EXPECT_EQ(algebra[0].cabecera, "I1,E2S1,1,0,");
    EXPECT_EQ(algebra[0].pregunta, "<p>¿Cuál es el área de un círculo de radio <i>r</i>?</p>\n<p>Usa &#960;.</p>");
    EXPECT_EQ(algebra[0].opciones, (std::vector<std::string>{"&#960;<i>r</i><sup>2</sup>", "2&#960;r",
                                                             "<i>r</i><sup>2</sup>", "2r", "No lo sé."}));
    EXPECT_EQ(algebra[1].pregunta, "<p>¿Qué número es <b>primo</b>?</p>");
    EXPECT_EQ(algebra[1].opciones, (std::vector<std::string>{"7", "8", "9", "10", "No lo sé."}));

    const auto geometria = Items("E2S2V1.exf");
    ASSERT_EQ(geometria.size(), 2u);
    EXPECT_EQ(geometria[0].cabecera, "I1,E2S2,1,0,E2S2R1.jpg");
    EXPECT_EQ(geometria[0].pregunta, "<p>Observa la figura.</p>\n<p>¿Qué color ocupa la mitad derecha?</p>");
    EXPECT_EQ(geometria[1].cabecera, "I2,E2S2,1,0,");
    // Plain text stays text: "<" is not markup.
    EXPECT_EQ(geometria[1].pregunta, "<p>Si a &lt; b y b &lt; c, ¿qué se cumple?</p>");
    EXPECT_EQ(geometria[1].opciones[0], "a &lt; c");

    // The PNG is a JPEG the program's loader reads: its halves keep their
    // colours and its transparent band shows white.
    const std::string jpeg = Datos("E2S2R1.jpg");
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())), imagen));
    EXPECT_EQ(imagen.size(), QSize(48, 32));
    auto cerca = [&](int x, int y, QColor esperado) {
        const QColor c = imagen.pixelColor(x, y);
        return std::abs(c.red() - esperado.red()) < 40 && std::abs(c.green() - esperado.green()) < 40 &&
               std::abs(c.blue() - esperado.blue()) < 40;
    };
    EXPECT_TRUE(cerca(6, 20, Qt::red));
    EXPECT_TRUE(cerca(40, 20, Qt::blue));
    EXPECT_TRUE(cerca(6, 2, Qt::white));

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

TEST_F(Importacion, GiftNamesEveryQuestionItSkipsByItsLine)
{
    const Resultado r = Importa({Gift});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    EXPECT_EQ(LineasQueEmpiezan(r.salida, Gift + ":"),
              (std::vector<std::string>{
                  "23: skipped: true/false" + NoSoloUna,
                  "25: skipped: essay" + NoSoloUna,
                  "27: skipped: numerical" + NoSoloUna,
                  "29: skipped: short answer" + NoSoloUna,
                  "31: skipped: matching" + NoSoloUna,
                  "33: skipped: multiple-response" + NoSoloUna,
                  "37: " + CuatroDeCinco,
                  "39: skipped: cloze" + NoSoloUna + " (it has more than one answer block)",
                  "41: skipped: it has no answer block: a description, not a question",
              }));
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
    EXPECT_EQ(ciencias[1].opciones[0], "H&#8322;O");
}

TEST_F(Importacion, QtiItemAndPackageWithItsPicture)
{
    const std::string paquete = Paquete();
    const Resultado r = Importa({Capital, paquete});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // Without categories each file is a section named after it.
    const TLineas filas = LineasDe(Datos("veldrix7.exf"));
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
    EXPECT_EQ(mapa[0].cabecera, "I1,E2S2,1,0,E2S2R1.jpg");
    EXPECT_EQ(mapa[0].opciones[0], "Amarilla");
    const std::string jpeg = Datos("E2S2R1.jpg");
    QImage imagen;
    ASSERT_TRUE(DecodificaJpeg(QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())), imagen));
    EXPECT_EQ(imagen.size(), QSize(64, 48));
    EXPECT_GT(imagen.pixelColor(50, 20).red(), 200);  // the yellow east
    EXPECT_LT(imagen.pixelColor(10, 20).red(), 60);   // the green west

    EXPECT_EQ(LineasQueEmpiezan(r.salida, paquete + ":"),
              (std::vector<std::string>{"ensayo-rios: skipped: essay" + NoSoloUna,
                                        "paises-andinos: skipped: multiple-response" + NoSoloUna}));
}

TEST_F(Importacion, OneSectionNamedOnTheCommandLineTakesWhatHasNoCategory)
{
    const Resultado r = Ejecuta({"importa", src_, Capital, Paquete(), "--seccion", "Geografía, 2026", "--examen", "3"});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // Exam 3, after an empty line 2; the section name holds no field separator.
    EXPECT_EQ(LineasDe(Datos("veldrix5.exf")),
              (TLineas{"perm.exf,6,LECT?.exf,6,MATE?.exf", "", "E3PERM.exf,2,E3S1V?.exf"}));
    EXPECT_EQ(LineasDe(Datos("veldrix3.exf")), (TLineas{"1,6.5,2.5,1,2,3", "", "3,1,0.5,4"}));
    EXPECT_EQ(LineasDe(Datos("veldrix7.exf")).back(), "4,2,Geografía; 2026");
    ASSERT_EQ(Items("E3S1V1.exf").size(), 2u);
    EXPECT_EQ(Items("E3S1V1.exf")[1].cabecera, "I2,E3S1,1,0,E3S1R2.jpg");

    // The next import takes the free line 2.
    const Resultado otra = Importa({Moodle});
    ASSERT_EQ(otra.estado, 0) << otra.salida << otra.errores;
    EXPECT_EQ(LineasDe(Datos("veldrix5.exf"))[1], "E2PERM.exf,2,E2S1V?.exf,2,E2S2V?.exf");
    EXPECT_EQ(LineasDe(Datos("veldrix3.exf"))[1], "2,2,1,5,6");
}

// Whatever goes wrong, the source folder keeps every byte.
TEST_F(Importacion, AnyFailureLeavesTheSourceFolderAsItWas)
{
    struct Caso {
        const char* nombre;
        std::string archivo;
        std::string contenido;  // empty: a zip of `zip`
        EntradasZip zip;
        int estado;
        std::string dice;
        bool conMoodle = true;
    };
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
        EXPECT_NE((r.salida + r.errores).find(c.dice), std::string::npos) << r.salida << r.errores;
        EXPECT_EQ(Contenido(src_), antes);
    }
}

TEST_F(Importacion, WhatCannotRunSaysWhyAndExitsTwo)
{
    fs::create_directories(base_ / "instalacion");
    EscribeBytes(base_ / "instalacion/veldrix1.exf", EncryptLines(quentil::compilado::LlaveConfiguracion, {"[PROTECCION]", "C_3=1"}));
    fs::create_directories(base_ / "instalacion/Datos");
    EscribeBytes(src_ + "Datos/e2perm.EXF", "7\n");
    const std::string antes = LeeBytes(src_ + "Datos/veldrix5.exf");
    struct Caso {
        std::vector<std::string> args;
        std::string dice;
    };
    const std::vector<Caso> casos = {
        {{"importa", src_}, "importa takes a source folder and at least one file"},
        {{"importa", base_ / "nada", Moodle}, "does not exist"},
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
        CarpetaTemporal otra;
        const std::string src = otra / "f/";
        FuentesDeDemo(src);
        Cambia(src + "veldrix1.exf", "CANT_OPCIONES=5\nOPCIONES_RIGIDAS=1", ajustes);
        const Resultado r = Ejecuta({"importa", src, Moodle});
        ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
        int total = 0;
        for (const char* f : {"E2S1V1.exf", "E2S2V1.exf"}) {
            if (!Existe(src + "Datos/" + f))
                continue;
            for (const ItemLeido& it : ItemsDe(src + "Datos/" + f, c.cantidad)) {
                ++total;
                ASSERT_EQ(it.opciones.size(), static_cast<std::size_t>(c.cantidad));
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

}
