/*
 * Turns an attempt into the compact JSON object that is both the copy waiting on a workstation and
 * the parameter sent to the server, and reads such text back, alongside helpers that make a new
 * Id, a UTC timestamp and the host name. IntentoAJson writes every field but Numero and Pendiente,
 * so an attempt read back always has Numero 0 and Pendiente false. IntentoDeJson reads each field
 * through Texto, Real and Entero, which raise EAlmacen at the first missing or mistyped key, so a
 * damaged copy is refused whole rather than filled with defaults. Only "adaptaciones",
 * "pausas_minutos" and "respuestas" may be absent.
 */
#include "store/Intento.h"

#include "store/EAlmacen.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QUuid>

#include <limits>

namespace {

QString Q(const std::string& texto) { return QString::fromStdString(texto); }

// A missing key gives an undefined value, which is not a string and is refused; an empty string is
// accepted.
std::string Texto(const QJsonObject& o, const char* clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (!v.isString())
        throw EAlmacen(std::string("pending copy without the text ") + clave);
    return v.toString().toStdString();
}

// Any JSON number passes, whole or not; null, text or a missing key are refused.
double Real(const QJsonObject& o, const char* clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (!v.isDouble())
        throw EAlmacen(std::string("pending copy without the number ") + clave);
    return v.toDouble();
}

int Entero(const QJsonObject& o, const char* clave)
{
    const double d = Real(o, clave);
    // A number past int's range is no count the program wrote, and turning
    // it into an int would be undefined: it is refused before.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != static_cast<double>(static_cast<int>(d)))
        throw EAlmacen(std::string("pending copy whose ") + clave + " is not a whole number");
    return static_cast<int>(d);
}

}

std::string NuevoIdIntento() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

