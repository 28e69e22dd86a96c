#!/usr/bin/env bash
# Fuzzes the program's parsers of outside input with libFuzzer, under ASan
# and UBSan, in a build of its own (build-fuzz/, clang); never part of
# `make test`.
#
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
#   scripts/fuzz.sh list
#
# TARGET is one of the targets below; SECONDS (default 60) is how long it
# runs. Its seeds are tests/fuzz/TARGET/ (read only); what the run learns
# goes to build-fuzz/corpus/TARGET/ and an input that breaks the parser to
# build-fuzz/hallazgos/TARGET/, with the command that replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(configuracion campos fichas hoja reactivos calificacion html jpeg silueta gift moodle qti zip intento)
if [ $# -lt 1 ] || [ "$1" = list ]; then
  printf '%s\n' "${targets[@]}"
  [ $# -ge 1 ] && exit 0 || exit 2
fi
target=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
if ! printf '%s\n' "${targets[@]}" | grep -qx "$target"; then
  echo "unknown target '$target'; one of: ${targets[*]}" >&2
  exit 2
fi

# clang and its sanitizer and fuzzer runtimes, when missing.
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
./scripts/setup.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The build runs the artwork generator, itself built with the sanitizers.
export ASAN_OPTIONS=detect_leaks=0
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUENTIL_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "fuzz_$target" -- --no-print-directory >build-fuzz/build.log 2>&1 || {
  grep -E -B2 -A8 'error|Error' build-fuzz/build.log | head -n 80 >&2
  echo "build failed: see build-fuzz/build.log" >&2
  exit 1
}

corpus=build-fuzz/corpus/$target
hallazgos=build-fuzz/hallazgos/$target
mkdir -p "$corpus" "$hallazgos"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
exec "build-fuzz/fuzz/fuzz_$target" "$corpus" "tests/fuzz/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$hallazgos/" "$@"
