// The exam the exam-window benchmarks take over: one question with five
// options, its item file enciphered in `carpeta`, the sheet drawn and the
// bank loaded, ready for TFExamen::IniciaExamen.
#pragma once

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/Lineas.h"
#include "exam/InicioExamen.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"

#include <filesystem>
#include <memory>
#include <string>

template <class Opcion>
TExamenListo ExamenDeUnReactivo(const std::string& carpeta, unsigned llave, const std::string& pregunta,
                                Opcion opcion, bool permutaOpciones)
{
    std::filesystem::create_directories(carpeta);
    TLineas item{"1,2,3,4,", pregunta, "#####"};
    for (int k = 1; k <= 5; ++k) {
        item.push_back(opcion(k));
        item.push_back("#####");
    }
    EncryptToFile(carpeta + "items.exf", llave, item);
    TExamenListo examen;
    examen.Hoja = std::make_shared<TPermuta>();
    examen.Hoja->SetLlave(llave);
    examen.Hoja->SetReactivos(1);
    examen.Hoja->SetPermutaOpciones(permutaOpciones);
    examen.Hoja->GeneraPermuta();
    examen.Banco = std::make_shared<TReactivo>();
    examen.Banco->SetLlave(llave);
    examen.Banco->SetDelimitador("#####");
    examen.Banco->SetCantOpciones(5);
    examen.Banco->Prepara(1);
    examen.Banco->SetPathDeDatos(carpeta);
    examen.Banco->Carga("items.exf", {"1"}, "1", 1, 1, 1);
    return examen;
}
