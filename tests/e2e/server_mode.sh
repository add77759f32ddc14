# The program on a catalogue held by a MariaDB server: it starts and closes
# with its settings written back to the server, leaves its data folder (the
# pictures' folder) without catalogue files or lock, and never writes the
# option file's password to the INI file or the log. With the server out of
# reach it says "Unable to connect to database!" and logs the server's
# message. The export tool finds the same catalogue through the working
# folder's settings. Another workstation's import in progress in the shared
# Images folder is left alone at start-up.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

socket="$SERVER_FOLDER/server.sock"
[ -S "$socket" ] || Fail "the test server is not running at $socket"
Admin() {
  mariadb --no-defaults --user=root --socket="$socket" --batch --skip-column-names "$@"
}
password=$(sed -n 's/^password=//p' "$SERVER_FOLDER/client.cnf")
[ -n "$password" ] || Fail "the test server's client options name no password"

database="skyfolio_e2e_$$"
Admin -e "create database $database" || Fail "cannot create the database $database"
options="$WORK/client.cnf"
{
  cat "$SERVER_FOLDER/client.cnf"
  printf '[skyfolio]\ndatabase=%s\n' "$database"
} > "$options"
"$CREATE_TOOL" --server --defaults-file="$options" > "$WORK/create.out" 2>&1 ||
  Fail "the catalogue tool failed: $(cat "$WORK/create.out")"

pictures="$WORK/pictures"
mkdir "$pictures"
printf '[GENERAL]\nDataFolder=%s\n[DATABASE]\nServer=yes\nOptionFile=%s\n' "$pictures" "$options" > "$WORK/Skyfolio.ini"
Admin -e "update $database.settings set value='0' where name='settings_slideShowInterval'"

# Another workstation in the middle of an import: its picture written under
# the temporary name, and one renamed into place before its row is
# committed. Neither may be moved or removed by a program starting now.
mkdir "$pictures/Images"
touch "$pictures/Images/.00001.png.partial-Ab12Cd" "$pictures/Images/00002.png"
# The thumbnail pass may write into the shared thumbnail folder meanwhile:
# that folder is the program's own, the pictures are what must stay.
PicturesFingerprint() { FolderFingerprint "$pictures" | grep -v '/Images/\.thumbnails'; }
before=$(PicturesFingerprint)

Note "start on the server"
StartAndClose run1
ExpectNoMessageBox run1
ExpectEqual "$(PicturesFingerprint)" "$before" \
  "the shared Images folder after a start, another workstation's import untouched"
rm -r "$pictures/Images"
LogMessages > "$WORK/log-messages.txt"
ExpectLine "$WORK/log-messages.txt" "Data folder is '$pictures'."
ExpectLine "$WORK/log-messages.txt" "Connected to the database server: Localhost via UNIX socket."
ExpectEqual "$(Admin -e "select value from $database.settings where name='settings_slideShowInterval'")" 3 \
  "the slideshow interval written back to the server"
left=$(find "$pictures" -mindepth 1)
[ -z "$left" ] || Fail "the data folder gained files in server mode: $left"

Note "export the server's catalogue through the working folder's settings"
"$(dirname "$CREATE_TOOL")/skyfolio-export" "$WORK" "$WORK/export" > "$WORK/export.out" 2>&1 ||
  Fail "the export failed: $(cat "$WORK/export.out")"
grep -q '"settings_slideShowInterval"' "$WORK/export/catalogue.json" ||
  Fail "the export does not hold the server's settings rows"
[ -f "$WORK/export/images.csv" ] || Fail "the export has no images.csv"
left=$(find "$pictures" -mindepth 1)
[ -z "$left" ] || Fail "the export left files in the data folder: $left"

Note "start with the server out of reach"
printf '[client]\nuser=skyfolio\npassword=%s\n[skyfolio]\nsocket=%s\n' "$password" "$WORK/no server here.sock" > "$options"
ExpectStartUpFailure run2 "Unable to connect to database!"
LogMessages > "$WORK/log-messages.txt"
grep -q "Can't connect to local server through socket '$WORK/no server here.sock'" "$WORK/log-messages.txt" ||
  Fail "the log does not hold the server's message"

for file in "$WORK/Skyfolio.log" "$WORK/Skyfolio.ini" "$WORK"/run*.out "$WORK"/run*.err; do
  if grep -qF "$password" "$file"; then
    Fail "the option file's password is in ${file#"$WORK"/}"
  fi
done
Admin -e "drop database $database"
Note "passed"
