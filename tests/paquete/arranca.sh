#!/usr/bin/env bash
# The menu's command, run from the unpacked package as a user without
# privileges and offscreen: the first start makes the user's own demo
# installation and starts the program in it, which finds its configuration
# beside itself (it notes its installation beside the results folder its
# configuration names); later starts reuse the installation and renew the
# program copy when it is not the package's.
#   arranca.sh DEB-DIR
set -euo pipefail
. "$(dirname "$0")/comun.sh"
deb=$(paquete_de "$1")
prepara_temporal
desempaca "$deb"
prepara_usuario

datos="$CASA/.local/share"
demo="$datos/quentil/demo/"
programa="$RAIZ/usr/libexec/quentil/quentil"

# Started as the menu starts it; answers once the program runs from the
# installation and has noted it.
arranca() {
    rm -f "$datos"/QUENTIL_*/instalaciones.txt
    LOG="$TMP/programa.log"
    lanza "$RAIZ/usr/bin/quentil"
    espera "the program to note $demo" 60 anotada
    vivo "$PID" || falla "the program ended: $(cat "$TMP/programa.log")"
    [ "$(readlink -f "/proc/$PID/exe")" = "$(readlink -f "$demo/quentil")" ] ||
        falla "the program runs from $(readlink -f "/proc/$PID/exe"), not from the installation"
}
anotada() {
    muerto "$PID" && falla "the program ended: $(cat "$TMP/programa.log")"
    grep -qxF "$demo" "$datos"/QUENTIL_*/instalaciones.txt 2>/dev/null
}
para() {
    kill "$PID"
    wait "$PID" 2>/dev/null || true
}

arranca
[ -f "$demo/veldrix1.exf" ] && [ -f "$datos/quentil/fuentes/veldrix1.exf" ] || falla "no installation in $demo"
cmp -s "$programa" "$demo/quentil" || falla "the installation's program is not the package's"
# The results folder is the one the sources name, and it is the user's.
nombre=$(sed -n 's/^CARPETA_RESULTADOS=//p' "$datos/quentil/fuentes/veldrix1.exf")
[ -d "$datos/$nombre/Resultados" ] || falla "no results folder $datos/$nombre/Resultados"
[ "$(stat -c %U "$demo/veldrix2.exf")" = "$(como_usuario id -un)" ] || falla "the applicant file is not the user's"
revision=$(como_usuario "$RAIZ/usr/bin/quentil-exf" check "$demo") || falla "check of the installation: $revision"
[ "$(echo "$revision" | tail -n 1)" = "quentil-exf check: $demo: 0 errors, 0 warnings" ] ||
    falla "check of the installation: $revision"
para

# The second start takes the same installation; a program copy that is not
# the package's (an older package's) is renewed before it runs.
antes=$(stat -c %Y "$datos/quentil/fuentes/veldrix1.exf")
echo "otro programa" >"$TMP/viejo"
como_usuario cp "$TMP/viejo" "$demo/quentil"
arranca
cmp -s "$programa" "$demo/quentil" || falla "the program copy was not renewed"
[ "$(stat -c %Y "$datos/quentil/fuentes/veldrix1.exf")" = "$antes" ] || falla "the sources were made again"
[ "$(ls -d "$datos"/QUENTIL_* | wc -l)" -eq 1 ] || falla "a second results folder: $(ls -d "$datos"/QUENTIL_*)"
para
echo "the menu's command made $demo and the program runs from it, results in $datos/$nombre/Resultados/"
