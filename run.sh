#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game with the given options.
# Without a display it says so and runs headless. ./run.sh --web [PORT] builds and serves the
# browser version instead.
set -euo pipefail
cd "$(dirname "$0")"
# --web: the browser version, built and served on this machine.
if [ "${1:-}" = "--web" ]; then
  tools/web build
  exec tools/web serve "${2:-}"
fi
tools/install-deps.sh
BUILD=build/release
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMOSSGLEN_BENCH=OFF >/dev/null
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's jobs (a shared machine); else every core.
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --build "$BUILD" -j"$JOBS" --target mossglen >&2
args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Asked only for the version or the usage, the game starts nothing: no word about a display.
  has_headless=0
  for a in "${args[@]}"; do
    case "$a" in --headless | --version | --help | -h) has_headless=1 ;; esac
  done
  if [ $has_headless -eq 0 ]; then
    echo "run.sh: no display, running headless" >&2
    args=(--headless "${args[@]}")
  fi
fi
exec "$BUILD/mossglen" "${args[@]}"
