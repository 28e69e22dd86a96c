#!/usr/bin/env bash
# Installs what is missing, configures build/ and builds what the command
# needs:
#   build.sh run      the program, the installation tool and the demo installation
#   build.sh package  what the package holds: the program, the installation
#                     tool and the package's own files (icons, manual pages)
#   build.sh          everything (tests and benchmarks too)
# The build's progress is shown on the terminal; its whole output is kept in
# build/build.log, and a failure prints its first error with file and line.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

que=${1:-all}
case "$que" in
  run) objetivos=(quentil quentil-exf quentil_demo) ;;
  package) objetivos=(quentil quentil-exf quentil_paquete_archivos) ;;
  all) objetivos=(all) ;;
  *) echo "build.sh: unknown build '$que' (run, package or nothing)" >&2; exit 2 ;;
esac

# A build folder made by an earlier version with Make is made anew for Ninja.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  rm -rf build
fi
# The compiler cache, when there is one, may reuse what the precompiled
# headers compile (it must not hash their time and date macros).
lanzador=()
if command -v ccache >/dev/null; then
  ccache="env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache"
  lanzador=("-DCMAKE_CXX_COMPILER_LAUNCHER=$ccache" "-DCMAKE_C_COMPILER_LAUNCHER=$ccache")
fi
mkdir -p build
echo "configuring build/ (the whole output: build/configure.log)" >&2
# Plain diagnostics: the log is read by people and by the search for the
# first error below.
if ! cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COLOR_DIAGNOSTICS=OFF "${lanzador[@]}" \
  >build/configure.log 2>&1; then
  cat build/configure.log >&2
  echo "configuring failed: see build/configure.log" >&2
  exit 1
fi

# Ninja's own "[n/total]" lines, shown on one terminal line as they come
# (every line when the output is not a terminal), and all of it in the log.
export NINJA_STATUS="[%f/%t %p] "
set +e
cmake --build build -j"$(nproc)" --target "${objetivos[@]}" 2>&1 | tee build/build.log | {
  if [ -t 2 ]; then
    ancho=$(( $(tput cols 2>/dev/null || echo 100) - 1 ))
    while IFS= read -r linea; do
      case "$linea" in
        "["*) printf '\r\033[K%s' "${linea:0:$ancho}" >&2 ;;
      esac
    done
    printf '\n' >&2
  else
    grep --line-buffered '^\[' >&2 || true
  fi
}
estado=${PIPESTATUS[0]}
set -e
if [ "$estado" -ne 0 ]; then
  primero=$(grep -m1 -E '^[^ ]+:[0-9]+(:[0-9]+)?: (fatal )?error' build/build.log || true)
  [ -z "$primero" ] && primero=$(grep -m1 -E 'error|Error' build/build.log || true)
  echo "build failed at: ${primero:-see the log}" >&2
  grep -m1 -E -A12 '^FAILED:' build/build.log >&2 || true
  echo "the whole output: build/build.log" >&2
  exit 1
fi
