// An installation whose configuration names a results store, with the
// machine's shared data folder the store's files live in, for the tool's
// orders that read the attempts back.
#pragma once

#include "ApoyoExf.h"

#include "AjustesCompilados.h"
#include "support/AplicacionQt.h"
#include "support/PlataformaFalsa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class InstalacionConAlmacen : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        plataforma.carpetaDatosComunes = tmp / "comun";
        std::filesystem::create_directories(tmp / "comun/QUENTIL_DEMO/Resultados");
        std::filesystem::create_directories(tmp / "inst");
    }

    // Enciphers tmp/inst/veldrix1.exf with `almacen` as its [ALMACEN]
    // section's lines.
    void ConfiguraAlmacen(const std::string& almacen)
    {
        EscribeBytes(tmp / "plano.txt",
                     "[AUTENTIFICA]\nSELLO=" + std::string(quentil::compilado::Sello) + "\n[ALMACEN]\n" + almacen);
        ASSERT_EQ(Ejecuta({"encrypt", "--config", tmp / "plano.txt", tmp / "inst/veldrix1.exf"}).estado, 0);
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal tmp;
};
