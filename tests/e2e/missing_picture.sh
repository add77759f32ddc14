# A Resources folder without one of its pictures: the program says so, ends
# with a failure status once the box is answered, and never starts the
# database, so the data folder stays exactly as it was.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

rm "$WORK/Resources/moon_phase_100.png"
FolderFingerprint "$DATA" > "$WORK/before.txt"

ExpectStartUpFailure run "Unable to load the symbology set!"

LogMessages > "$WORK/log-messages.txt"
ExpectLine "$WORK/log-messages.txt" "$kStartLine"
ExpectLine "$WORK/log-messages.txt" "Data folder is '$DATA'."
# Nothing after the folder lines: the database was never started.
unexpected=$(grep -vxF -e "$kStartLine" -e "Data folder is '$DATA'." "$WORK/log-messages.txt" |
  grep -v "^Application folder is '.*'\.$" || true)
[ -z "$unexpected" ] || Fail "the log holds more than the start lines: $unexpected"

[ ! -e "$DATA/Skyfolio.lock" ] || Fail "the data folder gained a lock file"
FolderFingerprint "$DATA" > "$WORK/after.txt"
diff "$WORK/before.txt" "$WORK/after.txt" > "$WORK/changes.txt" || Fail "the data folder changed: $(cat "$WORK/changes.txt")"
Note "passed"
