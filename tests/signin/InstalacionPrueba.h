// An installation in a temporary folder for the sign-in tests: the program
// folder with its Datos/ subfolder, the common data folder, the session the
// program's entry would own, and helpers that write the configuration and
// the data files enciphered as an installation holds them. Texts are given
// in UTF-8 and stored in Windows-1252.
#pragma once

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "datafiles/Texto1252.h"
#include "session/Sesion.h"
#include "support/AplicacionQt.h"
#include "support/Controles.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include "AjustesCompilados.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>


inline const std::string SelloBueno = std::string("SELLO=") + quentil::compilado::Sello;

inline TLineas En1252(const std::vector<std::string>& utf8)
{
    TLineas lineas;
    for (const auto& l : utf8)
        lineas.push_back(W(l));
    return lineas;
}

class InstalacionPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        AplicacionDePrueba();
        programa = tmp / "programa/";
        std::filesystem::create_directories(programa + "Datos");
        plataforma.carpetaPrograma = programa;
        plataforma.carpetaDatosComunes = tmp / "comun";
    }
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void Configuracion(const std::vector<std::string>& utf8,
                       unsigned llave = quentil::compilado::LlaveConfiguracion)
    {
        EncryptToFile(programa + "veldrix1.exf", llave, En1252(utf8));
    }
    // A data file enciphered with the data-file key of the configurations below.
    void Datos(const std::string& nombre, const std::vector<std::string>& utf8)
    {
        EncryptToFile(programa + "Datos/" + nombre, LlaveDatos, En1252(utf8));
    }
    void Fichas(const std::vector<std::string>& utf8) { EncryptToFile(programa + "veldrix2.exf", LlaveDatos, En1252(utf8)); }

    static constexpr unsigned LlaveDatos = 4242;
    CarpetaTemporal tmp;
    std::string programa;
    PlataformaFalsa plataforma;
    TSesion sesion;
};
