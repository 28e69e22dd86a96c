// The flow of one sitting of the exam: everything the exam decides while the
// applicant works, with no screen. The exam window asks it what to show and
// forwards keys, clicks and clock steps to it; a rule of the exam changes
// here, with its table test, and nowhere in the window.
//
// It holds:
//   - the position on screen (0 before the first question) and whether a
//     question is on screen at all;
//   - answering by screen place, and what a character key means;
//   - which reading text and which medium (picture of the program, picture
//     file, audio clip) a position offers, and the plays of each position's
//     clip against CONTROL/MAX VISITAS (the grid only shows the count);
//   - the clock: its hours, minutes and seconds, the elapsed minutes of the
//     session, the periodic save, the warnings of the time left and the end
//     at the time limit;
//   - the flags for review and the options struck through (TMarcas), which
//     go in the flags file beside the sheet;
//   - the breaks: while one lasts the clock and the time left stand still,
//     the periodic saves go on, and its whole minutes are added to the
//     session's MinutosDePausa when it ends (or when the exam ends during it);
//   - the review's read-only mode and the end of the sitting.
// The option eliminator and the breaks act only when the applicant's
// accommodations or the installation allow them.
#pragma once

#include "datafiles/Lineas.h"
#include "exam/Marcas.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPermuta;
class TReactivo;
struct TSesion;

class TFlujoExamen {
public:
    explicit TFlujoExamen(TSesion& sesion);

    // Takes over the sheet and the items of an exam, the clock where the
    // exam start left it, and the warnings still ahead.
    void Inicia(std::shared_ptr<TPermuta> hoja, std::shared_ptr<TReactivo> banco, int relojHoras,
                int relojMinutos);
    TPermuta* Hoja() const { return hoja_.get(); }
    const std::shared_ptr<TPermuta>& HojaCompartida() const { return hoja_; }
    int Total() const;

    // The position on screen; 0 before the first question.
    int Posicion() const { return posicion_; }
    bool HayPregunta() const { return posicion_ > 0; }
    // Position p goes on screen; the clock runs from now on (never in review).
    void Muestra(int p);

    // The stem of the position on screen.
    TLineas Pregunta() const;
    // The bank option shown at screen place `lugar` (1..5) of position p,
    // 0-based; -1 for a place with no option.
    int OpcionBanco(int p, int lugar) const;
    // The text of place `lugar` of the position on screen; false, with
    // `lineas` untouched, for a place that has no option.
    bool Opcion(int lugar, TLineas& lineas) const;
    // The recorded answer of position p: a screen place, 0 for none.
    int Respuesta(int p) const;
    // Records place `lugar` as the answer of the position on screen; false
    // when nothing is recorded (no question, review, a break, a place
    // without an option).
    bool Responde(int lugar);

    // What a character key does. `letra` is the key's character in upper
    // case (for Ctrl+letter, the letter itself); `seleccionada` is the cell
    // the grid has selected: a key acts only on that question.
    enum class TOrden { Ninguna, Consumida, Responde, Elimina, Imagen, Audio, Texto, Marca, Pausa };
    struct TTecla {
        TOrden Orden = TOrden::Ninguna;
        int Lugar = 0;
    };
    TTecla Tecla(char letra, bool control, int seleccionada) const;

    // The reading text's file of the position on screen ("" for none), and
    // its lines, deciphered with the sheet's key.
    std::string ArchivoTexto() const;
    TLineas LeeLectura() const;

    struct TMedio {
        enum class Tipo { Ninguno, ImagenDelPrograma, ArchivoDeImagen, Clip };
        Tipo Forma = Tipo::Ninguno;
        // The program's picture name, or the file's path in the data folder.
        std::string Nombre;
    };
    // The medium of the position on screen. A clip is offered only while
    // its plays are below CONTROL/MAX VISITAS.
    TMedio Medio() const;
    int Toques(int p) const;
    int ToquesRestantes(int p) const;
    // Counts one play of position p's clip; false (nothing counted) when no
    // play is left.
    bool CuentaToque(int p);

    // The clock.
    struct TPaso {
        // The time limit has been reached: the clock stops, the exam ends.
        bool Fin = false;
        // The minutes of a warning of the time left due now; 0 for none.
        int Aviso = 0;
    };
    // One second of the clock; during a break only the break counts. A
    // periodic save due runs `graba` at once, while the session's Minutos
    // are still those before this minute.
    TPaso Tic(const std::function<void()>& graba);
    bool RelojCorre() const { return corriendo_; }
    void DetieneReloj() { corriendo_ = false; }
    // "HH:MM:SS" of the clock, and "Quedan HH:MM:SS" of the time left.
    std::string TextoReloj() const;
    std::string TextoRestante() const;
    // Seconds left before the time limit, never below 0.
    int SegundosRestantes() const;
    bool MuestraRestante() const;
    static std::string DosDigitos(int n);

    // Flags for review and struck options.
    TMarcas& Marcas() { return marcas_; }
    const TMarcas& Marcas() const { return marcas_; }
    bool Marcada() const { return HayPregunta() && marcas_.Marcada(posicion_); }
    // Flags or unflags the position on screen; false when it cannot be.
    bool AlternaMarca();
    // Strikes place `lugar` of the position on screen through, or restores
    // it; false when it cannot be.
    bool AlternaEliminada(int lugar);
    bool Eliminada(int lugar) const { return HayPregunta() && marcas_.Eliminada(posicion_, lugar); }
    // The flags file goes beside the sheet: with flags or with the eliminator.
    bool GuardaMarcas() const;

    // Breaks.
    bool PausaPermitida() const;
    bool EnPausa() const { return enPausa_; }
    // Starts or ends a break; false when none can start.
    bool AlternaPausa();
    // Ends a break in progress, counting its minutes up to now.
    void CierraPausa();

    // The review and the end.
    bool EnRevision() const { return revision_; }
    void PonRevision(bool on);
    // Nothing is saved in review or with CONTROL/NOGRABANADA.
    bool Graba() const;
    // The sitting has been scored and its results shown: it is over.
    bool ResultadosDados() const { return resultadosDados_; }
    void PonResultadosDados() { resultadosDados_ = true; }
    // "Sin responder: N · Marcadas: M", or empty when the exit dialog keeps
    // its plain question.
    std::string ResumenSalida() const;

private:
    bool CuentaMinutoDeGrabacion();
    int AvisoVencido();

    TSesion& sesion_;
    std::shared_ptr<TPermuta> hoja_;
    std::shared_ptr<TReactivo> banco_;
    int posicion_ = 0;
    std::vector<int> toques_;
    int relojHoras_ = 0;
    int relojMinutos_ = 0;
    int relojSegundos_ = 0;
    int minutosSinGrabar_ = 0;
    bool corriendo_ = false;
    // The warning minutes still to be given, largest first.
    std::vector<int> avisosPendientes_;
    TMarcas marcas_;
    bool enPausa_ = false;
    int segundosDePausa_ = 0;
    bool revision_ = false;
    bool resultadosDados_ = false;
};
