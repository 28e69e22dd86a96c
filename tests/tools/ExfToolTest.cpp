// quentil-exf's single-file commands and its command line.
#include "ApoyoExf.h"
#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"

#include "AjustesCompilados.h"
#include "datafiles/MyIniFile.h"

namespace fs = std::filesystem;

namespace {

// UTF-8 text with accents, ñ, inverted marks, a euro sign and an empty line. Acentos1252 holds the
// lines that encrypt is expected to produce from it in Windows-1252.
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

    // decrypt must return UTF-8 with LF line ends, byte for byte the original input.
    r = Ejecuta({"decrypt", "--key", "4660", dir / "out.exf", dir / "back.txt"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(LeeBytes(dir / "back.txt"), Acentos);
}

TEST(ExfCifra, CrLfYMarcaDeOrdenDeBytesSoloSonSaltos)
{
    CarpetaTemporal dir;
    // The input starts with a UTF-8 byte order mark and uses CRLF. Its output must equal the
    // encipherment of the two bare lines.
    EscribeBytes(dir / "in.txt", "\xEF\xBB\xBF" "uno\r\ndos\r\n");
    ASSERT_EQ(Ejecuta({"encrypt", "--key", "7", dir / "in.txt", dir / "out.exf"}).estado, 0);
    EXPECT_EQ(LeeBytes(dir / "out.exf"), EncryptLines(7, {"uno", "dos"}));
}

TEST(ExfCifra, ConfigUsaLaLlaveDeConfiguracionCompilada)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "[CONTROL]\nLIMITE=90\n");
    // --config needs no number: the compiled configuration key is used, so TMyIniFile opened with
    // that key can read the result.
    Resultado r = Ejecuta({"encrypt", "--config", dir / "in.txt", dir / "out.exf"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    TMyIniFile ini(dir / "out.exf", quentil::compilado::LlaveConfiguracion);
    EXPECT_EQ(ini.ReadInteger("CONTROL", "LIMITE", 0), 90);

    // An output of "-" sends the plain text to standard output.
    r = Ejecuta({"decrypt", "--config", dir / "out.exf", "-"});
    EXPECT_EQ(r.salida, "[CONTROL]\nLIMITE=90\n");
}

TEST(ExfCifra, EntradaYSalidaEstandar)
{
    // The --key=300 form is accepted as well as --key 300; "-" reads input from standard input.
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
    // Four lines whose last one is empty come out as "a\n\nb\n": the final empty line adds no
    // extra newline.
    EncryptToFile(dir / "f.exf", 9, {"a", "", "b", ""});
    Resultado r = Ejecuta({"decrypt", "--key", "9", dir / "f.exf", "-"});
    ASSERT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida, "a\n\nb\n");
}

TEST(ExfCifra, UnCaracterFueraDeLaPaginaDeCodigosSeRechazaConSuRenglon)
{
    CarpetaTemporal dir;
    EscribeBytes(dir / "in.txt", "uno\ndos\ntres \xE4\xB8\xAD\n");
    // An existing output must keep its old bytes when encrypt fails.
    EscribeBytes(dir / "out.exf", "old");
    Resultado r = Ejecuta({"encrypt", "--key", "5", dir / "in.txt", dir / "out.exf"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_NE(r.errores.find(dir / "in.txt"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("line 3"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("U+4E2D"), std::string::npos) << r.errores;
    EXPECT_EQ(LeeBytes(dir / "out.exf"), "old");

    // A failing encrypt must not create an output that did not exist.
    r = Ejecuta({"encrypt", "--key", "5", dir / "in.txt", dir / "new.exf"});
    EXPECT_EQ(r.estado, 1);
    EXPECT_FALSE(Existe(dir / "new.exf"));
}

TEST(ExfCifra, Utf8InvalidoSeRechazaConSuRenglon)
{
    // \xF1 on its own is not a UTF-8 sequence. It is the third byte of "se\xF1or", hence column 3.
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
    // The help must also mention the .txx extension.
    EXPECT_NE(r.salida.find(".txx"), std::string::npos) << "the build rule is documented";
}

// The man page and the lab guide's table of installed files name every
// command the tool's own help lists, so a command added to the tool and not
// to them is caught here.
std::vector<std::string> OrdenesDeLaAyuda()
{
    // Collects the command named after "quentil-exf " on the usage line and on each continuation
    // line indented by seven spaces. For example, a line "usage: quentil-exf encrypt ..." yields
    // "encrypt".
    const Resultado r = Ejecuta({"--help"});
    std::vector<std::string> ordenes;
    std::istringstream lineas(r.salida);
    const std::string herramienta = "quentil-exf ";
    for (std::string l; std::getline(lineas, l);) {
        if (l.rfind("usage: ", 0) != 0 && l.rfind("       ", 0) != 0)
            continue;
        const auto p = l.find(herramienta);
        if (p == std::string::npos)
            continue;
        const auto inicio = p + herramienta.size();
        // If the command is the last word of its line, find returns npos, and substr takes the
        // rest of the line.
        ordenes.push_back(l.substr(inicio, l.find(' ', inicio) - inicio));
    }
    return ordenes;
}

std::string LeeDelProyecto(const std::string& relativo)
{
    // Files of the project are found relative to the parent of the demo folder.
    return LeeBytes((std::filesystem::path(QUENTIL_DEMO_DIR).parent_path() / relativo).string());
}

TEST(ExfCifra, ElManualYLaGuiaDelLaboratorioNombranCadaOrdenDeLaAyuda)
{
    const auto ordenes = OrdenesDeLaAyuda();
    // A floor check: the parsing of the help must at least find these commands, or the loop below
    // would check too little.
    for (const char* conocida : {"init", "check", "build", "importa", "resultados", "encrypt", "decrypt"})
        EXPECT_NE(std::find(ordenes.begin(), ordenes.end(), conocida), ordenes.end()) << conocida;

    const std::string manual = LeeDelProyecto("packaging/quentil-exf.1");
    const std::string guia = LeeDelProyecto("docs/lab.md");
    // The guide is checked only on the table row of the installed tool.
    const auto fila = guia.find("| `/usr/bin/quentil-exf` |");
    ASSERT_NE(fila, std::string::npos);
    const std::string filaGuia = guia.substr(fila, guia.find('\n', fila) - fila);
    const auto descripcion = manual.find(".SH DESCRIPTION");
    ASSERT_NE(descripcion, std::string::npos);
    // The synopsis is everything in the man page before its DESCRIPTION section.
    const std::string sinopsis = manual.substr(0, descripcion);
    for (const std::string& orden : ordenes) {
        // roff writes a hyphen as "\-".
        std::string roff;
        // For example, a command "foo-bar" is looked for as "foo\-bar".
        for (char c : orden)
            roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(sinopsis.find(".B quentil\\-exf " + roff + "\n"), std::string::npos)
            << orden << " is missing from the man page's synopsis";
        // Its paragraph: a tagged paragraph whose tag names it.
        bool descrita = false;
        // Scans each .TP paragraph after DESCRIPTION. The offset p + 4 skips ".TP\n", and the tag
        // line must start with .B.
        for (auto p = manual.find(".TP\n", descripcion); p != std::string::npos && !descrita;
             p = manual.find(".TP\n", p + 1)) {
            const auto inicio = p + 4;
            const std::string etiqueta = manual.substr(inicio, manual.find('\n', inicio) - inicio);
            if (etiqueta.rfind(".B", 0) != 0)
                continue;
            // Any word after the first space that equals the escaped command counts. If the tag
            // has no space, npos + 1 wraps to 0, and the whole tag is split.
            std::istringstream palabras(etiqueta.substr(etiqueta.find(' ') + 1));
            for (std::string w; palabras >> w && !descrita;)
                descrita = w == roff;
        }
        EXPECT_TRUE(descrita) << orden << " has no paragraph in the man page's description";
        EXPECT_NE(filaGuia.find("`" + orden + "`"), std::string::npos)
            << orden << " is missing from the lab guide's table of installed files";
    }
}

// Each row runs in a folder holding in.txt (plain), in.exf (enciphered with
// key 5) and out.exf (an existing output); IN, EXF, OUT and DIR in the
// arguments stand for their paths.
struct CasoMalo {
    // Each case gives its test name, its arguments with placeholders, the expected exit status,
    // text the first error line must contain, and whether the usage text follows.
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
    // The snapshot covers every file and the subfolder, so no case may write, create or delete
    // anything.
    const auto antes = Contenido(dir.Ruta());

    std::vector<std::string> args;
    // A placeholder is replaced only as a prefix. For example, "DIRnada.txt" becomes the folder's
    // path followed by "nada.txt", a file that does not exist.
    for (std::string a : c.args) {
        for (auto [marca, ruta] : {std::pair{"IN", dir / "in.txt"}, std::pair{"EXF", dir / "in.exf"},
                                   std::pair{"OUT", dir / "out.exf"}, std::pair{"DIR", dir.Ruta()}}) {
            if (a.rfind(marca, 0) == 0)
                a = ruta + a.substr(std::string(marca).size());
        }
        args.push_back(a);
    }
    Resultado r = Ejecuta(args);

    // In the cases below, usage mistakes exit with 2, and failures to read, write or build exit
    // with 1.
    EXPECT_EQ(r.estado, c.estado);
    EXPECT_EQ(r.salida, "");
    const std::string primera = r.errores.substr(0, r.errores.find('\n'));
    EXPECT_EQ(primera.rfind("quentil-exf: ", 0), 0u) << r.errores;
    EXPECT_NE(primera.find(c.mensaje), std::string::npos) << r.errores;
    // Usage errors add the usage text after their message; every other error is exactly one line.
    if (c.conUso)
        EXPECT_NE(r.errores.find("usage: quentil-exf"), std::string::npos) << r.errores;
    else
        EXPECT_EQ(Renglones(r.errores), 1u) << r.errores;
    EXPECT_EQ(Contenido(dir.Ruta()), antes);
}

// LlaveEnorme checks that a number far beyond any integer type is refused with the same message
// and not wrapped into range.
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
        CasoMalo{"BuildEnSiMisma", {"build", "DIRcarpeta", "DIRcarpeta/"}, 1, "must not be the source", false},
        CasoMalo{"BuildConOpcionDesconocida", {"build", "--fuerza", "DIRcarpeta", "DIRdest"}, 2, "unknown option --fuerza",
                 true},
        CasoMalo{"InitSinCarpeta", {"init"}, 2, "init takes one folder", true},
        CasoMalo{"InitEnUnArchivo", {"init", "IN"}, 1, "is not a folder", false},
        CasoMalo{"InitEnUnaCarpetaConArchivos", {"init", "DIR"}, 1, "is not empty", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

}
