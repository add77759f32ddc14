# Started straight from a desktop whose locale is C (no launcher to set a
# UTF-8 one), from a program folder whose name holds a non-ASCII letter and
# that is also the data folder: the program must still read that name as
# written, find its catalogue there and say so in its log.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

# A copy, not a link: the program finds its folder from the file it runs.
program="$WORK/program Ω"
mkdir "$program"
cp "$SKYFOLIO" "$program/Skyfolio"
SKYFOLIO="$program/Skyfolio"
CopyTemplate "$program"
# No DataFolder: the program folder is the data folder.
printf '[GENERAL]\n' > "$WORK/Skyfolio.ini"

export LC_ALL=C LANG=C
unset LC_CTYPE LANGUAGE
StartAndClose run
ExpectNoMessageBox run

LogMessages > "$WORK/log-messages.txt"
ExpectLine "$WORK/log-messages.txt" "Application folder is '$program'."
ExpectLine "$WORK/log-messages.txt" "Data folder is '$program'."
Note "passed"
