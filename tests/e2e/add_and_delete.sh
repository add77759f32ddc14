# Adds a generated picture through the Add button's file dialog (with SHIFT,
# so the record dialog starts from the last record and Ok is all it needs),
# finds its row and its PNG file, then deletes the row from the list and
# finds both gone.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder
command -v convert > /dev/null || Fail "ImageMagick's convert is not installed"

convert -size 64x48 gradient:navy-orange "$WORK/new picture.png" || Fail "cannot generate the picture"
Probe "insert into image(captureDate,type,name,constellation,keywords,favorite) values
  ('2020-01-15','Dark Nebula','Horsehead','Ori','narrowband','N')"
ExpectEqual "$(Probe "select max(id) from image")" 1 "the first row's id"

StartMain run
window=$MAIN_WINDOW
eval "$(xdotool getwindowgeometry --shell "$window")"

ImportThroughAdd "$WORK/new picture.png" shift
picture="$DATA/Images/00002.png"
WaitForFile "$picture" "picture after the import"
CloseMain run
ExpectEqual "$(Probe "select concat(id,'|',type,'|',name,'|',keywords) from image where id<>1")" \
  "2|Dark Nebula|Horsehead|narrowband" "the imported row (the last record's values)"
ExpectEqual "$(identify -format '%m %wx%h' "$picture")" "PNG 64x48" "the stored picture"
ExpectEqual "$(find "$DATA/Images" -maxdepth 1 -type f | wc -l)" 1 "files in the Images folder"
thumbnail="$DATA/Images/.thumbnails/00002.jpg"
ExpectEqual "$(identify -format '%m %wx%h' "$thumbnail")" "JPEG 64x48" "the picture's thumbnail"

# Next start: the new row is the last of the list. End selects it, Delete
# asks, Return says Yes.
StartMain run2
window=$MAIN_WINDOW
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
xdotool key --clearmodifiers End
sleep 0.3
xdotool key --clearmodifiers Tab Tab Tab
sleep 0.3
xdotool key --clearmodifiers space
question=$(WaitForWindow "$STARTED_PID" '^Skyfolio$' 30)
ExpectEqual "$(tail -n 1 "$WORK/messages-run2.txt")" "Are you sure you want to delete this image?" "the question"
AnswerWithReturn "$STARTED_PID" "$question"
deadline=$((SECONDS + 30))
while [ -e "$picture" ]; do
  [ "$SECONDS" -le "$deadline" ] || Fail "the picture is still there after the delete"
  sleep 0.2
done
CloseMain run2
ExpectEqual "$(Probe "select group_concat(id) from image")" 1 "the rows left"
[ ! -e "$thumbnail" ] || Fail "the thumbnail is still there after the delete"
Note "passed"
