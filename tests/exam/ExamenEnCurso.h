// An exam window on a session in a temporary folder, with a drawn sheet of
// three positions, for the clock, saving and exit tests. The clock's own
// timer is set so far apart that it never fires by itself: tests tick it by
// calling RelojTimer.
#pragma once

#include "AplicacionExamen.h"
#include "ArchivosExamen.h"

#include "exam/GrabaThread.h"
#include "exam/UExamen.h"
#include "signin/Sesion.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class ExamenEnCurso : public ::testing::Test {
protected:
    static constexpr int Nunca = 24 * 60 * 60 * 1000;

    void SetUp() override
    {
        AplicacionExamen();
        sesion.CarpetaDatos = tmp / "Datos/";
        sesion.CarpetaResultados = tmp / "Resultados/";
        sesion.CarpetaRespaldo = tmp / "Respaldo/";
        for (const std::string& c : {sesion.CarpetaDatos, sesion.CarpetaResultados, sesion.CarpetaRespaldo})
            std::filesystem::create_directories(c);
        sesion.Ficha = "1234";
        sesion.NumExamen = "7";
        sesion.Ajustes.LIMITE = 180;
        PonRegistro("0");
    }

    // The applicant's record; field 8 asks for a second copy when "1".
    void PonRegistro(const std::string& campo8)
    {
        const std::string archivo = tmp / "fichas.txt";
        EscribeBytes(archivo, "1234,Ana,1,2,3,4,5," + campo8 + "\r\n");
        sesion.Fichas1.Encriptado = false;
        ASSERT_TRUE(sesion.Fichas1.Busca("1234", archivo));
    }

    // The window, its sheet drawn, the clock set from the session's minutes
    // as the exam start does, shown and waiting for its first question.
    TFExamen& Abre()
    {
        examen = std::make_unique<TFExamen>(&sesion, nullptr);
        TFExamen& e = *examen;
        e.PonLlaveDatos(LlavePrueba);
        e.Permuta1.SetReactivos(3);
        EXPECT_TRUE(e.Permuta1.GeneraPermuta());
        e.Reactivo1.Prepara(3);
        e.AjustaMalla(3);
        e.Reloj->setInterval(Nunca);
        e.MinutosSinGrabar = 0;
        e.RelojHoras = sesion.Minutos / 60;
        e.RelojMinutos = sesion.Minutos - 60 * e.RelojHoras;
        e.IniciaExamen();
        return e;
    }

    // Abre and show the first question: the clock runs.
    TFExamen& Empieza()
    {
        TFExamen& e = Abre();
        QTest::keyClick(&e, Qt::Key_Return);
        EXPECT_TRUE(e.Reloj->isActive());
        return e;
    }

    void Tictac(int segundos)
    {
        for (int i = 0; i < segundos; ++i)
            examen->RelojTimer();
    }

    // Lets every save handed over so far reach the disk.
    static void TerminaGrabaciones()
    {
        ASSERT_TRUE(EsperaHasta([] { return TGrabaThread::Vivos() == 0; }));
    }

    // The minutes stored in a sheet file, none when there is no readable sheet.
    static std::optional<std::string> MinutosEn(const std::string& archivo)
    {
        if (!Existe(archivo))
            return std::nullopt;
        TPermuta hoja;
        hoja.SetLlave(LlavePrueba);
        if (!hoja.LeeHoja(archivo))
            return std::nullopt;
        return hoja.Minutos();
    }

    std::string Principal() const { return sesion.CarpetaResultados + "1234.dat"; }
    std::string Respaldo() const { return sesion.CarpetaRespaldo + "1234.dat"; }

    CarpetaTemporal tmp;
    PlataformaFalsa plataforma;
    TSesion sesion;
    std::unique_ptr<TFExamen> examen;
};
