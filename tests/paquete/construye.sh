#!/usr/bin/env bash
# The fixture: the package made once per test run from the build, into a
# folder of its own (the one `make package` writes is left alone).
#   construye.sh BUILD-DIR OUT-DIR
set -euo pipefail
build=$1
salida=$2
rm -rf "$salida"
mkdir -p "$salida"
if ! cpack -G DEB -B "$salida" --config "$build/CPackConfig.cmake" >"$salida/cpack.log" 2>&1; then
    cat "$salida/cpack.log" >&2
    echo "FAIL: cpack could not make the package" >&2
    exit 1
fi
rm -rf "$salida/_CPack_Packages"
ls "$salida"/quentil_*.deb
