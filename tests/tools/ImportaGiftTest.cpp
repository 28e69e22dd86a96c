// The GIFT reader on its own: weights, escapes in titles, blank lines inside
// an answer block, comments, categories and bytes that are not UTF-8.
#include "tools/ImportaLectores.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nombre;
    const char* texto;
    std::string donde;     // of the question or of the note
    std::string nota;      // part of the note's text; empty: the question is taken
    QStringList opciones;  // when taken
};

TEST(ImportaGift, WeightsEscapesAndLines)
{
    const Caso casos[] = {
        {"peso-completo-en-igual", "¿a?{=%100%x ~y ~z ~w}", "1", "", {"x", "y", "z", "w"}},
        {"peso-completo-en-tilde", "¿a?{~y ~%100%x ~z ~w}", "1", "", {"x", "y", "z", "w"}},
        {"pesos-negativos", "¿a?{=x ~%-50%y ~z ~%-100%w}", "1", "", {"x", "y", "z", "w"}},
        {"credito-parcial", "¿a?{=x ~%50%y ~z ~w}", "1", "partial credit", {}},
        {"dos-correctas", "¿a?{=x =y ~z ~w}", "1", "more than one answer is fully correct", {}},
        {"titulo-con-escapes", "::a\\:\\:b::¿c?{=x ~y ~z ~w}", "1", "", {"x", "y", "z", "w"}},
        {"linea-vacia-en-el-bloque", "// nota\n\n::a::¿b?{\n=x\n\n~y ~z\n~w}\n\n::c::{}", "3", "", {"x", "y", "z", "w"}},
        {"comentario-antes", "// uno\n// dos\n::e::Explica.{}", "3", "essay question", {}},
        {"nueva-linea-escapada", "¿a?{=x\\ny ~y ~z ~w}", "1", "", {"x<br>y", "y", "z", "w"}},
        {"no-utf8", "::a::\xE9l?{=x ~y ~z ~w}", "1", "is not UTF-8 text", {}},
        {"bloque-sin-marca", "¿a?{x =y ~z}", "1", "starts with neither", {}},
        {"titulo-abierto", "::a ¿b?{=x ~y}", "1", "never closed with \"::\"", {}},
        // "~=" is the right answer written among the wrong ones, and a "~"
        // with nothing after it is no choice.
        {"tilde-igual", "¿a?{~x ~=y ~z ~w}", "1", "", {"y", "x", "z", "w"}},
        {"tilde-igual-sin-espacios", "¿a?{~=some~a few}", "1", "", {"some", "a few"}},
        {"tilde-igual-en-lineas", "¿a?{\n~x\n~= y\n~z\n~w\n}", "1", "", {"y", "x", "z", "w"}},
        {"tilde-suelta", "¿a?{=x ~y ~z ~w ~}", "1", "", {"x", "y", "z", "w"}},
        {"correcta-vacia", "::V::¿a?{= ~y ~z}", "1", "\"V\": its right answer has no text", {}},
        // A reason names the question as the teacher sees it: its title, or
        // its first words.
        {"nombra-el-titulo", "::Ensayo 3::Explica.{}", "1", "\"Ensayo 3\": essay question", {}},
        {"nombra-las-primeras-palabras", "[html]<p>Explica <b>con tus palabras</b> el ciclo del agua y sus etapas.</p>{}",
         "1", "\"Explica con tus palabras el ciclo del...\": essay question", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TLectura l;
        LeeGift(QByteArray(c.texto), l);
        if (c.nota.empty()) {
            ASSERT_GE(l.preguntas.size(), 1u);
            EXPECT_EQ(l.preguntas[0].donde, c.donde);
            EXPECT_EQ(QStringList(l.preguntas[0].opciones.begin(), l.preguntas[0].opciones.end()), c.opciones);
        } else {
            ASSERT_EQ(l.notas.size(), 1u);
            EXPECT_EQ(l.notas[0].donde, c.donde);
            EXPECT_NE(l.notas[0].texto.find(c.nota), std::string::npos) << l.notas[0].texto;
            EXPECT_TRUE(l.preguntas.empty());
        }
    }
}

TEST(ImportaGift, CategoriesTakeTheirLastComponent)
{
    TLectura l;
    LeeGift("¿a?{=1 ~2 ~3 ~4}\n\n$CATEGORY: $course$/top/Ciencias/Física\n\n¿b?{=1 ~2 ~3 ~4}\n", l);
    ASSERT_EQ(l.preguntas.size(), 2u);
    EXPECT_FALSE(l.preguntas[0].categoria);
    EXPECT_EQ(l.preguntas[1].categoria, QStringLiteral("Física"));
    EXPECT_EQ(l.preguntas[1].donde, "5");
}

// Teachers' files: a description, then the questions about it in its
// category; titles and categories at the start of a line begin something new
// even without an empty line before them.
TEST(ImportaGift, ADescriptionIsTheReadingTextOfTheQuestionsAfterIt)
{
    TLectura l;
    LeeGift("::Lectura::[html]<p><b>El colibrí</b></p><p>Vuela hacia atrás.</p>\r\n"
            "::P1::¿Qué ave es?{=El colibrí ~El águila ~La garza ~El búho}\r\n"
            " \t \r\n"
            "::P2::¿Cómo vuela?{~=Hacia atrás ~Lento ~Alto ~Bajo}\n"
            "$CATEGORY: $course$/top/Matemáticas\n"
            "::P3::¿2 + 2?{=4 ~3 ~5 ~6}\n"
            "\n"
            "::Sola::Nadie pregunta por este texto.\n",
            l);
    ASSERT_EQ(l.preguntas.size(), 3u);
    ASSERT_EQ(l.textos.size(), 2u);
    EXPECT_EQ(l.textos[0].donde, "1");
    EXPECT_EQ(l.textos[0].lineas,
              (QStringList{QStringLiteral("<p><b>El colibrí</b></p>"), QStringLiteral("<p>Vuela hacia atrás.</p>")}));
    EXPECT_EQ(l.preguntas[0].donde, "2");
    EXPECT_EQ(l.preguntas[0].texto, std::optional<std::size_t>(0));
    EXPECT_EQ(l.preguntas[1].donde, "4");
    EXPECT_EQ(l.preguntas[1].texto, std::optional<std::size_t>(0));
    EXPECT_EQ(l.preguntas[1].opciones[0], QStringLiteral("Hacia atrás"));
    // Another category ends the passage.
    EXPECT_EQ(l.preguntas[2].donde, "6");
    EXPECT_EQ(l.preguntas[2].categoria, QStringLiteral("Matemáticas"));
    EXPECT_FALSE(l.preguntas[2].texto);
    ASSERT_EQ(l.notas.size(), 1u);
    EXPECT_EQ(l.notas[0].donde, "8");
    EXPECT_NE(l.notas[0].texto.find("a description that no question follows in its category"), std::string::npos)
        << l.notas[0].texto;
}

}
