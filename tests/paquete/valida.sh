#!/usr/bin/env bash
# The menu entry and the software centre's description, as the package
# installs them: both validate, and what they name is in the package.
#   valida.sh DEB-DIR
set -euo pipefail
. "$(dirname "$0")/comun.sh"
deb=$(paquete_de "$1")
prepara_temporal
desempaca "$deb"

id=org.veldrix.Quentil
entrada="$RAIZ/usr/share/applications/$id.desktop"
meta="$RAIZ/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$entrada" || falla "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$meta" || falla "appstreamcli rejects $id.metainfo.xml"

orden=$(sed -n 's/^Exec=//p' "$entrada")
[ -x "$RAIZ/usr/bin/${orden%% *}" ] || falla "the entry runs \"$orden\", which the package does not put on the PATH"
icono=$(sed -n 's/^Icon=//p' "$entrada")
for lado in 16 22 24 32 48 64 128 256; do
    png="$RAIZ/usr/share/icons/hicolor/${lado}x$lado/apps/$icono.png"
    [ -f "$png" ] || falla "no $lado pixel icon $icono"
    # A PNG that size: width and height stand at bytes 16 to 23.
    [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$lado" "$lado")" ] ||
        falla "$png is not $lado x $lado"
done
grep -q '<svg' "$RAIZ/usr/share/icons/hicolor/scalable/apps/$icono.svg" || falla "no scalable icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || falla "the metainfo launches no $id.desktop"
for lengua in '' ' xml:lang="es"'; do
    grep -q "<p$lengua>" "$meta" || falla "the description lacks paragraphs${lengua:- in English}"
done
grep -q '<image>https://' "$meta" || falla "the metainfo shows no screenshot"
echo "desktop entry and metainfo validate; command $orden, icon $icono"
