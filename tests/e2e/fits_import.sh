# Adds a generated 16-bit FITS master through the Add button's file dialog;
# the record dialog opens filled from the header, Ok takes it as it is, and
# the row holds the header's date, object and exposure beside a PNG file.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder
[ -x "${FITS_MAKER:-}" ] || Fail "no FITS maker at ${FITS_MAKER:-}"

# The header's time is UTC; the program turns it into the machine's time.
export TZ=UTC0
"$FITS_MAKER" "$WORK/M31 master.fits" 96 64 OBJECT=M31 DATE-OBS=2024-04-08T21:30:00 EXPTIME=300 GAIN=100 \
  || Fail "cannot generate the FITS file"

StartMain run
window=$MAIN_WINDOW
eval "$(xdotool getwindowgeometry --shell "$window")"

# Into the list, then Tab to the Add button.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 || Fail "cannot click into the list"
sleep 0.5
xdotool key --clearmodifiers Tab || Fail "cannot move to the Add button"
sleep 0.3
xdotool key --clearmodifiers space || Fail "cannot press Add"
chooser=$(WaitForWindow "$STARTED_PID" '^Choose an image to import$' 30)
Note "file dialog $chooser is up"
xdotool windowfocus --sync "$chooser" 2> /dev/null || true
xdotool key --clearmodifiers ctrl+l
sleep 0.5
xdotool type --delay 20 "$WORK/M31 master.fits"
sleep 0.3
xdotool key --clearmodifiers Return
record=$(WaitForWindow "$STARTED_PID" '^Import new image$' 30)
Note "record dialog $record is up"
AnswerWithReturn "$STARTED_PID" "$record"

picture="$DATA/Images/00001.png"
deadline=$((SECONDS + 30))
until [ -f "$picture" ]; do
  [ "$SECONDS" -le "$deadline" ] || Fail "no picture at $picture after the import"
  sleep 0.2
done
CloseMain run
ExpectEqual "$(Probe "select concat(captureDate,'|',catalogNumbers,'|',name,'|',constellation,'|',exposure) from image")" \
  "2024-04-08|M 31|Andromeda Galaxy|And|Gain 100, Exp 300.0 sec" "the imported row (from the header)"
ExpectEqual "$(identify -format '%m %wx%h' "$picture")" "PNG 96x64" "the stored picture"
Note "passed"
