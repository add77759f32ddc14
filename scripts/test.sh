#!/usr/bin/env bash
# Installs what the tests need, builds everything into build/ and runs every
# test: the unit tests without a display, the window and end-to-end tests
# under a virtual X server. Exits non-zero when any test fails.
#
#   scripts/test.sh              the build CI runs, in build/
#   scripts/test.sh --sanitize   the same tests with AddressSanitizer, LeakSanitizer
#                                and UBSan in build-asan/: any finding fails its test
#                                (the options come from the tests' own environment)

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

case "${1:-}" in
  "") ;;
  --sanitize)
    BUILD="$REPO/build-asan"
    BUILD_OPTIONS=(-DSKYFOLIO_ASAN=ON)
    ;;
  *) Die "unknown option: $1 (the one option is --sanitize)" ;;
esac

EnsurePackages
EnsureLocales
Build

cd "$BUILD"
failed=()

Say "unit tests"
# Parallel is safe here: every database test runs on its own catalogue copy.
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L unit --output-on-failure -j "$(nproc)" || failed+=(unit)

# Against a MariaDB server that the tests start in build/test-mariadb and stop.
Say "server tests"
env -u DISPLAY -u WAYLAND_DISPLAY ctest -L server --output-on-failure -j "$(nproc)" || failed+=(server)

# One at a time: the window tests move the one pointer and keyboard focus.
for label in gui e2e; do
  Say "$label tests"
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L "$label" --output-on-failure || failed+=("$label")
done

if [ "${#failed[@]}" -ne 0 ]; then
  Die "failed: ${failed[*]} tests"
fi
Say "all tests passed"
