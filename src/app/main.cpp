// The program's entry; the run itself is in Programa.cpp.
#include "app/Programa.h"

int main(int argc, char** argv) { return CorrePrograma(argc, argv); }
