// The exam's flow without a window: what a key means in each state, answering,
// the media a position offers and its plays, the clock with its saves,
// warnings and limit, struck options and breaks. The sheet and the items are
// the exam window tests' own small exam; no window is created.
#include "ExamenDePrueba.h"

#include "exam/FlujoExamen.h"

#include <string>
#include <vector>

namespace {

using TOrden = TFlujoExamen::TOrden;
using Tipo = TFlujoExamen::TMedio::Tipo;

// Builds the exam's flow straight from the sheet and bank that Listo prepares, with no window.
// Some tests change the session's adaptations or settings after Nuevo and expect the flow to
// follow, so the flow must read them when it uses them.
class Flujo : public ExamenDePrueba {
protected:
    // The flow of an exam of these items, with `opciones` options an item.
    TFlujoExamen& Nuevo(const std::vector<Item>& items = std::vector<Item>(3), int opciones = 5)
    {
        // Listo draws the sheet with five options an item. For another count, the count is set and
        // the sheet drawn again. With Nuevo(2 items, 3), place 4 then has no option, while the
        // bank still holds five options an item.
        TExamenListo e = Listo(items, false);
        if (opciones != 5) {
            e.Hoja->SetCantOpciones(opciones);
            EXPECT_TRUE(e.Hoja->GeneraPermuta());
        }
        // Each call replaces the flow, so after a second Nuevo only the newly returned reference
        // is used.
        flujo = std::make_unique<TFlujoExamen>(sesion);
        // The clock starts where the session's minutes put it: 1439 minutes gives 23 hours and 59
        // minutes.
        flujo->Inicia(e.Hoja, e.Banco, e.RelojHoras, e.RelojMinutos);
        return *flujo;
    }

    // Ticks `segundos` seconds; the elapsed minutes of each periodic save.
    std::vector<int> Tictac(TFlujoExamen& f, int segundos, TFlujoExamen::TPaso* ultimo = nullptr)
    {
        // Each periodic save calls the lambda, which records the session's minutes as they stand
        // at that moment.
        std::vector<int> grabados;
        for (int i = 0; i < segundos; ++i) {
            const TFlujoExamen::TPaso paso = f.Tic([&] { grabados.push_back(sesion.Minutos); });
            // Only the last tick's step is kept, so a test's Fin check looks at the final second
            // alone.
            if (ultimo)
                *ultimo = paso;
        }
        return grabados;
    }

