// The exam clock, the saving of the sheet during and at the end of the exam,
// and every way the exam ends.
#include "exam/UExamen.h"

#include "datafiles/Texto1252.h"
#include "exam/USalir.h"
#include "platform/Plataforma.h"
#include "signin/Sesion.h"

#include <QLabel>
#include <QTimer>

std::string TFExamen::DosDigitos(int n)
{
    std::string texto = std::to_string(n);
    return texto.size() == 1 ? "0" + texto : texto;
}

std::string TFExamen::TextoReloj() const
{
    return DosDigitos(RelojHoras) + ":" + DosDigitos(RelojMinutos) + ":" + DosDigitos(RelojSegundos);
}

void TFExamen::RelojTimer()
{
    if (RelojSegundos < 59) {
        ++RelojSegundos;
    } else {
        if (RelojMinutos < 59) {
            ++RelojMinutos;
        } else {
            RelojHoras = RelojHoras < 23 ? RelojHoras + 1 : 0;
            RelojMinutos = 0;
        }
        // A periodic save writes the minutes elapsed before this one.
        GrabaPeriodico();
        ++Entrada->Minutos;
        RelojSegundos = 0;
    }
    Lreloj->setText(QString::fromStdString(TextoReloj()));
    const TAjustes& a = Entrada->Ajustes;
    if (Entrada->Minutos >= a.LIMITE && a.TIENE_LIMITE) {
        Reloj->stop();
        GrabaResultados();
        ShowMessage("Fin de examen. Tiempo transcurido :" + std::to_string(a.LIMITE) + " minutos",
                    TipoMensaje::Simple);
        TerminaExamen();
    }
}

void TFExamen::GrabaPeriodico()
{
    const int grabar = Entrada->Ajustes.GRABAR;
    if (MinutosSinGrabar >= grabar)
        return;
    ++MinutosSinGrabar;
    if (MinutosSinGrabar == grabar) {
        MinutosSinGrabar = 0;
        GrabaResultados();
    }
}

void TFExamen::GrabaResultados()
{
    const TSesion& s = *Entrada;
    if (s.Ajustes.NOGRABANADA)
        return;
    const std::string minutos = std::to_string(s.Minutos);
    const std::string principal = RutaHoja(s.CarpetaResultados);
    const std::string respaldo = RutaHoja(s.CarpetaRespaldo);
    const bool ok = Permuta1.GrabaHoja(principal, s.Ficha, s.NumExamen, minutos, s.Fichas1.Registro());
    if (!ok)
        ShowMessage("No se pueden grabar los resultados en : " + principal, TipoMensaje::Error);
    // A second copy asked for by the applicant's record; its outcome is not reported.
    if (s.Fichas1.Campo(8) == "1")
        Permuta1.GrabaHoja(respaldo, s.Ficha, s.NumExamen, minutos, s.Fichas1.Registro());
    if (!s.Ajustes.RESPALDO)
        return;
    if (!Permuta1.GrabaHoja(respaldo, s.Ficha, s.NumExamen, minutos, s.Fichas1.Registro())) {
        ShowMessage("No se pueden grabar los resultados de respaldo en: " + respaldo, TipoMensaje::Error);
        if (ok)
            ShowMessage("Grabados en : " + principal, TipoMensaje::Informacion);
    }
}

void TFExamen::ReportaErrorGrabacion(const std::string& archivo, const std::string&)
{
    // The background write failed after GrabaHoja had answered: the file on
    // disk is as it was, and the applicant hears of it like of any failed save.
    if (!Entrada)
        return;
    if (archivo == RutaHoja(Entrada->CarpetaRespaldo)) {
        if (Entrada->Ajustes.RESPALDO)
            ShowMessage("No se pueden grabar los resultados de respaldo en: " + archivo, TipoMensaje::Error);
        return;
    }
    ShowMessage("No se pueden grabar los resultados en : " + archivo, TipoMensaje::Error);
}

void TFExamen::TerminaExamen()
{
    Reloj->stop();
    if (Entrada->Ajustes.MUESTRA && MuestraResultados)
        MuestraResultados();
}

bool TFExamen::ConfirmaSalida()
{
    if (!FSalir)
        return false;
    FSalir->Tag = 0;
    FSalir->exec();
    repaint();
    if (FSalir->Tag != 1)
        return false;
    GrabaResultados();
    return true;
}

void TFExamen::SalirExamenBtnClick()
{
    if (ConfirmaSalida())
        TerminaExamen();
}

bool TFExamen::FormKeyUp(int teclaQt)
{
    if (teclaQt == Qt::Key_Escape) {
        SalirExamenBtnClick();
        return true;
    }
    return teclaQt == Qt::Key_F1;
}

bool TFExamen::FormCloseQuery() { return false; }
