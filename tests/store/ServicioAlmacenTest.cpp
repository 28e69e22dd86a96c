// The store in the running program: the end of the exam keeps the attempt
// at once while a server that does not answer is tried on a thread of its
// own; the delivery tells how it went; the program's end waits for it and
// the copy stays on the workstation; settings it cannot use say why.
#include "store/ServicioAlmacen.h"

#include "IntentosDePrueba.h"

#include "session/Ajustes.h"
#include "store/BaseIntentos.h"
#include "support/AplicacionQt.h"
#include "support/PostgresPrueba.h"
#include "support/Temporal.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Reloj = std::chrono::steady_clock;

// A server on the loopback address that takes connections and never says a
// word: a connection attempt waits until the connect timeout.
class ServidorMudo {
public:
    ServidorMudo()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
            throw std::runtime_error("no loopback socket for the test");
        puerto_ = ntohs(a.sin_port);
    }
    ~ServidorMudo() { ::close(fd_); }
    int Puerto() const { return puerto_; }

private:
    int fd_ = -1;
    int puerto_ = 0;
};

class Servicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        std::filesystem::create_directories(carpeta / "QUENTIL_DEMO/Resultados");
    }
    std::string Resultados() const { return carpeta / "QUENTIL_DEMO/Resultados/"; }
    std::size_t Esperando() const
    {
        return TBaseIntentos::AbreSqlite(Resultados() + "intentos.db")->Pendientes().size();
    }

    CarpetaTemporal carpeta;
};

TEST_F(Servicio, UnServidorQueNoContestaNoDetieneElFinDelExamen)
{
    ServidorMudo mudo;
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = "host=127.0.0.1 port=" + std::to_string(mudo.Puerto()) + " dbname=quentil user=quentil";
    auto servicio = std::make_unique<TServicioAlmacen>();
    servicio->Configura(a, Resultados());
    QSignalSpy terminadas(servicio.get(), &TServicioAlmacen::EntregaTerminada);

    const auto antes = Reloj::now();
    EXPECT_EQ(servicio->Registra(IntentoDePrueba("a")), "");
    EXPECT_LT(Reloj::now() - antes, std::chrono::milliseconds(500));
    EXPECT_EQ(terminadas.count(), 0);

    // The delivery gives up after the connect timeout, and says so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas.count() == 1; }, 15000));
    const auto tardo = Reloj::now() - antes;
    EXPECT_GE(tardo, std::chrono::seconds(2));
    EXPECT_LT(tardo, std::chrono::seconds(TConexionPostgres::EsperaConexion + 3));
    const auto r = terminadas.at(0).at(0).value<TEntrega>();
    EXPECT_EQ(r.Quedan, 1);
    EXPECT_NE(r.Error.find("cannot reach the results server"), std::string::npos) << r.Error;

    // The program's end waits for a delivery under way; the copy stays.
    servicio->Registra(IntentoDePrueba("b"));
    const auto fin = Reloj::now();
    servicio.reset();
    EXPECT_LT(Reloj::now() - fin, std::chrono::seconds(TConexionPostgres::EsperaConexion + 3));
    EXPECT_EQ(Esperando(), 2u);
}

TEST_F(Servicio, AlArrancarSeEnviaLoQueQuedoEsperando)
{
    BasePostgresDePrueba pg;
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = "host='" + carpeta.Ruta() + "' dbname=quentil";
    {
        TServicioAlmacen anterior;
        anterior.Configura(a, Resultados());
        EXPECT_EQ(anterior.Registra(IntentoDePrueba("a")), "");
    }
    EXPECT_EQ(Esperando(), 1u);

    a.CONEXION = pg.TextoConexion();
    TServicioAlmacen servicio;
    servicio.Configura(a, Resultados());
    QSignalSpy terminadas(&servicio, &TServicioAlmacen::EntregaTerminada);
    servicio.Entrega();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas.count() == 1; }, 15000));
    EXPECT_EQ(terminadas.at(0).at(0).value<TEntrega>().Enviados, 1);
    EXPECT_EQ(Esperando(), 0u);
    EXPECT_EQ(pg.Consulta("SELECT uuid || ' ' || intento FROM quentil.intento"), std::vector<std::string>{"a 1"});
}

TEST_F(Servicio, UnosAjustesQueNoSirvenDicenPorQueEnCadaIntento)
{
    TAjustes a;
    a.TIPO = "POSTGRESQL";
    a.CONEXION = "host=servidor password=x";
    TServicioAlmacen servicio;
    servicio.Configura(a, Resultados());
    EXPECT_EQ(servicio.Almacen(), nullptr);
    EXPECT_NE(servicio.Registra(IntentoDePrueba("a")).find("must not carry a password"), std::string::npos);
    EXPECT_FALSE(Existe(Resultados() + "intentos.db"));
}

TEST_F(Servicio, ConSqliteLoQueQuedoEsperandoEntraAlArrancar)
{
    // A run killed between keeping its attempt and putting it in the store.
    TBaseIntentos::AbreSqlite(Resultados() + "intentos.db")->AgregaPendiente(IntentoDePrueba("a"));
    TServicioAlmacen servicio;
    servicio.Configura(TAjustes{}, Resultados());
    QSignalSpy terminadas(&servicio, &TServicioAlmacen::EntregaTerminada);
    servicio.Entrega();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminadas.count() == 1; }, 15000));
    EXPECT_EQ(terminadas.at(0).at(0).value<TEntrega>().Enviados, 1);

    EXPECT_EQ(servicio.Registra(IntentoDePrueba("b")), "");
    servicio.EsperaEntregas();
    ASSERT_NE(servicio.Almacen(), nullptr);
    const auto historial = servicio.Almacen()->Historial("4711", 1);
    ASSERT_EQ(historial.size(), 2u);
    EXPECT_EQ(historial[0].Id, "a");
    EXPECT_EQ(historial[1].Numero, 2);
    EXPECT_FALSE(historial[1].Pendiente);
    EXPECT_EQ(Esperando(), 0u);
}

}
