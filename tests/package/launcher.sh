# The launcher's preparation of the working folder, on a stand-in program
# folder whose "Skyfolio" only notes where and how it was started and whose
# catalogue tool only makes the db folder. No display or server needed.
#   launcher.sh LAUNCHER

set -euo pipefail
LAUNCHER=$1

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

ROOT=$(mktemp -d "${TMPDIR:-/tmp}/skyfolio launcher Ω XXXXXX")
trap 'rm -rf "$ROOT"' EXIT

# An unpacked package: usr/bin/skyfolio beside usr/lib/skyfolio.
PROGRAM="$ROOT/usr/lib/skyfolio"
mkdir -p "$ROOT/usr/bin" "$PROGRAM/Resources"
install -m 755 "$LAUNCHER" "$ROOT/usr/bin/skyfolio"
echo installed > "$PROGRAM/Resources/Logo.png"
echo "# VERSION 1.0" > "$PROGRAM/SkyfolioUpdate.sql"
echo "create table image (id int);" > "$PROGRAM/schema.sql"
cat > "$PROGRAM/Skyfolio" <<'STUB'
#!/bin/bash
{ pwd; locale charmap; } > "$(pwd)/started.txt"
STUB
cat > "$PROGRAM/skyfolio-create-catalogue" <<'STUB'
#!/bin/bash
mkdir -p "$1/db" && echo "$2" > "$1/db/made-from.txt" && echo made >> "$1/db/count.txt"
STUB
chmod +x "$PROGRAM/Skyfolio" "$PROGRAM/skyfolio-create-catalogue"

# RunLauncher HOME_DIR [VAR=VALUE...]: runs the unpacked launcher with a
# clean environment; its output goes to $ROOT/out.txt, its status to STATUS.
RunLauncher() {
  local home=$1
  shift
  STATUS=0
  env -i PATH="$PATH" HOME="$home" DISPLAY=:fake "$@" "$ROOT/usr/bin/skyfolio" > "$ROOT/out.txt" 2>&1 || STATUS=$?
}

ExpectFile() {
  [ -f "$1" ] || Fail "$2: no $1"
}

echo "-- first run: the working folder, its INI file and the catalogue are made"
HOME1="$ROOT/home one"
mkdir -p "$HOME1"
WORK="$HOME1/.local/share/skyfolio"
RunLauncher "$HOME1"
[ "$STATUS" -eq 0 ] || Fail "first run ended with $STATUS: $(cat "$ROOT/out.txt")"
[ "$(cat "$WORK/Skyfolio.ini")" = "$(printf '[GENERAL]\nDataFolder=%s' "$WORK")" ] ||
  Fail "unexpected first INI file: $(cat "$WORK/Skyfolio.ini")"
[ "$(head -n 1 "$WORK/started.txt")" = "$WORK" ] || Fail "the program did not start in $WORK"
# A bare environment has no locale; the program still gets UTF-8.
[ "$(sed -n 2p "$WORK/started.txt")" = UTF-8 ] || Fail "the program started without a UTF-8 locale"
[ "$(cat "$WORK/db/made-from.txt")" = "$PROGRAM/schema.sql" ] || Fail "the catalogue was not made from the installed schema"
[ "$(cat "$WORK/Resources/Logo.png")" = installed ] || Fail "Resources not copied"
ExpectFile "$WORK/SkyfolioUpdate.sql" "first run"

