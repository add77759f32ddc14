# The main window on a catalogue with a few images: it starts with the filter
# saved in the catalogue, a search from the keyboard stores what its controls
# show, and closing hands the filter back to the settings table, where the
# next start finds it.

source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder


Probe "insert into image(captureDate,type,catalogNumbers,name,constellation,keywords,favorite) values
  ('2021-10-02','Galaxy','M 31','Andromeda Galaxy','And','wide field','Y'),
  ('2020-01-15','Dark Nebula','B 33','Horsehead','Ori','narrowband','N'),
  ('2022-08-30','Supernova Remnant','NGC 6960','Veil','Cyg','mosaic','N')"

# A filter of every kind. The year lies outside the year list and the name
# has blanks around it: the window shows the empty year and searches the
# trimmed name, and that is what a search stores.
SetSetting filter_type 'Galaxy'
SetSetting filter_year '1990'
SetSetting filter_month '10'
SetSetting filter_constellation 'And'
SetSetting 'filter_catalog numbers' 'M 3'
SetSetting filter_name "  O''Neil \\\\ Ω  "
SetSetting filter_keywords 'wide'
SetSetting filter_favorite 'true'

Settings() {
  Probe "select name, value from settings where name like 'filter\\_%' order by name"
}
before=$(Settings)

# Start 1: closed untouched, the saved filter comes back unchanged.
StartAndClose run1
ExpectEqual "$(Settings)" "$before" "the filter settings after a start without a search"

# Start 2: a click into the image list, then Shift+Tab goes back to the
# last control of the filter panel, the Search button, and Space presses it.
StartMain run2
eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1 || Fail "cannot click into the image list"
sleep 0.5
xdotool key --clearmodifiers --delay 100 shift+Tab space || Fail "cannot press Search"
sleep 1
CloseMain run2
ExpectEqual "$(Probe "select value from settings where name='filter_year'")" 0 "filter_year after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_name'")" "O'Neil \\ Ω" \
  "filter_name after the search (trimmed, escaped exactly once)"
ExpectEqual "$(Probe "select value from settings where name='filter_type'")" Galaxy "filter_type after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_month'")" 10 "filter_month after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_catalog numbers'")" "M 3" \
  "filter_catalog numbers after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_constellation'")" And \
  "filter_constellation after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_keywords'")" wide "filter_keywords after the search"
ExpectEqual "$(Probe "select value from settings where name='filter_favorite'")" true "filter_favorite after the search"

ExpectEqual "$(Probe "select count(*) from image")" 3 "images after two runs"
LogMessages > "$WORK/log-messages.txt"
ExpectEqual "$(grep -c "^Skyfolio version $kVersionPattern starting\\.\\.\\.\$" "$WORK/log-messages.txt")" 2 "version lines in the log"
for run in 1 2; do
  ExpectNoMessageBox "run$run"
done
Note "passed"
