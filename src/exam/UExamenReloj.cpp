// The exam clock, the saving of the sheet during and at the end of the exam,
// and every way the exam ends.
//
// A sheet save is handed to a saving thread, which writes the file; a write
// that fails then comes back to this thread through the sheet's
// OnErrorGrabacion. The applicant hears of a failed save in the
// same words either way: the results folder at once, the backup folder once
// every write of the moment has run, so that "Grabados en" is only said
// when the results folder did take the sheet. Messages about saving are
// shown one after another, never one inside another's modal loop.
#include "exam/UExamen.h"

#include "controls/TMediaPlayer.h"
#include "exam/GrabaThread.h"
#include "exam/GrabadorHoja.h"
#include "exam/Permuta.h"
#include "exam/USalir.h"
#include "platform/Plataforma.h"
#include "session/Sesion.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>

namespace {

// What the exam window tells the applicant about its saves and its end, in
// order; a child of the window, so it lives exactly as long as the window.
class TAvisosExamen : public QObject {
public:
    explicit TAvisosExamen(QObject* ventana) : QObject(ventana) { setObjectName(Nombre); }
    static constexpr const char* Nombre = "AvisosExamen";

    static TAvisosExamen& De(QObject* ventana)
    {
        for (QObject* hijo : ventana->children()) {
            if (auto* a = dynamic_cast<TAvisosExamen*>(hijo))
                return *a;
        }
        return *new TAvisosExamen(ventana);
    }

    // A new round of saves begins.
    void NuevaRonda() { principalFallida_ = false; }

    void FallaPrincipal(const std::string& archivo)
    {
        if (principalFallida_)
            return;
        principalFallida_ = true;
        Avisa("No se pueden grabar los resultados en : " + archivo, TipoMensaje::Error);
    }

    // The backup's message waits until the writes still under way have run:
    // by then the results folder's own outcome is known, and it decides
    // whether "Grabados en" follows.
    void FallaRespaldo(const std::string& respaldo, const std::string& principal)
    {
        respaldo_ = respaldo;
        principal_ = principal;
        if (respaldoFallido_)
            return;
        respaldoFallido_ = true;
        Revisa();
    }

    // A message of the exam's end: reports of saves that fail while it is
    // open come after it, before the exam goes on to its results. Inside
    // another message's modal loop it is shown at once, on top.
    void MuestraFin(const std::string& texto, TipoMensaje tipo)
    {
        if (mostrando_)
            ShowMessage(texto, tipo);
        else
            Avisa(texto, tipo);
    }

private:
    void Revisa()
    {
        if (TGrabaThread::Vivos() > 0) {
            QTimer::singleShot(5, this, [this] { Revisa(); });
            return;
        }
        respaldoFallido_ = false;
        Avisa("No se pueden grabar los resultados de respaldo en: " + respaldo_, TipoMensaje::Error);
        if (!principalFallida_)
            Avisa("Grabados en : " + principal_, TipoMensaje::Informacion);
    }

    void Avisa(const std::string& texto, TipoMensaje tipo)
    {
        cola_.emplace_back(texto, tipo);
        if (mostrando_)
            return;
        mostrando_ = true;
        QPointer<TAvisosExamen> vivo(this);
        while (vivo && !cola_.empty()) {
            const auto aviso = cola_.front();
            cola_.pop_front();
            ShowMessage(aviso.first, aviso.second);
        }
        if (vivo)
            mostrando_ = false;
    }

    bool principalFallida_ = false;
    bool respaldoFallido_ = false;
    std::string respaldo_;
    std::string principal_;
    std::deque<std::pair<std::string, TipoMensaje>> cola_;
    bool mostrando_ = false;
};

}  // namespace

std::string TFExamen::DosDigitos(int n) { return TFlujoExamen::DosDigitos(n); }

void TFExamen::SigueReloj()
{
    if (!flujo_.RelojCorre())
        Reloj->stop();
    else if (!Reloj->isActive())
        Reloj->start();
}

