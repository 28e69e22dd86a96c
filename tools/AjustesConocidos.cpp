#include "AjustesConocidos.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

namespace {

using T = TipoAjuste;

const std::vector<TAjusteConocido>& Tabla()
{
    static const std::vector<TAjusteConocido> tabla = {
        {"PROTECCION", "C_3", T::Entero, "0"},
        {"AUTENTIFICA", "SELLO", T::Texto, "A"},
        {"TRAYECTORIAS", "RESPALDO", T::Logico, "FALSE"},
        {"DATOS", "VISIBLES", T::Entero, "5"},
        {"DATOS", "POS_ENLACE", T::Entero, "3"},
        {"DATOS", "POSICION_CALIF", T::Entero, "0"},
        {"DATOS", "DATO", T::Texto, "DATOS"},
        {"CONTROL", "LIMITE", T::Entero, "180"},
        {"CONTROL", "GRABAR", T::Entero, "5"},
        {"CONTROL", "MAX VISITAS", T::Entero, "3"},
        {"CONTROL", "TIENE_LIMITE", T::Logico, "FALSE"},
        {"CONTROL", "UNA_FICHA", T::Logico, "TRUE"},
        {"CONTROL", "PUEDE_CAPTURAR", T::Logico, "TRUE"},
        {"CONTROL", "NOGRABANADA", T::Logico, "FALSE"},
        {"CONTROL", "TUTOR", T::Logico, "TRUE"},
        {"CONTROL", "SOLO_UNA_CARRERA", T::Logico, "TRUE"},
        {"CONTROL", "CARRERA_FIJA", T::Texto, ""},
        {"CONTROL", "ENCRIPTA_FICHAS", T::Logico, "TRUE"},
        {"CONTROL", "CARPETA_RESULTADOS", T::Texto, "QUENTIL_DEMO"},
        {"CONTROL", "MUESTRA_RESTANTE", T::Logico, "FALSE"},
        {"CONTROL", "AVISOS", T::Texto, ""},
        {"CONTROL", "MARCAS", T::Logico, "FALSE"},
        {"CONTROL", "AYUDA_TECLAS", T::Logico, "FALSE"},
        {"INTERFACE", "LEYENDA", T::Texto, "EXAMEN DE INGLES"},
        {"INTERFACE", "LEYENDA1", T::Texto, "NOMBRE :"},
        {"INTERFACE", "LEYENDA3", T::Texto, "EXAMEN PARA :"},
        {"INTERFACE", "BOTON1", T::Texto, "Continuar"},
        {"INTERFACE", "BOTON2", T::Texto, "Tutor"},
        {"INTERFACE", "BOTON3", T::Texto, "Salir"},
        {"INTERFACE", "LETRERO1", T::Texto, "VELDRIX"},
        {"INTERFACE", "LETRERO3", T::Texto, "VELDRIX"},
        {"INTERFACE", "ESCALA", T::Texto, "AUTO"},
        {"PERMUTA", "PERM_REACTIVOS", T::Logico, "TRUE"},
        {"PERMUTA", "PERM_OPCIONES", T::Logico, "TRUE"},
        {"PERMUTA", "PERM_VERSIONES", T::Logico, "FALSE"},
        {"PERMUTA", "VERSIONES", T::Texto, "1"},
        {"PERMUTA", "CANT_OPCIONES", T::Entero, "5"},
        {"PERMUTA", "OPCIONES_RIGIDAS", T::Entero, "1"},
        {"RESULTADOS", "MUESTRA", T::Logico, "FALSE"},
        {"RESULTADOS", "SECCIONES", T::Logico, "FALSE"},
        {"RESULTADOS", "TOTAL", T::Logico, "FALSE"},
        {"RESULTADOS", "PARCIAL", T::Logico, "FALSE"},
        {"RESULTADOS", "NOMSECC", T::Logico, "FALSE"},
        {"RESULTADOS", "IMPRIME", T::Logico, "FALSE"},
        {"RESULTADOS", "ARCH_IMP", T::Texto, "LPT1:"},
        {"RESULTADOS", "IMP_DEFAULT", T::Logico, "TRUE"},
        {"RESULTADOS", "GRABA_RESULT_RAPIDO", T::Logico, "FALSE"},
        {"RESULTADOS", "MED_PREPA", T::Real, "0"},
        {"RESULTADOS", "DESV_PREPA", T::Real, "1"},
        {"RESULTADOS", "COLS", T::Entero, "91"},
        {"RESULTADOS", "ROWS", T::Entero, "22"},
        {"RESULTADOS", "INCX", T::Entero, "53"},
        {"RESULTADOS", "INCY", T::Entero, "0"},
        {"RESULTADOS", "L", T::Texto, ""},
        {"RESULTADOS", "PESO_EXAMEN", T::Real, "50"},
        {"RESULTADOS", "PESO_PROMEDIO", T::Real, "50"},
        {"ALMACEN", "TIPO", T::Texto, "SQLITE"},
        {"ALMACEN", "CONEXION", T::Texto, ""},
        {"ALMACEN", "AVISA_FALLA", T::Logico, "FALSE"},
        {"RESULTADOS", "REVISION", T::Logico, "FALSE"},
        {"RESULTADOS", "HISTORIA", T::Logico, "FALSE"},
    };
    return tabla;
}

// DATO1, DATO2, ... and L1 to L30 stand in the table as DATO and L.
std::string Patron(const std::string& seccion, const std::string& entrada)
{
    auto numero = [&](const char* prefijo, int maximo) {
        const std::string p = prefijo;
        if (entrada.size() <= p.size() || entrada.compare(0, p.size(), p) != 0 || entrada[p.size()] == '0')
            return false;
        if (!std::all_of(entrada.begin() + static_cast<std::ptrdiff_t>(p.size()), entrada.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        return entrada.size() - p.size() <= 9 && std::stol(entrada.substr(p.size())) <= maximo;
    };
    if (seccion == "DATOS" && numero("DATO", std::numeric_limits<int>::max()))
        return "DATO";
    if (seccion == "RESULTADOS" && numero("L", 30))
        return "L";
    return entrada;
}

std::size_t Distancia(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> fila(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        fila[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = fila[0];
        fila[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t arriba = fila[j];
            const bool igual = std::toupper(static_cast<unsigned char>(a[i - 1])) ==
                               std::toupper(static_cast<unsigned char>(b[j - 1]));
            fila[j] = std::min({fila[j] + 1, fila[j - 1] + 1, diagonal + (igual ? 0 : 1)});
            diagonal = arriba;
        }
    }
    return fila[b.size()];
}

}

const TAjusteConocido* AjusteConocido(const std::string& seccion, const std::string& entrada)
{
    const std::string nombre = Patron(seccion, entrada);
    for (const TAjusteConocido& a : Tabla()) {
        if (a.seccion == seccion && a.entrada == nombre)
            return &a;
    }
    return nullptr;
}

bool SeccionConocida(const std::string& seccion)
{
    return std::any_of(Tabla().begin(), Tabla().end(), [&](const TAjusteConocido& a) { return a.seccion == seccion; });
}

std::string SeccionDe(const std::string& entrada)
{
    for (const TAjusteConocido& a : Tabla()) {
        if (a.entrada == Patron(a.seccion, entrada))
            return a.seccion;
    }
    return {};
}

std::string MasParecido(const std::string& nombre, const std::string& seccion)
{
    std::string mejor;
    std::size_t menor = std::numeric_limits<std::size_t>::max();
    for (const TAjusteConocido& a : Tabla()) {
        if (!seccion.empty() && a.seccion != seccion)
            continue;
        std::string candidato = seccion.empty() ? a.seccion : a.entrada;
        if (candidato == "DATO")
            candidato = "DATO1";
        else if (candidato == "L")
            candidato = "L1";
        const std::size_t d = Distancia(nombre, candidato);
        if (d < menor) {
            menor = d;
            mejor = candidato;
        }
    }
    return mejor;
}
