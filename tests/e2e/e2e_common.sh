# Shared by the end-to-end scenarios; sourced, never run on its own.
#
# A scenario is called with NAME=PATH arguments (see CMakeLists.txt) and
# gets: a fresh working folder laid out as the user's ($WORK, its name holds
# a blank and a non-ASCII letter), a copy of the template catalogue as its
# data folder ($DATA), helpers to start the program there, find its windows
# with xdotool, close them and wait for the process, and checks that stop
# the scenario with a message. Every wait is bounded.

# The names set here are read by the scenarios that source this file.
# shellcheck disable=SC2034

set -euo pipefail

E2E_STARTED=()

# The program's version, as the source gives it, and as a pattern.
kVersion=$(sed -n 's/.*kApplicationVersion = "\(.*\)";.*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../src/base/version.h")
readonly kVersion
readonly kVersionPattern=${kVersion//./\\.}
# The version line the log begins each start with.
readonly kStartLine="Skyfolio version $kVersion starting..."
# The main window's title, as a WaitForWindow pattern.
readonly kMainTitle="^Skyfolio - version $kVersionPattern\$"

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

Note() { echo "-- $*"; }

ParseArguments() {
  local argument
  for argument in "$@"; do
    case "$argument" in
      skyfolio=*) SKYFOLIO=${argument#*=} ;;
      create_tool=*) CREATE_TOOL=${argument#*=} ;;
      probe=*) PROBE=${argument#*=} ;;
      resources=*) RESOURCES=${argument#*=} ;;
      update_script=*) UPDATE_SCRIPT=${argument#*=} ;;
      template=*) TEMPLATE=${argument#*=} ;;
      closer=*) CLOSER=${argument#*=} ;;
      spy=*) SPY=${argument#*=} ;;
      driver=*) DRIVER=${argument#*=} ;;
      fits_maker=*) FITS_MAKER=${argument#*=} ;;
      server_folder=*) SERVER_FOLDER=${argument#*=} ;;
      *) Fail "unknown argument: $argument" ;;
    esac
  done
  [ -x "$PROBE" ] || Fail "no probe at $PROBE"
  [ -d "$TEMPLATE/db" ] || Fail "no template catalogue at $TEMPLATE"
}

# The sanitizer options the tests run with (a build with SKYFOLIO_ASAN), as
# NAME=VALUE words for a run under "env -i", which would drop them.
SanitizerOptions() {
  local name
  for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -n "${!name:-}" ] && echo "$name=${!name}"
  done
  return 0
}

RequireDisplay() {
  [ -n "${DISPLAY:-}" ] || Fail "no X display: run this test under xvfb-run"
  command -v xdotool > /dev/null || Fail "xdotool is not installed"
  xdotool getmouselocation > /dev/null 2>&1 || Fail "cannot reach the X display $DISPLAY"
}

