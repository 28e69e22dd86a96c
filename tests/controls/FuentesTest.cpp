/*
 * Checks that, once RegistraFuentes has run, the font families the windows ask for resolve to the
 * free families in the table, and that text meant for Wingdings comes out as Unicode characters
 * that the resolved font really draws. Each test calls AplicacionDePrueba and then RegistraFuentes
 * before it builds any QFont, so that the families it asks for can already be found.
 * TextoWingdings maps the text on its own, and TextoParaFuente maps it only when the font given is
 * Wingdings.
 */
#include "controls/Fuentes.h"

#include "support/AplicacionQt.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct Sustituta {
    const char* pedida;
    const char* hallada;
};

class Fuentes : public ::testing::TestWithParam<Sustituta> {};

TEST_P(Fuentes, LasFuentesDeLasVentanasTienenSuGemelaLibre)
{
    AplicacionDePrueba();
    RegistraFuentes();
    QFont f(QString::fromLatin1(GetParam().pedida));
    f.setPixelSize(13);
    // QFontInfo reports the family that was actually matched, not the one asked for, so a missing
    // substitute shows up here as some other family.
    EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(GetParam().hallada));
}

INSTANTIATE_TEST_SUITE_P(Ventanas, Fuentes,
                         ::testing::Values(Sustituta{"Arial", "Liberation Sans"},
                                           Sustituta{"Courier New", "Liberation Mono"},
                                           Sustituta{"MS Sans Serif", "Liberation Sans"},
                                           Sustituta{"Wingdings", "DejaVu Sans"}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "Courier New" becomes
                             // "CourierNew" and "MS Sans Serif" becomes "MSSansSerif".
                             std::string n = info.param.pedida;
                             std::erase(n, ' ');
                             return n;
                         });

TEST(Wingdings, JyLSonUnaCaraSonrienteYUnaTriste)
{
    AplicacionDePrueba();
    RegistraFuentes();
    EXPECT_EQ(TextoWingdings(QStringLiteral("J")), QString(QChar(0x263A)));
    EXPECT_EQ(TextoWingdings(QStringLiteral("L")), QString(QChar(0x2639)));
    // Text made of anything other than J or L comes back unchanged.
    EXPECT_EQ(TextoWingdings(QStringLiteral("?a")), QStringLiteral("?a"));

    QFont wingdings(QStringLiteral("Wingdings"));
    wingdings.setPixelSize(16);
    EXPECT_EQ(TextoParaFuente(QStringLiteral("J"), wingdings), QString(QChar(0x263A)));
    // With a font other than Wingdings, the same J stays a plain J.
    EXPECT_EQ(TextoParaFuente(QStringLiteral("J"), QFont(QStringLiteral("Arial"))), QStringLiteral("J"));

    // The faces are really in the font the captions end up in, and the two
    // draw differently.
    const QFontMetrics m(wingdings);
    // The font that "Wingdings" resolves to must have glyphs for both code points, or the captions
    // would draw fallback boxes.
    EXPECT_TRUE(m.inFontUcs4(0x263A));
    EXPECT_TRUE(m.inFontUcs4(0x2639));
    // Both faces are drawn in cyan on black at the same spot, so any difference between the two
    // images comes from the glyphs alone.
    QImage caras[2];
    for (int i = 0; i < 2; ++i) {
        caras[i] = QImage(24, 24, QImage::Format_RGB32);
        caras[i].fill(Qt::black);
        QPainter p(&caras[i]);
        p.setFont(wingdings);
        p.setPen(Qt::cyan);
        p.drawText(QPoint(2, 18), TextoParaFuente(i == 0 ? QStringLiteral("J") : QStringLiteral("L"), wingdings));
    }
    EXPECT_NE(caras[0], caras[1]);
    QImage vacia(24, 24, QImage::Format_RGB32);
    vacia.fill(Qt::black);
    // The face must also differ from a blank image, which proves that ink was drawn at all.
    EXPECT_NE(caras[0], vacia);
}

}  // namespace
