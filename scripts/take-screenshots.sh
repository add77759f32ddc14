#!/usr/bin/env bash
# Takes the user manual's screenshots from the real program: builds it, fills
# a sample catalogue, starts Skyfolio through its launcher under a virtual X
# server, opens each window with xdotool as a user would, and saves the
# window as PNG into resources/manual/screenshots/.
#
#   scripts/take-screenshots.sh            every screenshot
#   scripts/take-screenshots.sh about viewer   only these
#
# A window the program cannot open yet is reported and skipped; the others
# are still taken. Commit the PNGs that changed; the build only renders the
# manual from them.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kAllShots=(main-window main-window-filtered about record-dialog viewer
  preferences-general preferences-gear preferences-database gallery)
OUT="$REPO/resources/manual/screenshots"

# Every shot is taken on the same virtual screen, so the pictures look the
# same whoever takes them.
if [ "${SKYFOLIO_SCREENSHOT_XVFB:-}" != inside ]; then
  EnsurePackages
  Build skyfolio skyfolio-create-catalogue skyfolio_resources skyfolio-sql-probe skyfolio-e2e-close
  SKYFOLIO_SCREENSHOT_XVFB=inside exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

shots=("$@")
[ "${#shots[@]}" -gt 0 ] || shots=("${kAllShots[@]}")
for shot in "${shots[@]}"; do
  [[ " ${kAllShots[*]} " == *" $shot "* ]] || Die "unknown screenshot '$shot'; known: ${kAllShots[*]}"
done

TMP=$(mktemp -d "${TMPDIR:-/tmp}/skyfolio-screenshots.XXXXXX")
PID=
Cleanup() {
  [ -n "$PID" ] && kill "$PID" 2> /dev/null
  rm -rf "$TMP"
}
trap Cleanup EXIT

export XDG_DATA_HOME="$TMP/data"
WORK="$XDG_DATA_HOME/skyfolio"
PROBE="$BUILD/skyfolio-sql-probe"
# Asks a window to close as a window manager would (the virtual screen has none).
CLOSER="$BUILD/tests/e2e/skyfolio-e2e-close"
mkdir -p "$WORK/Images" "$TMP/pictures"

Sql() { "$PROBE" "$WORK" "$1" > /dev/null || Die "the sample catalogue refused: $1"; }

# A star field with a soft coloured glow, enough to stand for a picture.
MakePicture() {
  local file=$1 seed=$2 colour=$3
  convert -size 960x640 xc:black -seed "$seed" -attenuate 0.5 +noise Random -colorspace Gray \
    -threshold 99.4% -morphology Dilate Disk:1 -blur 0x0.8 \
    \( -size 960x640 xc:black -fill "$colour" -draw "ellipse 480,320 210,90 0,360" -blur 0x40 \) \
    -compose Screen -composite "$file"
}

