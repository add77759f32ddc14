# Two programs on one catalogue: the second gives up at once (the server
# would otherwise wait half a minute for the first one's files) and the
# first carries on and closes normally.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder


StartProgram first
first=$STARTED_PID
firstWindow=$(WaitForWindow "$first" "$kMainTitle" 60)
Note "first program's window $firstWindow is up"

StartProgram second
second=$STARTED_PID
# Well inside the server's own 30 s wait for a busy catalogue.
box=$(WaitForWindow "$second" '^Skyfolio$' 15)
Note "second program's message box $box is up"
ExpectEqual "$(cat "$WORK/messages-second.txt")" "Unable to connect to database!" "the second program's message"
AnswerWithReturn "$second" "$box"
WaitForExit "$second" 15
[ "$EXIT_STATUS" -ne 0 ] || Fail "the second program ended with status 0"
grep -q "is in use" "$WORK/Skyfolio.log" || Fail "no log line says the catalogue is in use"

IsRunning "$first" || Fail "the first program ended when the second one started"
xdotool search --all --onlyvisible --pid "$first" --name "$kMainTitle" > /dev/null ||
  Fail "the first program's window is gone"
[ ! -s "$WORK/messages-first.txt" ] || Fail "the first program showed a message: $(cat "$WORK/messages-first.txt")"

CloseWindow "$firstWindow"
WaitForExit "$first" 60
ExpectEqual "$EXIT_STATUS" 0 "the first program's exit status"
ExpectEqual "$(Probe "select value from settings where name='settings_slideShowInterval'")" 3 \
  "the catalogue after both programs"
Note "passed"
