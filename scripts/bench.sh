#!/usr/bin/env bash
# Sets up what is missing, builds a Release build and runs the pack and
# install benchmark, or, with --catalogue as the first argument, the
# benchmark of large catalogues, or, with --launch, the launch time of DOSBox
# with and without the sandbox. Extra arguments go to the benchmark (see
# --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMARO_TESTS=OFF
bench=pelmaro-archive-bench
if [ "${1:-}" = "--catalogue" ]; then
  bench=pelmaro-catalogue-bench
  shift
elif [ "${1:-}" = "--launch" ]; then
  bench=pelmaro-launch-bench
  shift
fi
cmake --build "$root/build/bench" -j2 --target "$bench"
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(mktemp -d)"
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
"$root/build/bench/bench/$bench" "$@"