    std::unique_ptr<TFlujoExamen> flujo;
};

// The states a key is pressed in. OtraSeleccionada shows question 2 but has a cell other than its
// own selected.
enum class Estado { SinPregunta, Pregunta, OtraSeleccionada, Revision, Pausa };

// The eliminador, pausas and marcas fields set the session's adaptations and setting. Lugar is the
// place answered or struck, and 0 for every other order.
struct CasoTecla {
    const char* nombre;
    Estado estado;
    char letra;
    bool control;
    bool eliminador;
    bool pausas;
    bool marcas;
    TOrden orden;
    int lugar;
};

// The place counts the letter from A: C answers place 3, Control+B strikes place 2. F has no
// option among five, so nothing happens. P pauses even with another cell selected, but not before
// the clock runs or during review.
const CasoTecla casosTecla[] = {
    {"LetraContesta", Estado::Pregunta, 'C', false, false, false, false, TOrden::Responde, 3},
    {"LetraAntesDeLaPrimeraPregunta", Estado::SinPregunta, 'A', false, false, false, false, TOrden::Ninguna, 0},
    {"LetraConOtraCeldaSeleccionada", Estado::OtraSeleccionada, 'A', false, false, false, false, TOrden::Ninguna, 0},
    {"LetraEnRevisionSeConsume", Estado::Revision, 'E', false, false, false, false, TOrden::Consumida, 0},
    {"SPideElClip", Estado::Pregunta, 'S', false, false, false, false, TOrden::Audio, 0},
    {"OtraLetraNoEsNada", Estado::Pregunta, 'X', false, false, false, false, TOrden::Ninguna, 0},
    {"MSinMarcas", Estado::Pregunta, 'M', false, false, false, false, TOrden::Ninguna, 0},
    {"MConMarcas", Estado::Pregunta, 'M', false, false, false, true, TOrden::Marca, 0},
    {"MEnRevisionSeConsume", Estado::Revision, 'M', false, false, false, true, TOrden::Consumida, 0},
    {"ControlLetraSinEliminador", Estado::Pregunta, 'B', true, false, true, true, TOrden::Ninguna, 0},
    {"ControlLetraElimina", Estado::Pregunta, 'B', true, true, false, false, TOrden::Elimina, 2},
    {"ControlFSinOpcion", Estado::Pregunta, 'F', true, true, false, false, TOrden::Ninguna, 0},
    {"ControlLetraEnRevision", Estado::Revision, 'B', true, true, false, false, TOrden::Ninguna, 0},
    {"ControlLetraConOtraCelda", Estado::OtraSeleccionada, 'B', true, true, false, false, TOrden::Ninguna, 0},
    {"PSinPausas", Estado::Pregunta, 'P', false, true, false, true, TOrden::Ninguna, 0},
    {"PConPausas", Estado::Pregunta, 'P', false, false, true, false, TOrden::Pausa, 0},
    {"PConOtraCeldaSeleccionada", Estado::OtraSeleccionada, 'P', false, false, true, false, TOrden::Pausa, 0},
    {"PAntesDeQueCorraElReloj", Estado::SinPregunta, 'P', false, false, true, false, TOrden::Ninguna, 0},
    {"PEnRevision", Estado::Revision, 'P', false, false, true, false, TOrden::Ninguna, 0},
    {"PEnPausaContinua", Estado::Pausa, 'P', false, false, true, false, TOrden::Pausa, 0},
    {"LetraEnPausaSeConsume", Estado::Pausa, 'A', false, true, true, true, TOrden::Consumida, 0},
    {"ControlLetraEnPausaSeConsume", Estado::Pausa, 'A', true, true, true, true, TOrden::Consumida, 0},
};

class TeclaDelFlujo : public Flujo, public ::testing::WithParamInterface<CasoTecla> {};

TEST_P(TeclaDelFlujo, CadaTeclaHaceLoQueSuEstadoPermite)
{
    const CasoTecla& c = GetParam();
    sesion.Adaptaciones.Eliminador = c.eliminador;
    sesion.Adaptaciones.Pausas = c.pausas;
    sesion.Ajustes.MARCAS = c.marcas;
    TFlujoExamen& f = Nuevo();
    // The window's selected cell, passed to Tecla. It is 0 both before any question and for
    // OtraSeleccionada, which is what makes answering and striking give Ninguna there.
    int seleccionada = 0;
    if (c.estado != Estado::SinPregunta) {
        f.Muestra(2);
        seleccionada = c.estado == Estado::OtraSeleccionada ? 0 : 2;
    }
    if (c.estado == Estado::Revision)
        f.PonRevision(true);
    // AlternaPausa needs a running clock, which Muestra starts. The table therefore never pairs
    // Pausa with SinPregunta.
    if (c.estado == Estado::Pausa) {
        ASSERT_TRUE(f.AlternaPausa());
    }
    const TFlujoExamen::TTecla t = f.Tecla(c.letra, c.control, seleccionada);
    EXPECT_EQ(t.Orden, c.orden);
    EXPECT_EQ(t.Lugar, c.lugar);
}

INSTANTIATE_TEST_SUITE_P(Flujo, TeclaDelFlujo, ::testing::ValuesIn(casosTecla),
                         [](const auto& info) { return std::string(info.param.nombre); });

// With three options, place 4 is refused. Place 1 is refused before any question is shown, and
// also during a break or review, where the answer already given to position 2 stays as it was.
TEST_F(Flujo, SoloSeContestaUnLugarConOpcionDeLaPreguntaEnPantallaFueraDeRevisionYDePausa)
{
    sesion.Adaptaciones.Pausas = true;
    TFlujoExamen& f = Nuevo(std::vector<Item>(2), 3);
    EXPECT_FALSE(f.Responde(1));
    f.Muestra(2);
    EXPECT_FALSE(f.Responde(4));
    EXPECT_TRUE(f.Responde(3));
    EXPECT_EQ(f.Respuesta(2), 3);
    ASSERT_TRUE(f.AlternaPausa());
    EXPECT_FALSE(f.Responde(1));
    ASSERT_TRUE(f.AlternaPausa());
    f.PonRevision(true);
    EXPECT_FALSE(f.Responde(1));
    EXPECT_EQ(f.Respuesta(2), 3);
    EXPECT_EQ(f.Respuesta(1), 0);
}

// The media name comes from field 5 of the item's header line in the item file.
struct CasoMedio {
    const char* nombre;
    std::string medio;
    Tipo forma;
    std::string ruta;  // in the data folder; empty for a program's picture or none
};

// IM3_JPG names one of the program's own pictures. Files are told apart by extension regardless of
// case. Only .wav is a clip, so .mp3 and a name without an extension give none.
const CasoMedio casosMedio[] = {
    {"ImagenDelPrograma", "IM3_JPG", Tipo::ImagenDelPrograma, ""},
    {"SinExtensionNiJPG", "foto", Tipo::Ninguno, ""},
    {"ArchivoJpg", "mapa.jpg", Tipo::ArchivoDeImagen, "mapa.jpg"},
    {"ArchivoBmpConMayusculas", "Plano.BMP", Tipo::ArchivoDeImagen, "Plano.BMP"},
    {"Clip", "voz.wav", Tipo::Clip, "voz.wav"},
    {"OtraExtension", "voz.mp3", Tipo::Ninguno, ""},
    {"Ninguno", "", Tipo::Ninguno, ""},
};

class MedioDelFlujo : public Flujo, public ::testing::WithParamInterface<CasoMedio> {};

TEST_P(MedioDelFlujo, CadaPosicionOfreceElMedioDeSuReactivo)
{
    const CasoMedio& c = GetParam();
    Item item;
    item.medio = c.medio;
    TFlujoExamen& f = Nuevo({item});
    // No position has been shown yet, so there is no media to offer.
    EXPECT_EQ(f.Medio().Forma, Tipo::Ninguno) << "before the first question";
    f.Muestra(1);
    const TFlujoExamen::TMedio m = f.Medio();
    EXPECT_EQ(m.Forma, c.forma);
    if (!c.ruta.empty()) {
        EXPECT_EQ(m.Nombre, sesion.CarpetaDatos + c.ruta);
    }
}

INSTANTIATE_TEST_SUITE_P(Flujo, MedioDelFlujo, ::testing::ValuesIn(casosMedio),
                         [](const auto& info) { return std::string(info.param.nombre); });

// MAX_VISITAS caps the plays of each position. Once position 1 has used its two, its clip is no
// longer offered, while position 2 keeps its own count. Places 0 and 3 are outside a two-item exam
// and are refused.
TEST_F(Flujo, ElClipSeOfreceMientrasLeQuedanToquesYCadaPosicionCuentaLosSuyos)
{
    sesion.Ajustes.MAX_VISITAS = 2;
    Item clip;
    clip.medio = "voz.wav";
    TFlujoExamen& f = Nuevo({clip, clip});
    f.Muestra(1);
    EXPECT_EQ(f.ToquesRestantes(1), 2);
    EXPECT_TRUE(f.CuentaToque(1));
    EXPECT_TRUE(f.CuentaToque(1));
    EXPECT_FALSE(f.CuentaToque(1));
    EXPECT_EQ(f.Toques(1), 2);
    EXPECT_EQ(f.Medio().Forma, Tipo::Ninguno);
    f.Muestra(2);
    EXPECT_EQ(f.Medio().Forma, Tipo::Clip);
    EXPECT_EQ(f.ToquesRestantes(2), 2);
    EXPECT_FALSE(f.CuentaToque(0));
    EXPECT_FALSE(f.CuentaToque(3));
}

// GRABAR 2 and LIMITE 5 minutes. Minute 2 comes due at tick 120 and saves 1, minute 4 at tick 240
// and saves 3. After 299 seconds, one remains, and tick 300 ends the exam.
TEST_F(Flujo, ElRelojAvanzaGrabaCadaGrabarMinutosYTerminaEnElLimite)
{
    sesion.Ajustes.GRABAR = 2;
    sesion.Ajustes.LIMITE = 5;
    sesion.Ajustes.TIENE_LIMITE = true;
    TFlujoExamen& f = Nuevo();
    f.Muestra(1);
    EXPECT_TRUE(f.RelojCorre());
    TFlujoExamen::TPaso paso;
    EXPECT_EQ(Tictac(f, 59, &paso), std::vector<int>{});
    EXPECT_EQ(f.TextoReloj(), "00:00:59");
    EXPECT_FALSE(paso.Fin);
    // Each save writes the minutes before the one that made it due.
    EXPECT_EQ(Tictac(f, 4 * 60, &paso), (std::vector<int>{1, 3}));
    EXPECT_EQ(f.TextoReloj(), "00:04:59");
    EXPECT_EQ(f.TextoRestante(), "Quedan 00:00:01");
    EXPECT_FALSE(paso.Fin);
    Tictac(f, 1, &paso);
    EXPECT_TRUE(paso.Fin);
    EXPECT_FALSE(f.RelojCorre());
    EXPECT_EQ(f.SegundosRestantes(), 0);
    // Shown again, the ended exam runs and ends again at the next tick.
    f.Muestra(2);
    EXPECT_TRUE(f.RelojCorre());
    Tictac(f, 1, &paso);
    EXPECT_TRUE(paso.Fin);
}

// The clock shows hours from 00 to 23, so 60 more seconds from 23:59:00 give 00:00:00.
TEST_F(Flujo, LasHorasDan23YVuelvenACero)
{
    sesion.Minutos = 23 * 60 + 59;
    TFlujoExamen& f = Nuevo();
    EXPECT_EQ(f.TextoReloj(), "23:59:00");
    Tictac(f, 60);
    EXPECT_EQ(f.TextoReloj(), "00:00:00");
}

// AVISOS "1, 5,x,5" tolerates spaces, skips the x and gives the repeated 5 only once. Warnings
// fall when that many minutes remain: 5 left at second 300 of 600, and 1 left at 540. Resumed at
// minute 6, four minutes remain, so only the 1-minute warning comes, at second 180.
TEST_F(Flujo, CadaAvisoSeDaUnaVezEnSuMinutoYUnaRetomadaSoloDaLosQueFaltan)
{
    sesion.Ajustes.LIMITE = 10;
    sesion.Ajustes.TIENE_LIMITE = true;
    sesion.Ajustes.AVISOS = "1, 5,x,5";
    TFlujoExamen& f = Nuevo();
    std::vector<std::pair<int, int>> avisos;
    for (int s = 1; s <= 600; ++s) {
        const int aviso = f.Tic([] {}).Aviso;
        if (aviso)
            avisos.emplace_back(s, aviso);
    }
    EXPECT_EQ(avisos, (std::vector<std::pair<int, int>>{{300, 5}, {540, 1}}));

    sesion.Minutos = 6;
    TFlujoExamen& retomado = Nuevo();
    avisos.clear();
    for (int s = 1; s <= 240; ++s) {
        if (const int aviso = retomado.Tic([] {}).Aviso)
            avisos.emplace_back(s, aviso);
    }
    EXPECT_EQ(avisos, (std::vector<std::pair<int, int>>{{180, 1}}));
}

// During a break the clock and the time remaining stand still at 0:30, yet the saves go on every
// minute. The 290 seconds of the break give four saves, all at minute 0. The break's minutes are
// added only when it closes, in whole minutes: 290 seconds add 4.
TEST_F(Flujo, UnaPausaDetieneElRelojYElRestanteNoLasGrabacionesYSumaSusMinutosEnteros)
{
    sesion.Adaptaciones.Pausas = true;
    sesion.Ajustes.GRABAR = 1;
    sesion.Ajustes.LIMITE = 3;
    sesion.Ajustes.TIENE_LIMITE = true;
    TFlujoExamen& f = Nuevo();
    EXPECT_FALSE(f.AlternaPausa()) << "the clock does not run yet";
    f.Muestra(1);
    Tictac(f, 30);
    ASSERT_TRUE(f.AlternaPausa());
    TFlujoExamen::TPaso paso;
    // Four minutes of break: the limit would have passed, the saves go on
    // with the minutes where the break found them.
    EXPECT_EQ(Tictac(f, 4 * 60 + 50, &paso), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(paso.Fin);
    EXPECT_EQ(f.TextoReloj(), "00:00:30");
    EXPECT_EQ(f.SegundosRestantes(), 3 * 60 - 30);
    EXPECT_EQ(sesion.MinutosDePausa, 0);
    ASSERT_TRUE(f.AlternaPausa());
    EXPECT_EQ(sesion.MinutosDePausa, 4);
    Tictac(f, 1);
    EXPECT_EQ(f.TextoReloj(), "00:00:31");

    // A break still going on when the exam ends counts up to then, once.
    ASSERT_TRUE(f.AlternaPausa());
    Tictac(f, 125);
    f.CierraPausa();
    f.CierraPausa();
    EXPECT_FALSE(f.EnPausa());
    EXPECT_EQ(sesion.MinutosDePausa, 6);
}

// Pausas is enabled only after Nuevo, and the break it allows is then accepted. Review closes the
// break, counting its 61 seconds as 1 minute, and no break can start during review.
TEST_F(Flujo, SinPausasPermitidasNoHayPausaYLaRevisionCierraLaQueHaya)
{
    TFlujoExamen& f = Nuevo();
    f.Muestra(1);
    EXPECT_FALSE(f.AlternaPausa());
    sesion.Adaptaciones.Pausas = true;
    ASSERT_TRUE(f.AlternaPausa());
    Tictac(f, 61);
    f.PonRevision(true);
    EXPECT_FALSE(f.EnPausa());
    EXPECT_EQ(sesion.MinutosDePausa, 1);
    EXPECT_FALSE(f.AlternaPausa());
}

// Striking an option needs the eliminator and an existing place, and it never answers. A struck
// option can still be chosen and stays struck. Struck options are kept per position, and striking
// the same place again restores it.
TEST_F(Flujo, UnaOpcionSeEliminaYSeRecuperaSinContestarseYSigueEligiendose)
{
    TFlujoExamen& f = Nuevo(std::vector<Item>(2), 3);
    f.Muestra(1);
    EXPECT_FALSE(f.AlternaEliminada(2)) << "without the eliminator";
    sesion.Adaptaciones.Eliminador = true;
    EXPECT_TRUE(f.AlternaEliminada(2));
    EXPECT_TRUE(f.Eliminada(2));
    EXPECT_EQ(f.Respuesta(1), 0);
    EXPECT_FALSE(f.AlternaEliminada(4)) << "a place with no option";
    EXPECT_TRUE(f.Responde(2));
    EXPECT_TRUE(f.Eliminada(2));
    f.Muestra(2);
    EXPECT_FALSE(f.Eliminada(2)) << "struck options belong to their position";
    f.Muestra(1);
    EXPECT_TRUE(f.AlternaEliminada(2));
    EXPECT_FALSE(f.Eliminada(2));
    EXPECT_TRUE(f.GuardaMarcas());
}

}  // namespace
