#!/usr/bin/env bash
# The one list of Debian packages Mossglen needs, in groups. Installs only what is missing; runs
# apt-get as root, or through sudo otherwise.
#
# Usage: tools/install-deps.sh [GROUP...]     (no group: build measure look web)
#   build    building and testing: compilers, the libraries, the test and benchmark frameworks,
#            the notification daemon the desktop-notification tests talk to, fonts
#   measure  what the tests measure sounds with (sox and its mp3 reading, ffmpeg's loudness
#            meter for tools/measure-sounds, lame for its test's own files)
#   look     playing and looking in a real window: Xvfb, xdotool, xwd, ImageMagick
#   web      the browser build and its test: emscripten, a headless chromium, node
#   sound    making the sounds (only tools/make-sounds.sh needs these; it measures each sound
#            with tools/measure-sounds, a python3 script over ffmpeg)
#   all      every group
# ./test.sh and ./run.sh install the default groups.
set -euo pipefail

group_packages() {
  case "$1" in
    build)
      echo build-essential cmake pkg-config clang clang-runtime \
        libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev \
        libpugixml-dev libcurl4-openssl-dev libgtest-dev libbenchmark-dev \
        libnotify-dev dbus-daemon dbus-bin dunst fonts-dejavu-core python3 ;;
    measure) echo sox libsox-fmt-mp3 ffmpeg lame ;;
    look) echo xvfb xauth xdotool x11-apps imagemagick ;;
    web) echo emscripten dpkg-dev chromium nodejs npm ;;
    sound)
      echo sox libsox-fmt-mp3 lame espeak-ng fluidsynth musescore-general-soundfont-small abcmidi \
        ffmpeg flite python3 ;;
    *) echo "install-deps: no group '$1' (build measure look web sound all)" >&2; exit 2 ;;
  esac
}

# "clang-runtime" stands for the sanitizer and libFuzzer runtime of the clang that is installed
# (libclang-rt-N-dev); where clang is not there yet it is installed first.
clang_runtime() { echo "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"; }

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then groups=(build measure look web); fi
if [ "${groups[*]}" = all ]; then groups=(build measure look web sound); fi

packages=()
for g in "${groups[@]}"; do
  group_packages "$g" >/dev/null || exit 2
  read -ra list <<<"$(group_packages "$g")"
  packages+=("${list[@]}")
done

# Present: installed, or provided by an installed package (nodesource's nodejs carries npm).
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null | awk '/^ii/ { $1=""; print }' |
  tr ',' '\n' | awk '{ print $1 }' | tr '\n' ' ') "
missing=()
later=()
for p in "${packages[@]}"; do
  if [ "$p" = clang-runtime ]; then
    if command -v clang >/dev/null; then p=$(clang_runtime); else later+=("$p"); continue; fi
  fi
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then continue; fi
  if [[ "$provided" == *" $p "* ]]; then continue; fi
  [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q >&2
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
if [ ${#later[@]} -gt 0 ]; then
  echo "install-deps: installing $(clang_runtime)" >&2
  $SUDO apt-get install -y -q --no-install-recommends "$(clang_runtime)" >&2
fi
