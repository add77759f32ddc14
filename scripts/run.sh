#!/usr/bin/env bash
# Installs what Skyfolio needs, builds it into build/, prepares your working
# folder and starts the program there.
#
# The working folder is ${XDG_DATA_HOME:-$HOME/.local/share}/skyfolio, laid
# out by data/linux/bin/skyfolio (the launcher the package installs). It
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
Build skyfolio skyfolio-create-catalogue skyfolio_resources skyfolio_manual

# The launcher the package installs prepares the working folder the same way;
# here it takes the program from the build folder.
SKYFOLIO_PROGRAM_FOLDER="$BUILD" exec "$REPO/data/linux/bin/skyfolio"
