# A DataFolder that holds no catalogue: the program must not turn it into
# one. It reports "Unable to connect to database!", logs a line naming the
# folder, and the folder stays empty.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

empty="$WORK/no catalogue here"
mkdir "$empty"
WriteIni "$empty"

ExpectStartUpFailure run "Unable to connect to database!"

LogMessages > "$WORK/log-messages.txt"
ExpectLine "$WORK/log-messages.txt" "Data folder is '$empty'."
grep -vxF "Data folder is '$empty'." "$WORK/log-messages.txt" | grep -qF "$empty" ||
  Fail "no log line besides the folder line names the folder"

left=$(find "$empty" -mindepth 1)
[ -z "$left" ] || Fail "the folder without a catalogue gained files: $left"
Note "passed"
