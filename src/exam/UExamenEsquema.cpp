// The exam window as the applicant's profile asks it to be shown: the
// colour scheme over the window, its balloons and the exit dialog; the
// question, options and reading text magnified; and every button a stop of
// the Tab chain, for an applicant who uses no mouse.
#include "exam/UExamen.h"

#include "controls/Esquema.h"
#include "controls/TBtnCool.h"
#include "controls/TLMDButton.h"
#include "controls/TLMDMessageHint.h"
#include "controls/TLMDSpeedButton.h"
#include "controls/ThtmlLite.h"
#include "exam/ULecturaExamen.h"
#include "exam/USalir.h"
#include "session/Sesion.h"

#include <algorithm>
#include <vector>

void TFExamen::AplicaPresentacion()
{
    const TAdaptaciones& a = sesion_.Adaptaciones;
    const TColoresContraste colores = ColoresDe(a.Contraste);
    const TEsquema esquema = EsquemaDeColores(colores.Texto, colores.Fondo);
    AplicaEsquema(this, esquema);
    if (salir_)
        AplicaEsquema(salir_, esquema);

    Visor->SetAumento(a.Aumento);
    VisorTexto->SetAumento(a.Aumento);
    for (ThtmlLite* v : VOpc)
        v->SetAumento(a.Aumento);

    // The tools' buttons take the bottom row's right end, a slot of 46
    // pixels each; "Salir de la guía" gives up room only when more than one
    // is shown, so a single tool leaves the row as it was.
    std::vector<QWidget*> herramientas;
    for (QWidget* w : std::initializer_list<QWidget*>{PausaBtn, Lectura->Boton()})
        if (w && !w->isHidden())
            herramientas.push_back(w);
    const int mas = std::max(0, static_cast<int>(herramientas.size()) - 1);
    SalirExamenBtn->setGeometry(400, 480, 185 - 46 * mas, 25);
    for (std::size_t i = 0; i < herramientas.size(); ++i)
        herramientas[i]->move(592 - 46 * (mas - static_cast<int>(i)), 480);

    // The keys still reach the window: a button with the focus takes only
    // Space and Enter, and hands every other key on. Clicks leave the focus
    // where it was.
    std::vector<QWidget*> orden(NOpc.begin(), NOpc.end());
    for (QWidget* w : std::initializer_list<QWidget*>{BtnTexto, BtnImg, BtnAudio, ColorTexto1Btn, ColorTexto2Btn,
                                                      ColorTexto3Btn, ColorTexto4Btn, ColorTextoLargoBtn, PregAntBtn,
                                                      PregSigBtn, MarcaBtn, SalirExamenBtn, PausaBtn, Lectura->Boton()})
        if (w)
            orden.push_back(w);
    for (QWidget* w : orden)
        w->setFocusPolicy(Qt::TabFocus);
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}
