// Scoring: the norms and section tables of an exam, and a sheet scored with
// them. The input holds three parts separated by lines "%%": the norms
// file, the section file, and the sheet's answers (one byte per position:
// the place answered, the bank option at it follows from the byte).
#include "ApoyoFuzz.h"
#include "datafiles/ArchivoCifrado.h"

#include "exam/Califica.h"
#include "exam/Permuta.h"

#include <algorithm>
#include <string>

namespace {

TLineas LineasDeHoja(std::string_view respuestas)
{
    const std::size_t total = respuestas.empty() ? 1 : std::min<std::size_t>(respuestas.size(), 200);
    TLineas l{TPermuta::Cabecera, std::to_string(total), "false", "false"};
    for (std::size_t n = 1; n <= total; ++n) {
        const auto b = n <= respuestas.size() ? static_cast<unsigned char>(respuestas[n - 1]) : 0u;
        l.push_back(std::to_string(n));
        l.push_back(std::to_string(n));
        // Options in an order the byte picks, the last one fixed.
        for (int k = 0; k < 5; ++k)
            l.push_back(std::to_string(k == 4 ? 5 : (k + b / 8) % 4 + 1));
        l.push_back(std::to_string(b % 6));
        l.push_back("1");
    }
    for (const char* s : {"4711", "1", "12", "4711,Nombre"})
        l.push_back(s);
    return l;
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const std::string_view texto = Texto(datos, largo);
    const TLineas normas = Lineas(Parte(texto, 0));
    const TLineas secciones = Lineas(Parte(texto, 1));
    const std::string_view respuestas = Parte(texto, 2);

    for (int examen = 0; examen <= 2; ++examen) {
        double media = 0, desviacion = 0;
        std::vector<TRegSeccion> filas;
        TFalloTablas fallo;
        if (LeeTablas(normas, secciones, examen, media, desviacion, filas, fallo)) {
            for (const TRegSeccion& f : filas)
                Exige(f.Tipo == 0 || (1 <= f.Primero && f.Primero <= f.Ultimo && f.Ultimo <= TPermuta::MaxReactivos),
                      "a section takes a range a sheet can hold");
        }
    }

    EncryptToFile(RutaFuzz("veldrix3.exf"), LlaveFuzz, normas);
    EncryptToFile(RutaFuzz("veldrix7.exf"), LlaveFuzz, secciones);
    EncryptToFile(RutaFuzz("hoja.dat"), LlaveFuzz, LineasDeHoja(respuestas));
    TPermuta hoja;
    hoja.SetLlave(LlaveFuzz);
    Exige(hoja.LeeHoja(RutaFuzz("hoja.dat")), "the sheet made here reads");
    const double promedio = respuestas.empty() ? 0 : static_cast<unsigned char>(respuestas[0]) / 20.0;
    TCalificacion c;
    if (c.Califica(hoja, RutaFuzz("veldrix3.exf"), RutaFuzz("veldrix7.exf"), promedio, 8, 1, 50, 50)) {
        Exige(c.PuntajeExamen() >= 200 && c.PuntajeExamen() <= 800, "the exam score is on the scale");
        const long long contadas = static_cast<long long>(c.TotalOmitidas()) + c.TotalAciertos() + c.TotalErrores() +
                                   c.TotalNoSe();
        Exige(contadas <= hoja.Total_Reactivos(), "no position counts twice");
    } else {
        Exige(!c.Error().empty(), "a failed scoring says why");
    }
    return 0;
}
