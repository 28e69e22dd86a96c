// importa's command line: where options may stand, both spellings of their
// values, the exam number's range, and what is refused and how.
#include "tools/ImportaOpciones.h"
#include "tools/Orden.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

// archivos lists only the arguments after the source folder that are not options. So these cases
// check that options placed before or between files are lifted out, that "--x=v" and "--x v" both
// work, and that the defaults are exam 0 and no section.
TEST(ImportaOpciones, OptionsStandAnywhereInEitherSpelling)
{
    struct Caso {
        const char* nombre;
        Args args;
        std::vector<std::string> archivos;
        int examen;
        std::optional<QString> seccion;
    };
    // The second case shows the section name's outer spaces trimmed and its comma kept. The third
    // shows "0999" read as 999, a lone "-" kept as a file, and "-x" taken as the value of
    // --seccion rather than as an option.
    const std::vector<Caso> casos = {
        {"no options", {"importa", "src", "a.xml", "b.txt"}, {"a.xml", "b.txt"}, 0, std::nullopt},
        {"before and between the files",
         {"importa", "--examen=7", "src", "--seccion", "  Geografía, 2026 ", "a.xml"},
         {"a.xml"},
         7,
         QStringLiteral("Geografía, 2026")},
        {"leading zeros, the largest number, a lone dash is a file",
         {"importa", "src", "-", "--examen", "0999", "--seccion=-x"},
         {"-"},
         999,
         QStringLiteral("-x")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TOpcionesImporta o = LeeOpcionesImporta(c.args);
        EXPECT_EQ(o.fuente, "src");
        EXPECT_EQ(o.archivos, c.archivos);
        EXPECT_EQ(o.examen, c.examen);
        EXPECT_EQ(o.seccion, c.seccion);
    }
}

TEST(ImportaOpciones, RefusesWhatItCannotUse)
{
    struct Caso {
        Args args;
        std::string texto;
        bool conUso;  // the usage follows: the line itself is not understood
    };
    // Every refusal throws a Fallo with estado SalidaUso. Only lines whose shape is wrong (too few
    // arguments, an option without its value, an unknown option) ask for the usage. A value that
    // is read but cannot be used does not. "0999" passes above, yet "00001" and "+5" fail here,
    // though they name 1 and 5.
    const std::vector<Caso> casos = {
        {{"importa", "src"}, "importa takes a source folder and at least one file to import", true},
        {{"importa", "src", "a", "--examen"}, "--examen needs a value", true},
        {{"importa", "src", "a", "--examenes", "3"}, "unknown option --examenes", true},
        {{"importa", "src", "a", "--examen", "0"}, "--examen \"0\" is not an exam number (1 to 999)", false},
        {{"importa", "src", "a", "--examen=1000"}, "--examen \"1000\" is not an exam number (1 to 999)", false},
        {{"importa", "src", "a", "--examen", "00001"}, "--examen \"00001\" is not an exam number (1 to 999)", false},
        {{"importa", "src", "a", "--examen", "+5"}, "--examen \"+5\" is not an exam number (1 to 999)", false},
        {{"importa", "src", "a", "--seccion", " \t"}, "--seccion needs a name", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            // If this returns instead of throwing, the case fails as "accepted".
            LeeOpcionesImporta(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const Fallo& f) {
            EXPECT_EQ(f.texto, c.texto);
            EXPECT_EQ(f.estado, SalidaUso);
            EXPECT_EQ(f.conUso, c.conUso);
        }
    }
}

}
