// The teacher's report opened in a real browser: the demo's simulated table
// analysed into its page, the page rendered by headless Chromium into a
// picture, and the picture shows the charts (the bars of the histogram, the
// dubious item's red mark). The page must stand alone: no script and
// nothing fetched from elsewhere.
#include "ApoyoExf.h"

#include "support/AplicacionQt.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <regex>

namespace {

TEST(AnalisisInforme, LaPaginaNoTraeNadaDeFuera)
{
    CarpetaTemporal tmp;
    const Resultado r = Ejecuta({"analisis", "--respuestas", std::string(QUENTIL_DEMO_DIR) + "/analisis/respuestas.csv",
                                 "--html", tmp / "informe.html"});
    ASSERT_EQ(r.estado, 0) << r.errores;
    const std::string html = LeeBytes(tmp / "informe.html");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("<link"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos);
    EXPECT_EQ(html.find("<img"), std::string::npos);
    // The only address is the SVG namespace's name.
    const std::regex direccion("https?://[^\"]*");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), direccion); it != std::sregex_iterator(); ++it)
        EXPECT_EQ(it->str(), "http://www.w3.org/2000/svg");
    EXPECT_NE(html.find("<html lang=\"es\">"), std::string::npos);
    EXPECT_NE(html.find("Consistencia interna 88 %: buena."), std::string::npos);
    // The dubious item heads the list of items to look at.
    const std::size_t lista = html.find("<h2>Reactivos para revisar</h2>");
    ASSERT_NE(lista, std::string::npos);
    EXPECT_EQ(html.find("<li><b", lista), html.find("<li><b class=dudoso>Comprensión lectora/17</b>", lista));
    EXPECT_NE(html.find("nadie eligió la opción 4"), std::string::npos);
}

TEST(AnalisisInforme, ChromiumLaMuestraConSusGraficas)
{
    AplicacionDePrueba();
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(chromium.isEmpty()) << "chromium is not installed: scripts/setup.sh installs Debian's package";
    CarpetaTemporal tmp;
    const Resultado r = Ejecuta({"analisis", "--respuestas", std::string(QUENTIL_DEMO_DIR) + "/analisis/respuestas.csv",
                                 "--html", tmp / "informe.html"});
    ASSERT_EQ(r.estado, 0) << r.errores;

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                       QString::fromStdString("--user-data-dir=" + (tmp / "perfil")),
                       QString::fromStdString("--screenshot=" + (tmp / "informe.png")), "--window-size=1100,2400",
                       QString::fromStdString("file://" + (tmp / "informe.html"))});
    ASSERT_TRUE(p.waitForStarted(30000)) << "chromium did not start";
    ASSERT_TRUE(p.waitForFinished(180000)) << "chromium did not finish";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    QImage foto;
    ASSERT_TRUE(foto.load(QString::fromStdString(tmp / "informe.png"))) << p.readAll().toStdString();
    EXPECT_EQ(foto.width(), 1100);
    EXPECT_EQ(foto.height(), 2400);
    // Pixels of the histogram's bars (#2a6f97) and of the dubious item's
    // mark on the item map (#b00020): the inline SVG was drawn.
    int barras = 0, rojos = 0;
    for (int y = 0; y < foto.height(); y += 2)
        for (int x = 0; x < foto.width(); x += 2) {
            const QColor c = foto.pixelColor(x, y);
            barras += std::abs(c.red() - 0x2a) < 8 && std::abs(c.green() - 0x6f) < 8 && std::abs(c.blue() - 0x97) < 8;
            rojos += std::abs(c.red() - 0xb0) < 10 && c.green() < 20 && c.blue() < 40;
        }
    EXPECT_GT(barras, 5000);
    EXPECT_GT(rojos, 20);
}

}
