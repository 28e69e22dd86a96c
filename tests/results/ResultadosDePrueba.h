// What the results tests share: a session in a temporary folder whose
// applicant 4711 has a sheet of 40 answers (30 right, 8 wrong, 2 "I do not
// know": raw score 28, exam score 560) and the tables to score it, with the
// settings a configuration gives by default.
#pragma once

#include "datafiles/Texto1252.h"
#include "exam/Permuta.h"
#include "session/Sesion.h"
#include "support/AplicacionQt.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct Colocacion {
    int renglon;
    int columna;
    std::string texto;
};

class ResultadosDePrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(carpeta / "Resultados");
        sesion.CarpetaDatos = carpeta.Ruta();
        sesion.CarpetaResultados = carpeta / "Resultados/";
        TAjustes& a = sesion.Ajustes;
        // The defaults a configuration gives.
        a.ARCH_IMP = "LPT1:";
        a.IMP_DEFAULT = true;
        a.COLS = 91;
        a.ROWS = 22;
        a.INCX = 53;
        a.INCY = 0;
        a.MED_PREPA = 8;
        a.DESV_PREPA = 1;
        a.PESO_EXAMEN = 50;
        a.PESO_PROMEDIO = 50;
        a.TOTAL = a.SECCIONES = a.NOMSECC = true;
        a.GRABA_RESULT_RAPIDO = true;
        a.LETRERO3 = W("<B>Práctica</B>");

        sesion.PonAspirante(W("4711,ANA PÉREZ,07,A,12/05/2004,8.5"));
        sesion.Ficha = "4711";
        sesion.NumExamen = "1";
        sesion.NombreEnlace = "MEDICINA";

        EscribeCifrado(carpeta / "veldrix3.exf", {"1,25,5,1,2,3"});
        EscribeCifrado(carpeta / "veldrix7.exf", {"1,0,PARTE UNO", "2,10,Lectura", "3,30,Matematicas"});

        hoja.SetLlave(LlavePrueba);
        // 30 right, 8 wrong, 2 unknown, none omitted: raw 28, exam score 560.
        Hoja(Respuestas(30, 8, 2, 0));
    }

    void Hoja(const std::vector<int>& respuestas)
    {
        EscribeCifrado(carpeta / "4711.dat", LineasHoja(EnOrden(respuestas)));
        ASSERT_TRUE(hoja.LeeHoja(carpeta / "4711.dat"));
    }

    // Printing to a file, to look at the page.
    void ImprimeEnArchivo()
    {
        sesion.Ajustes.IMPRIME = true;
        sesion.Ajustes.IMP_DEFAULT = false;
        sesion.Ajustes.ARCH_IMP = carpeta / "pagina.txt";
    }

    std::string Rra() const { return carpeta / "Resultados/4711.rra"; }

    static std::vector<std::string> PaginaCon(int columnas, int renglones, const std::vector<Colocacion>& textos)
    {
        std::vector<std::string> p(static_cast<std::size_t>(renglones), std::string(static_cast<std::size_t>(columnas), ' '));
        for (const Colocacion& c : textos)
            p[static_cast<std::size_t>(c.renglon - 1)].replace(static_cast<std::size_t>(c.columna - 1), c.texto.size(),
                                                               c.texto);
        return p;
    }

    static std::string Bytes(const std::vector<std::string>& pagina)
    {
        std::string b;
        for (const std::string& l : pagina)
            b += l + "\r\n";
        return b;
    }

    PlataformaFalsa plataforma;
    CarpetaTemporal carpeta;
    TSesion sesion;
    TPermuta hoja;
};

