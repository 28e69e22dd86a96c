#include "session/Ajustes.h"

#include "datafiles/Texto1252.h"
#include "session/CarpetaResultados.h"

#include "AjustesCompilados.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <clocale>

std::string MensajeSelloAjeno() { return W("El archivo de configuración no pertenece a esta versión."); }

std::string MensajeConfiguracionIlegible() { return W("No se reconoce el archivo de configuración. "); }

std::string MensajeCarpetaResultados(const std::string& nombre)
{
    return W("El nombre de la carpeta de resultados no es válido: ") + nombre;
}

bool TextoAReal(const std::string& texto, double& valor)
{
    // Plain decimal text with "." whatever the machine's locale says:
    // optional sign, digits, optional fraction, optional exponent.
    std::size_t i = 0;
    const std::size_t n = texto.size();
    if (i < n && (texto[i] == '+' || texto[i] == '-'))
        ++i;
    std::size_t digitos = 0;
    while (i < n && texto[i] >= '0' && texto[i] <= '9') {
        ++i;
        ++digitos;
    }
    if (i < n && texto[i] == '.') {
        ++i;
        while (i < n && texto[i] >= '0' && texto[i] <= '9') {
            ++i;
            ++digitos;
        }
    }
    if (digitos == 0)
        return false;
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        if (i < n && (texto[i] == '+' || texto[i] == '-'))
            ++i;
        std::size_t exp = 0;
        while (i < n && texto[i] >= '0' && texto[i] <= '9') {
            ++i;
            ++exp;
        }
        if (exp == 0)
            return false;
    }
    if (i != n)
        return false;
    // strtod follows LC_NUMERIC; the text was checked to use ".", so read it
    // in the "C" locale.
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    double v = strtod_l(texto.c_str(), nullptr, c);
    freelocale(c);
    if (!std::isfinite(v))
        return false;
    valor = v;
    return true;
}

void SeparaDato(const std::string& dato, std::string& titulo, std::string& enlace)
{
    auto coma = dato.find(',');
    if (coma == std::string::npos) {
        titulo = dato;
        enlace = "-";
    } else {
        titulo = dato.substr(0, coma);
        enlace = dato.substr(coma + 1);
    }
}

