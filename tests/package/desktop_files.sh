# The desktop entry, the AppStream metainfo and the icons: each passes its
# validator and all of them use the one application id.
#   desktop_files.sh SOURCE_DIR(data/linux) STAGED_DIR(build's data/linux) APP_ID

set -euo pipefail
SOURCE=$1
STAGED=$2
ID=$3

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop="$SOURCE/applications/$ID.desktop"
metainfo="$SOURCE/metainfo/$ID.metainfo.xml"

desktop-file-validate "$desktop" || Fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || Fail "appstreamcli rejects $metainfo"

Key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(Key Icon)" = "$ID" ] || Fail "Icon=$(Key Icon), expected $ID"
[ "$(Key Exec | cut -d' ' -f1)" = skyfolio ] || Fail "Exec does not start the launcher: $(Key Exec)"
grep -qF "<id>$ID</id>" "$metainfo" || Fail "the metainfo's id is not $ID"
grep -qF "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
  Fail "the metainfo does not launch $ID.desktop"

[ -f "$SOURCE/icons/hicolor/scalable/apps/$ID.svg" ] || Fail "no scalable icon named $ID.svg"
for size in 48 128 256; do
  png="$STAGED/icons/hicolor/${size}x${size}/apps/$ID.png"
  [ -f "$png" ] || Fail "no ${size} px icon at $png"
  actual=$(identify -format '%wx%h' "$png")
  [ "$actual" = "${size}x${size}" ] || Fail "$png is $actual, expected ${size}x${size}"
done
echo "passed"
