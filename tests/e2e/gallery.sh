# Two pictures added through the Add button's file dialog, then the Gallery
# button: the tiles show both pictures (their colours on the screen), and
# Enter on the selected tile opens the viewer on that picture.

# shellcheck source=e2e_common.sh
source "$(dirname "$0")/e2e_common.sh"
ParseArguments "$@"
RequireDisplay
MakeWorkingFolder

# Pixels of COLOUR (near enough) in a screenshot of window WINDOW.
CountColour() {
  local window=$1 colour=$2 shot
  shot="$WORK/shot-$RANDOM.png"
  import -window "$window" "$shot" || Fail "cannot take a screenshot of window $window"
  convert "$shot" -fuzz 12% -fill black +opaque "$colour" -fill white -opaque "$colour" -format '%[fx:round(mean*w*h)]' info:
}

readonly kRed='rgb(220,40,40)'
readonly kBlue='rgb(40,60,230)'
convert -size 400x300 "xc:$kRed" "$WORK/red picture.png" || Fail "cannot generate the red picture"
convert -size 300x400 "xc:$kBlue" "$WORK/blue picture.png" || Fail "cannot generate the blue picture"
# The record dialog takes the date from the file: the blue one is the newer.
touch -d '2023-05-01 12:00' "$WORK/red picture.png"
touch -d '2024-06-01 12:00' "$WORK/blue picture.png"
Probe "insert into image(captureDate,type,name,constellation,keywords,favorite) values
  ('2020-01-15','Dark Nebula','Horsehead','Ori','narrowband','N')"

StartMain run
eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW")"

ImportThroughAdd "$WORK/red picture.png" shift
WaitForFile "$DATA/Images/00002.png" "picture 2 after the first import"
ImportThroughAdd "$WORK/blue picture.png" shift
WaitForFile "$DATA/Images/00003.png" "picture 3 after the second import"
CloseMain run
ExpectEqual "$(Probe "select group_concat(id order by captureDate) from image")" "1,2,3" "the rows in date order"
# The viewer's title ends with the name and the date of the newest picture.
title=$(Probe "select concat(name,' - ',captureDate) from image where id=3")

# The program made the thumbnails as it stored the pictures.
for id in 00002 00003; do
  [ -f "$DATA/Images/.thumbnails/$id.jpg" ] || Fail "no thumbnail $id after the import"
done

StartMain run2
eval "$(xdotool getwindowgeometry --shell "$MAIN_WINDOW")"
sleep 0.5
# The list's thumbnails are smaller than any tile.
[ "$(CountColour "$MAIN_WINDOW" "$kRed")" -lt 3600 ] || Fail "the list shows the red picture as large as a tile"

# Into the list, then Tab past Add, Paste, Delete and Slideshow to the
# Gallery button.
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
xdotool key --clearmodifiers --delay 100 Tab Tab Tab Tab Tab space || Fail "cannot press Gallery"
sleep 1
red=$(CountColour "$MAIN_WINDOW" "$kRed")
blue=$(CountColour "$MAIN_WINDOW" "$kBlue")
Note "gallery shows $red red and $blue blue pixels"
# A tile of the default size shows a picture well over 60×60 pixels.
[ "$red" -ge 3600 ] || Fail "the gallery does not show the red picture ($red pixels)"
[ "$blue" -ge 3600 ] || Fail "the gallery does not show the blue picture ($blue pixels)"

# The pointer off the tiles, the last tile selected, Enter.
xdotool mousemove --sync $((X + WIDTH - 3)) $((Y + 60))
xdotool key --clearmodifiers End
sleep 0.3
xdotool key --clearmodifiers Return
viewer=$(WaitForWindow "$STARTED_PID" "^(.* - )?${title//./\\.}\$" 30)
Note "viewer $viewer is up"
sleep 1
[ "$(CountColour "$viewer" "$kBlue")" -ge 10000 ] || Fail "the viewer does not show the blue picture"
[ "$(CountColour "$viewer" "$kRed")" -lt 100 ] || Fail "the viewer shows the red picture"
CloseWindow "$viewer"
sleep 0.5
CloseMain run2
ExpectEqual "$(sed -n '/^\[VIEW\]$/,/^\[/p' "$WORK/Skyfolio.ini" | grep '^View=')" "View=gallery" "the view kept in the INI file"
ExpectNoMessageBox run
ExpectNoMessageBox run2
Note "passed"
