#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (program,
# installation tool, demo installation in build/quentil/, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" -- --no-print-directory >build/build.log 2>&1 || {
  grep -E -B2 -A8 'error|Error' build/build.log | head -n 80 >&2
  echo "build failed: see build/build.log" >&2
  exit 1
}
