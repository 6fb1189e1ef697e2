#!/usr/bin/env bash
# Sets up what is missing, builds a Debug build with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the whole test suite headless, then
# builds the fuzz targets with clang and runs each for a few seconds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELMARO_SANITIZE=ON -DPELMARO_WERROR=ON
cmake --build "$root/build/test" -j2
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root/build/test"
ctest --output-on-failure -j2 "$@"

CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPELMARO_FUZZ=ON -DPELMARO_TESTS=OFF
cmake --build "$root/build/fuzz" -j2 --target fuzz
cd "$root/build/fuzz"
ctest --output-on-failure -j2 "$@"
