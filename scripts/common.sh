# Shared by run.sh and test.sh; sourced, never run on its own.

set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$REPO/build"
# More cmake -D settings for the build folder, e.g. the sanitizers.
BUILD_OPTIONS=()

Say() { echo "skyfolio: $*"; }

Die() {
  echo "skyfolio: $*" >&2
  exit 1
}

# Runs a command as root: directly when we are root, else through sudo.
AsRoot() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo > /dev/null; then
    sudo "$@"
  else
    Die "installing packages needs root: run this as root or install sudo"
  fi
}

PackageList() {
  grep -v '^[[:space:]]*\(#\|$\)' "$REPO/scripts/debian-packages.txt"
}

# Installs whichever of the listed packages are missing.
EnsurePackages() {
  local missing=() package
  while read -r package; do
    if [ "$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null)" != "install ok installed" ]; then
      missing+=("$package")
    fi
  done < <(PackageList)
  [ "${#missing[@]}" -eq 0 ] && return 0
  Say "installing ${missing[*]}"
  AsRoot env DEBIAN_FRONTEND=noninteractive apt-get update
  AsRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# The tests check that numbers stay locale-independent under a German locale.
EnsureLocales() {
  local wanted=(de_DE.UTF-8 en_US.UTF-8) missing=() name
  for name in "${wanted[@]}"; do
    locale -a 2> /dev/null | grep -qix "${name%.UTF-8}.utf8" || missing+=("$name")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  Say "generating the locales ${missing[*]}"
  for name in "${missing[@]}"; do
    if grep -q "^# *$name UTF-8" /etc/locale.gen 2> /dev/null; then
      AsRoot sed -i "s/^# *\($name UTF-8\)/\1/" /etc/locale.gen
    elif ! grep -q "^$name UTF-8" /etc/locale.gen 2> /dev/null; then
      echo "$name UTF-8" | AsRoot tee -a /etc/locale.gen > /dev/null
    fi
  done
  AsRoot locale-gen
}

# Configures build/ and builds the given targets (everything without any).
Build() {
  local targets=()
  [ "$#" -gt 0 ] && targets=(--target "$@")
  cmake -S "$REPO" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${BUILD_OPTIONS[@]}"
  cmake --build "$BUILD" -j "$(nproc)" "${targets[@]}"
}
