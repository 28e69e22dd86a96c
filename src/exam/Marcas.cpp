/*
 * Keeps an applicant's flagged positions and struck options in two ordered sets, and reads and
 * writes them as the enciphered ".mrc" file beside the sheet. Lee first clears both sets, then
 * checks the header and the position count against the sheet's total. It reads flagged positions
 * up to the "Eliminadas" line and "<position>,<place>" pairs after it. A file that fails any check
 * is moved aside through Aparta and leaves no flags. Lineas lists both sets in increasing order,
 * and Graba hands a copy of those lines to the saving thread.
 */
#include "exam/Marcas.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/MyIniFile.h"
#include "exam/GrabaThread.h"

#include <filesystem>
#include <system_error>

std::string TMarcas::ArchivoDe(const std::string& hoja)
{
    // A dot before the last slash belongs to a folder, not to the name: "a.v/ficha" gives
    // "a.v/ficha.mrc", while "a/ficha.dat" gives "a/ficha.mrc".
    const auto barra = hoja.find_last_of('/');
    const auto punto = hoja.find_last_of('.');
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return hoja + ".mrc";
    return hoja.substr(0, punto) + ".mrc";
}

bool TMarcas::Alterna(int posicion)
{
    // erase answers how many it removed, so a position already flagged is unflagged and the call
    // answers false.
    if (marcadas_.erase(posicion))
        return false;
    marcadas_.insert(posicion);
    return true;
}

bool TMarcas::AlternaEliminada(int posicion, int lugar)
{
    if (eliminadas_.erase({posicion, lugar}))
        return false;
    eliminadas_.insert({posicion, lugar});
    return true;
}

namespace {

// "<position>,<place>" of a struck option of a sheet of `total` positions.
bool LeeEliminada(const std::string& linea, int total, std::pair<int, int>& eliminada)
{
    const auto coma = linea.find(',');
    if (coma == std::string::npos)
        return false;
    int p = 0;
    int lugar = 0;
    if (!TextoAEntero(linea.substr(0, coma), p) || !TextoAEntero(linea.substr(coma + 1), lugar))
        return false;
    eliminada = {p, lugar};
    // The pair is filled in even when out of range; Lee takes the false answer as an unreadable
    // file.
    return p >= 1 && p <= total && lugar >= 1 && lugar <= 5;
}

}  // namespace

void TMarcas::Aparta(const std::string& archivo)
{
    std::string destino = archivo + ".ilegible";
    // The first free name wins: "x.ilegible", then "x.ilegible.2", "x.ilegible.3" and so on.
    for (int n = 2; std::filesystem::exists(destino); ++n)
        destino = archivo + ".ilegible." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(archivo, destino, ec);
    if (ec)
        throw EArchivo(archivo, ec.message());
}

TMarcas::Lectura TMarcas::Lee(const std::string& archivo, std::uint16_t llave, int total)
{
    Limpia();
    std::error_code ec;
    // With the error_code overload, a failure to check counts as no file, not as an exception.
    if (!std::filesystem::exists(archivo, ec))
        return Lectura::NoHay;
    std::set<int> leidas;
    std::set<std::pair<int, int>> eliminadas;
    bool buena = false;
    try {
        TLineas lineas;
        DecryptFromFile(archivo, llave, lineas);
        int cuantas = 0;
        const bool conEliminadas = !lineas.empty() && lineas[0] == CabeceraConEliminadas;
        buena = lineas.size() >= 2 && (lineas[0] == Cabecera || conEliminadas) &&
                TextoAEntero(lineas[1], cuantas) && cuantas == total;
        bool enEliminadas = false;
        // buena is part of the loop condition, so reading stops at the first bad line.
        for (std::size_t i = 2; buena && i < lineas.size(); ++i) {
            // The marker counts only in a 1.1 file and only once; in a 1.0 file the line fails as
            // a position number.
            if (conEliminadas && !enEliminadas && lineas[i] == InicioEliminadas) {
                enEliminadas = true;
                continue;
            }
            if (enEliminadas) {
                std::pair<int, int> e;
                buena = LeeEliminada(lineas[i], total, e);
                eliminadas.insert(e);
                continue;
            }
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
    // The members are replaced only when the whole file checked out; otherwise they stay as Limpia
    // left them.
    eliminadas_ = std::move(eliminadas);
    marcadas_ = std::move(leidas);
    return Lectura::Leida;
}

TLineas TMarcas::Lineas(int total) const
{
    // The 1.0 header is written when nothing is struck, so such a file has the same lines as
    // before struck options existed.
    TLineas lineas{eliminadas_.empty() ? Cabecera : CabeceraConEliminadas, std::to_string(total)};
    for (int p : marcadas_)
        lineas.push_back(std::to_string(p));
    if (eliminadas_.empty())
        return lineas;
    lineas.push_back(InicioEliminadas);
    for (const auto& [p, lugar] : eliminadas_)
        lineas.push_back(std::to_string(p) + "," + std::to_string(lugar));
    return lineas;
}

std::shared_future<void> TMarcas::Graba(const std::string& archivo, std::uint16_t llave, int total,
                                        QObject* receptor,
                                        std::function<void(const std::string&, const std::string&)> informe) const
{
    TLineas lineas = Lineas(total);
    // The lines are captured by value, so this save writes the flags as they stood at the call,
    // whatever is toggled later.
    return TGrabaThread::Lanza(
        archivo, [lineas = std::move(lineas)] { return lineas; }, llave, receptor, std::move(informe));
}
