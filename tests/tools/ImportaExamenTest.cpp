// The whole road of an imported bank: importa, check, build, then the
// program's own windows on the built installation show an imported item
// with its picture to an applicant linked to the new exam.
#include "ApoyoImporta.h"

#include "controls/TImagen.h"
#include "controls/ThtmlLite.h"
#include "exam/GrabaThread.h"
#include "exam/UExamen.h"
#include "session/Sesion.h"
#include "signin/UEntrada.h"
#include "support/AplicacionQt.h"
#include "support/PlataformaFalsa.h"

#include "AjustesCompilados.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

TEST(ImportaExamen, TheExamWindowShowsAnImportedItemWithItsPicture)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    const std::string src = tmp / "fuentes/";
    const std::string dest = tmp / "quentil/";
    FuentesDeDemo(src);
    Resultado r = Ejecuta({"importa", src, DatosImporta + "moodle.xml"});
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    // The installer links a career to the new exam (registration pairs it
    // with the school at the same place) and an applicant to it.
    EscribeBytes(src + "Datos/carreras.exf", LeeBytes(src + "Datos/carreras.exf") + "21,BANCO IMPORTADO,2\n");
    EscribeBytes(src + "Datos/escuelas.exf", LeeBytes(src + "Datos/escuelas.exf") + "F,ESCUELA DEL BANCO,\n");
    EscribeBytes(src + "veldrix2.exf", LeeBytes(src + "veldrix2.exf") + "2001,PRUEBA IMPORTADA,21,A,15/12/2026,0,8.0\n");
    r = Ejecuta({"check", src});
    ASSERT_EQ(r.estado, 0) << r.salida;
    EXPECT_NE(r.salida.find(": 0 errors, 0 warnings"), std::string::npos) << r.salida;
    r = Ejecuta({"build", src, dest});
    ASSERT_EQ(r.estado, 0) << r.errores;

    PlataformaFalsa plataforma;
    plataforma.carpetaPrograma = dest;
    plataforma.carpetaDatosComunes = tmp / "comun";
    TSesion sesion;
    auto entrada = std::make_unique<TFEntrada>(sesion, sesion.Carga(quentil::compilado::LlaveConfiguracion));
    auto examen = std::make_unique<TFExamen>(sesion);
    QObject::connect(entrada.get(), &TFEntrada::ExamenListo, examen.get(), &TFExamen::IniciaExamen);
    QObject::connect(examen.get(), &TFExamen::Iniciado, entrada.get(), &QWidget::hide);
    entrada->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return entrada->Activada(); }));
    auto* ficha = entrada->findChild<QLineEdit*>(QStringLiteral("edtFicha"));
    ASSERT_NE(ficha, nullptr);
    QTest::keyClicks(ficha, QStringLiteral("2001"));
    QTest::keyClick(ficha, Qt::Key_Return);
    QTest::keyClick(ficha, Qt::Key_Return);
    ASSERT_TRUE(plataforma.mensajes.empty()) << plataforma.mensajes[0].Utf8();
    ASSERT_TRUE(examen->isVisible());

    auto* visor = examen->findChild<ThtmlLite*>(QStringLiteral("Visor"));
    auto* imagen = examen->findChild<TImagen*>(QStringLiteral("ImagenR"));
    ASSERT_NE(visor, nullptr);
    ASSERT_NE(imagen, nullptr);
    // Items are shuffled within their sections: look for the one with the
    // picture among the exam's four positions.
    bool visto = false;
    for (int p = 1; p <= 4 && !visto; ++p) {
        QTest::keyClick(examen.get(), p == 1 ? Qt::Key_Return : Qt::Key_Right);
        if (visor->Fuente().find("Observa la figura.") == std::string::npos) {
            EXPECT_FALSE(imagen->isVisible()) << visor->Fuente();
            continue;
        }
        visto = true;
        EXPECT_TRUE(imagen->isVisible());
        EXPECT_EQ(imagen->Picture().size(), QSize(48, 32));
        // Its right half is blue, as the bank's PNG.
        const QColor c = imagen->Picture().pixelColor(40, 20);
        EXPECT_GT(c.blue(), 200);
        EXPECT_LT(c.red(), 60);
    }
    EXPECT_TRUE(visto);
    EXPECT_TRUE(plataforma.mensajes.empty());
    ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
}

}
