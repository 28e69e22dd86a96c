// Applicant search over a plain applicant file, and a registration of the
// first line: whatever the write-time check lets through is written as one
// line and read back exactly, field for field. The first line is the number
// searched and the record registered; the rest is the file.
#include "ApoyoFuzz.h"
#include "datafiles/LectorPiezas.h"

#include "datafiles/EntradaSegura.h"
#include "datafiles/EscrituraAtomica.h"
#include "datafiles/MyStringData.h"
#include "signin/Fichas.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo)
{
    IniciaFuzz();
    const std::string_view texto = Texto(datos, largo);
    const std::size_t salto = texto.find('\n');
    const std::string primera(texto.substr(0, salto));
    const std::string_view resto = salto == std::string_view::npos ? std::string_view() : texto.substr(salto + 1);
    const std::string archivo = RutaFuzz("veldrix2.exf");
    WriteFileAtomically(archivo, resto);

    TFichas f;
    f.Encriptado = false;
    const std::string ficha = primera.substr(0, primera.find(','));
    if (f.Busca(ficha, archivo)) {
        Exige(f.Total() >= 1, "a record found has a field");
        // The key is field 1 unless the split dropped it for its "#".
        if (ficha.empty() || ficha[0] != '#')
            Exige(f.Campo(1) == ficha, "the record found is the one asked for");
    }

    const bool admitido = FalloDeRegistro(primera, ',').empty();
    const bool agregado = f.Agrega(primera, archivo);
    Exige(agregado == admitido, "a registration is written exactly when the check lets it through");
    if (agregado) {
        const TLineas lineas = Lineas(ReadWholeFile(archivo));
        Exige(!lineas.empty() && lineas.back() == primera, "the record is the last line, whole");
        TMyStringData campos;
        campos.Separa(primera, ',');
        const auto comas = static_cast<int>(std::count(primera.begin(), primera.end(), ','));
        const int esperados = comas + 1 - (primera.back() == ',' ? 1 : 0);
        Exige(campos.Total() == esperados, "no field of a registration is dropped");
    }
    return 0;
}
