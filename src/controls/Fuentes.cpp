/*
 * Makes the fonts the layouts name resolve to fonts that are installed, and turns captions meant
 * for Wingdings into the characters it shows. RegistraFuentes fills Qt's process-wide substitution
 * table once. TextoParaFuente is then asked on each draw, and only a font whose family is
 * Wingdings, in any case, gets its text through TextoWingdings.
 */
#include "controls/Fuentes.h"

#include <QStringList>

#include <mutex>

namespace {

const QString Wingdings = QStringLiteral("Wingdings");

}  // namespace

void RegistraFuentes()
{
    static std::once_flag hecho;
    // call_once keeps a second call, even one from another thread, from adding the substitutions
    // again.
    std::call_once(hecho, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        // The two faces exist in DejaVu Sans.
        QFont::insertSubstitution(Wingdings, QStringLiteral("DejaVu Sans"));
    });
}

QString TextoWingdings(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado) {
        if (c == QLatin1Char('J'))
            c = QChar(0x263A);
        else if (c == QLatin1Char('L'))
            c = QChar(0x2639);
    }
    return resultado;
}

QString TextoParaFuente(const QString& texto, const QFont& fuente)
{
    return fuente.family().compare(Wingdings, Qt::CaseInsensitive) == 0 ? TextoWingdings(texto) : texto;
}
