#!/usr/bin/env bash
# lintian has no error to report on the package; its warnings and notes are
# printed for the reader.
#   lintian.sh DEB-DIR
set -euo pipefail
. "$(dirname "$0")/comun.sh"
deb=$(paquete_de "$1")
command -v lintian >/dev/null || falla "lintian is not installed (scripts/setup.sh installs it)"
estado=0
informe=$(lintian --pedantic --display-info --fail-on error "$deb" 2>&1) || estado=$?
echo "$informe"
[ $estado -ne 2 ] || falla "lintian could not check the package"
! echo "$informe" | grep -q '^E: ' && [ $estado -eq 0 ] || falla "lintian reports errors"
echo "lintian: 0 errors, $(echo "$informe" | grep -c '^W: ' || true) warnings, $(echo "$informe" | grep -c '^[IP]: ' || true) notes"
