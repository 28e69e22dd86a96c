// What the exam window tests share: an exam window on a session in a
// temporary folder that takes over a small exam the way the program's entry
// hands it the exam start's result, and the window's controls by their
// layout names.
#pragma once

#include "exam/GrabaThread.h"
#include "exam/InicioExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "exam/UExamen.h"
#include "session/Sesion.h"
#include "support/AplicacionQt.h"
#include "support/Controles.h"
#include "support/HojasPrueba.h"
#include "support/PlataformaFalsa.h"
#include "support/Temporal.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>


// One item of an item file: header (field 5 names the item's file), stem
// and five options, each block ended by the delimiter.
struct Item {
    std::string medio;
    std::string pregunta = "Pregunta";
    std::string opcion = "Opcion";
};

inline TLineas ArchivoDeItems(const std::vector<Item>& items)
{
    TLineas lineas;
    int n = 0;
    for (const Item& it : items) {
        ++n;
        lineas.push_back("1,2,3,4," + it.medio);
        lineas.push_back(it.pregunta + " " + std::to_string(n));
        lineas.push_back("#####");
        for (int k = 1; k <= 5; ++k) {
            lineas.push_back(it.opcion + " " + std::to_string(n) + "." + std::to_string(k));
            lineas.push_back("#####");
        }
    }
    return lineas;
}

// What the exam start hands the exam window for applicant 1234 of exam 7: a
// sheet of the items drawn in bank order (their options permuted when asked),
// not saved, and the bank of the items; the clock where the session's
// minutes put it.
class ExamenDePrueba : public ::testing::Test {
protected:
    static constexpr int Nunca = 24 * 60 * 60 * 1000;

    void SetUp() override
    {
        AplicacionDePrueba();
        sesion.CarpetaDatos = tmp / "Datos/";
        sesion.CarpetaResultados = tmp / "Resultados/";
        sesion.CarpetaRespaldo = tmp / "Respaldo/";
        for (const std::string& c : {sesion.CarpetaDatos, sesion.CarpetaResultados, sesion.CarpetaRespaldo})
            std::filesystem::create_directories(c);
        sesion.Ficha = "1234";
        sesion.NumExamen = "7";
        sesion.Ajustes.LIMITE = 180;
        sesion.Ajustes.MAX_VISITAS = 3;
        PonRegistro("0");
    }

    void TearDown() override { TerminaGrabaciones(); }

    // The applicant's record; field 8 asks for a second copy when "1".
    void PonRegistro(const std::string& campo8) { sesion.PonAspirante("1234,Ana,1,2,3,4,5," + campo8); }

    TExamenListo Listo(const std::vector<Item>& items, bool permutar)
    {
        EscribeCifrado(sesion.CarpetaDatos + "items1.exf", ArchivoDeItems(items));
        const int n = static_cast<int>(items.size());
        TExamenListo e;
        e.Hoja = std::make_shared<TPermuta>();
        e.Hoja->SetLlave(LlavePrueba);
        e.Hoja->SetReactivos(n);
        e.Hoja->SetCantOpciones(5);
        e.Hoja->SetPermutaOpciones(permutar);
        EXPECT_TRUE(e.Hoja->GeneraPermuta());
        e.Banco = std::make_shared<TReactivo>();
        e.Banco->SetLlave(LlavePrueba);
        e.Banco->SetDelimitador("#####");
        e.Banco->SetCantOpciones(5);
        e.Banco->Prepara(n);
        e.Banco->SetPathDeDatos(sesion.CarpetaDatos);
        e.Versiones.assign(static_cast<std::size_t>(n), "1");
        e.Banco->Carga("items1.exf", e.Versiones, "1", 1, 1, n);
        e.Ficha = "1234";
        e.RelojHoras = sesion.Minutos / 60;
        e.RelojMinutos = sesion.Minutos - 60 * e.RelojHoras;
        return e;
    }

    // The window takes the exam over and waits for its first question. Its
    // clock's timer never fires by itself: tests tick it with RelojTimer.
    TFExamen& Abre(const std::vector<Item>& items = std::vector<Item>(3), bool permutar = false,
                   const std::function<void(TExamenListo&)>& ajusta = {})
    {
        examen = std::make_unique<TFExamen>(sesion);
        Reloj().setInterval(Nunca);
        TExamenListo e = Listo(items, permutar);
        if (ajusta)
            ajusta(e);
        examen->IniciaExamen(e);
        return *examen;
    }

    // Abre, and the first question shown: the clock runs.
    TFExamen& Empieza(const std::vector<Item>& items = std::vector<Item>(3))
    {
        TFExamen& e = Abre(items);
        QTest::keyClick(&e, Qt::Key_Return);
        EXPECT_TRUE(Reloj().isActive());
        return e;
    }

    // A control of the window's panel, or a part of the window, by its name.
    template <class T = QWidget>
    T& C(const char* nombre) const
    {
        if (T* enPanel = Hijo(*examen, "Panel1").findChild<T*>(QString::fromLatin1(nombre)))
            return *enPanel;
        T* propio = examen->findChild<T*>(QString::fromLatin1(nombre), Qt::FindDirectChildrenOnly);
        if (!propio)
            throw std::runtime_error(std::string("no control named ") + nombre);
        return *propio;
    }
    QTimer& Reloj() const { return Hijo<QTimer>(*examen, "Reloj"); }

    void Tictac(int segundos)
    {
        for (int i = 0; i < segundos; ++i)
            examen->RelojTimer();
    }

    // Lets every save handed over so far reach the disk.
    static void TerminaGrabaciones()
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return TGrabaThread::Vivos() == 0; }));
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
