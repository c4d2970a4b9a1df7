#!/usr/bin/env bash
# Installs what is missing, builds the test build (AddressSanitizer and UndefinedBehaviorSanitizer),
# runs every test with ctest, the tests of the build without the desktop services, builds the
# browser version and runs its tests in chromium, then each fuzz target briefly and a short random
# soak.
# Exits non-zero on any failure, leak or finding.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build's and ctest's jobs (a shared machine);
# else every core.
JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
BUILD=build/test
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DMOSSGLEN_SANITIZE=ON -DMOSSGLEN_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
(cd "$BUILD" && ctest --output-on-failure -j"$JOBS" --timeout 300)
# The build without the desktop services (no libcurl, no libnotify, as in the browser build): the
# same tests, without sanitizers (the code they would watch is the code above), in under a
# minute; the tests of the services themselves skip and those of their stand-ins run.
LEAN=build/no-services
cmake -S . -B "$LEAN" -DCMAKE_BUILD_TYPE=Debug -DMOSSGLEN_BENCH=OFF -DMOSSGLEN_DESKTOP_SERVICES=OFF >/dev/null
cmake --build "$LEAN" -j"$JOBS"
(cd "$LEAN" && ctest --output-on-failure -j"$JOBS" --timeout 300)
# The browser build: the site, then the browser tests in Debian's chromium.
tools/web build
tools/web test
# The loaders under libFuzzer for a short while each, and a short random soak on the sanitizer
# build on both devices: any finding fails the run (the long runs are for before a release).
tools/fuzz --all 20
tools/soak --seed 1 --minutes 20 --no-build
tools/soak --seed 2 --minutes 20 --device phone --no-build
