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

ImportThroughAdd "$WORK/M31 master.fits"
picture="$DATA/Images/00001.png"
WaitForFile "$picture" "picture after the import"
CloseMain run
ExpectEqual "$(Probe "select concat(captureDate,'|',catalogNumbers,'|',name,'|',constellation,'|',exposure) from image")" \
  "2024-04-08|M 31|Andromeda Galaxy|And|Gain 100, Exp 300.0 sec" "the imported row (from the header)"
ExpectEqual "$(identify -format '%m %wx%h' "$picture")" "PNG 96x64" "the stored picture"
Note "passed"
