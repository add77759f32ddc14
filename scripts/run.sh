#!/usr/bin/env bash
# Installs what Skyfolio needs, builds it into build/, prepares your working
# folder and starts the program there.
#
# The working folder is ${XDG_DATA_HOME:-$HOME/.local/share}/skyfolio. It
# holds Skyfolio.ini, the Resources folder and SkyfolioUpdate.sql (both
# refreshed from the build on every run), the log, and by default the
# catalogue itself, which is created on the first run. The catalogue never
# lives in the build folder, so a clean rebuild cannot touch it.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  Die "no display: Skyfolio is a windowed program and needs DISPLAY or WAYLAND_DISPLAY (start it from a desktop session)"
fi

EnsurePackages
Build skyfolio skyfolio-create-catalogue skyfolio_resources

WORK="${XDG_DATA_HOME:-$HOME/.local/share}/skyfolio"
mkdir -p "$WORK"
INI="$WORK/Skyfolio.ini"
if [ ! -f "$INI" ]; then
  printf '[GENERAL]\nDataFolder=%s\n' "$WORK" > "$INI"
  Say "wrote $INI"
fi
# Keep what the user set in the INI file; only an empty DataFolder is refused,
# because the program would then keep its catalogue beside the executable.
DATA=$(sed -n 's/^[[:space:]]*DataFolder[[:space:]]*=[[:space:]]*//p' "$INI" | head -n 1 | sed 's/[[:space:]]*$//')
[ -n "$DATA" ] || Die "$INI has no DataFolder; add the line DataFolder=$WORK under [GENERAL]"

rm -rf "$WORK/Resources"
cp -r "$BUILD/Resources" "$WORK/Resources"
cp "$BUILD/SkyfolioUpdate.sql" "$WORK/SkyfolioUpdate.sql"

# From here on a relative DataFolder means what it means to the program.
cd "$WORK" || exit 1
if [ ! -d "$DATA/db" ]; then
  Say "creating a new catalogue in $DATA"
  "$BUILD/skyfolio-create-catalogue" "$DATA"
fi

Say "starting Skyfolio in $WORK"
exec "$BUILD/Skyfolio"
