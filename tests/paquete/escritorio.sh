#!/usr/bin/env bash
# A person at a desktop, as a user without privileges, from the package's
# menu command to the result file: sign-in, registration of a new applicant,
# the exam, the exit confirmation, the results, "Cerrar". Keys and clicks
# reach the real windows through the X server (xdotool).
#   escritorio.sh DEB-DIR menu          the menu's entry: the user's own demo installation
#   escritorio.sh DEB-DIR laboratorio   a lab's installation in a folder the user cannot
#                                       write, whose applicant file alone is writable
set -euo pipefail
. "$(dirname "$0")/comun.sh"
deb=$(paquete_de "$1")
modo=$2
[ -n "${QUENTIL_TEST_DISPLAY:-}" ] ||
    falla "no display to drive the program on: run the tests through scripts/run-tests.sh (make test), which starts one"
export DISPLAY=$QUENTIL_TEST_DISPLAY
xdpyinfo >/dev/null 2>&1 || falla "the display $DISPLAY does not answer"
command -v xdotool >/dev/null || falla "xdotool is not installed (scripts/setup.sh installs it)"
PLATAFORMA_QT=xcb
prepara_temporal
desempaca "$deb"
prepara_usuario
datos="$CASA/.local/share"
herramienta="$RAIZ/usr/bin/quentil-exf"

# The visible window of the program that has this size (the sign-in window,
# the exam window, the exit confirmation and the results differ in size).
ventana() {
    local w
    for w in $(xdotool search --onlyvisible --classname quentil 2>/dev/null); do
        if xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $1\$"; then
            echo "$w"
            return 0
        fi
    done
    return 1
}
hay_ventana() {
    muerto "$PID" && falla "the program ended: $(cat "$LOG")"
    ventana "$1" >/dev/null
}
espera_ventana() {
    espera "the $2 window ($1)" 60 hay_ventana "$1"
    VENTANA=$(ventana "$1")
}
enfocada() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
crecio() { [ "$(stat -c %s "$1")" -gt "$2" ]; }

case "$modo" in
menu)
    instalacion="$datos/quentil/demo"
    fuentes="$datos/quentil/fuentes"
    argumentos=()
    ;;
laboratorio)
    # Made by the technician as root (or the user running the tests, who then
    # closes the folder to themselves): the folder and every file read-only,
    # but the applicant file and the backup folder (the demo keeps backups).
    instalacion="$TMP/lab"
    fuentes="$TMP/fuentes"
    "$herramienta" init "$fuentes" >/dev/null
    mkdir -m 1777 "$TMP/impresiones"
    sed -i "s|^ARCH_IMP=.*|ARCH_IMP=$TMP/impresiones/pagina.txt|" "$fuentes/veldrix1.exf"
    "$herramienta" build "$fuentes" "$instalacion" >/dev/null
    install -m 755 "$RAIZ/usr/libexec/quentil/quentil" "$instalacion/"
    chmod 666 "$instalacion/veldrix2.exf"
    if [ "$(id -u)" -eq 0 ]; then
        chgrp nogroup "$instalacion/Resultados"
        chmod 2775 "$instalacion/Resultados"
    else
        chmod 555 "$instalacion" "$instalacion/Datos"
    fi
    ! como_usuario test -w "$instalacion" || falla "the user may write in $instalacion"
    argumentos=("$instalacion")
    ;;
*) falla "unknown mode $modo" ;;
esac

LOG="$TMP/programa.log"
lanza "$RAIZ/usr/bin/quentil" "${argumentos[@]}"
espera_ventana 637x490 sign-in
entrada=$VENTANA
fichas="$instalacion/veldrix2.exf"
antes="$TMP/fichas-antes.exf"
cp "$fichas" "$antes"
contenido_antes=$(cd "$instalacion" && find . -printf '%p %s\n' | sort)

# The number, not in the applicant file: registration. The name, the first
# career of the list, "Registrar".
xdotool mousemove --window "$entrada" 60 41 click 1
espera "the sign-in window to take the keyboard" 30 enfocada "$entrada"
xdotool type --delay 20 3001
xdotool key Return
xdotool type --delay 20 "ANA PRUEBA"
xdotool key Tab Down
xdotool mousemove --window "$entrada" 609 192 click 1
espera "the registration to reach $fichas" 30 crecio "$fichas" "$(stat -c %s "$antes")"

# The record is appended as the whole file's rewrite would have written it,
# and nothing else in the folder changed.
hoy=$(date +%d/%m/%Y)
llave=$(sed -n 's/^C_3=//p' "$fuentes/veldrix1.exf")
{ "$herramienta" decrypt --key "$llave" "$antes" -; echo "3001,ANA PRUEBA,03,A,$hoy,0"; } |
    "$herramienta" encrypt --key "$llave" - "$TMP/fichas-esperadas.exf"
cmp "$TMP/fichas-esperadas.exf" "$fichas" || falla "the applicant file is not the old one plus the record: $("$herramienta" decrypt --key "$llave" "$fichas" - | tail -n 2)"
cmp -n "$(stat -c %s "$antes")" "$antes" "$fichas" || falla "the old records changed"
contenido_despues=$(cd "$instalacion" && find . -printf '%p %s\n' | sort)
diff <(echo "$contenido_antes" | grep -v '^./veldrix2.exf ') <(echo "$contenido_despues" | grep -v '^./veldrix2.exf ') ||
    falla "the registration changed more than the applicant file"

# Continue: the exam. The first question, answer a; the next, answer b.
xdotool key Return
espera_ventana 800x600 exam
espera "the exam window to take the keyboard" 30 enfocada "$VENTANA"
xdotool key Return a Right b
# Leaving: "¿Seguro(a) de querer salir del examen?", yes.
xdotool key Escape
# The demo turns the aids on: the dialog carries its summary band.
espera_ventana 279x116 "exit confirmation"
espera "the exit confirmation to take the keyboard" 30 enfocada "$VENTANA"
xdotool key s
nombre=$(sed -n 's/^CARPETA_RESULTADOS=//p' "$fuentes/veldrix1.exf")
resultados="$datos/$nombre/Resultados"
espera "the result file" 60 test -s "$resultados/3001.rra"
espera_ventana 540x460 results
[ -s "$resultados/3001.dat" ] || falla "no exam sheet in $resultados"
# Two of the twelve questions answered, ten left out.
case "$(cat "$resultados/3001.rra")" in
3001,ANA\ PRUEBA,A,*",$hoy,10,"*) ;;
*) falla "result file: $(cat "$resultados/3001.rra")" ;;
esac
pagina=$([ "$modo" = menu ] && echo "$instalacion/pagina.txt" || echo "$TMP/impresiones/pagina.txt")
grep -q "Nombre: ANA PRUEBA" "$pagina" || falla "the printed page $pagina lacks the applicant"

# "Cerrar" ends the program.
xdotool mousemove --window "$VENTANA" 469 433 click 1
espera "the program to end" 30 muerto "$PID"
estado=0
wait "$PID" || estado=$?
[ $estado -eq 0 ] || falla "the program ended with status $estado: $(cat "$LOG")"
echo "$modo: 3001 registered into $fichas, sheet and result in $resultados/, page in $pagina"