Cleanup() {
  local status=$?
  local pid
  for pid in "${E2E_STARTED[@]}"; do
    if IsRunning "$pid"; then
      echo "stopping left-over process $pid" >&2
      kill -9 "$pid" 2> /dev/null || true
    fi
  done
  wait 2> /dev/null || true
  if [ "$status" -ne 0 ] && [ -n "${WORK:-}" ]; then
    local file
    for file in "$WORK"/Skyfolio.log "$WORK"/*.out "$WORK"/*.err "$WORK"/messages-*.txt; do
      [ -f "$file" ] || continue
      echo "==== ${file#"$WORK"/}" >&2
      tail -n 40 "$file" >&2
    done
  fi
  [ -n "${WORK:-}" ] && rm -rf "$WORK"
  [ -n "${SPY_COPY_FOLDER:-}" ] && rm -rf "$SPY_COPY_FOLDER"
  return "$status"
}

# Lays out $WORK as a user's working folder on a copy of the template.
MakeWorkingFolder() {
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/skyfolio e2e Ω XXXXXX")
  trap Cleanup EXIT
  cp -r "$RESOURCES" "$WORK/Resources"
  cp "$UPDATE_SCRIPT" "$WORK/SkyfolioUpdate.sql"
  DATA="$WORK/data"
  CopyTemplate "$DATA"
  # The program's start-up turns on solving after import in a catalogue
  # without the setting: each picture a scenario imports would start a
  # solve-field run nobody asked for.
  Probe "insert into settings(name,value) values ('settings_solveAfterImport','false')" > /dev/null
  rm -f "$DATA/Skyfolio.lock"  # the probe's, as the template's
  WriteIni "$DATA"
  if [ -n "${SPY:-}" ]; then
    # LD_PRELOAD splits its list at blanks and colons.
    SPY_COPY_FOLDER=$(mktemp -d "${TMPDIR:-/tmp}/skyfolio-e2e-spy.XXXXXX")
    cp "$SPY" "$SPY_COPY_FOLDER/spy.so"
  fi
}

# The template catalogue's files, without the lock file the tool left.
CopyTemplate() {
  local target=$1 entry
  mkdir -p "$target"
  for entry in "$TEMPLATE"/* "$TEMPLATE"/.[!.]*; do
    [ -e "$entry" ] || continue
    [ "$(basename "$entry")" = Skyfolio.lock ] && continue
    cp -r "$entry" "$target/"
  done
}

WriteIni() {
  printf '[GENERAL]\nDataFolder=%s\n' "$1" > "$WORK/Skyfolio.ini"
}

# Prints the rows of one statement on a data folder (default $DATA).
Probe() {
  local sql=$1 folder=${2:-$DATA}
  "$PROBE" "$folder" "$sql" || Fail "the probe could not run \"$sql\" on $folder"
}

# SetSetting NAME VALUE: stores VALUE (written as inside an SQL literal) as
# the settings row NAME of $DATA.
SetSetting() {
  Probe "update settings set value='$2' where name='$1'"
}

IsRunning() {
  local state
  [ -r "/proc/$1/stat" ] || return 1
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# StartProgram TAG: starts the program in $WORK; its output goes to
# $WORK/TAG.out and .err, the texts of its message boxes to
# $WORK/messages-TAG.txt. Sets STARTED_PID.
StartProgram() {
  local tag=$1
  (
    cd "$WORK"
    export NO_AT_BRIDGE=1
    if [ -n "${SPY_COPY_FOLDER:-}" ]; then
      export LD_PRELOAD="$SPY_COPY_FOLDER/spy.so"
      export SKYFOLIO_E2E_MESSAGES="$WORK/messages-$tag.txt"
    fi
    exec "$SKYFOLIO"
  ) > "$WORK/$tag.out" 2> "$WORK/$tag.err" &
  STARTED_PID=$!
  E2E_STARTED+=("$STARTED_PID")
}

# WaitForWindow PID TITLE_REGEX SECONDS: prints the id of the process's
# visible window whose title matches; fails when the process ends first or
# the time is up.
WaitForWindow() {
  local pid=$1 title=$2 deadline=$((SECONDS + $3)) id
  while [ "$SECONDS" -le "$deadline" ]; do
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2> /dev/null | head -n 1) || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    IsRunning "$pid" || Fail "process $pid ended before a window titled /$title/ appeared"
    sleep 0.1
  done
  Fail "no window titled /$title/ from process $pid within $3 s"
}

# AnswerWithReturn PID WINDOW: gives the window the keyboard focus and
# presses Return, as a user answering a message box would, until the window
# goes away (a key pressed while the box is still being set up can be lost).
AnswerWithReturn() {
  local pid=$1 window=$2 attempt deadline
  for attempt in 1 2 3; do
    xdotool windowfocus --sync "$window" 2> /dev/null || true
    xdotool key --clearmodifiers Return || Fail "cannot press Return"
    deadline=$((SECONDS + 5))
    while [ "$SECONDS" -le "$deadline" ]; do
      IsRunning "$pid" || return 0
      xdotool search --all --onlyvisible --pid "$pid" --name '.' 2> /dev/null | grep -qx "$window" || return 0
      sleep 0.1
    done
  done
  Fail "window $window did not go away after Return was pressed $attempt times"
}

CloseWindow() {
  "$CLOSER" "$1" || Fail "cannot ask window $1 to close"
}

# WaitForExit PID SECONDS: waits for the process to end and sets
# EXIT_STATUS; fails when it is still running after SECONDS.
WaitForExit() {
  local pid=$1 deadline=$((SECONDS + $2))
  while IsRunning "$pid"; do
    [ "$SECONDS" -le "$deadline" ] || Fail "process $pid still running after $2 s"
    sleep 0.1
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# The log's messages without their time stamps.
LogMessages() {
  sed 's/^[A-Z][a-z][a-z] [A-Z][a-z][a-z] [ 0-9][0-9] [0-9:]\{8\} [0-9]\{4\}\( : \)\{0,1\}//' "$WORK/Skyfolio.log"
}

ExpectLine() {
  local file=$1 line=$2
  grep -qxF -- "$line" "$file" || Fail "$(basename "$file") lacks the line: $line"
}

ExpectEqual() {
  [ "$1" = "$2" ] || Fail "$3: expected '$2', got '$1'"
}

# A listing of every file under a folder with its checksum, to compare a
# folder before and after a run byte for byte.
FolderFingerprint() {
  (cd "$1" && find . -printf '%y %p\n' | LC_ALL=C sort && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# Starts the program as run NAME, expects start-up to stop with a message
# box saying MESSAGE, answers it and expects a non-zero exit status.
ExpectStartUpFailure() {
  local name=$1 message=$2 pid box
  StartProgram "$name"
  pid=$STARTED_PID
  box=$(WaitForWindow "$pid" '^Skyfolio$' 60)
  Note "message box $box is up"
  AnswerWithReturn "$pid" "$box"
  WaitForExit "$pid" 30
  [ "$EXIT_STATUS" -ne 0 ] || Fail "the program ended with status 0 after failing to start"
  ExpectEqual "$(cat "$WORK/messages-$name.txt")" "$message" "the message box text"
}

# StartMain TAG: starts the program as run TAG and waits for its main window;
# sets STARTED_PID and MAIN_WINDOW.
StartMain() {
  StartProgram "$1"
  MAIN_WINDOW=$(WaitForWindow "$STARTED_PID" "$kMainTitle" 60)
}

# CloseMain TAG: closes the main window of the run started last and expects
# the process to end with status 0.
# ImportThroughAdd FILE [shift]: from the main window (its geometry in X, Y,
# WIDTH and HEIGHT), into the list, Tab to the Add button and press it (with
# SHIFT for "shift", so the record dialog starts from the last record), FILE
# typed into the file dialog, then Ok in the record dialog.
ImportThroughAdd() {
  local file=$1 how=${2:-} chooser record
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 || Fail "cannot click into the list"
  sleep 0.5
  xdotool key --clearmodifiers Tab || Fail "cannot move to the Add button"
  sleep 0.3
  if [ "$how" = shift ]; then
    # A button fires as its key comes up: SHIFT goes down in between.
    xdotool keydown space keydown shift keyup space keyup shift || Fail "cannot press Add"
  else
    xdotool key --clearmodifiers space || Fail "cannot press Add"
  fi
  chooser=$(WaitForWindow "$STARTED_PID" '^Choose an image to import$' 30)
  Note "file dialog $chooser is up"
  xdotool windowfocus --sync "$chooser" 2> /dev/null || true
  xdotool key --clearmodifiers ctrl+l
  sleep 0.5
  xdotool type --delay 20 "$file"
  sleep 0.3
  xdotool key --clearmodifiers Return
  record=$(WaitForWindow "$STARTED_PID" '^Import new image$' 30)
  Note "record dialog $record is up"
  AnswerWithReturn "$STARTED_PID" "$record"
}

# WaitForFile PATH WHAT: until PATH exists, 30 seconds at most.
WaitForFile() {
  local path=$1 what=$2 deadline=$((SECONDS + 30))
  until [ -f "$path" ]; do
    [ "$SECONDS" -le "$deadline" ] || Fail "no $what at $path"
    sleep 0.2
  done
}

CloseMain() {
  CloseWindow "$MAIN_WINDOW"
  WaitForExit "$STARTED_PID" 60
  ExpectEqual "$EXIT_STATUS" 0 "exit status of run $1"
}

# StartAndClose TAG: one run of the program that only opens and closes its
# main window.
StartAndClose() {
  StartMain "$1"
  CloseMain "$1"
}

# ExpectNoMessageBox TAG: run TAG showed no message box (needs the spy).
ExpectNoMessageBox() {
  [ ! -s "$WORK/messages-$1.txt" ] || Fail "run $1 showed a message box: $(cat "$WORK/messages-$1.txt")"
}

# StartDriver TAG: the driver ($DRIVER) on $DATA, reading commands from
# descriptor 3; its output goes to $WORK/TAG.out and .err. Sets STARTED_PID.
StartDriver() {
  local tag=$1
  rm -f "$WORK/commands"
  mkfifo "$WORK/commands"
  "$DRIVER" "$DATA" < "$WORK/commands" > "$WORK/$tag.out" 2> "$WORK/$tag.err" &
  STARTED_PID=$!
  E2E_STARTED+=("$STARTED_PID")
  exec 3> "$WORK/commands"
}

# WaitForLines TAG PID COUNT PATTERN SECONDS: until the driver has printed
# COUNT lines matching PATTERN.
WaitForLines() {
  local tag=$1 pid=$2 count=$3 pattern=$4 deadline=$((SECONDS + $5))
  while [ "$(grep -c -- "$pattern" "$WORK/$tag.out" || true)" -lt "$count" ]; do
    IsRunning "$pid" || Fail "the driver ended early: $(cat "$WORK/$tag.err")"
    [ "$SECONDS" -le "$deadline" ] || Fail "the driver printed no $count lines /$pattern/ within $5 s"
    sleep 0.01
  done
}

# KillDriver PID: kills the driver with SIGKILL, closes its commands and
# expects the status of a process killed that way.
KillDriver() {
  kill -9 "$1"
  WaitForExit "$1" 30
  exec 3>&-
  ExpectEqual "$EXIT_STATUS" 137 "the driver's status (killed by SIGKILL)"
}