void TFExamen::RelojTimer()
{
    const TFlujoExamen::TPaso paso = flujo_.Tic([this] { GrabaPeriodico(); });
    Lreloj->setText(QString::fromStdString(flujo_.TextoReloj()));
    ActualizaRestante(paso.Aviso);
    if (!paso.Fin)
        return;
    const TAjustes& a = sesion_.Ajustes;
    SigueReloj();
    // The time ran out while the applicant was being asked whether to
    // leave: the question is moot, and answering it must not end the
    // exam a second time.
    if (salir_ && salir_->isVisible())
        salir_->Descarta();
    GrabaResultados();
    TAvisosExamen::De(this).MuestraFin(
        "Fin de examen. Tiempo transcurido :" + std::to_string(a.LIMITE) + " minutos", TipoMensaje::Simple);
    TerminaExamen();
}

// The flow has decided that a periodic save is due.
void TFExamen::GrabaPeriodico() { GrabaResultados(); }

void TFExamen::GrabaResultados()
{
    const TSesion& s = sesion_;
    if (!flujo_.Graba())
        return;
    TAvisosExamen& avisos = TAvisosExamen::De(this);
    avisos.NuevaRonda();
    const std::string minutos = std::to_string(s.Minutos);
    const std::string principal = RutaHoja(s.CarpetaResultados);
    const std::string respaldo = RutaHoja(s.CarpetaRespaldo);
    const std::string& registro = s.Aspirante.Texto();
    if (!grabador_->GrabaHoja(principal, s.Ficha, s.NumExamen, minutos, registro))
        avisos.FallaPrincipal(principal);
    GrabaMarcasJunto(principal);
    // A second copy asked for by the applicant's record; its outcome is not reported.
    if (s.Aspirante.Campo(8) == "1") {
        grabador_->GrabaHoja(respaldo, s.Ficha, s.NumExamen, minutos, registro);
        GrabaMarcasJunto(respaldo);
    }
    if (!s.Ajustes.RESPALDO)
        return;
    if (!grabador_->GrabaHoja(respaldo, s.Ficha, s.NumExamen, minutos, registro))
        avisos.FallaRespaldo(respaldo, principal);
    GrabaMarcasJunto(respaldo);
}

void TFExamen::ReportaErrorGrabacion(const std::string& archivo, const std::string&)
{
    // The write failed after GrabaHoja had answered: the file on disk is as
    // it was, and the applicant hears of it as of any failed save.
    TAvisosExamen& avisos = TAvisosExamen::De(this);
    const std::string respaldo = RutaHoja(sesion_.CarpetaRespaldo);
    if (archivo == respaldo || archivo == TMarcas::ArchivoDe(respaldo)) {
        // Without RESPALDO only the record's second copy goes there, and
        // that one is silent.
        if (sesion_.Ajustes.RESPALDO)
            avisos.FallaRespaldo(respaldo, RutaHoja(sesion_.CarpetaResultados));
        return;
    }
    avisos.FallaPrincipal(archivo);
}

void TFExamen::TerminaExamen()
{
    // A break in progress counts up to the end, before the results take it.
    flujo_.CierraPausa();
    MuestraPausa();
    flujo_.DetieneReloj();
    SigueReloj();
    Control->Close();
    if (sesion_.Ajustes.MUESTRA && flujo_.Hoja()) {
        flujo_.PonResultadosDados();
        emit MuestraResultados(*flujo_.Hoja());
    }
}

bool TFExamen::ConfirmaSalida()
{
    if (!salir_)
        return false;
    salir_->PonResumen(flujo_.ResumenSalida());
    const bool sale = salir_->Pregunta();
    repaint();
    if (!sale)
        return false;
    GrabaResultados();
    return true;
}

void TFExamen::SalirExamenBtnClick()
{
    if (flujo_.EnRevision()) {
        TerminaRevision();
        return;
    }
    // The sitting has been scored and its results shown: it is over, and
    // leaving it again would score it, and keep it, a second time.
    if (flujo_.ResultadosDados())
        return;
    if (ConfirmaSalida())
        TerminaExamen();
}

bool TFExamen::FormKeyUp(int teclaQt)
{
    if (teclaQt == Qt::Key_Escape && flujo_.EnRevision()) {
        TerminaRevision();
        return true;
    }
    if (teclaQt == Qt::Key_Escape) {
        SalirExamenBtnClick();
        return true;
    }
    if (teclaQt == Qt::Key_F1) {
        if (sesion_.Ajustes.AYUDA_TECLAS)
            MuestraAyudaTeclas();
        return true;
    }
    return false;
}

bool TFExamen::FormCloseQuery() { return false; }