// Drops any fraction of a second: 09:30:00.900 is written as "…T09:30:00Z", and the UTC QDateTime
// gives the trailing Z.
std::string FechaIso(std::chrono::system_clock::time_point momento)
{
    const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(momento.time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(segundos, Qt::UTC).toString(Qt::ISODate).toStdString();
}

std::string NombrePuesto() { return QSysInfo::machineHostName().toStdString(); }

std::string IntentoAJson(const TIntento& i)
{
    QJsonArray secciones;
    for (const TSeccionIntento& s : i.Secciones) {
        secciones.append(QJsonObject{{"nombre", Q(s.Nombre)},
                                     {"tipo", s.Tipo},
                                     {"aciertos", s.Aciertos},
                                     {"errores", s.Errores},
                                     {"nose", s.NoSe},
                                     {"omitidas", s.Omitidas},
                                     {"puntaje", s.Puntaje}});
    }
    QJsonArray respuestas;
    for (const TRespuestaIntento& r : i.Respuestas) {
        respuestas.append(QJsonObject{{"posicion", r.Posicion},
                                      {"seccion", Q(r.Seccion)},
                                      {"version", r.Version},
                                      {"reactivo", r.Reactivo},
                                      {"elemento", Q(r.Elemento)},
                                      {"eleccion", Q(r.Eleccion)},
                                      {"marcada", r.Marcada},
                                      {"segundos", r.Segundos}});
    }
    QJsonObject o{{"id", Q(i.Id)},
                        {"instalacion", Q(i.Instalacion)},
                        {"ficha", Q(i.Ficha)},
                        {"nombre", Q(i.Nombre)},
                        {"examen", i.Examen},
                        {"inicio", Q(i.Inicio)},
                        {"fin", Q(i.Fin)},
                        {"minutos", i.Minutos},
                        {"puesto", Q(i.Puesto)},
                        {"puntuacion_examen", i.PuntuacionExamen},
                        {"promedio", i.Promedio},
                        {"puntuacion_promedio", i.PuntuacionPromedio},
                        {"puntuacion_final", i.PuntuacionFinal},
                        {"puntaje", i.Puntaje},
                        {"aciertos", i.Aciertos},
                        {"errores", i.Errores},
                        {"nose", i.NoSe},
                        {"omitidas", i.Omitidas},
                        {"adaptaciones", Q(i.Adaptaciones)},
                        {"pausas_minutos", i.MinutosDePausa},
                        {"secciones", secciones}};
    // Leaving the key out for an attempt with no responses gives the same shape as an older copy,
    // and IntentoDeJson reads both as an empty list.
    if (!respuestas.isEmpty())
        o.insert(QLatin1String("respuestas"), respuestas);
    // Compact output carries no whitespace or line breaks.
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

TIntento IntentoDeJson(const std::string& json)
{
    QJsonParseError error{};
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    // Text that parses but is a JSON array or a scalar is refused here as well.
    if (error.error != QJsonParseError::NoError || !d.isObject())
        throw EAlmacen("unreadable pending copy: " + error.errorString().toStdString());
    const QJsonObject o = d.object();
    TIntento i;
    i.Id = Texto(o, "id");
    i.Instalacion = Texto(o, "instalacion");
    i.Ficha = Texto(o, "ficha");
    i.Nombre = Texto(o, "nombre");
    i.Examen = Entero(o, "examen");
    i.Inicio = Texto(o, "inicio");
    i.Fin = Texto(o, "fin");
    i.Minutos = Entero(o, "minutos");
    i.Puesto = Texto(o, "puesto");
    i.PuntuacionExamen = Entero(o, "puntuacion_examen");
    i.Promedio = Real(o, "promedio");
    i.PuntuacionPromedio = Entero(o, "puntuacion_promedio");
    i.PuntuacionFinal = Entero(o, "puntuacion_final");
    i.Puntaje = Real(o, "puntaje");
    i.Aciertos = Entero(o, "aciertos");
    i.Errores = Entero(o, "errores");
    i.NoSe = Entero(o, "nose");
    i.Omitidas = Entero(o, "omitidas");
    // A copy kept before accommodations were recorded has neither.
    if (o.contains(QLatin1String("adaptaciones")))
        i.Adaptaciones = Texto(o, "adaptaciones");
    if (o.contains(QLatin1String("pausas_minutos")))
        i.MinutosDePausa = Entero(o, "pausas_minutos");
    const QJsonValue secciones = o.value(QLatin1String("secciones"));
    if (!secciones.isArray())
        throw EAlmacen("pending copy without sections");
    // toObject gives an empty object for an element that is not an object, so such an element
    // fails on its "nombre".
    for (const QJsonValue& v : secciones.toArray()) {
        const QJsonObject so = v.toObject();
        TSeccionIntento s;
        s.Nombre = Texto(so, "nombre");
        s.Tipo = Entero(so, "tipo");
        s.Aciertos = Entero(so, "aciertos");
        s.Errores = Entero(so, "errores");
        s.NoSe = Entero(so, "nose");
        s.Omitidas = Entero(so, "omitidas");
        s.Puntaje = Real(so, "puntaje");
        i.Secciones.push_back(s);
    }
    const QJsonValue respuestas = o.value(QLatin1String("respuestas"));
    // A missing key passes, and toArray of an undefined value is empty, so no responses are read;
    // a null or any other non-array value is refused.
    if (!respuestas.isUndefined() && !respuestas.isArray())
        throw EAlmacen("pending copy whose responses are not a list");
    for (const QJsonValue& v : respuestas.toArray()) {
        const QJsonObject ro = v.toObject();
        TRespuestaIntento r;
        r.Posicion = Entero(ro, "posicion");
        r.Seccion = Texto(ro, "seccion");
        r.Version = Entero(ro, "version");
        r.Reactivo = Entero(ro, "reactivo");
        r.Elemento = Texto(ro, "elemento");
        r.Eleccion = Texto(ro, "eleccion");
        const QJsonValue marcada = ro.value(QLatin1String("marcada"));
        // Only a JSON boolean is accepted; 0 or 1 is refused.
        if (!marcada.isBool())
            throw EAlmacen("pending copy with a response without marcada");
        r.Marcada = marcada.toBool();
        // The value -1, which stands for unknown seconds, passes Entero unchanged.
        r.Segundos = Entero(ro, "segundos");
        i.Respuestas.push_back(r);
    }
    return i;
}
