// The program as it starts, ended at the first paint of its sign-in window.
#include "app/Programa.h"

#include "FinAlPintar.h"

#include <QWidget>

int main(int argc, char** argv)
{
    return CorrePrograma(argc, argv, [](QWidget& entrada) { FinAlPrimerPintado(entrada); });
}
