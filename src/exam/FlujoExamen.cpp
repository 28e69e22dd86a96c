/*
 * Holds one sitting's state against a sheet (TPermuta) and an item bank (TReactivo) and the shared
 * TSesion, whose Minutos, MinutosDePausa and settings it reads and writes. Inicia must come first:
 * the stem, option and reading calls use the sheet and bank without checking them. The window then
 * calls Muestra for each position, turns keys into orders through Tecla, and carries them out with
 * Responde, the toggles and AlternaPausa. Tic runs once a second and drives the clock, the
 * periodic save, the time warnings and the end at the limit.
 */
#include "exam/FlujoExamen.h"

#include "datafiles/ArchivoCifrado.h"
#include "datafiles/BuscaArchivo.h"
#include "datafiles/MyIniFile.h"
#include "datafiles/Texto1252.h"
#include "exam/Permuta.h"
#include "exam/Reactivo.h"
#include "session/Sesion.h"

#include <algorithm>

namespace {

// The minutes of a comma list, each a whole number above 0, largest first,
// without repeats; anything else in the list is left out.
std::vector<int> MinutosDeAviso(const std::string& lista)
{
    std::vector<int> minutos;
    std::size_t inicio = 0;
    // The `<=` visits the piece after the last comma too. An empty list gives one empty piece,
    // which is skipped. For example, "5, 15,x,15,0" yields 15 and 5.
    while (inicio <= lista.size()) {
        std::size_t coma = lista.find(',', inicio);
        if (coma == std::string::npos)
            coma = lista.size();
        std::string pieza = lista.substr(inicio, coma - inicio);
        pieza.erase(0, pieza.find_first_not_of(' '));
        pieza.erase(pieza.find_last_not_of(' ') + 1);
        int m = 0;
        if (!pieza.empty() && TextoAEntero(pieza, m) && m > 0)
            minutos.push_back(m);
        inicio = coma + 1;
    }
    std::sort(minutos.begin(), minutos.end(), std::greater<>());
    // Sorting first puts equal minutes side by side, so unique removes every repeat.
    minutos.erase(std::unique(minutos.begin(), minutos.end()), minutos.end());
    return minutos;
}

// The file-name part's extension with its dot ("" when there is none).
std::string Extension(const std::string& ruta)
{
    const auto barra = ruta.find_last_of('/');
    const auto punto = ruta.find_last_of('.');
    // A dot before the last "/" belongs to a folder name, so "d.v2/img" has no extension.
    if (punto == std::string::npos || (barra != std::string::npos && punto < barra))
        return {};
    return ruta.substr(punto);
}

}  // namespace

TFlujoExamen::TFlujoExamen(TSesion& sesion) : sesion_(sesion) {}

void TFlujoExamen::Inicia(std::shared_ptr<TPermuta> hoja, std::shared_ptr<TReactivo> banco, int relojHoras,
                          int relojMinutos)
{
    hoja_ = std::move(hoja);
    banco_ = std::move(banco);
    posicion_ = 0;
    // The vector has one slot more than the total, so positions 1..Total index it directly; slot 0
    // is unused.
    toques_.assign(static_cast<std::size_t>(Total()) + 1, 0);
    relojHoras_ = relojHoras;
    relojMinutos_ = relojMinutos;
    minutosSinGrabar_ = 0;
    resultadosDados_ = false;
    enPausa_ = false;
    segundosDePausa_ = 0;
    marcas_.Limpia();
    const TAjustes& a = sesion_.Ajustes;
    // Warnings whose minute has already passed were given before the
    // sheet was left: a resumed exam gives only the ones still ahead.
    const int restantes = SegundosRestantes();
    avisosPendientes_.clear();
    for (int m : a.TIENE_LIMITE ? MinutosDeAviso(a.AVISOS) : std::vector<int>{}) {
        // The comparison is strict, so a warning whose minute equals the time left is dropped. For
        // example, with 600 s left, 10 is dropped and 5 is kept.
        if (m * 60 < restantes)
            avisosPendientes_.push_back(m);
    }
}

