#!/usr/bin/env bash
# Makes the Debian package from the build in build/: build/quentil_<version>_<arch>.deb.
set -euo pipefail
cd "$(dirname "$0")/../build"
cpack -G DEB >cpack.log 2>&1 || {
  tail -n 40 cpack.log >&2
  echo "packaging failed: see build/cpack.log" >&2
  exit 1
}
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' cpack.log
