// The HTML of the installations' texts that the view and its normalising
// pass are tried on: tables whose rows end with <TR>, and tags left open or
// closed out of order. One table each, shared by the view's tests (what
// shows) and the pass's own tests (what it writes out).
#pragma once

#include <ostream>
#include <vector>

struct CasoFilas {
    const char* nombre;
    const char* html;
    int filas;
    int columnas;
};

inline void PrintTo(const CasoFilas& c, std::ostream* os) { *os << c.nombre; }

inline const std::vector<CasoFilas> CasosFilas{
    {"CeldasAntesDelPrimerTr", "<TABLE BORDER><TD>a</TD><TD>b</TD><TR><TD>c</TD><TD>d</TD></TABLE>", 2, 2},
    {"TrFinalAntesDeCerrar", "<TABLE BORDER><TD>a</TD><TR><TD>b</TD><TR></TABLE>", 2, 1},
    {"TrFinalSinCerrarLaTabla", "<TABLE BORDER><TD>a</TD><TR><TD>b</TD><TR>", 2, 1},
    {"FilaVaciaCerrada", "<TABLE><TR><TD>a</TD></TR><TR></TR></TABLE>", 1, 1},
    {"TrAlPrincipioYCeldasSinCerrar", "<TABLE><TR><TD>a<TD>b<TR><TD>c<TD>d</TABLE>", 2, 2},
    {"CeldasConTbody", "<table><tbody><tr><td>a</td></tr><tr><td>b</td></tr></tbody></table>", 2, 1},
    {"TextoEntreCeldasNoSePierde", "<TABLE><TD>a</TD>suelto<TR><TD>b</TD></TABLE>", 2, 2},
    {"FilaCortaSeCompleta", "<FONT SIZE=2><TABLE><TD>a<TD>b<TD>c<TR><TD>d</TABLE>", 2, 3},
    {"ColspanCuentaSusColumnas", "<TABLE><TD>a<TD>b<TR><TD COLSPAN=2>c</TABLE>", 2, 2},
    {"RowspanOcupaLaFilaDeAbajo", "<TABLE><TD ROWSPAN=2>a<TD>b<TR><TD>c</TABLE>", 2, 2},
};

struct CasoDesorden {
    const char* nombre;
    const char* html;
    std::vector<const char*> textos;  // all must still show
};

inline void PrintTo(const CasoDesorden& c, std::ostream* os) { *os << c.nombre; }

inline const std::vector<CasoDesorden> CasosDesorden{
    {"CierreDeBTrasElTr", "<TABLE><TD><B>uno</TD><TR></B><TD>dos</TD></TABLE>despues", {"uno", "dos", "despues"}},
    {"BYFontCruzados", "<B><FONT COLOR=\"00FF01\">uno </B></FONT>dos<BR></FONT>tres", {"uno", "dos", "tres"}},
    {"TablaSinCerrar", "<CENTER><TABLE BORDER><TD>uno</TD>\r\ndos</FONT>", {"uno", "dos"}},
    {"DosTablasSinCerrar", "<CENTER><TABLE BORDER><TD>uno</TD><CENTER><TABLE BORDER><TD>dos</TD>", {"uno", "dos"}},
    {"BSinCerrar", "<B>uno<I>dos", {"uno", "dos"}},
    {"CierresSinApertura", "</TABLE></CENTER></FONT></B></TD></TR>uno", {"uno"}},
    {"CeldasFueraDeTabla", "<TD>uno</TD><TR>dos", {"uno", "dos"}},
    {"ParrafosAnidados", "<P>uno<P>dos</P></P>tres", {"uno", "dos", "tres"}},
    {"MenorYMayorSueltos", "a < b y c > d, 3<4", {"a < b y c > d, 3<4"}},
    {"EtiquetaCortadaAlFinal", "uno <B", {"uno"}},
    {"ComillaSinCerrar", "<FONT COLOR=\"00FF01>uno</FONT> dos <B>tres</B>", {"uno", "dos", "tres"}},
    {"Comentario", "<!-- nota -->uno<!doctype html>dos", {"uno", "dos"}},
    {"CenterCruzadoConB", "<CENTER><B>uno</CENTER>dos</B>tres", {"uno", "dos", "tres"}},
};
