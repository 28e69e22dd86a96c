/*
 * Scores a sheet in four steps run by Califica. LeeSecciones deciphers the norms and section files
 * and, through LeeTablas, gets the mean, the deviation and each section's range of bank items.
 * CuentaRespuestas tallies every position's answer into the section of its item, and SumaSecciones
 * adds up scores and totals. PuntuaFinal turns the raw score and grade average into standard
 * scores and the weighted final. The steps share results through TCalificacion's members, so each
 * needs the ones before it; Limpia resets them all, and Falla resets them and keeps only the
 * reason.
 */
#include "exam/Califica.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/EArchivo.h"
#include "datafiles/Lineas.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/MyStringData.h"
#include "exam/Permuta.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A real number as the tables write it: "." as the decimal separator, an
// optional sign, whatever the machine's locale says.
bool LeeReal(const std::string& texto, double& valor)
{
    const char* inicio = texto.data();
    const char* fin = inicio + texto.size();
    // from_chars takes no leading '+', so one is skipped here and a second is rejected; "+2.5"
    // reads 2.5, while "++2" fails.
    if (inicio != fin && *inicio == '+')
        ++inicio;
    if (inicio == fin || *inicio == '+')
        return false;
    double v = 0;
    auto [ptr, ec] = std::from_chars(inicio, fin, v, std::chars_format::general);
    // from_chars ignores the locale; trailing text is refused, and so are the infinities and NaN
    // it accepts.
    if (ec != std::errc() || ptr != fin || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

// An item count of the section file: plain decimal text with an optional
// sign, read wide so that no count a file can hold overflows the sum of an
// exam's sections.
bool LeeCuenta(const std::string& texto, long long& valor)
{
    const char* inicio = texto.data();
    const char* fin = inicio + texto.size();
    if (inicio != fin && *inicio == '+')
        ++inicio;
    // A sign after '+' fails, but a plain "-3" passes and is then treated as a heading's count.
    if (inicio == fin || (inicio != texto.data() && *inicio == '-'))
        return false;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(inicio, fin, v, 10);
    if (ec != std::errc() || ptr != fin)
        return false;
    valor = v;
    return true;
}

// Line n (from 1) of a table, or nullptr when the table is shorter.
const std::string* Linea(const TLineas& lineas, int n)
{
    if (n < 1 || static_cast<std::size_t>(n) > lineas.size())
        return nullptr;
    return &lineas[static_cast<std::size_t>(n - 1)];
}

}

bool LeeTablas(const TLineas& normas, const TLineas& secciones, int numExamen, double& media, double& desviacion,
               std::vector<TRegSeccion>& filas, TFalloTablas& fallo)
{
    using Tabla = TFalloTablas::Tabla;
    auto falla = [&fallo](Tabla tabla, int linea, int campo, std::string texto) {
        fallo = {tabla, linea, campo, std::move(texto)};
        return false;
    };
    filas.clear();
    const std::string examen = std::to_string(numExamen);
    const std::string* lineaNormas = Linea(normas, numExamen);
    if (!lineaNormas)
        return falla(Tabla::Normas, numExamen, 0, "No hay normas del examen " + examen);
    TMyStringData campos;
    // Separa fails only on an empty line.
    if (!campos.Separa(*lineaNormas, ','))
        return falla(Tabla::Normas, numExamen, 0, "Normas vacias del examen " + examen);
    // A missing field comes back empty and fails as not a number.
    if (!LeeReal(campos.Campo(2), media))
        return falla(Tabla::Normas, numExamen, 2, "Media o desviacion no numerica: " + *lineaNormas);
    if (!LeeReal(campos.Campo(3), desviacion))
        return falla(Tabla::Normas, numExamen, 3, "Media o desviacion no numerica: " + *lineaNormas);
    // Every standard score divides by this deviation.
    if (desviacion == 0)
        return falla(Tabla::Normas, numExamen, 3, "Desviacion 0 en las normas del examen " + examen);

    long long corrido = 0;
    TMyStringData seccion;
    // Fields from the fourth on each name a section-file line.
    for (int k = 4; k <= campos.Total(); ++k) {
        int m = 0;
        if (!TextoAEntero(campos.Campo(k), m))
            return falla(Tabla::Normas, numExamen, k, "Numero de seccion no numerico: " + campos.Campo(k));
        const std::string* lineaSeccion = Linea(secciones, m);
        if (!lineaSeccion)
            return falla(Tabla::Normas, numExamen, k, "No hay linea " + std::to_string(m) + " en las secciones");
        // Reset so that an empty section line, which Separa leaves untouched, gives empty fields
        // rather than the previous section's.
        seccion = TMyStringData{};
        seccion.Separa(*lineaSeccion, ',');
        long long cantidad = 0;
        if (!LeeCuenta(seccion.Campo(2), cantidad))
            return falla(Tabla::Secciones, m, 2, "Cantidad de reactivos no numerica: " + *lineaSeccion);
        TRegSeccion reg;
        reg.Nombre = seccion.Campo(3).substr(0, TCalificacion::LargoNombre);
        // A count below 1 leaves Primero, Ultimo and Tipo at 0, making a heading; the limit is
        // tested as a subtraction so the test itself cannot overflow.
        if (cantidad >= 1) {
            // No sheet holds more items than this, so no exam's sections can.
            if (cantidad > TPermuta::MaxReactivos - corrido)
                return falla(Tabla::Normas, numExamen, k,
                             "Las secciones del examen " + examen + " suman mas de " +
                                 std::to_string(TPermuta::MaxReactivos) + " reactivos");
            // Counts of 40 then 60 give ranges 1..40 and 41..100.
            reg.Primero = static_cast<int>(corrido + 1);
            corrido += cantidad;
            reg.Ultimo = static_cast<int>(corrido);
            reg.Tipo = 1;
        }
        filas.push_back(std::move(reg));
    }
    return true;
}

void TCalificacion::Limpia()
{
    *this = TCalificacion{};
}

bool TCalificacion::Falla(const std::string& error)
{
    // Copied first: Limpia replaces every member, so an argument referring to one of them, such as
    // error_, would be lost.
    const std::string texto = error;
    Limpia();
    error_ = texto;
    return false;
}

int TCalificacion::PuntajeEstandar(double valor, double media, double desviacion)
{
    // E.g. value 60, mean 50, deviation 10 gives 1 x 100 + 500 = 600. A NaN x fails the x > -1e6
    // test below and so ends at 200.
    double x = (valor - media) / desviacion * 100 + 500;
    // Far outside the scale the result is 200 or 800 anyway; holding it here
    // keeps the conversion to single precision defined.
    if (!(x > -1e6))
        x = -1e6;
    if (x > 1e6)
        x = 1e6;
    const float redondeado = static_cast<float>(x);
    // Truncates toward zero after the float step: 612.7 gives 612, and 850 is then held at 800.
    int puntaje = static_cast<int>(std::trunc(redondeado));
    if (puntaje < 200)
        puntaje = 200;
    if (puntaje > 800)
        puntaje = 800;
    return puntaje;
}

int TCalificacion::RedondeoPar(float valor)
{
    // Widening to double is exact, so the half test below compares the float's own value.
    const double v = valor;
    const double abajo = std::floor(v);
    const double resto = v - abajo;
    double r = abajo;
    // 2.5 has floor 2, which is even, so it stays 2; 3.5 goes to 4; -2.5 has floor -3, which is
    // odd, so it goes to -2.
    if (resto > 0.5 || (resto == 0.5 && std::fmod(abajo, 2.0) != 0))
        r = abajo + 1;
    // Weights far beyond 100 percent must not overflow the result.
    if (!(r > -1e9))
        r = -1e9;
    if (r > 1e9)
        r = 1e9;
    return static_cast<int>(r);
}

bool TCalificacion::Califica(const TPermuta& hoja, const std::string& archNormas, const std::string& archSecciones,
                             double promedio, double mediaPromedio, double desvPromedio, double pesoExamen,
                             double pesoPromedio)
{
    // Cleared first so that a failure at any step leaves no result from an earlier sheet.
    Limpia();
    const int total = hoja.Total_Reactivos();
    // A sheet that was neither drawn nor read has no items to count, whatever
    // its item count says.
    if (total < 1 || !hoja.Listo())
        return Falla("La hoja no tiene posiciones");
    promedio_ = promedio;
    double media = 0, desviacion = 0;
    if (!LeeSecciones(hoja, archNormas, archSecciones, media, desviacion))
        return false;
    // This needs secciones_ from LeeSecciones; SumaSecciones needs these counts, and PuntuaFinal
    // needs puntajeExamen_.
    CuentaRespuestas(hoja);
    SumaSecciones();
    puntajeExamen_ = PuntajeEstandar(puntajeBruto_, media, desviacion);
    if (!PuntuaFinal(mediaPromedio, desvPromedio, pesoExamen, pesoPromedio))
        return false;
    calificado_ = true;
    return true;
}

bool TCalificacion::LeeSecciones(const TPermuta& hoja, const std::string& archNormas,
                                 const std::string& archSecciones, double& media, double& desviacion)
{
    TLineas secciones, normas;
    // Only EArchivo is turned into an Error; any other exception reaches the caller.
    try {
        DecryptFromFile(archSecciones, hoja.Llave(), secciones);
        DecryptFromFile(archNormas, hoja.Llave(), normas);
    } catch (const EArchivo& e) {
        return Falla(e.what());
    }

    int numExamen = 0;
    if (!TextoAEntero(hoja.NumExamen(), numExamen))
        return Falla("Numero de examen no numerico: " + hoja.NumExamen());
    TFalloTablas fallo;
    if (!LeeTablas(normas, secciones, numExamen, media, desviacion, secciones_, fallo))
        return Falla(fallo.Texto);
    // Sections that claim items the sheet does not have describe another
    // exam: the scores would be those of the wrong tables.
    const int total = hoja.Total_Reactivos();
    int cubiertos = 0;
    // Ranges are consecutive, so the largest Ultimo is where the last section ends; headings add
    // 0.
    for (const TRegSeccion& s : secciones_)
        cubiertos = std::max(cubiertos, s.Ultimo);
    // E.g. sections ending at item 120 on a 100-item sheet fail here.
    if (cubiertos > total)
        return Falla("Las secciones del examen " + hoja.NumExamen() + " cubren " + std::to_string(cubiertos) +
                     " reactivos y la hoja tiene " + std::to_string(total));
    return true;
}

void TCalificacion::CuentaRespuestas(const TPermuta& hoja)
{
    const int total = hoja.Total_Reactivos();
    for (int n = 1; n <= total; ++n) {
        const int b = hoja.NumReactivo(n);
        const int r = hoja.Respuesta(n);
        // No answer gives -1 from the option order, so v is 0 for omitted.
        const int v = r == 0 ? 0 : hoja.OpcionReactivo(n, r) + 1;
        for (TRegSeccion& s : secciones_) {
            // A heading takes no items, not even a position whose item is
            // still 0.
            if (s.Tipo != 1 || b < s.Primero || b > s.Ultimo)
                continue;
            if (v == 0)
                ++s.Omitidas;
            else if (v == 1)
                ++s.Aciertos;
            else if (v >= 2 && v <= 4)
                ++s.Errores;
            else if (v == 5)
                ++s.NoSe;
            // Stops at the first section holding the item, since ranges do not overlap; a v
            // outside 0..5 is counted nowhere.
            break;
        }
    }
}

void TCalificacion::SumaSecciones()
{
    for (TRegSeccion& s : secciones_) {
        // 30 right and 8 wrong score 28; a section's score may go below 0, while the raw score
        // below is held at 0.
        s.Puntaje = s.Aciertos - s.Errores * 0.25;
        // Totals start at 0 because Califica's Limpia cleared them.
        totalOmitidas_ += s.Omitidas;
        totalAciertos_ += s.Aciertos;
        totalErrores_ += s.Errores;
        totalNoSe_ += s.NoSe;
    }
    puntajeBruto_ = totalAciertos_ - totalErrores_ * 0.25;
    if (puntajeBruto_ < 0)
        puntajeBruto_ = 0;
}

bool TCalificacion::PuntuaFinal(double mediaPromedio, double desvPromedio, double pesoExamen, double pesoPromedio)
{
    if (promedio_ > 0) {
        // An average of 10 or more scores 800 without using the averages' deviation.
        if (promedio_ >= 10) {
            puntajePromedio_ = 800;
        } else {
            if (desvPromedio == 0)
                return Falla("Desviacion 0 de los promedios");
            puntajePromedio_ = PuntajeEstandar(promedio_, mediaPromedio, desvPromedio);
        }
        // Exam 600 at weight 60 and average 700 at weight 40 give 360 + 280 = 640.
        const double z = puntajeExamen_ * (pesoExamen / 100) + puntajePromedio_ * (pesoPromedio / 100);
        puntajeFinal_ = RedondeoPar(static_cast<float>(z));
    } else {
        // With no average, the weights are not used and the final is the exam score.
        puntajePromedio_ = 0;
        puntajeFinal_ = puntajeExamen_;
    }
    return true;
}
