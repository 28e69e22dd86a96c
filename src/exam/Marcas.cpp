#include "exam/Marcas.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/MyIniFile.h"
#include "exam/GrabaThread.h"

#include <filesystem>
#include <system_error>

std::string TMarcas::ArchivoDe(const std::string& hoja)
{
    const auto barra = hoja.find_last_of('/');
    const auto punto = hoja.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return hoja + ".mrc";
    return hoja.substr(0, punto) + ".mrc";
}

bool TMarcas::Alterna(int posicion)
{
    if (marcadas_.erase(posicion))
        return false;
    marcadas_.insert(posicion);
    return true;
}

void TMarcas::Aparta(const std::string& archivo)
{
    std::string destino = archivo + ".ilegible";
    for (int n = 2; std::filesystem::exists(destino); ++n)
        destino = archivo + ".ilegible." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(archivo, destino, ec);
    if (ec)
        throw EArchivo(archivo, ec.message());
}

TMarcas::Lectura TMarcas::Lee(const std::string& archivo, std::uint16_t llave, int total)
{
    marcadas_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(archivo, ec))
        return Lectura::NoHay;
    std::set<int> leidas;
    bool buena = false;
    try {
        TLineas lineas;
        DecryptFromFile(archivo, llave, lineas);
        int cuantas = 0;
        buena = lineas.size() >= 2 && lineas[0] == Cabecera && TextoAEntero(lineas[1], cuantas) && cuantas == total;
        for (std::size_t i = 2; buena && i < lineas.size(); ++i) {
            int p = 0;
            buena = TextoAEntero(lineas[i], p) && p >= 1 && p <= total;
            leidas.insert(p);
        }
    } catch (const EArchivo&) {
        buena = false;
    }
    if (!buena) {
        Aparta(archivo);
        return Lectura::Ilegible;
    }
    marcadas_ = std::move(leidas);
    return Lectura::Leida;
}

TLineas TMarcas::Lineas(int total) const
{
    TLineas lineas{Cabecera, std::to_string(total)};
    for (int p : marcadas_)
        lineas.push_back(std::to_string(p));
    return lineas;
}

std::shared_future<void> TMarcas::Graba(const std::string& archivo, std::uint16_t llave, int total,
                                        QObject* receptor,
                                        std::function<void(const std::string&, const std::string&)> informe) const
{
    TLineas lineas = Lineas(total);
    return TGrabaThread::Lanza(
        archivo, [lineas = std::move(lineas)] { return lineas; }, llave, receptor, std::move(informe));
}
