#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs one of them for
# as long as asked, on its seeds and every input that once failed. What it
# finds new is kept in build/fuzz/fuzz/corpus/TARGET; a failing input is
# written to build/fuzz/crashes/.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Targets: configFile gameConfigFile languageFile packageInfoFile
#          dosboxConfigFile zipDirectory zipEntryInflater registryStore
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 2 ]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target="$1"
seconds="$2"
shift 2
"$root/scripts/setup.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPELMARO_FUZZ=ON -DPELMARO_TESTS=OFF >/dev/null
cmake --build "$root/build/fuzz" -j2 --target "fuzz_$target"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
dirs=("$root/build/fuzz/fuzz/corpus/$target")
for d in "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target"; do
  [ -d "$d" ] && dirs+=("$d")
done
mkdir -p "${dirs[0]}" "$root/build/fuzz/crashes"
exec "$root/build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
  -artifact_prefix="$root/build/fuzz/crashes/$target-" "$@" "${dirs[@]}"