echo "-- second run: the user's INI file stays, Resources and the update script are refreshed, the catalogue is kept"
printf '[GENERAL]\nDataFolder=%s\nShowDatabaseTab=yes\n' "$WORK" > "$WORK/Skyfolio.ini"
echo stale > "$WORK/Resources/Logo.png"
echo "left over" > "$WORK/Resources/Old.png"
echo "# stale" > "$WORK/SkyfolioUpdate.sql"
RunLauncher "$HOME1"
[ "$STATUS" -eq 0 ] || Fail "second run ended with $STATUS: $(cat "$ROOT/out.txt")"
grep -qx 'ShowDatabaseTab=yes' "$WORK/Skyfolio.ini" || Fail "the user's INI file was overwritten"
[ "$(cat "$WORK/Resources/Logo.png")" = installed ] || Fail "Resources not refreshed"
[ ! -e "$WORK/Resources/Old.png" ] || Fail "a file the installed Resources lack survived the refresh"
[ ! -e "$WORK/Resources.new" ] || Fail "the refresh left its staging folder"
cmp -s "$WORK/SkyfolioUpdate.sql" "$PROGRAM/SkyfolioUpdate.sql" || Fail "SkyfolioUpdate.sql not refreshed"
[ "$(wc -l < "$WORK/db/count.txt")" -eq 1 ] || Fail "an existing catalogue was made again"

echo "-- a relative DataFolder is taken from the working folder"
printf '[GENERAL]\nDataFolder = catalogue \n' > "$WORK/Skyfolio.ini"
RunLauncher "$HOME1"
[ "$STATUS" -eq 0 ] || Fail "relative DataFolder run ended with $STATUS"
[ -d "$WORK/catalogue/db" ] || Fail "no catalogue in the relative data folder"

echo "-- a catalogue on a database server: the data folder (the pictures' folder) gains no catalogue"
mkdir -p "$WORK/shared pictures"
printf '[GENERAL]\nDataFolder=%s\n[DATABASE]\nServer = Yes\n' "$WORK/shared pictures" > "$WORK/Skyfolio.ini"
rm -f "$WORK/started.txt"
RunLauncher "$HOME1"
[ "$STATUS" -eq 0 ] || Fail "server mode run ended with $STATUS: $(cat "$ROOT/out.txt")"
ExpectFile "$WORK/started.txt" "server mode run"
[ ! -e "$WORK/shared pictures/db" ] || Fail "a catalogue was made in the data folder of a server catalogue"

echo "-- XDG_DATA_HOME is used when absolute and ignored when relative"
HOME2="$ROOT/home two"
mkdir -p "$HOME2"
RunLauncher "$HOME2" XDG_DATA_HOME="$ROOT/xdg data"
[ "$STATUS" -eq 0 ] || Fail "XDG run ended with $STATUS"
ExpectFile "$ROOT/xdg data/skyfolio/Skyfolio.ini" "absolute XDG_DATA_HOME"
[ ! -e "$HOME2/.local" ] || Fail "an absolute XDG_DATA_HOME still used ~/.local"
(cd "$ROOT" && RunLauncher "$HOME2" XDG_DATA_HOME="relative")
ExpectFile "$HOME2/.local/share/skyfolio/Skyfolio.ini" "relative XDG_DATA_HOME"
[ ! -e "$ROOT/relative" ] || Fail "a relative XDG_DATA_HOME was used"

echo "-- refusals: no display, an empty DataFolder, a program folder without its files"
HOME3="$ROOT/home three"
mkdir -p "$HOME3"
STATUS=0
env -i PATH="$PATH" HOME="$HOME3" "$ROOT/usr/bin/skyfolio" > "$ROOT/out.txt" 2>&1 || STATUS=$?
[ "$STATUS" -ne 0 ] && grep -q "no display" "$ROOT/out.txt" || Fail "no complaint about the missing display"
[ ! -e "$HOME3/.local" ] || Fail "a run without a display made the working folder"

printf '[GENERAL]\nDataFolder=\n' > "$WORK/Skyfolio.ini"
rm -f "$WORK/started.txt"
RunLauncher "$HOME1"
[ "$STATUS" -ne 0 ] && grep -q "has no DataFolder" "$ROOT/out.txt" || Fail "an empty DataFolder was not refused"
[ ! -e "$WORK/started.txt" ] || Fail "the program started without a data folder"

rm "$PROGRAM/schema.sql"
RunLauncher "$HOME3"
[ "$STATUS" -ne 0 ] && grep -q "schema.sql is missing" "$ROOT/out.txt" || Fail "a broken program folder was not reported"
echo "passed"
