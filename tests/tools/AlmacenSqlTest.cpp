// quentil-exf almacen-sql: the SQL it prints, run with psql as a lab's
// administrator runs it, sets up a database where a workstation hands in
// attempts and a teacher's export, with CONEXION naming the reading role,
// lists them, and names on standard error the copies the server refused.
#include "ApoyoExf.h"
#include "InstalacionConAlmacen.h"

#include "../store/IntentosDePrueba.h"

#include "AjustesCompilados.h"
#include "store/Almacen.h"
#include "store/EsquemaLaboratorio.h"
#include "support/AplicacionQt.h"
#include "support/PlataformaFalsa.h"
#include "support/PostgresPrueba.h"

namespace {

class AlmacenSqlExf : public InstalacionConAlmacen {
protected:
    void Configura(const std::string& conexion) { ConfiguraAlmacen("TIPO=POSTGRESQL\nCONEXION=" + conexion + "\n"); }
};

TEST_F(AlmacenSqlExf, ElGuionImpresoMontaLaBaseYElMaestroExportaConSuRol)
{
    const Resultado sql = Ejecuta({"almacen-sql"});
    ASSERT_EQ(sql.estado, 0) << sql.errores;
    EXPECT_EQ(sql.salida, SqlDelLaboratorio());

    BasePostgresDePrueba pg(BasePostgresDePrueba::TInicio::Vacia);
    pg.Psql(sql.salida);

    // A workstation of the lab, whose results folder is this machine's.
    TConfigAlmacen puesto;
    puesto.Tipo = TTipoAlmacen::Postgres;
    puesto.ArchivoLocal = tmp / "comun/QUENTIL_DEMO/Resultados/intentos.db";
    puesto.Instalacion = "QUENTIL_DEMO";
    puesto.Servidor = pg.ConexionComo("quentil_puesto");
    TIntento malo = IntentoDePrueba("malo", "1007");
    malo.Fin = "mañana";
    TAlmacen almacen(puesto);
    ASSERT_EQ(almacen.Registra(malo), "");
    ASSERT_EQ(almacen.Registra(IntentoDePrueba("bueno", "1002")), "");
    const TEntrega r = almacen.EntregaPendientes();
    EXPECT_EQ(r.Enviados, 1);
    EXPECT_EQ(r.Apartados, 1);

    Configura("host='" + pg.Conexion().Host + "' dbname=" + pg.Nombre() + " user=quentil_lee");
    const Resultado exportado = Ejecuta({"resultados", tmp / "inst"});
    ASSERT_EQ(exportado.estado, 0) << exportado.errores;
    const auto filas = Lineas(exportado.salida);
    ASSERT_EQ(filas.size(), 2u) << exportado.salida;
    EXPECT_EQ(filas[1].rfind("QUENTIL_DEMO,1002,", 0), 0u) << filas[1];
    EXPECT_NE(exportado.errores.find("the server refused 1 attempt(s) for good"), std::string::npos)
        << exportado.errores;
    EXPECT_NE(exportado.errores.find("malo ("), std::string::npos) << exportado.errores;
    EXPECT_NE(exportado.errores.find("\"fin\" is not of the form"), std::string::npos) << exportado.errores;
}

TEST_F(AlmacenSqlExf, NoTomaArgumentos)
{
    const Resultado r = Ejecuta({"almacen-sql", "quentil"});
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find("almacen-sql takes no argument"), std::string::npos) << r.errores;
}

}