int TFlujoExamen::Total() const { return hoja_ ? hoja_->Total_Reactivos() : 0; }

void TFlujoExamen::Muestra(int p)
{
    posicion_ = p;
    // In review the clock is left as it is.
    if (!revision_)
        corriendo_ = true;
}

TLineas TFlujoExamen::Pregunta() const
{
    TLineas L;
    banco_->Pregunta(hoja_->NumReactivo(posicion_), L);
    return L;
}

int TFlujoExamen::OpcionBanco(int p, int lugar) const { return hoja_ ? hoja_->OpcionReactivo(p, lugar) : -1; }

bool TFlujoExamen::Opcion(int lugar, TLineas& lineas) const
{
    const int banco = OpcionBanco(posicion_, lugar);
    if (banco < 0)
        return false;
    // The sheet's option index is 0-based; the bank takes it 1-based.
    banco_->Opcion(hoja_->NumReactivo(posicion_), banco + 1, lineas);
    return true;
}

int TFlujoExamen::Respuesta(int p) const { return hoja_ ? hoja_->Respuesta(p) : 0; }

bool TFlujoExamen::Responde(int lugar)
{
    if (!HayPregunta() || revision_ || enPausa_ || OpcionBanco(posicion_, lugar) < 0)
        return false;
    hoja_->AsignaRespuesta(posicion_, lugar);
    return true;
}

TFlujoExamen::TTecla TFlujoExamen::Tecla(char letra, bool control, int seleccionada) const
{
    const bool opcion = letra >= 'A' && letra <= 'E';
    // During a break every key is swallowed except a plain P, which ends the break.
    if (enPausa_)
        return {letra == 'P' && !control ? TOrden::Pausa : TOrden::Consumida};
    if (control) {
        // Ctrl+letter meant nothing before the eliminator, and still does not
        // without it.
        if (!opcion || !sesion_.Adaptaciones.Eliminador || revision_ || !HayPregunta() ||
            posicion_ != seleccionada)
            return {};
        return {TOrden::Elimina, letra - 'A' + 1};
    }
    // P is checked before the selection test, so a break can start with no question selected.
    if (letra == 'P' && PausaPermitida())
        return {TOrden::Pausa};
    if (!HayPregunta() || posicion_ != seleccionada)
        return {};
    // In review, answer and flag keys are consumed rather than passed on as unhandled.
    if (revision_ && (opcion || letra == 'M'))
        return {TOrden::Consumida};
    if (opcion)
        return {TOrden::Responde, letra - 'A' + 1};
    switch (letra) {
    case 'I':
        return {TOrden::Imagen};
    case 'S':
        return {TOrden::Audio};
    case 'T':
        return {TOrden::Texto};
    case 'M':
        return sesion_.Ajustes.MARCAS ? TTecla{TOrden::Marca} : TTecla{};
    default:
        return {};
    }
}

std::string TFlujoExamen::ArchivoTexto() const
{
    return HayPregunta() ? banco_->ArchivoTexto(hoja_->NumReactivo(posicion_)) : std::string();
}

TLineas TFlujoExamen::LeeLectura() const
{
    TLineas L;
    DecryptFromFile(sesion_.CarpetaDatos + ArchivoTexto(), hoja_->Llave(), L);
    return L;
}

