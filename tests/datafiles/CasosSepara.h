// The one table of how a text splits into fields, shared by the two field
// lists (TMyStringData and TStringData split the same way).
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct CasoSepara {
    const char* nombre;
    const char* texto;
    std::vector<std::string> campos;
};

inline void PrintTo(const CasoSepara& c, std::ostream* os) { *os << c.nombre; }

inline const std::vector<CasoSepara> CasosSepara{
    {"CampoVacioEnMedio", "a,,b", {"a", "", "b"}},
    {"PrimerCampoVacio", ",a", {"", "a"}},
    {"ComaFinalNoAgregaCampo", "a,b,", {"a", "b"}},
    {"CampoConAlmohadillaSeDescarta", "a,#x,b", {"a", "b"}},
    {"SoloAlmohadillaNoDaCampos", "#", {}},
    {"AlmohadillaSoloCuentaAlInicio", "a,x#,b", {"a", "x#", "b"}},
    {"SoloUnaComa", ",", {""}},
    {"DosComas", ",,", {"", ""}},
    {"SinComa", "abc", {"abc"}},
    {"RegistroDeAspirante", "1234,ANA,07,12/05/2004,0", {"1234", "ANA", "07", "12/05/2004", "0"}},
};
