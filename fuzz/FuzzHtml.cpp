// The HTML view's normalising pass, on texts as the installations write
// them (Windows-1252), with every base size the views use and images on
// and off. The pass is linear in the text; libFuzzer's time limit catches
// one that is not.
#include "ApoyoFuzz.h"

#include "controls/NormalizadorHtml.h"
#include "datafiles/Texto1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const QString html = QString::fromStdString(Cp1252AUtf8(Texto(datos, largo)));
    for (const auto& [base, imagenes] : {std::pair{10, false}, std::pair{12, true}, std::pair{0, true}})
        TNormalizadorHtml(base, imagenes).Normaliza(html);
    return 0;
}