TFlujoExamen::TMedio TFlujoExamen::Medio() const
{
    if (!HayPregunta())
        return {};
    const std::string medio = banco_->ArchivoMedio(hoja_->NumReactivo(posicion_));
    if (medio.empty())
        return {};
    // The extension is upper-cased, so ".jpg" and ".JPG" match alike.
    const std::string extension = MayusculasAscii(Extension(sesion_.CarpetaDatos + medio));
    if (extension.empty()) {
        // A name without an extension is a program picture only if it contains "_JPG".
        if (medio.find("_JPG") == std::string::npos)
            return {};
        return {TMedio::Tipo::ImagenDelPrograma, medio};
    }
    if (extension == ".BMP" || extension == ".JPG")
        return {TMedio::Tipo::ArchivoDeImagen, BuscaArchivo(sesion_.CarpetaDatos, medio)};
    // The clip is offered only while plays remain, so once they are used up the medium answers
    // none.
    if (extension == ".WAV" && ToquesRestantes(posicion_) > 0)
        return {TMedio::Tipo::Clip, BuscaArchivo(sesion_.CarpetaDatos, medio)};
    return {};
}

int TFlujoExamen::Toques(int p) const
{
    // Positions outside 1..Total count as never played.
    return p >= 1 && p < static_cast<int>(toques_.size()) ? toques_[static_cast<std::size_t>(p)] : 0;
}

// The max keeps the result at 0 when plays already exceed the limit.
int TFlujoExamen::ToquesRestantes(int p) const { return std::max(0, sesion_.Ajustes.MAX_VISITAS - Toques(p)); }

bool TFlujoExamen::CuentaToque(int p)
{
    if (p < 1 || p >= static_cast<int>(toques_.size()) || ToquesRestantes(p) == 0)
        return false;
    ++toques_[static_cast<std::size_t>(p)];
    return true;
}

bool TFlujoExamen::CuentaMinutoDeGrabacion()
{
    const int grabar = sesion_.Ajustes.GRABAR;
    // With GRABAR at 0 or below the counter never moves and no save is ever due.
    if (minutosSinGrabar_ >= grabar)
        return false;
    ++minutosSinGrabar_;
    // With GRABAR 3, successive calls answer false, false, true, and then the count starts over.
    if (minutosSinGrabar_ != grabar)
        return false;
    minutosSinGrabar_ = 0;
    return true;
}

TFlujoExamen::TPaso TFlujoExamen::Tic(const std::function<void()>& graba)
{
    TPaso paso;
    if (enPausa_) {
        // The exam's clock stands still; the saves keep their pace.
        ++segundosDePausa_;
        // Each full minute of break counts toward the save pace. The empty step returned means no
        // warning and no end during a break.
        if (segundosDePausa_ % 60 == 0 && CuentaMinutoDeGrabacion())
            graba();
        return paso;
    }
    if (relojSegundos_ < 59) {
        ++relojSegundos_;
    } else {
        if (relojMinutos_ < 59) {
            ++relojMinutos_;
        } else {
            // After 23:59:59 the clock shows 00:00:00.
            relojHoras_ = relojHoras_ < 23 ? relojHoras_ + 1 : 0;
            relojMinutos_ = 0;
        }
        // A periodic save writes the minutes elapsed before this one.
        if (CuentaMinutoDeGrabacion())
            graba();
        ++sesion_.Minutos;
        relojSegundos_ = 0;
    }
    paso.Aviso = AvisoVencido();
    const TAjustes& a = sesion_.Ajustes;
    // Fin is set on every tick from the limit on, as long as Tic keeps being called.
    if (sesion_.Minutos >= a.LIMITE && a.TIENE_LIMITE) {
        corriendo_ = false;
        paso.Fin = true;
    }
    return paso;
}

std::string TFlujoExamen::DosDigitos(int n)
{
    std::string texto = std::to_string(n);
    // For example, 7 gives "07" and 12 stays "12".
    return texto.size() == 1 ? "0" + texto : texto;
}

std::string TFlujoExamen::TextoReloj() const
{
    return DosDigitos(relojHoras_) + ":" + DosDigitos(relojMinutos_) + ":" + DosDigitos(relojSegundos_);
}

int TFlujoExamen::SegundosRestantes() const
{
    // For example, LIMITE 90, Minutos 30 and 20 seconds give 5400 - 1800 - 20 = 3580.
    const int restantes = sesion_.Ajustes.LIMITE * 60 - sesion_.Minutos * 60 - relojSegundos_;
    return std::max(0, restantes);
}

