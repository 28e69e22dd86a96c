#!/usr/bin/env bash
# Runs the whole test suite headless. Starts, for the tests only, a private
# PulseAudio server with a null sink (real audio playback), a private CUPS
# scheduler whose default printer captures jobs to a file (real printing), a
# private PostgreSQL cluster on a Unix socket (the lab's results store) and a
# private X server (the package's tests drive the installed program at a
# desktop), and stops them afterwards. QUENTIL_TEST_DISPLAY_NUM=N makes the X
# server take display :N instead of the first free one.
set -uo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)

export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d /tmp/quentil-test-services.XXXXXX)
pids=()
pg_data=
# The database server refuses to run as root: as root it runs as nobody.
como=()
[ "$(id -u)" -eq 0 ] && como=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
cleanup() {
  [ -n "${XDG_RUNTIME_DIR:-}" ] && pulseaudio --kill >/dev/null 2>&1
  for p in "${pids[@]}"; do kill "$p" >/dev/null 2>&1; done
  [ -n "$pg_data" ] && "${como[@]}" "$QUENTIL_TEST_PG_BIN/pg_ctl" -D "$pg_data" -m fast -w stop >/dev/null 2>&1
  # Each service has ended before its files go (the scheduler writes its
  # cache as it stops).
  for p in "${pids[@]}"; do wait "$p" >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT

# Audio: a null sink, so clips really play to their end.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if command -v pulseaudio >/dev/null; then
  pulseaudio -D --exit-idle-time=-1 --disallow-exit -n \
    --load="module-null-sink sink_name=nul" --load="module-native-protocol-unix" >/dev/null 2>&1 ||
    echo "warning: pulseaudio did not start; audio tests will report it" >&2
fi

# Printing: a private scheduler with a backend that writes each job to a file.
D="$work/cups"
mkdir -p "$D"/{spool,cache,state,logs,run,serverbin/backend,serverbin/filter,out}
cat >"$D/serverbin/backend/capture" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture to file"'; exit 0; fi
out="${DEVICE_URI#capture:}"
if [ -n "$6" ]; then cat "$6" > "$out"; else cat > "$out"; fi
BACKEND
chmod 700 "$D/serverbin/backend/capture"
ln -s /usr/lib/cups/daemon "$D/serverbin/daemon"
printf 'Listen %s/run/cups.sock\nLogLevel warn\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n' "$D" >"$D/cupsd.conf"
printf 'ServerRoot %s\nServerBin %s/serverbin\nRequestRoot %s/spool\nCacheDir %s/cache\nStateDir %s/state\nTempDir %s/spool\nAccessLog %s/logs/access_log\nErrorLog %s/logs/error_log\nPageLog %s/logs/page_log\n' \
  "$D" "$D" "$D" "$D" "$D" "$D" "$D" "$D" "$D" >"$D/cups-files.conf"
if [ -x /usr/sbin/cupsd ]; then
  /usr/sbin/cupsd -c "$D/cupsd.conf" -s "$D/cups-files.conf" -f >/dev/null 2>&1 &
  pids+=($!)
  export CUPS_SERVER="$D/run/cups.sock"
  export QUENTIL_TEST_PRINT_OUT="$D/out/page.txt"
  for _ in $(seq 1 100); do [ -S "$D/run/cups.sock" ] && break; sleep 0.05; done
  lpadmin -p quentil -E -v "capture:$D/out/page.txt" >/dev/null 2>&1 && lpadmin -d quentil >/dev/null 2>&1 ||
    echo "warning: the test printer could not be set up; printing tests will report it" >&2
fi

# A desktop: a virtual X server of its own, 800 x 600, where the windows'
# automatic scale (INTERFACE/ESCALA=AUTO) is 1: the desktop test clicks the
# layouts' own coordinates. It never resets: by default the server starts
# over when its last client leaves (the readiness probe below, or one desktop
# test while another is connecting), and a program connecting in that moment
# is refused.
if command -v Xvfb >/dev/null; then
  if [ -n "${QUENTIL_TEST_DISPLAY_NUM:-}" ]; then
    Xvfb ":$QUENTIL_TEST_DISPLAY_NUM" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    echo "$QUENTIL_TEST_DISPLAY_NUM" >"$work/pantalla"
  else
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/pantalla" >/dev/null 2>&1 &
    pids+=($!)
  fi
  for _ in $(seq 1 100); do
    [ -s "$work/pantalla" ] && xdpyinfo -display ":$(cat "$work/pantalla")" >/dev/null 2>&1 && break
    sleep 0.05
  done
  if xdpyinfo -display ":$(cat "$work/pantalla" 2>/dev/null)" >/dev/null 2>&1; then
    export QUENTIL_TEST_DISPLAY=":$(cat "$work/pantalla")"
  else
    echo "warning: the X server did not start; the desktop tests will report it" >&2
  fi
fi

# Results store: a PostgreSQL cluster of its own, reached only through a Unix
# socket in its folder, trusting local users. Each test makes its own
# database in it and drops it afterwards. A test that needs it and finds no
# QUENTIL_TEST_PG_HOST fails and says why.
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -n "$pg_bin" ] && [ -x "$pg_bin/initdb" ]; then
  export QUENTIL_TEST_PG_BIN="$pg_bin"
  P="$work/postgres"
  mkdir -p "$P"
  chmod 755 "$work"
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$P"
  if "${como[@]}" "$pg_bin/initdb" -D "$P/data" -A trust -U quentil -E UTF8 --locale=C >"$work/initdb.log" 2>&1 &&
    "${como[@]}" "$pg_bin/pg_ctl" -D "$P/data" -l "$P/log" -o "-k $P -c listen_addresses='' -c max_connections=200" \
      -w start >/dev/null 2>&1; then
    pg_data="$P/data"
    export QUENTIL_TEST_PG_HOST="$P" QUENTIL_TEST_PG_USER=quentil
  else
    echo "warning: PostgreSQL did not start; the results store tests will report it" >&2
  fi
else
  echo "warning: no PostgreSQL server programs (scripts/setup.sh installs them); the results store tests will report it" >&2
fi

# Arguments go to ctest (for instance -R Almacen to run some tests only).
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)" --timeout 300 "$@"
