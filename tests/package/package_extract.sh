# The package unpacked into a temporary root (not installed) runs: its
# launcher, started with a fresh HOME, prepares the working folder, makes a
# new catalogue and shows the main window; after it is closed the catalogue
# and the settings are under the fresh XDG folder.
#   package_extract.sh deb=DEB probe=... template=... closer=... (the e2e arguments)

# shellcheck source=../e2e/e2e_common.sh
source "$(dirname "$0")/../e2e/e2e_common.sh"

deb=
rest=()
for argument in "$@"; do
  case "$argument" in
    deb=*) deb=${argument#*=} ;;
    *) rest+=("$argument") ;;
  esac
done
ParseArguments "${rest[@]}"
RequireDisplay
[ -f "$deb" ] || Fail "no package at $deb"

# Cleanup (e2e_common.sh) removes $WORK and stops what was started.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/skyfolio package Ω XXXXXX")
trap Cleanup EXIT
ROOT="$WORK/root"
HOME_DIR="$WORK/home"
mkdir -p "$ROOT" "$HOME_DIR"
dpkg-deb -x "$deb" "$ROOT" || Fail "dpkg-deb cannot unpack $deb"

LAUNCHER="$ROOT/usr/bin/skyfolio"
[ -x "$LAUNCHER" ] || Fail "the package has no executable launcher"
[ -f "$ROOT/usr/lib/skyfolio/Skyfolio.pdf" ] || Fail "the manual is not beside the program"

# StartLauncher TAG: runs the unpacked launcher as a new user would, with a
# HOME of its own and no XDG variables.
StartLauncher() {
  local display=(DISPLAY="$DISPLAY") sanitizers
  [ -n "${XAUTHORITY:-}" ] && display+=(XAUTHORITY="$XAUTHORITY")
  mapfile -t sanitizers < <(SanitizerOptions)
  env -i PATH="$PATH" HOME="$HOME_DIR" "${display[@]}" "${sanitizers[@]}" NO_AT_BRIDGE=1 \
    "$LAUNCHER" > "$WORK/$1.out" 2> "$WORK/$1.err" &
  STARTED_PID=$!
  E2E_STARTED+=("$STARTED_PID")
}

FOLDER="$HOME_DIR/.local/share/skyfolio"
unpacked=$(FolderFingerprint "$ROOT")
for run in 1 2; do
  Note "start $run of the unpacked launcher"
  StartLauncher "run$run"
  MAIN_WINDOW=$(WaitForWindow "$STARTED_PID" "$kMainTitle" 90)
  CloseMain "run$run"
done

[ -f "$FOLDER/Skyfolio.ini" ] || Fail "no Skyfolio.ini in $FOLDER"
grep -qxF "DataFolder=$FOLDER" "$FOLDER/Skyfolio.ini" || Fail "the INI file does not name $FOLDER"
[ -d "$FOLDER/db" ] || Fail "no catalogue in $FOLDER"
cmp -s "$FOLDER/Resources/Logo.png" "$ROOT/usr/lib/skyfolio/Resources/Logo.png" || Fail "Resources not copied from the package"
[ -f "$FOLDER/SkyfolioUpdate.sql" ] || Fail "no SkyfolioUpdate.sql in $FOLDER"

# Both runs logged to the working folder, from the unpacked program folder.
log=$(sed 's/^.* : //' "$FOLDER/Skyfolio.log")
ExpectEqual "$(grep -c "^Skyfolio version $kVersionPattern starting\\.\\.\\.\$" <<< "$log")" 2 "starts in the log"
grep -qxF "Application folder is '$(readlink -f "$ROOT/usr/lib/skyfolio")'." <<< "$log" ||
  Fail "the program did not run from the unpacked folder: $log"

# The settings were written back into the new catalogue, which is empty.
ExpectEqual "$(Probe "select value from settings where name='settings_slideShowInterval'" "$FOLDER")" 3 \
  "the slideshow interval saved on exit"
ExpectEqual "$(Probe "select count(*) from image" "$FOLDER")" 0 "images in the new catalogue"
[ "$(FolderFingerprint "$ROOT")" = "$unpacked" ] || Fail "running the program changed its own files"
Note "passed"
