# The built package: lintian finds no errors, the control data names only
# runtime dependencies, and the files sit where the launcher and the
# desktop look for them.
#   deb_contents.sh DEB APP_ID

set -euo pipefail
DEB=$1
ID=$2

Fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ -f "$DEB" ] || Fail "no package at $DEB"
[ "$(basename "$DEB")" = skyfolio_1.0_amd64.deb ] || Fail "unexpected package name $(basename "$DEB")"

# Warnings are shown for the log; only errors fail.
lintian --fail-on error --tag-display-limit 0 "$DEB" || Fail "lintian reports errors"

depends=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $depends"
for wanted in libwxgtk3.2 libmariadbd libcfitsio; do
  grep -q "$wanted" <<< "$depends" || Fail "Depends lacks $wanted"
done
# Package names alone, one a line.
names=$(tr ',|' '\n\n' <<< "$depends" | sed 's/(.*//; s/[[:space:]]//g' | grep -v '^$')
if grep -Ex -- '.*-dev|build-essential|cmake|g\+\+(-[0-9]+)?|gcc(-[0-9]+)?|lib.*-dev' <<< "$names"; then
  Fail "Depends names build tools: $depends"
fi

# Plate solving: the solver and the index for fields from 1 degree are
# recommended, the indexes for smaller fields only suggested.
recommends=$(dpkg-deb -f "$DEB" Recommends)
suggests=$(dpkg-deb -f "$DEB" Suggests)
for wanted in astrometry.net astrometry-data-tycho2-10-19; do
  grep -qw -- "$wanted" <<< "$recommends" || Fail "Recommends lacks $wanted: $recommends"
done
for wanted in astrometry-data-tycho2-07 astrometry-data-tycho2-08 astrometry-data-tycho2-09; do
  grep -qw -- "$wanted" <<< "$suggests" || Fail "Suggests lacks $wanted: $suggests"
done

listing=$(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|')
for path in \
  /usr/bin/skyfolio \
  /usr/lib/skyfolio/Skyfolio \
  /usr/lib/skyfolio/skyfolio-create-catalogue \
  /usr/lib/skyfolio/skyfolio-export \
  /usr/lib/skyfolio/skyfolio-import \
  /usr/lib/skyfolio/schema.sql \
  /usr/lib/skyfolio/SkyfolioUpdate.sql \
  /usr/lib/skyfolio/sky_objects.tsv \
  /usr/lib/skyfolio/Resources \
  /usr/share/skyfolio/schema.sql \
  /usr/share/skyfolio/SkyfolioUpdate.sql \
  /usr/share/skyfolio/sky_objects.tsv \
  /usr/share/skyfolio/Resources/Logo.png \
  /usr/share/skyfolio/Resources/Plus.png \
  /usr/share/skyfolio/Resources/moon_phase_50.png \
  /usr/lib/skyfolio/Skyfolio.pdf \
  /usr/share/doc/skyfolio/Skyfolio.pdf \
  /usr/share/doc/skyfolio/copyright \
  /usr/share/doc/skyfolio/changelog.gz \
  /usr/share/man/man1/skyfolio.1.gz \
  "/usr/share/applications/$ID.desktop" \
  "/usr/share/metainfo/$ID.metainfo.xml" \
  "/usr/share/icons/hicolor/scalable/apps/$ID.svg" \
  "/usr/share/icons/hicolor/48x48/apps/$ID.png" \
  "/usr/share/icons/hicolor/128x128/apps/$ID.png" \
  "/usr/share/icons/hicolor/256x256/apps/$ID.png"; do
  grep -qxF "$path" <<< "$listing" || Fail "the package lacks $path"
done
# Nothing from the test or benchmark side of the build.
if grep -Eq 'test|bench|probe|e2e|\.a$|\.so$|\.h$' <<< "$listing"; then
  Fail "the package holds build or test files: $(grep -E 'test|bench|probe|e2e|\.a$|\.so$|\.h$' <<< "$listing")"
fi
echo "passed"
