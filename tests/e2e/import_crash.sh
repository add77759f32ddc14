# Kills a stream of picture imports with SIGKILL at varied moments; after
# each kill the start-up tidying runs, and then every row must have its
# complete picture and every picture its row.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
[ -x "$DRIVER" ] || Fail "no import driver at $DRIVER"
MakeWorkingFolder

# RunDriver TAG COMMANDS...: one run that does its commands and quits.
RunDriver() {
  local tag=$1
  shift
  printf '%s\n' "$@" quit | "$DRIVER" "$DATA" > "$WORK/$tag.out" 2> "$WORK/$tag.err" ||
    Fail "the driver failed in run $tag: $(cat "$WORK/$tag.err")"
}

total_acknowledged=0
for round in 1 2 3 4 5 6; do
  StartDriver "import$round"
  driver=$STARTED_PID
  echo "import 100000" >&3
  # Wait for a few imports, then kill at a moment that moves across the
  # next import's insert, write, rename and commit.
  WaitForLines "import$round" "$driver" 2 '^[0-9][0-9]*$' 120
  sleep "0.0$((round * 17 % 10))$((round * 7 % 10))"
  KillDriver "$driver"
  acknowledged=$(grep -c '^[0-9][0-9]*$' "$WORK/import$round.out" || true)
  total_acknowledged=$((total_acknowledged + acknowledged))

  RunDriver "check$round" tidy check
  Note "round $round: $acknowledged imports acknowledged; $(grep '^TIDIED' "$WORK/check$round.out")"
  if grep '^BAD' "$WORK/check$round.out"; then Fail "rows and pictures disagree after kill $round"; fi
  grep -q '^CHECKED' "$WORK/check$round.out" || Fail "the check did not finish in round $round"
  # Every acknowledged import is there.
  for id in $(grep '^[0-9][0-9]*$' "$WORK/import$round.out"); do
    [ "$(Probe "select count(*) from image where id=$id")" = 1 ] || Fail "acknowledged import $id lost"
  done
done
stored=$(Probe "select count(*) from image")
Note "$total_acknowledged imports acknowledged, $stored rows stored"
[ "$stored" -le $((total_acknowledged + 6)) ] || Fail "more rows than imports"
# Pictures set aside are complete PNG files of imports whose row never committed.
if [ -d "$DATA/Images/Orphans" ]; then
  Note "set aside: $(ls "$DATA/Images/Orphans" | tr '\n' ' ')"
fi
Note "passed"
