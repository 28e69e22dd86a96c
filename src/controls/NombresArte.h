// The names of the window pictures the program carries: the artwork
// generator draws each under its name, the program loads it by that name
// (Arte(), CargaImagen()). Plain names, no Qt, so both sides include them.
#pragma once

namespace arte {
// Names of the carried window pictures, for Arte() and CargaImagen().
inline constexpr const char* PielEntrada = "PIEL_ENTRADA";          // sign-in skin, 640 x 480
inline constexpr const char* PielSalir = "PIEL_SALIR";              // exit skin, 279 x 92
inline constexpr const char* MarcoResultados = "MARCO_RESULTADOS";  // results frame, 540 x 460
inline constexpr const char* TiraBoton = "TIRA_BOTON";              // round button strip, 210 x 42
inline constexpr const char* TiraMalla = "TIRA_MALLA";              // grid strip, 125 x 20
inline constexpr const char* Icono = "ICONO";                       // program icon, 32 x 32
inline constexpr const char* FondoClasico = "INTERFAZ_CLASICA_JPG"; // exam backgrounds, 640 x 480
inline constexpr const char* FondoAncho = "INTERFAZ_ANCHA_JPG";
}  // namespace arte
