# What the tests of the Debian package share: the package made by the
# fixture, a tree it is unpacked into, a user without privileges to run the
# installed program as, and waits on conditions (never for a fixed time).
# Sourced by the test scripts; every failure ends the test with its reason.
set -euo pipefail

falla() {
    echo "FAIL: $*" >&2
    # What was on the screen, when there is one.
    if [ -n "${DISPLAY:-}" ]; then
        xwininfo -root -children 2>/dev/null | grep -F '"' >&2 || true
        [ -z "${CAPTURA_DE_FALLA:-}" ] || import -window root "$CAPTURA_DE_FALLA" 2>/dev/null || true
    fi
    exit 1
}

# The one package the fixture made in $1.
paquete_de() {
    local debs=("$1"/quentil_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || falla "no package in $1: the fixture Paquete.SeConstruye did not run"
    echo "${debs[0]}"
}

# A private temporary folder the unprivileged user may pass through, removed
# at the end with whatever the test started (PIDS).
PIDS=()
prepara_temporal() {
    TMP=$(mktemp -d /tmp/quentil-paquete.XXXXXX)
    chmod 755 "$TMP"
    trap limpia EXIT
}
limpia() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$TMP"
}

# Unpacks the package into $TMP/raiz: the installed tree, as apt would lay it
# out under /.
desempaca() {
    RAIZ="$TMP/raiz"
    dpkg -x "$1" "$RAIZ"
}

# The user the installed program runs as: nobody when the test runs as root,
# else the user running it (already without privileges). Its home is a
# folder of the test's own.
prepara_usuario() {
    CASA="$TMP/casa"
    RUNTIME="$TMP/runtime"
    mkdir -p "$CASA" "$RUNTIME"
    chmod 700 "$RUNTIME"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$CASA" "$RUNTIME"
        COMO_USUARIO=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    else
        COMO_USUARIO=()
    fi
}

# Runs a command as that user with a clean environment (a desktop session's:
# home, path, display or offscreen).
como_usuario() {
    "${COMO_USUARIO[@]}" env -i HOME="$CASA" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$RUNTIME" \
        QT_QPA_PLATFORM="${PLATAFORMA_QT:-offscreen}" ${DISPLAY:+DISPLAY="$DISPLAY"} "$@"
}

# Starts a command as that user in the background, output to LOG; PID is the
# command's own process (each step execs the next), and it ends with the test.
lanza() {
    (exec "${COMO_USUARIO[@]}" env -i HOME="$CASA" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$RUNTIME" \
        QT_QPA_PLATFORM="${PLATAFORMA_QT:-offscreen}" ${DISPLAY:+DISPLAY="$DISPLAY"} "$@") >"$LOG" 2>&1 &
    PID=$!
    PIDS+=("$PID")
}

# Waits until the command succeeds; fails with `que` after `segundos`.
espera() {
    local que=$1 segundos=$2
    shift 2
    local hasta=$((SECONDS + segundos))
    until "$@"; do
        [ $SECONDS -lt $hasta ] || falla "waited ${segundos}s for $que"
        sleep 0.1
    done
}

vivo() { kill -0 "$1" 2>/dev/null; }
muerto() { ! kill -0 "$1" 2>/dev/null; }
