# Kills the database layer with SIGKILL right after a table change and in
# the middle of a stream of inserts; after each kill the catalogue must open
# again and hold the change and every row whose insert was acknowledged.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
[ -x "$DRIVER" ] || Fail "no crash driver at $DRIVER"
MakeWorkingFolder

Note "kill right after a table change"
StartDriver alter
driver=$STARTED_PID
echo alter >&3
WaitForLines alter "$driver" 1 '^ALTERED$' 120
KillDriver "$driver"
ExpectEqual "$(Probe "select count(*) from information_schema.columns
  where table_schema='db' and table_name='image' and column_name='crashCheck'")" 1 "the added column after the kill"

Note "kill in the middle of a stream of inserts"
StartDriver insert
driver=$STARTED_PID
echo "insert 1000000" >&3
WaitForLines insert "$driver" 400 '^[0-9][0-9]*$' 180
KillDriver "$driver"
grep -x '[0-9][0-9]*' "$WORK/insert.out" | LC_ALL=C sort > "$WORK/acknowledged.txt"
acknowledged=$(wc -l < "$WORK/acknowledged.txt")
Note "$acknowledged inserts acknowledged before the kill"

Probe "select id from image where name like 'Crash row %'" | LC_ALL=C sort > "$WORK/stored.txt"
missing=$(LC_ALL=C comm -23 "$WORK/acknowledged.txt" "$WORK/stored.txt" | head -n 5)
[ -z "$missing" ] || Fail "acknowledged rows lost in the crash, ids: $missing ..."
stored=$(wc -l < "$WORK/stored.txt")
# The insert running at the kill may have been committed without its id
# being printed; nothing beyond it may exist.
[ "$stored" -le $((acknowledged + 1)) ] || Fail "$stored rows stored but only $acknowledged acknowledged"
ExpectEqual "$(Probe "select count(*) from image where name like 'Crash row %' and not (
  notes = 'Ω Cen''s core' and catalogNumbers = 'NGC 5139' and fRatio = 8.0 and crashCheck = 7)")" 0 \
  "rows whose values were not stored whole"
Note "passed"