std::string TFlujoExamen::TextoRestante() const
{
    const int r = SegundosRestantes();
    // 3580 seconds reads "Quedan 00:59:40".
    return "Quedan " + DosDigitos(r / 3600) + ":" + DosDigitos(r / 60 % 60) + ":" + DosDigitos(r % 60);
}

bool TFlujoExamen::MuestraRestante() const { return sesion_.Ajustes.MUESTRA_RESTANTE && sesion_.Ajustes.TIENE_LIMITE; }

int TFlujoExamen::AvisoVencido()
{
    const int restantes = SegundosRestantes();
    int vencido = 0;
    // The largest pending minute is at the front, so every warning already due is removed. Only
    // the smallest of them is returned: with [10, 5] pending and 290 s left, both go and the
    // answer is 5.
    while (!avisosPendientes_.empty() && avisosPendientes_.front() * 60 >= restantes) {
        vencido = avisosPendientes_.front();
        avisosPendientes_.erase(avisosPendientes_.begin());
    }
    return vencido;
}

bool TFlujoExamen::AlternaMarca()
{
    // This check keeps the flag off any position beyond the sheet's items.
    if (!sesion_.Ajustes.MARCAS || !hoja_ || !HayPregunta() || enPausa_ || revision_ || posicion_ > Total())
        return false;
    marcas_.Alterna(posicion_);
    return true;
}

bool TFlujoExamen::AlternaEliminada(int lugar)
{
    if (!sesion_.Adaptaciones.Eliminador || !HayPregunta() || enPausa_ || revision_ ||
        OpcionBanco(posicion_, lugar) < 0)
        return false;
    marcas_.AlternaEliminada(posicion_, lugar);
    return true;
}

bool TFlujoExamen::GuardaMarcas() const { return sesion_.Ajustes.MARCAS || sesion_.Adaptaciones.Eliminador; }

bool TFlujoExamen::PausaPermitida() const
{
    return sesion_.Adaptaciones.Pausas && corriendo_ && !revision_ && !resultadosDados_;
}

bool TFlujoExamen::AlternaPausa()
{
    if (enPausa_) {
        // Ending a break needs no permission, so a break still ends after the pause permission is
        // gone.
        CierraPausa();
        return true;
    }
    if (!PausaPermitida())
        return false;
    enPausa_ = true;
    segundosDePausa_ = 0;
    return true;
}

void TFlujoExamen::CierraPausa()
{
    if (!enPausa_)
        return;
    enPausa_ = false;
    // Only whole minutes are added, so 150 s of break adds 2 and the other 30 s are lost.
    sesion_.MinutosDePausa += segundosDePausa_ / 60;
    segundosDePausa_ = 0;
}

void TFlujoExamen::PonRevision(bool on)
{
    revision_ = on;
    if (on) {
        // Entering review closes any break first, so its minutes are still counted.
        CierraPausa();
        corriendo_ = false;
    }
}

bool TFlujoExamen::Graba() const { return hoja_ && !revision_ && !sesion_.Ajustes.NOGRABANADA; }

std::string TFlujoExamen::ResumenSalida() const
{
    const TAjustes& a = sesion_.Ajustes;
    // The summary appears only when flags or the time left are in use; otherwise the dialog keeps
    // its plain question.
    if (!(a.MARCAS || a.MUESTRA_RESTANTE) || !hoja_)
        return {};
    int sinResponder = 0;
    for (int p = 1; p <= Total(); ++p) {
        // An answer of 0 means the position has no recorded answer.
        if (hoja_->Respuesta(p) == 0)
            ++sinResponder;
    }
    std::string resumen = "Sin responder: " + std::to_string(sinResponder);
    // Without flags there is nothing flagged to speak of.
    if (a.MARCAS)
        resumen += " \xB7 Marcadas: " + std::to_string(marcas_.Cuantas());
    return resumen;
}