std::string LeeAjustes(const TMyIniFile& ini, TAjustes& a)
{
    std::string error;
    a.C_3 = ini.ReadInteger("PROTECCION", "C_3", 0);
    a.SELLO = ini.ReadString("AUTENTIFICA", "SELLO", "A");
    if (a.SELLO != quentil::compilado::Sello)
        error = MensajeSelloAjeno();
    a.RESPALDO = ini.ReadBool("TRAYECTORIAS", "RESPALDO", false);
    a.VISIBLES = std::min(ini.ReadInteger("DATOS", "VISIBLES", 5), DatosVisiblesMaximos);
    a.POS_ENLACE = ini.ReadInteger("DATOS", "POS_ENLACE", 3);
    a.POSICION_CALIF = ini.ReadInteger("DATOS", "POSICION_CALIF", 0);
    a.LIMITE = ini.ReadInteger("CONTROL", "LIMITE", 180);
    a.GRABAR = ini.ReadInteger("CONTROL", "GRABAR", 5);
    a.MAX_VISITAS = ini.ReadInteger("CONTROL", "MAX VISITAS", 3);
    a.TIENE_LIMITE = ini.ReadBool("CONTROL", "TIENE_LIMITE", false);
    a.UNA_FICHA = ini.ReadBool("CONTROL", "UNA_FICHA", true);
    a.PUEDE_CAPTURAR = ini.ReadBool("CONTROL", "PUEDE_CAPTURAR", true);
    a.NOGRABANADA = ini.ReadBool("CONTROL", "NOGRABANADA", false);
    a.TUTOR = ini.ReadBool("CONTROL", "TUTOR", true);
    a.SOLO_UNA_CARRERA = ini.ReadBool("CONTROL", "SOLO_UNA_CARRERA", true);
    a.CARRERA_FIJA = ini.ReadString("CONTROL", "CARRERA_FIJA", "");
    a.ENCRIPTA_FICHAS = ini.ReadBool("CONTROL", "ENCRIPTA_FICHAS", true);
    a.CARPETA_RESULTADOS = ini.ReadString("CONTROL", "CARPETA_RESULTADOS", NombreResultadosPredeterminado);
    if (error.empty() && !NombreDeResultadosValido(a.CARPETA_RESULTADOS))
        error = MensajeCarpetaResultados(a.CARPETA_RESULTADOS);
    a.MUESTRA_RESTANTE = ini.ReadBool("CONTROL", "MUESTRA_RESTANTE", false);
    a.AVISOS = ini.ReadString("CONTROL", "AVISOS", "");
    a.MARCAS = ini.ReadBool("CONTROL", "MARCAS", false);
    a.AYUDA_TECLAS = ini.ReadBool("CONTROL", "AYUDA_TECLAS", false);
    a.LEYENDA = ini.ReadString("INTERFACE", "LEYENDA", "EXAMEN DE INGLES");
    a.LEYENDA1 = ini.ReadString("INTERFACE", "LEYENDA1", "NOMBRE :");
    a.LEYENDA3 = ini.ReadString("INTERFACE", "LEYENDA3", "EXAMEN PARA :");
    a.BOTON1 = ini.ReadString("INTERFACE", "BOTON1", "Continuar");
    a.BOTON2 = ini.ReadString("INTERFACE", "BOTON2", "Tutor");
    a.BOTON3 = ini.ReadString("INTERFACE", "BOTON3", "Salir");
    a.LeyendasLeidas = true;
    a.LETRERO1 = ini.ReadString("INTERFACE", "LETRERO1", "VELDRIX");
    a.LETRERO3 = ini.ReadString("INTERFACE", "LETRERO3", "VELDRIX");
    a.ESCALA = ini.ReadString("INTERFACE", "ESCALA", "AUTO");
    a.PERM_REACTIVOS = ini.ReadBool("PERMUTA", "PERM_REACTIVOS", true);
    a.PERM_OPCIONES = ini.ReadBool("PERMUTA", "PERM_OPCIONES", true);
    a.PERM_VERSIONES = ini.ReadBool("PERMUTA", "PERM_VERSIONES", false);
    a.VERSIONES = ini.ReadString("PERMUTA", "VERSIONES", "1");
    a.CANT_OPCIONES = ini.ReadInteger("PERMUTA", "CANT_OPCIONES", 5);
    a.OPCIONES_RIGIDAS = ini.ReadInteger("PERMUTA", "OPCIONES_RIGIDAS", 1);
    a.MUESTRA = ini.ReadBool("RESULTADOS", "MUESTRA", false);
    a.SECCIONES = ini.ReadBool("RESULTADOS", "SECCIONES", false);
    a.TOTAL = ini.ReadBool("RESULTADOS", "TOTAL", false);
    a.PARCIAL = ini.ReadBool("RESULTADOS", "PARCIAL", false);
    a.NOMSECC = ini.ReadBool("RESULTADOS", "NOMSECC", false);
    a.IMPRIME = ini.ReadBool("RESULTADOS", "IMPRIME", false);
    a.ARCH_IMP = ini.ReadString("RESULTADOS", "ARCH_IMP", "LPT1:");
    a.IMP_DEFAULT = ini.ReadBool("RESULTADOS", "IMP_DEFAULT", true);
    a.GRABA_RESULT_RAPIDO = ini.ReadBool("RESULTADOS", "GRABA_RESULT_RAPIDO", false);
    // The two reals are the only reads that can fail: the configuration is
    // then not recognised and the settings after them keep their zero values.
    if (!TextoAReal(ini.ReadString("RESULTADOS", "MED_PREPA", "0"), a.MED_PREPA))
        return MensajeConfiguracionIlegible();
    if (!TextoAReal(ini.ReadString("RESULTADOS", "DESV_PREPA", "1"), a.DESV_PREPA))
        return MensajeConfiguracionIlegible();
    a.COLS = ini.ReadInteger("RESULTADOS", "COLS", 91);
    a.ROWS = ini.ReadInteger("RESULTADOS", "ROWS", 22);
    a.INCX = ini.ReadInteger("RESULTADOS", "INCX", 53);
    a.INCY = ini.ReadInteger("RESULTADOS", "INCY", 0);
    for (std::size_t k = 0; k < a.L.size(); ++k)
        a.L[k] = ini.ReadString("RESULTADOS", "L" + std::to_string(k + 1), "");
    // A weight that is not a number keeps its default, as integers do.
    a.PESO_EXAMEN = 50;
    TextoAReal(ini.ReadString("RESULTADOS", "PESO_EXAMEN", "50"), a.PESO_EXAMEN);
    a.PESO_PROMEDIO = 50;
    TextoAReal(ini.ReadString("RESULTADOS", "PESO_PROMEDIO", "50"), a.PESO_PROMEDIO);
    a.TIPO = ini.ReadString("ALMACEN", "TIPO", "SQLITE");
    a.CONEXION = ini.ReadString("ALMACEN", "CONEXION", "");
    a.AVISA_FALLA = ini.ReadBool("ALMACEN", "AVISA_FALLA", false);
    a.REVISION = ini.ReadBool("RESULTADOS", "REVISION", false);
    a.HISTORIA = ini.ReadBool("RESULTADOS", "HISTORIA", false);

    a.Titulos.clear();
    a.Enlaces.clear();
    for (int k = 1; k <= a.VISIBLES; ++k) {
        std::string titulo, enlace;
        SeparaDato(ini.ReadString("DATOS", "DATO" + std::to_string(k), "DATOS"), titulo, enlace);
        a.Titulos.push_back(titulo);
        a.Enlaces.push_back(enlace);
    }
    return error;
}

double EscalaPedida(const std::string& escala)
{
    std::string texto = escala;
    std::replace(texto.begin(), texto.end(), ',', '.');
    const auto inicio = texto.find_first_not_of(' ');
    const auto fin = texto.find_last_not_of(' ');
    if (inicio == std::string::npos)
        return 0.0;
    // from_chars reads "." whatever the locale the application set.
    double valor = 0.0;
    const char* primero = texto.data() + inicio;
    const char* ultimo = texto.data() + fin + 1;
    const auto [resto, error] = std::from_chars(primero, ultimo, valor);
    if (error != std::errc{} || resto != ultimo || !(valor > 0.0) || valor > 8.0)
        return 0.0;
    return valor;
}