# The sample catalogue: what an astrophotographer's first seasons could hold.
MakeCatalogue() {
  "$BUILD/skyfolio-create-catalogue" "$WORK" "$BUILD/schema.sql" > /dev/null
  printf '[GENERAL]\nDataFolder=%s\nShowDatabaseTab=yes\n' "$WORK" > "$WORK/Skyfolio.ini"
  Sql "insert into scope(description,aperture,focalLength,fRatio) values
    ('Esprit 100ED',100,550,5.5),('C8 with 0.63x reducer',203,1280,6.3),('Samyang 135mm',48,135,2.8)"
  Sql "insert into camera(description,pixelSize,xRes,yRes,width,height) values
    ('ASI2600MC Pro',3.76,6248,4176,23.5,15.7),('ASI533MM',3.76,3008,3008,11.3,11.3),('EOS 6D',6.54,5472,3648,35.8,23.9)"
  local rows=(
    "2023-10-14|Galaxy|M 31|Andromeda Galaxy|And|Esprit 100ED|100|550|5.5|ASI2600MC Pro|None|mosaic|Y|Gain 100, Exp 180.0 sec, Total time 6 h|2 panels|1"
    "2023-11-18|Emission Nebula|NGC 7000|North America Nebula|Cyg|Samyang 135mm|48|135|2.8|EOS 6D|Dual Band|widefield|N|ISO 800, Exp 120.0 sec, Total time 3 h||2"
    "2024-01-12|Emission Nebula|M 42|Orion Nebula|Ori|Esprit 100ED|100|550|5.5|ASI2600MC Pro|None|HDR|Y|Gain 100, Exp 30.0 sec, Total time 2 h|Cores from 5 s subs|3"
    "2024-01-13|Dark Nebula|B 33|Horsehead Nebula|Ori|C8 with 0.63x reducer|203|1280|6.3|ASI533MM|Ha|narrowband|Y|Gain 100, Exp 300.0 sec, Total time 5 h||1"
    "2024-02-09|Open Cluster|M 45|Pleiades|Tau|Esprit 100ED|100|550|5.5|ASI2600MC Pro|None|reflection nebula|N|Gain 100, Exp 120.0 sec, Total time 4 h||2"
    "2024-03-30|Galaxy|M 81, M 82|Bode's and Cigar Galaxy|UMa|Esprit 100ED|100|550|5.5|ASI2600MC Pro|L|pair|N|Gain 100, Exp 120.0 sec, Total time 7 h||1"
    "2024-04-06|Galaxy|M 51|Whirlpool Galaxy|CVn|C8 with 0.63x reducer|203|1280|6.3|ASI533MM|L|LRGB|Y|Gain 100, Exp 180.0 sec, Total time 9 h||2"
    "2024-05-04|Globular Cluster|M 13|Great Globular Cluster|Her|C8 with 0.63x reducer|203|1280|6.3|ASI533MM|L|star party 2024|N|Gain 100, Exp 60.0 sec, Total time 2 h||4"
    "2024-07-12|Emission Nebula|M 8|Lagoon Nebula|Sgr|Samyang 135mm|48|135|2.8|EOS 6D|None|widefield|N|ISO 1600, Exp 90.0 sec, Total time 2 h|Low in the south|1"
    "2024-08-03|Planetary Nebula|M 27|Dumbbell Nebula|Vul|C8 with 0.63x reducer|203|1280|6.3|ASI533MM|OIII|narrowband|Y|Gain 200, Exp 300.0 sec, Total time 6 h||1"
    "2024-09-28|Galaxy|NGC 891||And|C8 with 0.63x reducer|203|1280|6.3|ASI533MM|L|edge-on|N|Gain 100, Exp 180.0 sec, Total time 8 h||5"
    "2024-10-25|Comet|C/2023 A3|Tsuchinshan-ATLAS||Samyang 135mm|48|135|2.8|EOS 6D|None|comet|Y|ISO 800, Exp 10.0 sec, Total time 20 min|Evening twilight|3"
    "2025-01-04|Emission Nebula|IC 434||Ori|Esprit 100ED|100|550|5.5|ASI2600MC Pro|Dual Band|narrowband|N|Gain 100, Exp 300.0 sec, Total time 10 h||1"
    "2025-03-22|Galaxy|M 101|Pinwheel Galaxy|UMa|Esprit 100ED|100|550|5.5|ASI2600MC Pro|L|LRGB|N|Gain 100, Exp 180.0 sec, Total time 12 h||1"
  )
  local row id=0 colours=("#ffc9a0" "#ff6f8f" "#ff7fa8" "#b03050" "#90b8ff" "#ffe0b0" "#ffd8a8" "#fff0d0" "#ff7090" "#80f0d0" "#ffe8c0" "#a0ffb0" "#ff6080" "#c8d8ff")
  for row in "${rows[@]}"; do
    IFS='|' read -r date type numbers name constellation scope aperture focal ratio camera filter keywords favourite exposure notes moon <<< "$row"
    Sql "insert into image(captureDate,type,catalogNumbers,name,constellation,scope,aperture,focalLength,fRatio,camera,filter,keywords,favorite,exposure,notes,phaseOfMoon) values
      ('$date','$type','$numbers','${name//\'/\'\'}','$constellation','$scope',$aperture,$focal,$ratio,'$camera','$filter','$keywords','$favourite','$exposure','$notes',$moon)"
    id=$((id + 1))
    MakePicture "$WORK/Images/$(printf '%05d' "$id").png" "$id" "${colours[$(((id - 1) % ${#colours[@]}))]}"
  done
  # The small copies the gallery shows, as the program keeps them.
  mkdir -p "$WORK/Images/.thumbnails"
  local picture
  for picture in "$WORK"/Images/*.png; do
    convert "$picture" -resize 320x320 -quality 85 "$WORK/Images/.thumbnails/$(basename "$picture" .png).jpg"
  done
  # A new picture waiting to be added, with the settings file a capture program left beside it.
  MakePicture "$TMP/pictures/M 33.png" 99 "#b8c8ff"
  printf 'Colour Space=RAW16\nGain=100\nExposure=180\nTemperature=-10\n' > "$TMP/pictures/M 33.CameraSettings.txt"
}

Start() {
  (cd "$WORK" && NO_AT_BRIDGE=1 SKYFOLIO_PROGRAM_FOLDER="$BUILD" exec "$REPO/data/linux/bin/skyfolio") \
    > "$TMP/program.out" 2>&1 &
  PID=$!
  MAIN=$(WaitForWindow '^Skyfolio - version' 60) || Die "the main window did not appear: $(tail -n 5 "$TMP/program.out")"
  xdotool windowmove --sync "$MAIN" 0 0 2> /dev/null || true
  sleep 1
}

Stop() {
  [ -n "$PID" ] || return 0
  "$CLOSER" "$MAIN" 2> /dev/null || kill "$PID" 2> /dev/null || true
  local deadline=$((SECONDS + 20))
  while kill -0 "$PID" 2> /dev/null && [ "$SECONDS" -le "$deadline" ]; do sleep 0.2; done
  kill "$PID" 2> /dev/null || true
  wait "$PID" 2> /dev/null || true
  PID=
}

# WaitForWindow TITLE_REGEX SECONDS: prints the id of the program's visible
# window with that title.
WaitForWindow() {
  local deadline=$((SECONDS + $2)) id
  while [ "$SECONDS" -le "$deadline" ]; do
    id=$(xdotool search --all --onlyvisible --pid "$PID" --name "$1" 2> /dev/null | tail -n 1) || true
    [ -n "$id" ] && echo "$id" && return 0
    sleep 0.2
  done
  return 1
}

Save() {
  sleep 0.8
  import -window "$1" "$OUT/$2.png" || Die "cannot capture window $1"
  Say "took $2.png"
}

# The main window's buttons, from its bottom-right and bottom-left corners
# (the layout is the same on every run of the same virtual screen).
ClickMain() {
  local from=$1 dx=$2 geometry width height x
  geometry=$(xdotool getwindowgeometry --shell "$MAIN")
  width=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
  if [ "$from" = right ]; then x=$((width - dx)); else x=$dx; fi
  xdotool mousemove --window "$MAIN" "$x" $((height - 45)) click 1
}
ClickAdd() { ClickMain left 20; }
ClickPreferences() { ClickMain right 100; }
ClickAbout() { ClickMain right 60; }

# Closes a window through its close box, as a window manager would: a key
# sent to a window without focus may never arrive, and a modal dialog left
# open would block every click after it.
Closed() {
  "$CLOSER" "$1" 2> /dev/null || xdotool key --window "$1" Escape 2> /dev/null || true
  sleep 0.5
}

Skipped=()
Skip() {
  Say "skipped $1: $2"
  Skipped+=("$1")
}

Shot() {
  local window
  case "$1" in
    main-window) Save "$MAIN" main-window ;;
    about)
      ClickAbout
      window=$(WaitForWindow '^Skyfolio$' 10) || { Skip about "no About dialog"; return; }
      Save "$window" about
      Closed "$window"
      ;;
    record-dialog)
      ClickAdd
      local chooser
      chooser=$(WaitForWindow '^Choose an image to import$' 10) || { Skip record-dialog "no file dialog"; return; }
      # No window manager gives the dialog the keyboard: take it.
      xdotool windowfocus --sync "$chooser" 2> /dev/null || true
      sleep 0.5
      xdotool key ctrl+l
      sleep 0.3
      xdotool type --delay 20 "$TMP/pictures/M 33.png"
      sleep 0.3
      xdotool key Return
      window=$(WaitForWindow '^Import new image$' 15) || {
        Closed "$chooser"
        Skip record-dialog "no import dialog"
        return
      }
      Save "$window" record-dialog
      Closed "$window"
      ;;
    viewer)
      xdotool mousemove --window "$MAIN" 300 116 click --repeat 2 --delay 80 1
      window=$(WaitForWindow 'M 31 - Andromeda Galaxy' 10) || { Skip viewer "no viewer window"; return; }
      Save "$window" viewer
      Closed "$window"
      ;;
    gallery)
      # Into the list, then Tab past Add, Paste, Delete and Slideshow to the
      # Gallery button; the same again from the gallery goes back to the list.
      xdotool mousemove --window "$MAIN" 300 116 click 1
      sleep 0.3
      xdotool key --delay 100 Tab Tab Tab Tab Tab space
      Save "$MAIN" gallery
      xdotool key --delay 100 Tab Tab Tab Tab Tab space
      sleep 0.5
      ;;
    preferences-general | preferences-gear | preferences-database)
      ClickPreferences
      window=$(WaitForWindow '^Preferences$' 10) || { Skip "$1" "no preferences dialog"; return; }
      # The page tabs along the top: General, Gear, Database.
      case "$1" in
        preferences-gear) xdotool mousemove --window "$window" 120 18 click 1 ;;
        preferences-database) xdotool mousemove --window "$window" 197 18 click 1 ;;
      esac
      Save "$window" "$1"
      "$CLOSER" "$window" 2> /dev/null || true
      sleep 0.5
      ;;
  esac
}

mkdir -p "$OUT"
MakeCatalogue
Start
for shot in "${shots[@]}"; do
  [ "$shot" = main-window-filtered ] && continue
  Shot "$shot"
done
Stop

# The filtered list: the filter is saved in the catalogue, and the list
# opens with it.
if [[ " ${shots[*]} " == *" main-window-filtered "* ]]; then
  Sql "update settings set value='Ori' where name='filter_constellation'"
  Sql "update settings set value='true' where name='filter_favorite'"
  Start
  Save "$MAIN" main-window-filtered
  Stop
fi

if [ "${#Skipped[@]}" -gt 0 ]; then
  Say "not taken (the program does not open these windows yet): ${Skipped[*]}"
fi
