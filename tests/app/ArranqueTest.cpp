// Qt SQL stays out of the program's start: at the sign-in window's first
// paint nothing of it is mapped, and the results store's module brings it
// in at the store's first use, which then works as the store itself does.
#include "../store/IntentosDePrueba.h"

#include "store/Almacen.h"
#include "support/AplicacionQt.h"
#include "support/Temporal.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string Mapas()
{
    std::ifstream mapas("/proc/self/maps");
    std::ostringstream texto;
    texto << mapas.rdbuf();
    return texto.str();
}

bool Tiene(const std::string& mapas, const std::string& nombre) { return mapas.find(nombre) != std::string::npos; }

TEST(Arranque, AlPintarLaEntradaNoHayNadaDeQtSql)
{
    // The demo installation with the subject as its program, and a data
    // folder of its own: no store kept yet.
    CarpetaTemporal tmp;
    fs::copy(QUENTIL_BUILD_DIR "/quentil", tmp / "inst", fs::copy_options::recursive);
    fs::remove(tmp / "inst/quentil");
    fs::remove(tmp / "inst/libquentil-almacen.so");
    fs::copy_file(QUENTIL_SUJETO_ARRANQUE, tmp / "inst/quentil");
    QProcess programa;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(tmp / "datos"));
    programa.setProcessEnvironment(entorno);
    programa.start(QString::fromStdString(tmp / "inst/quentil"), {});
    ASSERT_TRUE(programa.waitForFinished(60000)) << programa.readAllStandardError().toStdString();
    ASSERT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    const std::string mapas = programa.readAllStandardOutput().toStdString();
    // What was read is the program's map: its windows are there.
    ASSERT_TRUE(Tiene(mapas, "libQt6Widgets")) << mapas;
    EXPECT_FALSE(Tiene(mapas, "libQt6Sql")) << mapas;
    EXPECT_FALSE(Tiene(mapas, "libsqlite3")) << mapas;
    EXPECT_FALSE(Tiene(mapas, "libpq")) << mapas;
    EXPECT_FALSE(Tiene(mapas, "quentil-almacen")) << mapas;
}

// This test program links the store as the program does.
TEST(Arranque, ElPrimerIntentoCargaElModuloYQuedaGuardado)
{
    AplicacionDePrueba();
    CarpetaTemporal tmp;
    TConfigAlmacen config;
    config.Tipo = TTipoAlmacen::Sqlite;
    config.ArchivoLocal = tmp / "intentos.db";
    config.Instalacion = "QUENTIL_DEMO";
    TAlmacen almacen(config);

    // Nothing kept yet: nothing to deliver or read, and nothing loaded.
    EXPECT_EQ(almacen.EntregaPendientes().Error, "");
    EXPECT_TRUE(almacen.Historial("4711", 1).empty());
    EXPECT_FALSE(Tiene(Mapas(), "libQt6Sql"));

    const TIntento intento = IntentoDePrueba("primero");
    EXPECT_EQ(almacen.Registra(intento), "");
    const std::string mapas = Mapas();
    EXPECT_TRUE(Tiene(mapas, "libquentil-almacen.so"));
    EXPECT_TRUE(Tiene(mapas, "libQt6Sql"));
    const auto historial = almacen.Historial("4711", 1);
    ASSERT_EQ(historial.size(), 1u);
    TIntento esperado = intento;
    esperado.Numero = 1;
    EXPECT_EQ(historial[0], esperado);
    EXPECT_EQ(almacen.IntentosConRespuestas(1).size(), 1u);
}

}
