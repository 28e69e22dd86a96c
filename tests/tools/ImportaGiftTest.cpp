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

}
