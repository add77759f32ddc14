# Starts the program in a fresh working folder, closes its window the way a
# window manager does, and checks the log and the settings it wrote back.
# A second start appends to the same log.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

applicationFolder=$(dirname "$(readlink -f "$SKYFOLIO")")

# Values the program must read and write back unchanged, and one it must
# replace (a zero interval becomes 3).
SetSetting settings_slideShowInterval 0
SetSetting filter_name "O''Neil \\\\ Ω"
ExpectEqual "$(Probe "select value from settings where name='filter_name'")" "O'Neil \\ Ω" "the prepared filter_name"

for run in 1 2; do
  Note "start $run"
  StartAndClose "run$run"
  ExpectNoMessageBox "run$run"
  # The embedded server keeps quiet on a plain start.
  if grep -Eiq 'mysql|mariadb|innodb|\[(ERROR|Warning|Note)\]' "$WORK/run$run.err"; then
    Fail "the database server wrote to stderr: $(cat "$WORK/run$run.err")"
  fi

  LogMessages > "$WORK/log-messages.txt"
  ExpectLine "$WORK/log-messages.txt" "$kStartLine"
  ExpectLine "$WORK/log-messages.txt" "Application folder is '$applicationFolder'."
  ExpectLine "$WORK/log-messages.txt" "Data folder is '$DATA'."
  ExpectEqual "$(grep -c "^Skyfolio version $kVersionPattern starting\\.\\.\\.\$" "$WORK/log-messages.txt")" "$run" \
    "version lines in the log after start $run"
  head -n 1 "$WORK/log-messages.txt" | grep -qxF "$kStartLine" ||
    Fail "the log does not begin with the version line"

  [ ! -e "$DATA/Skyfolio.lock" ] || flock -n "$DATA/Skyfolio.lock" true ||
    Fail "the catalogue is still locked after the program ended"

  ExpectEqual "$(Probe "select value from settings where name='settings_slideShowInterval'")" 3 \
    "settings_slideShowInterval after start $run"
  ExpectEqual "$(Probe "select value from settings where name='filter_name'")" "O'Neil \\ Ω" \
    "filter_name after start $run (escaped exactly once)"
  ExpectEqual "$(Probe "select count(*) from settings where name='filter_name'")" 1 "filter_name rows"
done
Note "passed"
