#!/usr/bin/env bash
# The package's name, its files with their modes, and the control fields
# that make it install and work: dependencies from the binaries and the ones
# they load at run time.
#   contenido.sh DEB-DIR VERSION EXPECTED-LIST
set -euo pipefail
. "$(dirname "$0")/comun.sh"
deb=$(paquete_de "$1")
version=$2
esperada=$3

[ "$(basename "$deb")" = "quentil_${version}_$(dpkg --print-architecture).deb" ] ||
    falla "package file named $(basename "$deb")"

# Every file, with its mode: programs executable, everything else not.
lista=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' | sort -k2)
if ! diff <(sort "$esperada") <(echo "$lista" | awk '{print $2}'); then
    falla "the package's files differ from $esperada (< expected, > in the package)"
fi
malos=$(echo "$lista" | awk '
    $2 ~ /^usr\/(bin|libexec)\// { if ($1 != "-rwxr-xr-x") print }
    $2 !~ /^usr\/(bin|libexec)\// { if ($1 != "-rw-r--r--") print }')
[ -z "$malos" ] || falla "files with a wrong mode: $malos"
dpkg-deb -c "$deb" | awk '{ if ($2 != "root/root") { print; bad = 1 } } END { exit bad }' ||
    falla "files not owned by root"

campo() { dpkg-deb -f "$deb" "$1"; }
[ "$(campo Package)" = quentil ] || falla "Package: $(campo Package)"
[ "$(campo Version)" = "$version" ] || falla "Version: $(campo Version)"
depende=$(campo Depends)
for d in 'libqt6sql6-sqlite' 'libqt6widgets6 (>= ' 'libqt6gui6 (>= ' 'libpulse0 (>= ' 'libespeak-ng1 (>= ' 'espeak-ng-data' 'libcups2 (>= ' \
    'libjpeg62-turbo (>= ' 'libzip4 (>= ' 'fonts-liberation' 'fonts-dejavu-core'; do
    case "$depende" in *"$d"*) ;; *) falla "Depends lacks $d: $depende" ;; esac
done
case "$(campo Recommends)" in *libqt6sql6-psql*) ;; *) falla "Recommends lacks libqt6sql6-psql" ;; esac
[ "$(campo Section)" = education ] || falla "Section: $(campo Section)"
echo "$(basename "$deb"): $(echo "$lista" | wc -l) files, Depends: $depende"
