/*
 * Reruns the current gtest test in a child copy of the test binary, whose Qt starts on an
 * offscreen screen of a given size and scale, and turns the child's outcome into checks in the
 * parent. An environment marker tells the two apart: the child returns true at once and runs the
 * body, and the parent always returns false after waiting for the child.
 */
#include "support/EscalaPrueba.h"

#include "support/Temporal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* Marca = "QUENTIL_PRUEBA_ESCALADA";

}

bool EnPantallaEscalada(double escala, QSize pantalla)
{
    if (qEnvironmentVariableIsSet(Marca))
        return true;
    const ::testing::TestInfo* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!prueba) {
        ADD_FAILURE() << "EnPantallaEscalada runs inside a test";
        return false;
    }
    CarpetaTemporal tmp;
    const std::string config = tmp / "pantalla.json";
    // The config gives the screen its size at 96 logical DPI, so only QT_SCALE_FACTOR scales the
    // windows.
    EscribeBytes(config, "{\"screens\": [{\"name\": \"escalada\", \"x\": 0, \"y\": 0, \"width\": " +
                             std::to_string(pantalla.width()) + ", \"height\": " + std::to_string(pantalla.height()) +
                             ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}\n");

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(Marca), QStringLiteral("1"));
    entorno.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(escala, 'g', 6));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") +
                                                          QString::fromStdString(config));
    // Other scaling variables inherited from the parent are dropped so they cannot combine with
    // QT_SCALE_FACTOR.
    entorno.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    entorno.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    const QString filtro = QStringLiteral("--gtest_filter=") + QString::fromUtf8(prueba->test_suite_name()) +
                           QLatin1Char('.') + QString::fromUtf8(prueba->name());
    hijo.start(QCoreApplication::applicationFilePath(), {filtro});
    if (!hijo.waitForStarted(30000)) {
        ADD_FAILURE() << "the scaled run could not start: " << hijo.errorString().toStdString();
        return false;
    }
    // Waits up to five minutes; the output, stdout and stderr merged, is read afterwards and
    // attached to each failure.
    const bool termino = hijo.waitForFinished(300000);
    const std::string salida = hijo.readAll().toStdString();
    EXPECT_TRUE(termino) << "the scaled run did not end\n" << salida;
    EXPECT_TRUE(hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == 0)
        << "at scale " << escala << " on " << pantalla.width() << " x " << pantalla.height() << ":\n" << salida;
    // A filter that matched nothing would pass without running the body.
    EXPECT_NE(salida.find("[  PASSED  ] 1 test"), std::string::npos) << salida;
    return false;
}
