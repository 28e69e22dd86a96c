// The real services on Qt: the conversion pair between program text and
// Qt, and the default error report of the application object.
#include "datafiles/Texto1252.h"
#include "platform/PlataformaQt.h"
#include "support/PlataformaFalsa.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One application for every test in the program, built on first use and never deleted. argc and
// argv are static because Qt keeps references to them for the application's lifetime.
TAplicacion& Aplicacion()
{
    static int argc = 1;
    static char nombre[] = "test_platform";
    static char* argv[] = {nombre, nullptr};
    static TAplicacion* app = new TAplicacion(argc, argv);
    return *app;
}

TEST(Conversion, LosBytesDeWindows1252LleganComoSusCaracteres)
{
    // The literal is split after \xD1 because a hex escape takes every hex digit that follows, and
    // the next letter is one.
    const std::string bytes = "\xC1rbol \x80 \xD1" "and\xFA \x93x\x94";
    EXPECT_EQ(AQString(bytes), QString::fromUtf8("Árbol € Ñandú “x”"));
    EXPECT_EQ(DeQString(AQString(bytes)), bytes);
}

TEST(Conversion, UnCaracterQueWindows1252NoTieneQuedaComoInterrogacion)
{
    // A character outside Windows-1252 comes back as a single '?', and the bytes around it are
    // kept.
    EXPECT_EQ(DeQString(QString::fromUtf8("a\u4E2Db")), "a?b");
}

class ObjetoQueFalla : public QObject {
public:
    bool event(QEvent* e) override
    {
        // An exception thrown out of an event handler, to reach the application's error report.
        if (e->type() == QEvent::User)
            throw std::runtime_error("fallo en un manejador");
        return QObject::event(e);
    }
};

TEST(ReporteDeErrores, UnFalloQueLlegaAlBucleSeMuestraYElProgramaSigue)
{
    // The application must exist before events are posted; PlataformaFalsa collects the messages
    // the report produces.
    Aplicacion();
    PlataformaFalsa plataforma;
    ObjetoQueFalla objeto;
    QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
    // Delivers the posted event at once, so the message is already recorded on the next line.
    QCoreApplication::sendPostedEvents(&objeto);
    ASSERT_EQ(plataforma.mensajes.size(), 1u);
    EXPECT_EQ(plataforma.mensajes[0].Utf8(), "fallo en un manejador");
    EXPECT_EQ(plataforma.mensajes[0].tipo, TipoMensaje::Error);
    // The loop goes on delivering events afterwards.
    QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&objeto);
    // A second failure makes a second message, showing the first did not stop delivery.
    EXPECT_EQ(plataforma.mensajes.size(), 2u);
}

}
